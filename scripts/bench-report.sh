#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks in Release, runs every one with repetitions, random
# interleaving and medians, times the sample host on the large drawing, and
# writes bench/REPORT.md with its plot bench/draw_ratios.png.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/apt-install.sh python3-matplotlib

build=build/bench
results=$build/results
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLFORM_BUILD_TESTS=OFF
cmake --build "$build" -j "${QUILLFORM_BUILD_JOBS:-$(nproc)}"
rm -rf "$results"
mkdir -p "$results"

reps=${QUILLFORM_BENCH_REPETITIONS:-10}
for program in "$build"/bench/*_bench; do
  name=$(basename "$program")
  echo "== $name"
  n=$reps
  interleave=true
  case "$name" in
    # The soak runs a thousand rounds by itself: once is enough.
    soak_bench) n=1 ;;
    # Fitting 100,000 curves takes seconds a run: three make the median.
    fit_bench) n=3 ;;
    # The draw rows are noisy (llvmpipe's threads share the machine): enough
    # repetitions for the spread of their ratios to decide.
    collection_bench|draw_bench) [ "$n" -lt 20 ] && n=20 ;;
    # Seconds a row at 10^6 elements, and each drawing read and built once
    # for all its rows: in order, five times.
    scale_bench) n=${QUILLFORM_SCALE_REPETITIONS:-5}; interleave=false ;;
  esac
  # Every repetition goes into the JSON, so the report can pair them.
  "$program" --benchmark_repetitions="$n" --benchmark_enable_random_interleaving="$interleave" \
             --benchmark_display_aggregates_only=true \
             --benchmark_out="$results/$name.json" --benchmark_out_format=json
done

viewer=$build/examples/quillview/quillview
# The large drawing is written into the build tree, beside the small samples.
drawing=$build/examples/share/quillform/drawings/plate_array.dxf
if [ -x "$viewer" ] && [ -f "$drawing" ]; then
  echo "== quillview render $drawing"
  /usr/bin/python3 - "$viewer" "$drawing" "$results" <<'PY'
import json, pathlib, subprocess, sys, time
viewer, drawing, results = sys.argv[1:4]
cmd = [viewer, "render", drawing, "-o", str(pathlib.Path(results) / "plate_array.png")]
runs = []
for _ in range(5):
    t = time.perf_counter()
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
    runs.append(time.perf_counter() - t)
what = "quillview render " + drawing
(pathlib.Path(results) / "quillview.json").write_text(json.dumps({"runs": runs, "what": what}))
PY
fi

/usr/bin/python3 bench/make_report.py "$results" bench
echo "wrote bench/REPORT.md and bench/draw_ratios.png"
