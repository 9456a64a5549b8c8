#!/usr/bin/env bash
# CPU of the terminal on the wheel screen between draws, beside the bare Qt program of its shape
# idle, in one run: the terminal under a private Xvfb against the stand-in server, logged in and on
# the wheel screen with its round clock running (the round starts with its whole two minutes
# ahead, so no draw falls in the span), measured over SECONDS (default 20) from /proc/PID/stat.
# Exits 1 over 5 % of one core, or when the wheel screen was not reached.
#   bench/wheel/idle_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build}")
span=${2:-20}
bench=idle
source "$(dirname "$0")/../common/bench.sh"

bench_xvfb
VELMORA_STARTUP_PROBE_STAY=1 VELMORA_STARTUP_PROBE=1 "$build/bin/velmora-bare-stage" >/dev/null &
bare_pid=$!
pids+=($bare_pid)
sleep 2
bare=$(cpu_percent $bare_pid "$span")
kill $bare_pid

bench_server --round-elapsed 5:0
bench_terminal
bench_login
lobby=$(cpu_percent "$terminal_pid" "$span")
bench_enter WheelGame
wheel=$(cpu_percent "$terminal_pid" "$span")
[ "$(grep -o 'entering [A-Za-z]*' "$log" | tail -1)" = "entering WheelGame" ] ||
    bench_fail "the terminal left the wheel screen during the span"
bench_note "bare stage idle CPU" "$bare" "% of a core"
bench_at_most "lobby idle CPU" "$lobby" 1 "% of a core" "$bare %"
bench_at_most "wheel screen CPU between draws" "$wheel" 5 "% of a core" "$bare %"
bench_exit
