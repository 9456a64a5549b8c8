#!/usr/bin/env bash
# A shop day in small: the real terminal on the wheel screen against the stand-in server for
# MINUTES of real rounds (default 60; the wheel draws every two minutes), a ticket bought every
# round (a stake on 0, then BET) and printed into a PDF folder, resident memory sampled every
# 30 s. Growth counts from the end of the first rounds (a sixth of the run, at least 4 minutes):
# exits 1 on growth over 1 MB, on more than 80 MB at the end, or when no ticket was printed or
# the terminal left the wheel screen. The server starts 100 s into a round, so the first draw
# comes at once.
#   bench/wheel/soak.sh [BUILD_DIR] [MINUTES]
set -euo pipefail
build=$(realpath "${1:-build}")
minutes=${2:-60}
bench=soak
source "$(dirname "$0")/../common/bench.sh"

bench_xvfb
bench_server --round-elapsed 5:100
bench_terminal
bench_login
bench_enter WheelGame

buy() {
    xdotool mousemove 627 235 click 1
    sleep 0.3
    xdotool mousemove 1119 572 click 1
}
settle=$((minutes * 60 / 6))
[ "$settle" -lt 240 ] && settle=240
start=$(date +%s)
first=$(rss_kb "$terminal_pid")
settled=
peak=0
samples=()
while :; do
    now=$(($(date +%s) - start))
    [ "$now" -ge $((minutes * 60)) ] && break
    kill -0 "$terminal_pid" 2>/dev/null || { bench_fail "the terminal ended"; bench_exit; }
    buy
    sleep 30
    kb=$(rss_kb "$terminal_pid")
    samples+=("$kb")
    [ -z "$settled" ] && [ "$now" -ge "$settle" ] && settled=$kb
done
last=$(rss_kb "$terminal_pid")
tickets=$(find "$work/tickets" -name 'ticket-*.pdf' | wc -l)
echo "resident kB every 30 s: ${samples[*]}"
[ "$(grep -o 'entering [A-Za-z]*' "$log" | tail -1)" = "entering WheelGame" ] ||
    bench_fail "the terminal left the wheel screen"
[ "$tickets" -gt 0 ] || bench_fail "no ticket printed"
[ -n "$settled" ] || { bench_fail "the run ended before the first rounds were over"; bench_exit; }
bench_note "tickets printed in $minutes min" "$tickets" ""
bench_note "resident on entry" "$(awk -v k="$first" 'BEGIN { printf "%.1f", k / 1024 }')" MB
bench_note "resident after $((settle / 60)) min" "$(awk -v k="$settled" 'BEGIN { printf "%.1f", k / 1024 }')" MB
bench_at_most "resident after $minutes min" "$(awk -v k="$last" 'BEGIN { printf "%.1f", k / 1024 }')" 80 MB
bench_at_most "growth after the first $((settle / 60)) min" "$(awk -v a="$last" -v b="$settled" 'BEGIN { printf "%.2f", (a - b) / 1024 }')" 1 MB
bench_exit
