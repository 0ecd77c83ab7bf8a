#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up the machine, then runs every check the project has:
#   1. the whole test suite as a release build and as an AddressSanitizer +
#      UndefinedBehaviorSanitizer build, both with warnings as errors, and
#      the HTML reference of the headers (Doxygen), which fails on any
#      undocumented public symbol;
#   2. the Windows builds (mingw-w64, x64 and x86), their suites run under
#      wine;
#   3. the fuzz targets, each for a bounded time (FUZZ_SECONDS, default 60);
#   4. valgrind memcheck over the tests that need no OpenGL context and over
#      the sample host's renders;
#   5. before all of them, that every source names its licence (SPDX) and
#      is in the layout .clang-format describes.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
echo "== licences"
bash scripts/check-spdx.sh
echo "== layout"
bash scripts/check-format.sh
jobs=$(nproc)
for preset in release sanitize; do
  echo "== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

echo "== docs"
cmake --build --preset release --target docs

echo "== windows"
bash scripts/test-windows.sh

echo "== fuzz"
bash scripts/fuzz.sh

echo "== memcheck"
bash scripts/memcheck.sh
