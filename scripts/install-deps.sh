#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, and nothing else.
# Quick when everything is there: it only asks dpkg.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config ccache
    clang libclang-rt-dev
    libsdl2-dev libepoxy-dev libbullet-dev libglm-dev nlohmann-json3-dev libstb-dev libopenal-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth libgl1-mesa-dri libegl-mesa0
    desktop-file-utils appstream dpkg-dev file
    fonts-dejavu-core
    fonts-league-spartan fonts-bebas-neue fonts-quicksand fonts-dosis fonts-open-sans
    fonts-font-awesome fonts-material-design-icons-iconfont fonts-materialdesignicons-webfont
)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
