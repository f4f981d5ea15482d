#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in build/asan and
# runs the tests there. Any report of either fails the run; leaks are checked at every test program's
# exit, with scripts/lsan.supp naming the system libraries whose own leaks are not ours to fix.
#
#   scripts/sanitize.sh             every test (the window ones need DISPLAY, as in ./test.sh)
#   scripts/sanitize.sh -R Save     only the tests whose names match, as with ctest -R
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# -O1 -g1: what the sanitizers are meant for (reports with file and line), and half the compile time.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DVELKORIS_SANITIZE=ON -DVELKORIS_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build/asan

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ctest --test-dir build/asan -j"$(nproc)" --output-on-failure "$@" | tee "$log" || status=$?
summary=$(grep -E 'tests passed' "$log" || true)
echo "sanitizers (ASan + UBSan): ${summary:-no summary}"
exit $status
