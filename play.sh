#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game with the options given.
# ./play.sh --web builds the browser version and serves it on http://127.0.0.1:8080/.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
    # The browser version, served on this machine only.
    shift
    port=${VELKORIS_WEB_PORT:-8080}
    scripts/install-deps.sh --web
    scripts/build-web.sh
    echo "VELKORIS in the browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
    exec python3 scripts/web_server.py --port "$port" --bind 127.0.0.1 build/web
fi
scripts/install-deps.sh --game
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKORIS_TESTS=OFF -DVELKORIS_BENCH=OFF >/dev/null
cmake --build build/release --target velkoris
exec build/release/velkoris "$@"
