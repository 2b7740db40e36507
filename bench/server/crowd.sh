#!/usr/bin/env bash
# Load test of the server's connection limits, on loopback only (not run by CI).
#
# 256 busy keep-alive connections (wrk posting get_point.php from 127.0.0.1) and 10,000
# idle keep-alive ones (250 from each of 127.0.1.1, 127.0.1.2, ...) are held while 1,000
# connections from a second address, 127.0.0.2, connect and never say a word; each one
# that the server closes or refuses comes back at once. The server's descriptors are set
# just short of holding everyone, so the silent crowd meets the per-address cap, the
# descriptor budget and the first-byte time-out. Targets: the busy clients see no error
# and keep a p99 of at most 10 ms, and no idle connection is dropped.
#
# Environment: DURATION (default 30s), CONNECTIONS (256), IDLE (10000), SILENT (1000),
# WRK_THREADS.
set -euo pipefail
cd "$(dirname "$0")/../.."

duration=${DURATION:-30s}
connections=${CONNECTIONS:-256}
idle=${IDLE:-10000}
silent=${SILENT:-1000}
cores=$(nproc)
threads=${WRK_THREADS:-$(( cores / 4 > 2 ? cores / 4 : 2 ))}

if ! command -v wrk >/dev/null 2>&1; then
  as_root=(); [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends wrk
fi
scripts/setup

echo "crowd: building casino-server (Release)"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCASINO_TESTS=OFF -DCASINO_BENCH=ON >/dev/null
cmake --build build/bench --parallel "$cores" \
  --target casino-server casino_bench_idle_connections casino_bench_silent_connections >/dev/null
helpers=build/bench/bench/server

ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"

work=$(mktemp -d /tmp/casino-crowd-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Room for the busy and idle connections and 200 more; the server holds a sixteenth of
# its descriptors back and uses a few dozen itself.
descriptors=$(( (connections + idle + 200 + 40) * 16 / 15 ))
cat > "$work/casino.toml" <<CONF
[rate_limit]
requests_per_second = 0
[server]
idle_timeout_seconds = 300
CONF
prlimit --nofile="$descriptors:$descriptors" -- build/bench/server/casino-server --listen "127.0.0.1:0" \
  --data-dir "$work/data" --config "$work/casino.toml" > "$work/casino.out" 2> "$work/casino.log" &
pids+=($!)
for _ in $(seq 100); do
  port=$(sed -n 's/^casino-server listening on 127.0.0.1://p' "$work/casino.out")
  [ -n "$port" ] && curl -s -o /dev/null "http://127.0.0.1:$port/ping" && break
  sleep 0.1
done
curl -s -o /dev/null -d "device_uid=crowd-device&user_name=Crowd" "http://127.0.0.1:$port/Zel/make_device_id2.php"
sleep 1.2 # the start-up log line is flushed within a second
echo "crowd: $descriptors descriptors; $(grep -o 'serving up to.*' "$work/casino.log" || echo '?')"

"$helpers/casino_bench_idle_connections" 127.0.0.1 "$port" "$idle" /ping 127.0.1.1 250 > "$work/idle.out" &
idle_pid=$!
pids+=($idle_pid)
for _ in $(seq 600); do grep -q holding "$work/idle.out" 2>/dev/null && break; sleep 0.1; done
echo "crowd: $(cat "$work/idle.out")"

cat > "$work/post.lua" <<'LUA'
wrk.method = "POST"
wrk.body = "Device_uid=crowd-device"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
LUA
sleep 0.5
wrk -t "$threads" -c "$connections" -d "$duration" --latency -s "$work/post.lua" \
  "http://127.0.0.1:$port/Zel/get_point.php" > "$work/wrk.out" &
wrk_pid=$!
pids+=($wrk_pid)
sleep 2
"$helpers/casino_bench_silent_connections" 127.0.0.1 "$port" "$silent" 127.0.0.2 > "$work/silent.out" &
silent_pid=$!
pids+=($silent_pid)

wait "$wrk_pid" || true
kill "$silent_pid"; wait "$silent_pid" 2>/dev/null || true
kill "$idle_pid"; wait "$idle_pid" 2>/dev/null || true
echo "crowd: silent: $(tail -n 1 "$work/silent.out")"
echo "crowd: idle: $(tail -n 1 "$work/idle.out")"
echo "crowd: server: $(grep -c 'refused' "$work/casino.log" || true) refusal summaries in the log, $(grep -c 'accept failed' "$work/casino.log" || true) accept failures"

rps=$(awk '/^Requests\/sec:/ {print $2}' "$work/wrk.out")
p99=$(awk '$1 == "99%" {print $2}' "$work/wrk.out")
socket=$(awk '/Socket errors:/ {gsub(",", ""); print $4 + $6 + $8 + $10}' "$work/wrk.out")
non2xx=$(awk '/Non-2xx or 3xx responses:/ {print $5}' "$work/wrk.out")
errors=$(( ${socket:-0} + ${non2xx:-0} ))
ms=$(awk -v v="$p99" 'BEGIN { n = v + 0; if (v ~ /us$/) n /= 1000; else if (v ~ /[0-9]s$/ && v !~ /ms$/) n *= 1000; printf "%.2f", n }')
idle_closed=$(sed -n 's/.*the server had closed \([0-9]*\).*/\1/p' "$work/idle.out")

echo
echo "casino-server crowding: $cores cores, wrk $threads threads, $connections busy, $idle idle, $silent silent from 127.0.0.2, $duration"
printf '%-34s %12s %9s %8s %12s %s\n' run "requests/s" "p99 ms" errors "idle closed" verdict
verdict=ok
if awk -v m="$ms" -v e="$errors" -v c="${idle_closed:-1}" 'BEGIN { exit !(m > 10 || e > 0 || c > 0) }'; then
  verdict=MISSED
fi
printf '%-34s %12s %9s %8s %12s %s\n' "get_point.php beside the crowd" "$rps" "$ms" "$errors" "${idle_closed:-?}" "$verdict"
[ "$verdict" = ok ]
