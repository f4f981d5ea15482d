#!/usr/bin/env bash
# Builds the desktop tests once, then runs the whole suite again and again, pinned to a few cores, and
# stops at the first run that fails, with that run's output: a test that fails one run in twenty under a
# loaded machine shows itself here, where one ./test.sh would pass it by.
#
#   scripts/soak.sh [-n RUNS] [-c CORES] [-j JOBS] [-R REGEX] [-b BUILD_DIR]
#     -n RUNS       how many runs in a row (default 20)
#     -c CORES      the cores every run is pinned to, as taskset takes them (default 0,1)
#     -j JOBS       ctest's parallel jobs (default 4: more jobs than cores is the load)
#     -R REGEX      only the tests whose names match (default: all of them)
#     -b BUILD_DIR  the build folder (default build/test, the one ./test.sh builds)
#
# The window tests need a display: with DISPLAY unset a virtual one is started for the whole soak (a
# display of your own wants Xvfb's -noreset, as below). The build runs CMAKE_BUILD_PARALLEL_LEVEL jobs
# when that is set. Each run's output goes to BUILD_DIR/soak/run-N.log; the last line says how many runs
# passed in a row.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=20
cores=0,1
jobs=4
regex=""
build=build/test
while getopts "n:c:j:R:b:h" opt; do
    case $opt in
    n) runs=$OPTARG ;;
    c) cores=$OPTARG ;;
    j) jobs=$OPTARG ;;
    R) regex=$OPTARG ;;
    b) build=$OPTARG ;;
    *)
        sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
        [ "$opt" = h ] && exit 0
        exit 2
        ;;
    esac
done
case $runs in
'' | *[!0-9]* | 0)
    echo "soak: -n takes a whole number of runs above 0, not '$runs'" >&2
    exit 2
    ;;
esac
if ! taskset -c "$cores" true 2>/dev/null; then
    echo "soak: -c $cores names no cores of this machine (taskset -c takes e.g. 0,1 or 2-3)" >&2
    exit 2
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DVELKORIS_UNITY=ON "${launcher[@]}" >/dev/null
cmake --build "$build"

. scripts/virtual-display.sh
start_virtual_display
if [ -n "$xvfb_pid" ]; then trap 'kill $xvfb_pid 2>/dev/null || true' EXIT; fi

logs=$build/soak
mkdir -p "$logs"
filter=()
[ -n "$regex" ] && filter=(-R "$regex")
for ((i = 1; i <= runs; i++)); do
    log=$logs/run-$i.log
    start=$SECONDS
    # ctest and every test it starts inherit the pinning.
    if (cd "$build" && taskset -c "$cores" ctest -j"$jobs" --output-on-failure "${filter[@]}") >"$log" 2>&1; then
        # A test that skips where it ran before (a window that did not open) passes unseen: the count shows it.
        skipped=$(grep -Ec '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*Skipped' "$log" || true)
        echo "soak: run $i of $runs passed ($((SECONDS - start)) s, $skipped skipped)"
        continue
    fi
    echo "soak: run $i of $runs FAILED ($((SECONDS - start)) s), after $((i - 1)) passing in a row; its output ($log):"
    # The failed tests' own output, then ctest's summary.
    awk '/^ *[0-9]+\/[0-9]+ Test +#/ { show = /\*\*\*(Failed|Timeout|Exception)|Not Run/ } show' "$log"
    sed -n '/tests passed, /,$p' "$log"
    exit 1
done
echo "soak: all $runs runs passed in a row, pinned to cores $cores with $jobs jobs"
