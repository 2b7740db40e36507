#!/usr/bin/env bash
# Whole-process benchmark of casino-server beside nginx, on loopback only.
#
# In one run, with the same wrk threads and connections: nginx serving a 20-byte static
# file, casino-server's get_point.php, and its save_long_point_bank2.php on SQLite. Each
# run holds 256 keep-alive connections busy for 30 s while 10,000 more idle keep-alive
# connections stay open to the same server. Targets: get_point at least 60 % of nginx's
# requests per second, save_long_point_bank2 at least 50 %, no errors, p99 at most 5 ms.
# The server's log goes to a file, as it would in service, and its size is reported.
#
# Environment: DURATION (default 30s), CONNECTIONS (256), IDLE (10000), WRK_THREADS.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

duration=${DURATION:-30s}
connections=${CONNECTIONS:-256}
idle=${IDLE:-10000}
cores=$(nproc)
threads=${WRK_THREADS:-$(( cores / 4 > 2 ? cores / 4 : 2 ))}

# wrk and nginx are only needed here, so scripts/setup does not install them.
missing=()
for package in wrk nginx; do
  command -v "$package" >/dev/null 2>&1 || [ -x "/usr/sbin/$package" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=(); [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
scripts/setup

echo "bench: building casino-server (Release)"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCASINO_TESTS=OFF -DCASINO_BENCH=ON >/dev/null
cmake --build build/bench --parallel "${BUILD_JOBS:-$cores}" --target casino-server casino_bench_idle_connections >/dev/null

ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"

work=$(mktemp -d /tmp/casino-bench-XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  # The first port near the given one where nothing answers.
  local port
  for port in $(seq "$1" $(( $1 + 200 ))); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return; fi
  done
  echo "no free port near $1" >&2; exit 1
}

# nginx with a 20-byte file.
mkdir -p "$work/www" "$work/nginx"
printf '0123456789abcdefghi\n' > "$work/www/static.txt"
nginx_port=$(free_port 18080)
cat > "$work/nginx/nginx.conf" <<CONF
worker_processes auto;
worker_rlimit_nofile 65536;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
daemon off;
events { worker_connections 30000; }
http {
  access_log off;
  open_file_cache max=64;
  sendfile on;
  tcp_nodelay on;
  keepalive_requests 100000000;
  keepalive_timeout 300s;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.1:$nginx_port backlog=4096;
    root $work/www;
  }
}
CONF
PATH="$PATH:/usr/sbin" nginx -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" &
pids+=($!)

# casino-server with the rate limit and the per-address cap out of the way: one address
# makes every request here.
cat > "$work/casino.toml" <<CONF
[rate_limit]
requests_per_second = 0
[server]
idle_timeout_seconds = 300
max_connections_per_address = 100000
CONF
build/bench/server/casino-server --listen "127.0.0.1:0" --data-dir "$work/data" \
  --config "$work/casino.toml" > "$work/casino.out" 2> "$work/casino.log" &
pids+=($!)

for _ in $(seq 100); do
  server_port=$(sed -n 's/^casino-server listening on 127.0.0.1://p' "$work/casino.out")
  [ -n "$server_port" ] && curl -s -o /dev/null "http://127.0.0.1:$nginx_port/static.txt" && \
  curl -s -o /dev/null "http://127.0.0.1:$server_port/ping" && break
  sleep 0.1
done
for thread in $(seq 0 $(( threads - 1 ))); do
  curl -s -o /dev/null -d "device_uid=bench-device-$thread&user_name=Bench" \
    "http://127.0.0.1:$server_port/Zel/make_device_id2.php"
done


declare -A rps p99 errors
run() {
  local name=$1 port=$2 idle_path=$3; shift 3
  build/bench/bench/server/casino_bench_idle_connections 127.0.0.1 "$port" "$idle" "$idle_path" > "$work/idle-$name.out" &
  local idle_pid=$!
  pids+=($idle_pid)
  for _ in $(seq 600); do grep -q holding "$work/idle-$name.out" 2>/dev/null && break; sleep 0.1; done
  echo "bench: $name: $(cat "$work/idle-$name.out")"
  wrk -t "$threads" -c "$connections" -d "$duration" --latency "$@" > "$work/wrk-$name.out"
  kill "$idle_pid"; wait "$idle_pid" 2>/dev/null || true
  echo "bench: $name: $(tail -n 1 "$work/idle-$name.out")"
  rps[$name]=$(awk '/^Requests\/sec:/ {print $2}' "$work/wrk-$name.out")
  p99[$name]=$(awk '$1 == "99%" {print $2}' "$work/wrk-$name.out")
  local socket non2xx
  socket=$(awk '/Socket errors:/ {gsub(",", ""); print $4 + $6 + $8 + $10}' "$work/wrk-$name.out")
  non2xx=$(awk '/Non-2xx or 3xx responses:/ {print $5}' "$work/wrk-$name.out")
  errors[$name]=$(( ${socket:-0} + ${non2xx:-0} ))
}

run nginx "$nginx_port" /static.txt "http://127.0.0.1:$nginx_port/static.txt"
run get_point "$server_port" /ping -s bench/server/post.lua "http://127.0.0.1:$server_port" -- \
  /Zel/get_point.php "Device_uid=DEVICE"
run save_point "$server_port" /ping -s bench/server/post.lua "http://127.0.0.1:$server_port" -- \
  /Zel/save_long_point_bank2.php "device_uid=DEVICE&user_name=Bench&game_point=123456&max_win_cash=5000&max_win_hit=3"

to_ms() { # wrk prints 850.00us, 1.20ms or 1.01s
  awk -v v="$1" 'BEGIN { n = v + 0; if (v ~ /us$/) n /= 1000; else if (v ~ /[0-9]s$/ && v !~ /ms$/) n *= 1000; printf "%.2f", n }'
}

echo
echo "casino-server benchmark: $cores cores, wrk $threads threads, $connections connections, $duration, $idle idle connections"
printf '%-30s %14s %10s %9s %8s %s\n' run "requests/s" "p99 ms" errors "% nginx" target
status=0
for name in nginx get_point save_point; do
  ratio=$(awk -v a="${rps[$name]}" -v b="${rps[nginx]}" 'BEGIN { printf "%.1f", 100 * a / b }')
  ms=$(to_ms "${p99[$name]}")
  case $name in
    nginx) target="-"; need=0 ;;
    get_point) target=">= 60% of nginx"; need=60 ;;
    save_point) target=">= 50% of nginx (SQLite)"; need=50 ;;
  esac
  verdict=ok
  if awk -v r="$ratio" -v n="$need" -v m="$ms" -v e="${errors[$name]}" 'BEGIN { exit !(r < n || m > 5 || e > 0) }'; then
    verdict=MISSED; status=1
  fi
  label=$name
  [ "$name" = get_point ] && label="get_point.php"
  [ "$name" = save_point ] && label="save_long_point_bank2.php"
  [ "$name" = nginx ] && label="nginx, 20-byte static file"
  printf '%-30s %14s %10s %9s %8s %s %s\n' "$label" "${rps[$name]}" "$ms" "${errors[$name]}" "$ratio" "$target" "$verdict"
done
echo "casino-server log: $(stat -c %s "$work/casino.log") bytes over the three runs (request lines capped by [log] access_lines_per_second)"
exit $status
