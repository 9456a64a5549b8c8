#!/usr/bin/env bash
# Start-up time to the login screen painted, and resident memory at the lobby, of the terminal beside
# a bare Qt program of the same shape, in one run under a private Xvfb (1366 x 768).
#   bench/startup/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-21}
bin=$build/bin
work=$(mktemp -d)
trap 'kill ${server_pid:-} ${terminal_pid:-} ${bare_pid:-} ${xvfb_pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT

for n in $(seq 90 120); do [ -e /tmp/.X$n-lock ] || { display=:$n; break; }; done
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 & xvfb_pid=$!
export DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=disabled:
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
mkdir -p "$HOME"
sleep 1

port=$((20000 + RANDOM % 20000))
"$build/server/velmora-server" --listen 127.0.0.1:$port --db "$work/server.db" --data-dir "$work" \
    --user bench:bench-password:1000 >"$work/server.log" 2>&1 & server_pid=$!
sleep 1
terminal=("$bin/velmora-terminal" --server-base 127.0.0.1:$port --trust-ca "$work/server-cert.pem")

echo "start to first paint ($runs runs each)"
bare=$("$bin/velmora-startup-probe" "$runs" "$bin/velmora-bare-stage")
term=$("$bin/velmora-startup-probe" "$runs" "${terminal[@]}")
echo "  bare Qt stage : $bare"
echo "  terminal      : $term"
b=$(echo "$bare" | awk '{print $4}'); t=$(echo "$term" | awk '{print $4}')
awk -v b="$b" -v t="$t" 'BEGIN { printf "  ratio (median): %.2f\n", t / b }'

rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
VELMORA_STARTUP_PROBE_STAY=1 VELMORA_STARTUP_PROBE=1 "$bin/velmora-bare-stage" >/dev/null & bare_pid=$!
sleep 2
bare_kb=$(rss $bare_pid)
kill $bare_pid; wait $bare_pid 2>/dev/null || true

QT_LOGGING_RULES="velmora.app.info=true" "${terminal[@]}" >"$work/terminal.log" 2>&1 & terminal_pid=$!
sleep 2
# The login screen's user name and password fields and its Login button (the screen is 1366 x 768,
# so screen pixels are design-canvas units).
ux=1027 uy=264 px=1027 py=364 lx=1027 ly=512
xdotool mousemove "$ux" "$uy" click 1 type --delay 10 bench
xdotool mousemove "$px" "$py" click 1 type --delay 10 bench-password
xdotool mousemove "$lx" "$ly" click 1
sleep 3
lobby_kb=$(rss $terminal_pid)
echo "resident memory"
echo "  bare Qt stage : $((bare_kb / 1024)) MB"
echo "  terminal lobby: $((lobby_kb / 1024)) MB"
awk -v b="$bare_kb" -v t="$lobby_kb" 'BEGIN { printf "  ratio: %.2f\n", t / b }'
grep -q "logged in" "$work/terminal.log" || echo "  (the login did not reach the lobby: see the figures above with care)"
