#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, and nothing else.
# Quick when everything is there: it only asks dpkg.
#   scripts/install-deps.sh          everything ./test.sh needs: the desktop build and its tests, the
#                                    sanitizer and fuzz builds, the browser build (emscripten, the
#                                    Debian source of Bullet) and its browser test (Chromium)
#   scripts/install-deps.sh --game   only what building and playing the desktop game needs (./play.sh)
#   scripts/install-deps.sh --no-web everything ./test.sh needs without the browser build and its test
#                                    (VELKORIS_WEB=0 ./test.sh): no emscripten, Chromium or Debian sources
#   scripts/install-deps.sh --web    the same as no option (./play.sh --web)
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config ccache
    python3
    libsdl2-dev libepoxy-dev libbullet-dev libglm-dev nlohmann-json3-dev libstb-dev libopenal-dev
    libfreetype-dev libfontconfig-dev
    libgl1-mesa-dri libegl-mesa0
    fonts-dejavu-core
    fonts-league-spartan fonts-bebas-neue fonts-quicksand fonts-dosis fonts-open-sans
    fonts-font-awesome fonts-material-design-icons-iconfont fonts-materialdesignicons-webfont
)
mode=${1:-}
case "$mode" in
"" | --web | --game | --no-web) ;;
*) echo "install-deps.sh: unknown option \"$mode\" (known: --game, --web, --no-web)" >&2; exit 2 ;;
esac
web=no
if [ "$mode" != --game ]; then
    packages+=(
        clang libclang-rt-dev
        clang-format-14
        libgtest-dev libgmock-dev libbenchmark-dev
        xvfb xauth
        desktop-file-utils appstream dpkg-dev file
        debhelper help2man lintian
    )
fi
if [ "$mode" = "" ] || [ "$mode" = --web ]; then
    packages+=(emscripten chromium fonttools)
    web=yes
fi
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ "$web" = yes ] && ! grep -rqs "^Types:.*deb-src\|^deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
    # apt-get source needs a source entry for the archive the binary packages come from.
    mirror=$(grep -rhs "^URIs:" /etc/apt/sources.list.d/debian.sources | head -1 | awk '{print $2}')
    mirror=${mirror:-http://deb.debian.org/debian}
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$mirror" "$codename" | $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    $sudo apt-get update -qq
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
