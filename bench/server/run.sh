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
# The servers and the load run on cores apart: nginx and casino-server (one after the
# other) on SERVER_CORES, wrk and the idle connections' holder on CLIENT_CORES. Sharing
# cores, the load generator takes turns with the server it measures, and its own waits
# for a core show up as the server's latency. Each server runs one worker or I/O thread
# per core it is given, and wrk one thread per client core.
#
# With RUNS above 1 the three runs are repeated in turn and the medians are printed: the
# machine may be shared, and one run can meet a neighbour's burst.
#
# Environment: DURATION (default 30s), CONNECTIONS (256), IDLE (10000), RUNS (1),
# SERVER_CORES and CLIENT_CORES (taskset lists; by default the eight least busy cores
# when each round starts, four each, or halves of a smaller machine), WRK_THREADS (one
# per client core).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

duration=${DURATION:-30s}
connections=${CONNECTIONS:-256}
idle=${IDLE:-10000}
runs=${RUNS:-1}
cores=$(nproc)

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

# The cores this script may use, one number a line ("0-3,8" gives 0 1 2 3 8).
expand_cores() {
  local part
  IFS=, read -ra parts <<< "$1"
  for part in "${parts[@]}"; do
    if [[ $part == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
  done
}
# The cores it may use, the least busy over the last second first.
quietest_cores() {
  local allowed before after
  allowed=$(expand_cores "$(taskset -cp $$ | sed 's/.*: *//')" | paste -sd' ')
  before=$(grep '^cpu[0-9]' /proc/stat); sleep 1; after=$(grep '^cpu[0-9]' /proc/stat)
  paste -d' ' <(echo "$before") <(echo "$after") | awk -v allowed="$allowed" '
    BEGIN { split(allowed, list, " "); for (i in list) ok[list[i]] = 1 }
    { n = NF / 2; core = substr($1, 4); if (!(core in ok)) next
      total = 0; for (i = 2; i <= n; i++) total += $(n + i) - $i
      idle = $(n + 5) + $(n + 6) - $5 - $6
      printf "%d %d\n", core, (total > 0 ? 100 - 100 * idle / total : 0) }' | sort -k2,2n -k1,1n | cut -d' ' -f1
}
# Chosen afresh for every round rather than fixed: on a shared machine a neighbour's
# build may hold any core, and a server pinned beside it would measure the neighbour.
choose_cores() {
  if [ -n "${SERVER_CORES:-}" ] && [ -n "${CLIENT_CORES:-}" ]; then
    server_cores=$SERVER_CORES
    client_cores=$CLIENT_CORES
  else
    # Cores given for one side are left to it.
    local quiet share from server_list client_list
    mapfile -t quiet < <(quietest_cores | grep -vxF -f <(expand_cores "${SERVER_CORES:-}${CLIENT_CORES:+,$CLIENT_CORES}"))
    share=$(( ${#quiet[@]} >= 8 ? 4 : (${#quiet[@]} / 2 > 0 ? ${#quiet[@]} / 2 : 1) ))
    from=$share; [ -n "${SERVER_CORES:-}" ] && from=0
    server_list=$(printf '%s\n' "${quiet[@]:0:share}" | sort -n | paste -sd,)
    client_list=$(printf '%s\n' "${quiet[@]:from:share}" | sort -n | paste -sd,)
    server_cores=${SERVER_CORES:-$server_list}
    client_cores=${CLIENT_CORES:-${client_list:-$server_list}}
  fi
  on_server_cores=(taskset -c "$server_cores")
  on_client_cores=(taskset -c "$client_cores")
  echo "bench: nginx and casino-server on cores $server_cores, wrk and the idle connections on cores $client_cores"
}
# Moves the running servers, every thread and every nginx worker, to the cores chosen.
pin_servers() {
  local pid
  for pid in "$nginx_pid" $(ps --ppid "$nginx_pid" -o pid=) "$server_pid"; do
    taskset -acp "$server_cores" "$pid" >/dev/null
  done
}
choose_cores
server_threads=$(expand_cores "$server_cores" | wc -l)
client_count=$(expand_cores "$client_cores" | wc -l)
threads=${WRK_THREADS:-$client_count}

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
worker_processes $server_threads;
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
PATH="$PATH:/usr/sbin" "${on_server_cores[@]}" nginx -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" &
nginx_pid=$!
pids+=($nginx_pid)

# casino-server with the rate limit and the per-address cap out of the way: one address
# makes every request here.
cat > "$work/casino.toml" <<CONF
[rate_limit]
requests_per_second = 0
[server]
idle_timeout_seconds = 300
max_connections_per_address = 100000
CONF
"${on_server_cores[@]}" build/bench/server/casino-server --listen "127.0.0.1:0" --threads "$server_threads" \
  --data-dir "$work/data" --config "$work/casino.toml" > "$work/casino.out" 2> "$work/casino.log" &
server_pid=$!
pids+=($server_pid)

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


to_ms() { # wrk prints 850.00us, 1.20ms or 1.01s
  awk -v v="$1" 'BEGIN { n = v + 0; if (v ~ /us$/) n /= 1000; else if (v ~ /[0-9]s$/ && v !~ /ms$/) n *= 1000; printf "%.2f", n }'
}

# The median of the numbers given (the mean of the middle two for an even count).
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Each run's figures, a space-separated list per name; errors are summed over the runs.
declare -A rps p50 p99 errors
run() {
  local name=$1 port=$2 idle_path=$3; shift 3
  "${on_client_cores[@]}" build/bench/bench/server/casino_bench_idle_connections 127.0.0.1 "$port" "$idle" "$idle_path" \
    > "$work/idle-$name.out" &
  local idle_pid=$!
  pids+=($idle_pid)
  for _ in $(seq 600); do grep -q holding "$work/idle-$name.out" 2>/dev/null && break; sleep 0.1; done
  echo "bench: $name: $(cat "$work/idle-$name.out")"
  "${on_client_cores[@]}" wrk -t "$threads" -c "$connections" -d "$duration" --latency "$@" > "$work/wrk-$name.out"
  kill "$idle_pid"; wait "$idle_pid" 2>/dev/null || true
  echo "bench: $name: $(tail -n 1 "$work/idle-$name.out")"
  local socket non2xx
  rps[$name]+=" $(awk '/^Requests\/sec:/ {print $2}' "$work/wrk-$name.out")"
  p50[$name]+=" $(to_ms "$(awk '$1 == "50%" {print $2}' "$work/wrk-$name.out")")"
  p99[$name]+=" $(to_ms "$(awk '$1 == "99%" {print $2}' "$work/wrk-$name.out")")"
  socket=$(awk '/Socket errors:/ {gsub(",", ""); print $4 + $6 + $8 + $10}' "$work/wrk-$name.out")
  non2xx=$(awk '/Non-2xx or 3xx responses:/ {print $5}' "$work/wrk-$name.out")
  errors[$name]=$(( ${errors[$name]:-0} + ${socket:-0} + ${non2xx:-0} ))
  echo "bench: $name: $(awk '/^Requests\/sec:/ {print $2}' "$work/wrk-$name.out") requests/s," \
    "p50 $(to_ms "$(awk '$1 == "50%" {print $2}' "$work/wrk-$name.out")") ms," \
    "p99 $(to_ms "$(awk '$1 == "99%" {print $2}' "$work/wrk-$name.out")") ms"
}

for round in $(seq "$runs"); do
  [ "$runs" -gt 1 ] && echo "bench: round $round of $runs"
  if [ "$round" -gt 1 ]; then
    choose_cores
    pin_servers
  fi
  run nginx "$nginx_port" /static.txt "http://127.0.0.1:$nginx_port/static.txt"
  run get_point "$server_port" /ping -s bench/server/post.lua "http://127.0.0.1:$server_port" -- \
    /Zel/get_point.php "Device_uid=DEVICE"
  run save_point "$server_port" /ping -s bench/server/post.lua "http://127.0.0.1:$server_port" -- \
    /Zel/save_long_point_bank2.php "device_uid=DEVICE&user_name=Bench&game_point=123456&max_win_cash=5000&max_win_hit=3"
done

target_ms=5
# shellcheck disable=SC2086 # the lists split on purpose
nginx_rps=$(median ${rps[nginx]})
# shellcheck disable=SC2086
nginx_p99=$(median ${p99[nginx]})
echo
echo "casino-server benchmark: $cores cores; nginx and casino-server on $server_threads cores" \
  "($server_threads workers or I/O threads), wrk ($threads threads) and the idle connections on $client_count others" \
  "(the rounds' cores are listed above); $connections busy connections, $idle idle, $duration a run"
[ "$runs" -gt 1 ] && echo "medians of $runs runs each"
printf '%-27s %11s %7s %7s %10s %7s %8s  %s\n' run "requests/s" "p50 ms" "p99 ms" "nginx p99" errors "% nginx" target
status=0
for name in nginx get_point save_point; do
  # shellcheck disable=SC2086
  name_rps=$(median ${rps[$name]})
  # shellcheck disable=SC2086
  name_p50=$(median ${p50[$name]})
  # shellcheck disable=SC2086
  name_p99=$(median ${p99[$name]})
  ratio=$(awk -v a="$name_rps" -v b="$nginx_rps" 'BEGIN { printf "%.1f", 100 * a / b }')
  case $name in
    nginx) label="nginx, 20-byte static file"; target="the peer"; need=0 ;;
    get_point) label="get_point.php"; target=">= 60% of nginx, p99 <= $target_ms ms"; need=60 ;;
    save_point) label="save_long_point_bank2.php"; target=">= 50% of nginx (SQLite), p99 <= $target_ms ms"; need=50 ;;
  esac
  verdict=ok
  [ "$name" = nginx ] && verdict=""
  if [ "$name" != nginx ] &&
     awk -v r="$ratio" -v n="$need" -v m="$name_p99" -v t="$target_ms" -v e="${errors[$name]}" \
       'BEGIN { exit !(r < n || m > t || e > 0) }'; then
    verdict=MISSED; status=1
  fi
  printf '%-27s %11.0f %7.2f %7.2f %10.2f %7s %8s  %s %s\n' "$label" "$name_rps" "$name_p50" "$name_p99" "$nginx_p99" \
    "${errors[$name]}" "$ratio" "$target" "$verdict"
done
echo "casino-server log: $(stat -c %s "$work/casino.log") bytes over the runs (request lines capped by [log] access_lines_per_second)"
exit $status
