#!/usr/bin/env bash
# Sets up the machine, then builds and runs the whole test suite twice:
# the release build and the AddressSanitizer + UndefinedBehaviorSanitizer
# build, both with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)
for preset in release sanitize; do
  echo "== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
