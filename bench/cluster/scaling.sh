#!/usr/bin/env bash
# Scaling out: reads (get_point.php) and writes (save_long_point_bank2.php) through nginx
# with 1, 2 and 3 casino-server processes, beside one process reached straight, all on
# the same PostgreSQL primary with its synchronous standby. Prints requests per second,
# p99 and each figure as a ratio of the straight run, in one run.
#
# Environment: DURATION (10s), CONNECTIONS (64), WRK_THREADS (4),
# CLUSTER_SERVER_THREADS (2 I/O threads a server).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

duration=${DURATION:-10s}
connections=${CONNECTIONS:-64}
threads=${WRK_THREADS:-4}

command -v wrk >/dev/null 2>&1 || {
  as_root=(); [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends wrk
}
scripts/setup
echo "scaling: building (Release)"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCASINO_TESTS=OFF -DCASINO_BENCH=ON >/dev/null
cmake --build build/bench --parallel "$(nproc)" --target casino-server casino_server_pictures >/dev/null

work=$(mktemp -d /tmp/casino-scaling-XXXXXX)
chmod 755 "$work"
cluster=(deploy/cluster/cluster --dir "$work/cluster")
# One address makes every request here.
export CLUSTER_CLIENT_RATE=0
export CASINO_SERVER="$root/build/bench/server/casino-server"
cleanup() {
  "${cluster[@]}" destroy >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

"${cluster[@]}" start
http_port=${CLUSTER_HTTP_PORT:-18100}
direct_port=${CLUSTER_SERVER_PORT:-18101}
for thread in $(seq 0 $(( threads - 1 ))); do
  curl -s -o /dev/null -d "device_uid=bench-device-$thread&user_name=Bench" \
    "http://127.0.0.1:$http_port/Zel/make_device_id2.php"
done

declare -A rps p99
measure() { # name, port
  local name=$1 port=$2
  wrk -t "$threads" -c "$connections" -d "$duration" --latency -s bench/server/post.lua \
    "http://127.0.0.1:$port" -- /Zel/get_point.php "Device_uid=DEVICE" > "$work/$name-read.out"
  wrk -t "$threads" -c "$connections" -d "$duration" --latency -s bench/server/post.lua \
    "http://127.0.0.1:$port" -- /Zel/save_long_point_bank2.php \
    "device_uid=DEVICE&user_name=Bench&game_point=123456&max_win_cash=5000&max_win_hit=3" > "$work/$name-write.out"
  for kind in read write; do
    rps[$name-$kind]=$(awk '/^Requests\/sec:/ {print $2}' "$work/$name-$kind.out")
    p99[$name-$kind]=$(awk '$1 == "99%" {print $2}' "$work/$name-$kind.out")
    if grep -q "Non-2xx" "$work/$name-$kind.out"; then
      echo "scaling: $name $kind had errors:"; grep -E "Non-2xx|Socket errors" "$work/$name-$kind.out"
    fi
  done
}

echo "scaling: one server, straight"
measure direct "$direct_port"
for count in 1 2 3; do
  "${cluster[@]}" servers "$count"
  echo "scaling: nginx over $count"
  measure "nginx-$count" "$http_port"
done

echo
echo "casino-server scaling: $(nproc) cores, ${CLUSTER_SERVER_THREADS:-2} I/O threads a server," \
  "wrk $threads threads, $connections connections, $duration a run, PostgreSQL 15 with a synchronous standby"
printf '%-22s %12s %9s %8s %12s %9s %8s\n' run "reads/s" "p99" ratio "writes/s" "p99" ratio
for name in direct nginx-1 nginx-2 nginx-3; do
  label=$name
  [ "$name" = direct ] && label="1 server, straight"
  [[ "$name" == nginx-* ]] && label="nginx over ${name#nginx-}"
  printf '%-22s %12s %9s %8s %12s %9s %8s\n' "$label" \
    "${rps[$name-read]}" "${p99[$name-read]}" \
    "$(awk -v a="${rps[$name-read]}" -v b="${rps[direct-read]}" 'BEGIN { printf "%.2fx", a / b }')" \
    "${rps[$name-write]}" "${p99[$name-write]}" \
    "$(awk -v a="${rps[$name-write]}" -v b="${rps[direct-write]}" 'BEGIN { printf "%.2fx", a / b }')"
done
