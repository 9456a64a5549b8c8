#!/usr/bin/env bash
# The stand-in server's load figures, each run beside its no-work reference in the same run (the
# same terminals asking for a path the server answers without any work): sustained load at 200
# terminals x 12 requests a second, then 1000 terminals, then a real login with 400 bogus ones in
# flight against the same login on a quiet server. Prints RESULT rows for scripts/bench and the
# harnesses' own tables; exits 1 when any target is missed.
#   bench/server/run.sh [BUILD_DIR] [--short]
# The full run (about 15 minutes) holds the 200 terminals for ten minutes and the 1000 for two;
# --short (about 2 minutes) holds them for 60 s and 30 s.
set -uo pipefail
build=build-ci short=0
for arg in "$@"; do
    case $arg in
        --short) short=1 ;;
        *) build=$arg ;;
    esac
done
build=$(realpath "$build")
bin=$build/bench/server
[ -x "$bin/velmora-server-load" ] || bin=$build/bench  # a standalone server build
if [ ! -x "$bin/velmora-server-load" ]; then
    printf 'RESULT\tserver\trun\tno velmora-server-load under %s\t-\treached\tFAIL\n' "$build"
    exit 1
fi
if [ $short = 1 ]; then
    sustained=60 window=10 burst=30
else
    sustained=600 window=30 burst=120
fi
status=0
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
"$bin/velmora-server-load" --name server --seconds $sustained --window-seconds $window || status=1
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
# 1000 terminals, on a server with 8 network threads (a loop of 250 busy connections stalls them
# all whenever the machine's load takes its thread off the processor): the hashes of their logins
# keep to the 200 terminals' ten a second (a terminal logs in again every 1200 requests, not every
# 240), which is what the two hashing threads are for; the ramp itself comes at 40 a second; 90 %
# of what they offer must be served.
"$bin/velmora-server-load" --name server --terminals 1000 --server-threads 8 --seconds $burst \
    --window-seconds $((burst / 6)) --login-every 1200 --login-rate 40 --p99-ms 50 \
    --min-rate $((1000 * 12 * 9 / 10)) || status=1
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
"$bin/velmora-server-login-storm" || status=1
exit $status
