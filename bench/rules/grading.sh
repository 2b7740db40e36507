#!/usr/bin/env bash
# Hand grading on one core, as a median over several runs: a Release build of bench_rules
# runs RUNS times pinned to one core, and for every variant and set of hands the script
# prints the median rate, the target of 120 million hands a second and the median of the
# ratio to Jacks or Better over the same hands in the same run. On a shared machine the
# absolute rates drift between runs; the ratios measured side by side drift far less.
#
# Environment: RUNS (default 5), CORE (default the last core), BUILD_JOBS (default: the
# core count), MIN_TIME (seconds per benchmark, default 0.5).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
runs=${RUNS:-5}
cores=$(nproc)
core=${CORE:-$((cores - 1))}

source bench/common.sh
bench_build bench_rules "bench_rules"
bench="$root/build/bench/bench/rules/bench_rules"

bench_work grading

for run in $(seq "$runs"); do
  echo "bench: run $run of $runs on core $core"
  # The summary that bench_rules prints after its runs: one line per variant and hands.
  taskset -c "$core" "$bench" --benchmark_filter='FindHands' --benchmark_min_time="${MIN_TIME:-0.5}" 2>/dev/null |
    sed -n '/^Grading on one core/,$p' | tail -n +3 >"$work/run-$run.txt"
done

echo
echo "Grading on one core of $cores, median of $runs runs (million hands a second):"
printf '%-28s %-20s %9s %7s %15s\n' variant hands M/s target "x Jacks/Better"
# The summary's columns: the variant (28 characters), the hands (20), then the rate, the
# target and the ratio.
cat "$work"/run-*.txt | awk '
  function median(list,   count, values, i, j, swap) {
    count = split(list, values, " ")
    for (i = 1; i <= count; ++i)
      for (j = i + 1; j <= count; ++j)
        if (values[j] + 0 < values[i] + 0) { swap = values[i]; values[i] = values[j]; values[j] = swap }
    return count % 2 ? values[(count + 1) / 2] : (values[count / 2] + values[count / 2 + 1]) / 2
  }
  {
    key = substr($0, 1, 49)
    split(substr($0, 50), fields, " ")
    if (!(key in rates)) order[++rows] = key
    rates[key] = rates[key] " " fields[1]
    target[key] = fields[2]
    ratios[key] = ratios[key] " " fields[3]
  }
  END {
    for (row = 1; row <= rows; ++row) {
      key = order[row]
      rate = median(rates[key])
      printf "%s %9.1f %7s %15.2f%s\n", key, rate, target[key], median(ratios[key]), rate < target[key] ? "  below target" : ""
    }
  }'
