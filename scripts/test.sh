#!/usr/bin/env bash
# Sets up the machine, then runs every check the project has:
#   1. the whole test suite as a release build and as an AddressSanitizer +
#      UndefinedBehaviorSanitizer build, both with warnings as errors;
#   2. the Windows build (mingw-w64), its suite run under wine;
#   3. the fuzz targets, each for a bounded time (FUZZ_SECONDS, default 60);
#   4. valgrind memcheck over the tests that need no OpenGL context and over
#      the sample host's renders.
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

echo "== windows"
bash scripts/test-windows.sh

echo "== fuzz"
bash scripts/fuzz.sh

echo "== memcheck"
bash scripts/memcheck.sh
