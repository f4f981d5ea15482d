#!/usr/bin/env bash
# Builds the browser version into build/web/ (index.html, velkoris.js, velkoris.wasm, velkoris.data, the
# offline worker sw.js, icons and install manifests, and .br/.gz copies of each for the server).
# Emscripten comes from the Debian archive; Bullet and FreeType are built from the Debian source packages with emcmake
# once and kept in build/web-deps/, so later builds only compile the game.
#   scripts/build-web.sh            the game
#   scripts/build-web.sh --tests    also the unit tests that run under node
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
export NODE_PATH=/usr/share/nodejs
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
jobs=${VELKORIS_JOBS:-$(nproc)}
with_tests=OFF
for arg in "$@"; do
    case "$arg" in
    --tests) with_tests=ON ;;
    *) echo "build-web.sh: unknown option \"$arg\" (known: --tests)" >&2; exit 2 ;;
    esac
done

if ! command -v emcmake >/dev/null; then
    echo "build-web.sh: emscripten is missing (apt-get install emscripten)" >&2
    exit 1
fi

deps=$root/build/web-deps
prefix=$deps/prefix
mkdir -p "$deps/src" "$prefix"

# Source of a Debian package, fetched once with apt-get source (needs a deb-src entry) and unpacked.
fetch_source() {
    local package=$1 pattern=$2 found
    found=$(ls -d "$deps/src/"$pattern 2>/dev/null | head -1 || true)
    if [ -z "$found" ]; then
        if ! (cd "$deps/src" && apt-get source --download-only "$package" >/dev/null 2>&1); then
            echo "build-web.sh: cannot fetch the source of $package: is there a deb-src entry?" \
                 "(scripts/install-deps.sh adds one)" >&2
            exit 1
        fi
        tar -xf "$(ls "$deps/src/${package}_"*.orig.tar.* | head -1)" -C "$deps/src"
        found=$(ls -d "$deps/src/"$pattern | head -1)
    fi
    echo "$found"
}

# Bullet: only the libraries the engine links (dynamics, collision, linear math).
if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
    bullet_src=$(fetch_source bullet 'bullet3-*')
    echo "Building Bullet for the web from $bullet_src"
    emcmake cmake -S "$bullet_src" -B "$deps/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
        -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
        -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
        -DCMAKE_CXX_FLAGS="-fexceptions -Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine" >/dev/null
    cmake --build "$deps/bullet-build" -j"$jobs" >/dev/null
    cmake --install "$deps/bullet-build" >/dev/null
fi

# FreeType: the Debian source with its patches applied (dpkg-source), only the modules and options the
# game's faces need (cmake/web-freetype/): about 100 KB more of compressed wasm than a reader of its own.
if [ ! -f "$prefix/lib/libfreetype.a" ]; then
    ft_src=$(ls -d "$deps/src/freetype-src" 2>/dev/null || true)
    if [ -z "$ft_src" ]; then
        (cd "$deps/src" && apt-get source --download-only freetype >/dev/null 2>&1) ||
            { echo "build-web.sh: cannot fetch the source of freetype: is there a deb-src entry?" >&2; exit 1; }
        (cd "$deps/src" && dpkg-source -x "$(ls freetype_*.dsc | head -1)" freetype-src >/dev/null)
        ft_src=$deps/src/freetype-src
    fi
    echo "Building FreeType for the web from $ft_src"
    mkdir -p "$deps/freetype-config/freetype/config"
    cp "$root/cmake/web-freetype/velkoris-modules.h" "$deps/freetype-config/freetype/config/"
    # Hinting, variations, embedded bitmaps, colour layers, SVG and compressed faces are not used.
    sed -E 's@^#define (TT_CONFIG_OPTION_BYTECODE_INTERPRETER|TT_CONFIG_OPTION_SUBPIXEL_HINTING|TT_CONFIG_OPTION_GX_VAR_SUPPORT|FT_CONFIG_OPTION_MULTIPLE_MASTERS|FT_CONFIG_OPTION_USE_LZW|FT_CONFIG_OPTION_USE_ZLIB|FT_CONFIG_OPTION_INCREMENTAL|TT_CONFIG_OPTION_EMBEDDED_BITMAPS|TT_CONFIG_OPTION_COLOR_LAYERS|TT_CONFIG_OPTION_BDF|FT_CONFIG_OPTION_SVG|CFF_CONFIG_OPTION_OLD_ENGINE|T1_CONFIG_OPTION_OLD_ENGINE|FT_CONFIG_OPTION_ERROR_STRINGS)\b.*@/* & (left out) */@' \
        "$ft_src/include/freetype/config/ftoption.h" >"$deps/freetype-config/freetype/config/velkoris-options.h"
    emcmake cmake -S "$ft_src" -B "$deps/freetype-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DCMAKE_C_FLAGS="-DFT_CONFIG_MODULES_H='<freetype/config/velkoris-modules.h>' -DFT_CONFIG_OPTIONS_H='<freetype/config/velkoris-options.h>' -I$deps/freetype-config" >/dev/null
    cmake --build "$deps/freetype-build" -j"$jobs" >/dev/null
    cmake --install "$deps/freetype-build" >/dev/null
fi

# GoogleTest for the unit tests under node, from the sources libgtest-dev ships.
if [ "$with_tests" = ON ] && [ ! -f "$prefix/lib/libgtest.a" ]; then
    echo "Building GoogleTest for the web"
    emcmake cmake -S /usr/src/googletest -B "$deps/gtest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CXX_FLAGS="-fexceptions" -Dgtest_disable_pthreads=ON >/dev/null
    cmake --build "$deps/gtest-build" -j"$jobs" >/dev/null
    cmake --install "$deps/gtest-build" >/dev/null
fi

# Header-only libraries from the Debian packages, seen by the web compiler through links.
mkdir -p "$deps/headers"
for h in glm nlohmann stb; do
    [ -e "$deps/headers/$h" ] || ln -s "/usr/include/$h" "$deps/headers/$h"
done

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S "$root" -B "$root/build/web-cmake" "${launcher[@]}" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVELKORIS_WINDOW=OFF -DVELKORIS_BENCH=OFF -DVELKORIS_TESTS=$with_tests -DVELKORIS_UNITY=ON \
    -DVELKORIS_WEB_PREFIX="$prefix" -DVELKORIS_WEB_HEADERS="$deps/headers" \
    -DVELKORIS_WEB_OUT="$root/build/web" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
    -DCMAKE_CXX_FLAGS="-fexceptions -Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine" >/dev/null
cmake --build "$root/build/web-cmake" -j"$jobs"
# The offline worker's file list and the precompressed copies the server sends.
node "$root/scripts/web-dist.js" "$root/build/web"
echo "Web build ready in build/web/"
