#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/) and runs them, then prints one row per case:
# its median time, its baseline's median from the same run, the ratio of the two, the target for
# that ratio and whether it was met; last the line "targets met: K of M". Ratios, not times, are
# what to compare between machines and runs. Exits 0 whenever the benchmarks ran, met or not.
#   ./bench.sh                    5 repetitions of every case
#   ./bench.sh --repetitions N    N repetitions
#   ./bench.sh --filter REGEX     only the benchmarks whose names match (Google Benchmark names)
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

repetitions=5
filter=.
while [ $# -gt 0 ]; do
  case "$1" in
    --repetitions) repetitions=$2; shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    *) echo "usage: $0 [--repetitions N] [--filter REGEX]" >&2; exit 2 ;;
  esac
done

shp_install_packages "${SHP_PACKAGES[@]}" python3
dir="$SHP_ROOT/build-bench"
cmake -S "$SHP_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHP_BENCHMARKS=ON >/dev/null
cmake --build "$dir" --target shp-bench shp-load-peak shp-fill-peak

export QT_QPA_PLATFORM=offscreen
results="$dir/bench-results.json"
console="$dir/bench-console.txt"
echo "Running the benchmarks ($repetitions repetitions, in random order; a few minutes)."
echo "Machine: $(nproc) cores; load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
# Repetitions of all cases are interleaved at random, so a burst of load from elsewhere falls on
# cases and baselines alike instead of on one of them.
"$dir/bench/shp-bench" \
  --benchmark_filter="$filter" \
  --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$results" --benchmark_out_format=json >"$console" 2>&1 ||
  { cat "$console" >&2; echo "The benchmarks did not run to the end." >&2; exit 1; }
peak="$dir/load-peak.json"
"$dir/bench/shp-load-peak" 2>/dev/null >"$peak" || { echo "The peak-memory run failed." >&2; exit 1; }
fill_peak="$dir/fill-peak.json"
"$dir/bench/shp-fill-peak" 2>/dev/null >"$fill_peak" ||
  { echo "The fill's memory run failed." >&2; exit 1; }
echo "Load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
python3 "$SHP_ROOT/scripts/bench_report.py" "$results" --memory "$peak" --fill-memory "$fill_peak"
echo
echo "Every figure of the run: $results (the console output is in $console)."
