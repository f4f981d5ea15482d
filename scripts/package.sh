#!/usr/bin/env bash
# Builds the Debian package velkoris_<version>_<arch>.deb into build/package/ and prints its path.
# Install it with: sudo apt-get install ./build/package/velkoris_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build/package
# A release build without tests or benchmarks: the package holds the game alone.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKORIS_TESTS=OFF -DVELKORIS_BENCH=OFF \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"
rm -f "$build"/velkoris_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/velkoris_*.deb)
dpkg-deb --field "$deb" Package Version Architecture Depends
echo "$deb"
