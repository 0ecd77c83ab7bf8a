#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every tracked source, header, CMake file and script names its
# licence in an SPDX-License-Identifier line within its first five lines:
# GPL-2.0-or-later for the programs that link dxflib (quillview and the
# drawing generator), MIT for everything else. Prints each file that lacks
# the line or names the other licence, and fails if there is any.
#
#   scripts/check-spdx.sh
set -euo pipefail
cd "$(dirname "$0")/.."

expected_licence() {
  case "$1" in
    examples/quillview/*|examples/drawings/make_drawings.cpp) echo "GPL-2.0-or-later" ;;
    *) echo "MIT" ;;
  esac
}

checked=0
bad=0
while IFS= read -r -d '' f; do
  [ -f "$f" ] || continue
  case "$f" in
    *.cpp|*.h|*.cmake|*.in|*.def|*.sh|*.py|CMakeLists.txt|*/CMakeLists.txt|.ci/run) ;;
    *) continue ;;
  esac
  checked=$((checked + 1))
  want=$(expected_licence "$f")
  have=$(head -n 5 "$f" | sed -n 's/.*SPDX-License-Identifier: *\([^ ]*\).*/\1/p' | head -n 1)
  if [ -z "$have" ]; then
    echo "$f: no SPDX-License-Identifier line (expected $want)"
    bad=$((bad + 1))
  elif [ "$have" != "$want" ]; then
    echo "$f: SPDX-License-Identifier $have, expected $want"
    bad=$((bad + 1))
  fi
done < <(git ls-files -z)

if [ $bad -gt 0 ]; then
  echo "$bad of $checked files lack the right SPDX-License-Identifier line"
  exit 1
fi
echo "all $checked files carry their SPDX-License-Identifier line"
