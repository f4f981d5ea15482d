#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game with the options given.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKORIS_TESTS=OFF -DVELKORIS_BENCH=OFF >/dev/null
cmake --build build/release --target velkoris
exec build/release/velkoris "$@"
