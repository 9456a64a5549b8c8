# Shared by the shell benchmarks: a private Xvfb, the stand-in server, the terminal driven by
# clicks, resident memory, and RESULT lines in the table format of BenchReport.h. Source it after
# setting bench=<name> and build=<build dir>; call bench_exit at the end.

failures=0
work=$(mktemp -d)
pids=()
bench_cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap bench_cleanup EXIT

bench_result() {  # FIGURE VALUE REFERENCE TARGET VERDICT
    printf 'RESULT\t%s\t%s\t%s\t%s\t%s\t%s\n' "$bench" "$1" "$2" "$3" "$4" "$5"
    [ "$5" = FAIL ] && failures=$((failures + 1))
    return 0
}
# FIGURE VALUE LIMIT UNIT [REFERENCE]: passes when VALUE <= LIMIT.
bench_at_most() {
    local verdict
    # A figure that is no number (not measured) fails; a negative one (memory given back) passes.
    verdict=$(awk -v v="$2" -v l="$3" 'BEGIN { print (v ~ /^-?[0-9]+(\.[0-9]+)?$/ && v + 0 <= l + 0) ? "pass" : "FAIL" }')
    bench_result "$1" "$2 $4" "${5:--}" "<= $3 $4" "$verdict"
}
bench_note() { bench_result "$1" "$2 $3" "${4:--}" - -; }
bench_fail() { bench_result run "$1" - reached FAIL; }
bench_exit() { [ "$failures" -eq 0 ]; exit $?; }

bench_xvfb() {
    for n in $(seq 90 140); do [ -e /tmp/.X$n-lock ] || { display=:$n; break; }; done
    Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=disabled:
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
    mkdir -p "$HOME" "$work/tickets"
    for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
}

# bench_server [SERVER OPTIONS...]: sets port and cert.
bench_server() {
    "$build/server/velmora-server" --listen 127.0.0.1:0 --data-dir "$work" --db "$work/server.db" \
        --user bench:bench-pw:1000000 "$@" >"$work/server.log" 2>&1 &
    pids+=($!)
    server_pid=$!
    for _ in $(seq 100); do grep -q "listening on" "$work/server.log" && break; sleep 0.1; done
    port=$(sed -n 's/.*listening on [^ ]*:\([0-9]*\).*/\1/p' "$work/server.log" | head -1)
    cert=$(sed -n 's/.*certificate: \(.*\)$/\1/p' "$work/server.log" | head -1)
    [ -n "$port" ] || { bench_fail "the stand-in server did not start"; bench_exit; }
}

terminal_args() {
    echo --server-base "127.0.0.1:$port" --trusted-ca-certificates "$cert" --pdf-folder "$work/tickets"
}

# Starts the terminal with screen changes logged; sets terminal_pid. LOG names its log file.
bench_terminal() {
    log=$work/terminal-$RANDOM.log
    QT_LOGGING_RULES="velmora.app.debug=true" "$build/bin/velmora-terminal" $(terminal_args) \
        >"$log" 2>&1 &
    terminal_pid=$!
    pids+=($terminal_pid)
    bench_wait_for "entering Login" 10 || { bench_fail "the terminal did not show its login"; bench_exit; }
    sleep 1
}
bench_stop_terminal() { kill "$terminal_pid" 2>/dev/null || true; wait "$terminal_pid" 2>/dev/null || true; }

bench_wait_for() {  # TEXT SECONDS: waits until the terminal's log shows TEXT
    local tries=$(($2 * 10))
    for _ in $(seq "$tries"); do grep -q "$1" "$log" && return 0; sleep 0.1; done
    return 1
}

# The login panel's fields, then the lobby (the screen is 1366 x 768: pixels are canvas units).
bench_login() {
    xdotool mousemove 1027 264 click 1 type --delay 20 bench
    xdotool mousemove 1027 364 click 1 type --delay 20 bench-pw
    xdotool key Return
    bench_wait_for "entering Lobby" 10 || { bench_fail "the login did not reach the lobby"; bench_exit; }
    sleep 2
}

# bench_enter GAME: the PLAY button of its lobby card; GAME is WheelGame, HorseRaceGame or ReelGame.
bench_enter() {
    local x
    case $1 in WheelGame) x=235 ;; HorseRaceGame) x=683 ;; ReelGame) x=1131 ;; esac
    xdotool mousemove "$x" 568 click 1
    bench_wait_for "entering $1" 10 || { bench_fail "the lobby did not open $1"; bench_exit; }
    sleep 3
}

# cpu_percent PID SECONDS: the share of one core PID used over the next SECONDS.
cpu_percent() {
    local hz before after
    hz=$(getconf CLK_TCK)
    before=$(awk '{print $14 + $15}' "/proc/$1/stat")
    sleep "$2"
    after=$(awk '{print $14 + $15}' "/proc/$1/stat")
    awk -v t=$((after - before)) -v hz="$hz" -v s="$2" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}

rss_kb() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
rss_mb() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
