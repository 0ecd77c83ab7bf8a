#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ source or header is not in the layout .clang-format
# describes (clang-format 14). The constant tables that
# tests/crmath/make_tables.cpp writes keep the generator's layout.
#
#   scripts/check-format.sh         check
#   scripts/check-format.sh --fix   rewrite the files in place
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/apt-install.sh clang-format-14
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v -x -e geom/trig_tables.cpp)
if [ "${1:-}" = "--fix" ]; then
  clang-format-14 -i --style=file "${files[@]}"
else
  clang-format-14 --dry-run --Werror --style=file "${files[@]}"
fi
