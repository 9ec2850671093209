#!/bin/sh
# Builds the trace-route benchmark and runs it the way CI runs the tests: as root, inside a private
# network namespace with only loopback, where it builds its own routers. Usage: run.sh [traces]
set -e
VARLO_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${VARLO_BUILD_DIR:-$VARLO_ROOT/build}
[ -f "$BUILD/build.ninja" ] || cmake -S "$VARLO_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" --target bench_traceroute
export QT_QPA_PLATFORM=offscreen
exec unshare --net sh -c 'ip link set lo up && exec "$@"' sh "$BUILD/bench/bench_traceroute" "$@"
