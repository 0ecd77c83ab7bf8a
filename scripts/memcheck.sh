#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# valgrind memcheck over the test suite's tests that need no OpenGL context
# (the unit tests without the GL fixtures, the host and import tests) and
# over `quillview render` of each sample drawing: fails on any invalid
# access, use of an unset value or definitely lost block.
#
#   scripts/memcheck.sh
#
# Environment: MEMCHECK_BUILD_DIR (default build/memcheck).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${MEMCHECK_BUILD_DIR:-build/memcheck}

have_quillview=0
[ -f examples/quillview/CMakeLists.txt ] && have_quillview=1

# An uninstrumented build with debug information for valgrind's reports.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFORM_WARNINGS_AS_ERRORS=ON \
      -DQUILLFORM_BUILD_BENCHMARKS=OFF >/dev/null
targets=(quillform_unit_tests quillform_host_tests quillform_import_tests)
[ $have_quillview -eq 1 ] && targets+=(quillview quillview_fit_tests)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# The fixtures that make the GL context current: qftest::GlTest and every
# fixture derived from it, found in the test sources so that new GL tests
# are left out without touching this script.
gl_fixtures() {
  local files=("$@") known="GlTest" added=1
  while [ $added -eq 1 ]; do
    added=0
    local pattern
    pattern=$(echo "$known" | sed 's/ /|/g')
    for f in $(grep -hoE "class [A-Za-z0-9_]+ *: *public +(::)?(qftest::)?($pattern)\b" "${files[@]}" \
               | sed -E 's/class ([A-Za-z0-9_]+).*/\1/' | sort -u); do
      case " $known " in *" $f "*) ;; *) known="$known $f"; added=1 ;; esac
    done
  done
  echo "$known"
}
filter_for() {
  local out="" f
  for f in $(gl_fixtures "$@"); do out="$out${out:+:}$f.*"; done
  echo "-$out"
}

# --keep-debuginfo names the frames of libraries unloaded before exit (the
# module, the GL driver), so that reports and suppressions can tell them.
vg=(valgrind --tool=memcheck --error-exitcode=99 --leak-check=full
    --show-leak-kinds=definite --errors-for-leak-kinds=definite --num-callers=40
    --keep-debuginfo=yes --suppressions="$root/tests/memcheck.supp" -q)

failed=()
run() {
  local name=$1; shift
  local log="$build/memcheck-$name.log"
  echo "== $name"
  if "${vg[@]}" --log-file="$log" "$@" >"$build/memcheck-$name.out" 2>&1; then
    echo "   clean"
  else
    echo "!! $name: memcheck or the program failed (exit $?); $log:"
    tail -n 60 "$log"
    tail -n 20 "$build/memcheck-$name.out"
    failed+=("$name")
  fi
}

run unit_tests "$build/tests/quillform_unit_tests" \
    --gtest_filter="$(filter_for tests/unit/*.cpp)"
run host_tests "$build/tests/quillform_host_tests" \
    --gtest_filter="$(filter_for tests/host/*.cpp)"
run import_tests "$build/tests/quillform_import_tests" \
    --gtest_filter="$(filter_for tests/host/*.cpp)"

if [ $have_quillview -eq 1 ]; then
  # The curve fitting is plain arithmetic: all of its tests.
  run fit_tests "$build/tests/fit/quillview_fit_tests"
  # Rendering draws through Mesa; softpipe keeps the rasteriser free of JIT
  # code that memcheck cannot follow. Leaks the driver keeps are suppressed
  # (tests/memcheck.supp).
  export GALLIUM_DRIVER=softpipe
  # Every sample drawing, as the build lays them out for quillview (the
  # large one is written there by the build).
  for dxf in "$build"/examples/share/quillform/drawings/*.dxf; do
    name=quillview_$(basename "$dxf" .dxf)
    run "$name" "$build/examples/quillview/quillview" render "$dxf" -o "$build/$name.png"
  done
  # A HATCH (its elevation ahead of its edges) and an MTEXT with an angle:
  # dxflib reads a member it never set for each (tests/memcheck.supp says
  # why that is accepted).
  printf '%s\n' 0 SECTION 2 ENTITIES \
    0 LINE 8 A 10 0 20 0 30 0 11 10 21 0 31 0 \
    0 HATCH 8 A 10 0 20 0 30 0 210 0 220 0 230 1 2 SOLID 70 1 71 0 91 1 92 1 93 2 \
    72 1 10 0 20 0 11 10 21 0 72 1 10 10 20 0 11 0 21 0 97 0 75 0 76 1 98 0 \
    0 MTEXT 8 A 10 0 20 0 30 0 40 2.5 41 10 71 1 72 1 50 30 1 text \
    0 ENDSEC 0 EOF >"$build/hatch_mtext.dxf"
  run quillview_hatch_mtext "$build/examples/quillview/quillview" render "$build/hatch_mtext.dxf" \
      -o "$build/hatch_mtext.png"
else
  echo "== quillview: examples/quillview does not exist yet, skipped"
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "memcheck failed: ${failed[*]}"
  exit 1
fi
echo "memcheck clean"
