#!/usr/bin/env bash
# CPU of the terminal on the horse-race screen between draws: the terminal under a private Xvfb
# against the stand-in server, logged in and on the horse-race screen with its round clock running
# (the round starts with all of it ahead, so no race falls in the span), measured over SECONDS
# (default 20) from /proc/PID/stat, with its resident memory at the end. Exits 1 at 5 % of one core
# or more, or when the screen was not reached or was left during the span.
#   bench/horserace/idle_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build}")
span=${2:-20}
bench=horse-idle
source "$(dirname "$0")/../common/bench.sh"

bench_xvfb
bench_server --round-elapsed 16:0
bench_terminal
bench_login
bench_enter HorseRaceGame
cpu=$(cpu_percent "$terminal_pid" "$span")
[ "$(grep -o 'entering [A-Za-z]*' "$log" | tail -1)" = "entering HorseRaceGame" ] ||
    bench_fail "the terminal left the horse-race screen during the span"
bench_at_most "horse-race screen CPU between draws" "$cpu" 5 "% of a core"
bench_at_most "resident on the horse-race screen" "$(rss_mb "$terminal_pid")" 80 MB
bench_exit
