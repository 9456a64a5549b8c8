#!/usr/bin/env bash
# Start-up of the terminal beside the bare Qt program of its shape, in one run under a private Xvfb
# (1366 x 768): time from the spawn to the first frame and to an operable login (every armed
# control at full colour; the bare program is operable at its first frame), and resident memory at
# the first screen of each (login against the bare stage), at the lobby and on each game screen.
#   bench/startup/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-15}
bench=startup
source "$(dirname "$0")/../common/bench.sh"
bin=$build/bin

bench_xvfb
bench_server

figure() { echo "$1" | awk -v k="$2" '{ for (i = 1; i < NF; ++i) if ($i == k) print $(i + 1) }'; }
# Alternating blocks, so the machine's load falls on both.
bare_p=() term_p=() term_o=()
for block in 1 2 3; do
    b=$("$bin/velmora-startup-probe" $((runs / 3)) "$bin/velmora-bare-stage") || bench_fail "the bare stage did not start"
    t=$("$bin/velmora-startup-probe" $((runs / 3)) "$bin/velmora-terminal" $(terminal_args)) ||
        bench_fail "the terminal did not reach an operable login: $t"
    bare_p+=("$(figure "$b" painted_median_ms)")
    term_p+=("$(figure "$t" painted_median_ms)")
    term_o+=("$(figure "$t" operable_median_ms)")
done
med() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
bp=$(med "${bare_p[@]}") tp=$(med "${term_p[@]}") to=$(med "${term_o[@]}")
bench_note "bare stage start to first paint" "$bp" ms
bench_at_most "start to first paint" "$tp" 150 ms "$bp ms (ratio $(awk -v t="$tp" -v b="$bp" 'BEGIN { printf "%.2f", t / b }'))"
bench_at_most "start to operable login" "$to" 200 ms

VELMORA_STARTUP_PROBE_STAY=1 VELMORA_STARTUP_PROBE=1 "$bin/velmora-bare-stage" >/dev/null &
bare_pid=$!
pids+=($bare_pid)
sleep 2
bare_mb=$(rss_mb $bare_pid)
kill $bare_pid
bench_note "bare stage resident" "$bare_mb" MB

bench_terminal
login_mb=$(rss_mb "$terminal_pid")
bench_note "resident at login" "$login_mb" MB "$bare_mb MB (ratio $(awk -v t="$login_mb" -v b="$bare_mb" 'BEGIN { printf "%.2f", t / b }'))"
bench_login
bench_at_most "resident at the lobby" "$(rss_mb "$terminal_pid")" 60 MB
bench_stop_terminal
for game in WheelGame HorseRaceGame ReelGame; do
    bench_terminal
    bench_login
    bench_enter $game
    bench_at_most "resident on $game" "$(rss_mb "$terminal_pid")" 80 MB
    bench_stop_terminal
done
bench_exit
