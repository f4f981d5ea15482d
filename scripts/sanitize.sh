#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs the tests
# there. Any report of either fails the run; leaks are checked at every test program's exit, with
# scripts/lsan.supp naming the system libraries whose own leaks are not ours to fix.
#
#   scripts/sanitize.sh             the tests without a window (build/asan): what ./test.sh runs, so
#                                   that CI stays fast; the window back end is left out of this build
#   scripts/sanitize.sh --window    the window tests as well (build/asan-window; needs DISPLAY)
#
#   scripts/sanitize.sh -R Save     only the tests whose names match; other arguments go to ctest
#
# In either build the two AutoPlay tests that play every course are left out, and skip themselves if
# asked for (sixty whole games take over ten minutes under the sanitizers); the bot's replay test and
# LevelDeterminism play levels to their end here.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
dir=build/asan
window=OFF
skip=(-E '^(Seeds/AutoPlayEveryCourse\.|AutoPlay\.EveryCourseIsLost)')
if [ "${1:-}" = "--window" ]; then
    dir=build/asan-window
    window=ON
    shift
fi
# -O1 -g1: what the sanitizers are meant for (reports with file and line), and half the compile time.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DVELKORIS_SANITIZE=ON -DVELKORIS_WINDOW=$window -DVELKORIS_BENCH=OFF -DVELKORIS_UNITY=ON "${launcher[@]}" >/dev/null
cmake --build "$dir"

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ctest --test-dir "$dir" -j"$(nproc)" --output-on-failure "${skip[@]}" "$@" | tee "$log" || status=$?
summary=$(grep -E 'tests passed' "$log" || true)
[ "$window" = ON ] && what="every test" || what="the tests without a window"
what="$what, the every-course AutoPlay tests aside"
echo "sanitizers (ASan + UBSan), $what: ${summary:-no summary}"
exit $status
