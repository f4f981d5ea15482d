#!/usr/bin/env bash
# Installs what is missing, checks the layout of the changed lines, builds everything with all warnings
# as errors and runs every test; then the tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer (scripts/sanitize.sh), a bounded fuzz run
# of the save and recording readers (scripts/fuzz.sh), the Debian package (tests/install/DebianPackageTest.sh)
# and the browser build's tests (scripts/test-web.sh).
# Each build keeps its own folder under build/, so a second run only rebuilds what changed (through
# ccache as well).
set -euo pipefail
cd "$(dirname "$0")"
# VELKORIS_WEB=0 leaves the browser build out, and what only it needs uninstalled.
if [ "${VELKORIS_WEB:-}" = 0 ]; then scripts/install-deps.sh --no-web; else scripts/install-deps.sh; fi
# The C++ lines this branch changed, laid out as .clang-format says (scripts/format-check.sh).
scripts/format-check.sh
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# Batched sources and line tables only (-g1): a whole build in under half the time, with file and line
# still in every backtrace.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DVELKORIS_UNITY=ON -DVELKORIS_WARNINGS_AS_ERRORS=ON "${launcher[@]}" >/dev/null
cmake --build build/test
# The window tests need a display: start a virtual one when there is none.
. scripts/virtual-display.sh
start_virtual_display
if [ -n "$xvfb_pid" ]; then trap 'kill $xvfb_pid 2>/dev/null || true' EXIT; fi
(cd build/test && ctest --output-on-failure -j"$(nproc)")
grep -h '^kill test:' build/test/Testing/Temporary/LastTest.log || true

scripts/sanitize.sh
scripts/fuzz.sh
# The Debian package: built from debian/ without its tests (they have just run), lintian clean,
# installed, played from /, removed (tests/install/DebianPackageTest.sh).
tests/install/DebianPackageTest.sh

# The browser build: its unit tests under node and the browser test. VELKORIS_WEB=0 leaves it out.
if [ "${VELKORIS_WEB:-}" != 0 ]; then
    scripts/test-web.sh --desktop build/test/velkoris
fi
