#!/usr/bin/env bash
# Builds the benchmarks in Release, runs every one with repetitions, random
# interleaving and medians, times the sample host on the large drawing, and
# writes bench/REPORT.md with its plot bench/draw_ratios.png.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
if ! dpkg-query -W -f='${Status}' python3-matplotlib 2>/dev/null | grep -q 'install ok installed'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends python3-matplotlib
fi

build=build/bench
results=$build/results
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLFORM_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
rm -rf "$results"
mkdir -p "$results"

reps=${QUILLFORM_BENCH_REPETITIONS:-10}
for program in "$build"/bench/*_bench; do
  name=$(basename "$program")
  echo "== $name"
  # The soak runs a thousand rounds by itself: once is enough.
  n=$reps
  [ "$name" = soak_bench ] && n=1
  "$program" --benchmark_repetitions="$n" --benchmark_enable_random_interleaving=true \
             --benchmark_report_aggregates_only=true \
             --benchmark_out="$results/$name.json" --benchmark_out_format=json
done

viewer=$build/examples/quillview/quillview
drawing=examples/drawings/plate_array.dxf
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
