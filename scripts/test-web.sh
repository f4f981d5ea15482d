#!/usr/bin/env bash
# The browser build's tests: the engine and game unit tests built with em++ and run under node, then the
# browser test in headless Chromium. Third-party builds stay cached in build/web-deps and the objects in
# build/web-cmake, so a second run only compiles what changed. Every step has a time limit.
#   scripts/test-web.sh [--desktop BIN]   BIN: the desktop game, to compare its save file with the web's
set -euo pipefail
cd "$(dirname "$0")/.."
desktop=()
if [ "${1:-}" = "--desktop" ] && [ -n "${2:-}" ]; then
    desktop=(--desktop "$2")
fi
export NODE_PATH=/usr/share/nodejs
timeout 1200 scripts/build-web.sh --tests
# Left out: the kill test, which forks, and a program under node cannot.
(cd build/web-cmake && timeout 600 ctest --output-on-failure --timeout 300 -j"$(nproc)" -E '^SaveKill\.')
if command -v chromium >/dev/null; then
    timeout 600 python3 tests/web/browser_test.py --shots build/screens "${desktop[@]}"
else
    echo "test-web.sh: no Chromium (scripts/install-deps.sh installs it); browser test skipped"
fi
