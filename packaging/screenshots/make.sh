#!/usr/bin/env bash
# Makes the store screenshots the metainfo lists (packaging/linux/io.velkoris.Velkoris.metainfo.xml.in)
# with the game's own --screenshot: the menu, a race and the win panel of the first level, as the bot
# plays it with seed 1. Needs a display (xvfb-run -s "-screen 0 1280x1440x24" works).
# Usage: packaging/screenshots/make.sh [path of the velkoris executable, default build/test/velkoris]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../../build/test/velkoris}
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
shoot() { # name frames [options...]
    local name=$1 frames=$2
    shift 2
    rm -rf "$save/$name"
    "$game" --frames "$frames" --seed 1 --data-dir "$save/$name" --screenshot "$here/$name.png" "$@" >/dev/null 2>&1
}
shoot menu 120
shoot race 1200 --autoplay
shoot win 1700 --autoplay
