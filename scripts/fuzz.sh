#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, starting from
# its committed corpus in tests/fuzz/corpus/<target>. Fails on any finding:
# a crash, a sanitizer report, a leak, a failed check or a slow input. The
# input that shows it is left in <build>/artifacts/<target>/.
#
#   scripts/fuzz.sh [seconds per target]
#
# Environment: FUZZ_SECONDS (default 60), FUZZ_BUILD_DIR (default build/fuzz),
# FUZZ_CXX (default clang++-14), FUZZ_TARGETS (default: all six).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-${FUZZ_SECONDS:-60}}
build=${FUZZ_BUILD_DIR:-build/fuzz}
cxx=${FUZZ_CXX:-clang++-14}
targets=${FUZZ_TARGETS:-"fuzz_functions fuzz_elements fuzz_collections fuzz_arc_to_points fuzz_fit fuzz_dxf_reader"}

cmake -S tests/fuzz -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

# Mesa keeps some allocations until exit; only its libraries are suppressed.
# intercept_tls_get_addr=0: see tests/CMakeLists.txt (the runtime's guess at
# an old glibc's TLS header crashes the leak checker at exit).
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}abort_on_error=0"

failed=()
for t in $targets; do
  work="$build/corpus/$t"
  artifacts="$build/artifacts/$t"
  log="$build/logs/$t.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  echo "== $t: ${seconds}s"
  # The DXF reader's target is given the group codes and entity names.
  dict=()
  if [ "$t" = fuzz_dxf_reader ]; then dict=(-dict=tests/fuzz/dxf.dict); fi
  # New inputs go to the first directory, so the committed corpus (read in
  # full first, as regression cases) is not written to.
  if "$build/$t" -max_total_time="$seconds" -timeout=30 -max_len=4096 -print_final_stats=1 \
       "${dict[@]}" -artifact_prefix="$artifacts/" "$work" "tests/fuzz/corpus/$t" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|DONE' "$log" | tail -n 2 || true
  else
    echo "!! $t found a fault; its input is in $artifacts/ and the log in $log"
    tail -n 60 "$log"
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
echo "fuzzing clean: $targets"
