#!/usr/bin/env bash
# Whole-process benchmark of a piece of advice with the hold values already cached:
# `vpoker advise` run RUNS times for Jacks or Better and for Jokers Wild with the game's own
# dealing (the largest cache file), beside `vpoker modes`, which loads nothing and so is the
# floor of starting the program at all. The runs of the three alternate, so that a change in
# the machine's load touches them alike.
# Target: a cached advise in at most 5 ms as a whole process (the median).
#
# Environment: RUNS (default 50), BUILD_JOBS (default: the core count).
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${RUNS:-50}
cores=$(nproc)
export LC_ALL=C

source bench/common.sh
bench_build vpoker "vpoker"
vpoker="$(pwd)/build/bench/tools/vpoker/vpoker"

bench_work advise
export XDG_CACHE_HOME="$work/cache"

jacks=(advise --mode jacks_or_better As Ks Qs Js 9s)
jokers=(advise --mode jokers_wild --deck game JK 3d 7c 9h Kd)
floor=(modes)
# The first use of each pay table builds its hold values and stores them.
"$vpoker" "${jacks[@]}" >/dev/null
"$vpoker" "${jokers[@]}" >/dev/null

now_us() { local t=$EPOCHREALTIME; echo $(( 10#${t/./} )); }
timed() { # microseconds of one whole run of vpoker with the given arguments
  local start
  start=$(now_us)
  "$vpoker" "$@" >/dev/null
  echo $(( $(now_us) - start ))
}

jacks_us=() jokers_us=() floor_us=()
for _ in $(seq "$runs"); do
  jacks_us+=("$(timed "${jacks[@]}")")
  jokers_us+=("$(timed "${jokers[@]}")")
  floor_us+=("$(timed "${floor[@]}")")
done

stats() { # median and fastest of microsecond figures, in milliseconds
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f %.2f", v[int((NR + 1) / 2)] / 1000, v[1] / 1000 }'
}
read -r floor_median floor_min <<<"$(stats "${floor_us[@]}")"
verdict=ok
echo
echo "cached advice benchmark: $cores cores, $runs whole runs of each"
printf '%-44s %10s %10s %12s %s\n' figure "median ms" "fastest ms" "x vpoker modes" target
for name in jacks jokers; do
  declare -n figures="${name}_us"
  read -r median fastest <<<"$(stats "${figures[@]}")"
  label="vpoker advise, Jacks or Better"
  [ "$name" = jokers ] && label="vpoker advise, Jokers Wild, game deck"
  ratio=$(awk -v a="$median" -v b="$floor_median" 'BEGIN { printf "%.2f", a / b }')
  mark=ok
  awk -v m="$median" 'BEGIN { exit !(m > 5) }' && { mark=MISSED; verdict=MISSED; }
  printf '%-44s %10s %10s %12s %s\n' "$label" "$median" "$fastest" "$ratio" "<= 5 ms $mark"
done
printf '%-44s %10s %10s %12s %s\n' "vpoker modes (starting the program)" "$floor_median" "$floor_min" "1.00" "-"
[ "$verdict" = ok ]
