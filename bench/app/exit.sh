#!/usr/bin/env bash
# Whole-process benchmark of the game's exit: a Release build of the game, headless, run
# RUNS times for one frame. For each run it takes the time from the log's "the application
# quits" line to the end of the process, and the whole run from start to end.
# Target: the process exits within 10 ms of quitting (median and slowest run).
#
# Environment: RUNS (default 20), BUILD_JOBS (default: the core count).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
runs=${RUNS:-20}
cores=$(nproc)

source bench/common.sh
bench_build casino "the game"
game="$root/build/bench/src/app/casino"

bench_work exit
export XDG_DATA_HOME="$work/xdg" SDL_RENDER_DRIVER=software

now_us() { echo $(( $(date +%s%N) / 1000 )); }

exits=()
wholes=()
for run in $(seq "$runs"); do
  start=$(now_us)
  # Nothing answers on port 9, so the start-up sync fails at once and the run is short.
  "$game" --headless --frames 1 --data-dir "$work/data" --server http://127.0.0.1:9 2>&1 >/dev/null |
    while IFS= read -r line; do
      case $line in *"the application quits"*) now_us > "$work/quit" ;; esac
    done
  end=$(now_us)
  [ -s "$work/quit" ] || { echo "bench: run $run never logged that it quits" >&2; exit 1; }
  exits+=($(( end - $(cat "$work/quit") )))
  wholes+=($(( end - start )))
  rm -f "$work/quit"
done

stats() { # median and maximum of microsecond figures, in milliseconds
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f %.1f", v[int((NR + 1) / 2)] / 1000, v[NR] / 1000 }'
}
read -r exit_median exit_max <<<"$(stats "${exits[@]}")"
read -r whole_median whole_max <<<"$(stats "${wholes[@]}")"

echo
echo "game exit benchmark: $cores cores, $runs headless runs of one frame"
printf '%-34s %10s %10s %s\n' figure "median ms" "max ms" target
verdict=ok
awk -v m="$exit_max" 'BEGIN { exit !(m > 10) }' && verdict=MISSED
printf '%-34s %10s %10s %s\n' "quit to process end" "$exit_median" "$exit_max" "<= 10 ms $verdict"
printf '%-34s %10s %10s %s\n' "whole run (start, 1 frame, exit)" "$whole_median" "$whole_max" "-"
[ "$verdict" = ok ]
