#!/usr/bin/env bash
# CPU of the terminal on the reel screen between draws, its time of day refreshed every display
# frame: the terminal under a fresh Xvfb against the stand-in server, logged in and on the reel
# screen with its round clock running, measured over SECONDS (default 30) from /proc/PID/stat, with
# its resident memory at the end. Exits non-zero at 5 % of one core or more. Needs Xvfb and xdotool
# (and ImageMagick's import for SHOT).
#   bench/reel/idle_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
span=${2:-30}
cd "$(dirname "$0")/../.."
terminal=$build/bin/velmora-terminal
server=$build/server/velmora-server
[ -x "$terminal" ] && [ -x "$server" ] || { echo "build $terminal and $server first" >&2; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 90 130); do [ -e /tmp/.X$n-lock ] || { display=:$n; break; }; done
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=disabled: HOME=$work/home
mkdir -p "$HOME" "$work/tickets"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# The reel's round starts with its whole five minutes ahead, so no draw falls in the span.
"$server" --listen 127.0.0.1:0 --data-dir "$work" --db "$work/server.db" \
    --user bench:bench-pw:5000 --round-elapsed 32:0 >"$work/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q "listening on" "$work/server.log" && break; sleep 0.1; done
port=$(sed -n 's/.*listening on [^ ]*:\([0-9]*\).*/\1/p' "$work/server.log" | head -1)
cert=$(sed -n 's/.*certificate: \(.*\)$/\1/p' "$work/server.log" | head -1)

"$terminal" --server-base "127.0.0.1:$port" --trusted-ca-certificates "$cert" --pdf-folder "$work/tickets" \
    >"$work/terminal.log" 2>&1 &
terminal_pid=$!
pids+=($terminal_pid)
sleep 3
# The login panel's fields and button, then the reel's PLAY button in the lobby.
xdotool mousemove 1027 264 click 1 type --delay 20 bench
xdotool mousemove 1027 364 click 1 type --delay 20 bench-pw
xdotool key Return
sleep 3
xdotool mousemove 1131 568 click 1
sleep 5

ticks() { awk '{print $14 + $15}' "/proc/$terminal_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s.%N)
sleep "$span"
after=$(ticks)
end=$(date +%s.%N)
# SHOT=file.png keeps a picture of the screen measured.
[ -n "${SHOT:-}" ] && import -window root "$SHOT"
rss=$(awk '/VmRSS/ {print $2}' "/proc/$terminal_pid/status")
# Exits non-zero when the reel screen takes 5 % of one core or more between draws.
awk -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" -v rss="$rss" 'BEGIN {
    cpu = 100 * t / hz / (e - s)
    printf "reel screen between draws: %.2f %% of one core over %.1f s (target under 5 %%); resident %.1f MB\n",
        cpu, e - s, rss / 1024
    exit cpu < 5 ? 0 : 1 }'
