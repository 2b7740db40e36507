#!/usr/bin/env bash
# Failover with nothing lost: write load through nginx from 50 devices, each saving ever
# larger balances, while the PostgreSQL primary is killed with SIGKILL, the standby is
# promoted and the servers reconnect; the lost node then becomes the standby again, and
# the round repeats. At the end every acknowledged write is held against what the
# database kept.
#
# Prints the acknowledged writes lost (the goal is 0) and the seconds without service.
# Environment: FAILOVERS (5), DEVICES (50), SETTLE_SECONDS (3, load between the steps).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

failovers=${FAILOVERS:-5}
devices=${DEVICES:-50}
settle=${SETTLE_SECONDS:-3}

scripts/setup
echo "failover: building (Release)"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCASINO_TESTS=OFF -DCASINO_BENCH=ON >/dev/null
cmake --build build/bench --parallel "$(nproc)" --target casino-server casino_server_pictures casino_failover_load >/dev/null

work=$(mktemp -d /tmp/casino-failover-XXXXXX)
chmod 755 "$work"
cluster=(deploy/cluster/cluster --dir "$work/cluster")
# One address makes every request here.
export CLUSTER_CLIENT_RATE=0
export CASINO_SERVER="$root/build/bench/server/casino-server"
load_pid=""
cleanup() {
  [ -n "$load_pid" ] && kill "$load_pid" 2>/dev/null || true
  "${cluster[@]}" destroy >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

"${cluster[@]}" start
http_port=${CLUSTER_HTTP_PORT:-18100}

build/bench/bench/cluster/casino_failover_load 127.0.0.1 "$http_port" "$devices" "$work/acked.txt" > "$work/load.out" &
load_pid=$!
sleep "$settle"

for round in $(seq 1 "$failovers"); do
  echo "failover: round $round of $failovers"
  "${cluster[@]}" kill-primary
  # As an operator or a failover manager would: notice, then promote.
  sleep 1
  "${cluster[@]}" promote
  sleep "$settle"
  "${cluster[@]}" rejoin
  sleep "$settle"
done

kill -TERM "$load_pid"
wait "$load_pid" || true
load_pid=""

"${cluster[@]}" psql -At -F ' ' -c "SELECT device_uid, balance FROM players WHERE device_uid LIKE 'failover-%'" \
  > "$work/kept.txt"

# An acknowledged balance above what the database kept for that device is a lost write.
lost=$(awk 'NR == FNR { kept[$1] = $2; next } !($1 in kept) || $2 > kept[$1] { lost++ } END { print lost + 0 }' \
  "$work/kept.txt" "$work/acked.txt")

echo
echo "failover test: $(nproc) cores, $devices devices, $failovers failovers"
cat "$work/load.out"
echo "acknowledged writes lost: $lost"
[ "$lost" -eq 0 ]
