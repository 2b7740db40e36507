#!/usr/bin/env bash
# Whole-process benchmark of the game's start: a Release build of the game, headless,
# against a casino-server already answering on loopback.
#
#   start time   process start to the first lobby frame (`--frames 1`). A headless run
#                also lets the lobby's start-up sync with the server settle, then quits
#                and exits, so the figure is an upper bound. Target: median at most 0.5 s.
#   memory       peak resident set of a lobby that has synced and run 600 frames.
#                Target: at most 120 MB.
#   window       a real 1280x720 window under Xvfb (when xvfb-run is installed), which
#                draws every frame it runs, unlike a headless run that draws only for a
#                screenshot: 600 frames at 60 per second, peak resident set and CPU
#                time per frame (start-up included), once as the game presents on a
#                machine without a GPU (the canvas through the window's surface) and
#                once through the GL renderer's texture (SDL_RENDER_DRIVER=opengl).
#                Target: the surface path's peak at most 120 MB.
#
# Environment: RUNS (default 15).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
runs=${RUNS:-15}
cores=$(nproc)

scripts/setup >/dev/null
echo "bench: building the game and casino-server (Release)"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCASINO_TESTS=OFF -DCASINO_BENCH=ON >/dev/null
cmake --build build/bench --parallel "$cores" --target casino casino-server >/dev/null || { echo "bench: the Release build failed" >&2; exit 1; }
game="$root/build/bench/src/app/casino"
server="$root/build/bench/server/casino-server"

work=$(mktemp -d /tmp/casino-lobby-bench-XXXXXX)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
address="http://127.0.0.1:$port"
"$server" --listen "127.0.0.1:$port" --data-dir "$work/server" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  [ "$(curl --silent --output /dev/null --write-out '%{http_code}' --max-time 1 "$address/ping" || true)" = 204 ] && break
  sleep 0.1
done

# The sandboxed run keeps the player's own data and config folders untouched.
export XDG_DATA_HOME="$work/xdg-data" XDG_CONFIG_HOME="$work/xdg-config" XDG_CACHE_HOME="$work/xdg-cache"

run_game() {
  "$game" --headless --server "$address" --data-dir "$1" "${@:2}" >/dev/null 2>&1
}

# One warm-up run fills the page cache and registers the device.
run_game "$work/client" --frames 1

times=()
for i in $(seq "$runs"); do
  data="$work/client-$i"
  start=$(date +%s%N)
  run_game "$data" --frames 1
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(echo "$sorted" | awk -v n="$runs" 'NR == int((n + 1) / 2) { print }')
worst=$(echo "$sorted" | tail -n 1)
best=$(echo "$sorted" | head -n 1)

peak_kb=$(/usr/bin/time -f '%M' "$game" --headless --server "$address" --data-dir "$work/client-memory" --frames 600 \
  2>&1 >/dev/null | tail -n 1)
peak_mb=$(( peak_kb / 1024 ))

echo "cores: $cores"
echo "start to first lobby frame over $runs fresh data folders: median ${median} ms, best ${best} ms, worst ${worst} ms (target: median <= 500 ms)"
echo "peak memory of a synced lobby after 600 frames: ${peak_mb} MB RSS (target: <= 120 MB)"
status=0
[ "$median" -le 500 ] || { echo "bench: the start is slower than its target" >&2; status=1; }
[ "$peak_mb" -le 120 ] || { echo "bench: the lobby uses more memory than its target" >&2; status=1; }

if command -v xvfb-run >/dev/null; then
  frames=600
  for present in surface texture; do
    driver=""
    [ "$present" = texture ] && driver=opengl
    figures=$(SDL_RENDER_DRIVER="$driver" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" \
      /usr/bin/time -f '%M %U %S' "$game" --server "$address" --data-dir "$work/client-window-$present" \
      --frames "$frames" 2>&1 >/dev/null | tail -n 1)
    read -r window_kb user_s system_s <<<"$figures"
    window_mb=$(( window_kb / 1024 ))
    per_frame=$(awk -v u="$user_s" -v s="$system_s" -v n="$frames" 'BEGIN { printf "%.1f", (u + s) * 1000 / n }')
    echo "windowed lobby under Xvfb, $frames drawn frames, $present presentation: peak ${window_mb} MB RSS, ${per_frame} ms CPU per frame"
    if [ "$present" = surface ] && [ "$window_mb" -gt 120 ]; then
      echo "bench: the windowed lobby uses more memory than its target" >&2
      status=1
    fi
  done
else
  echo "bench: xvfb-run is not installed; the windowed figures are left out"
fi
exit "$status"
