#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the layout a desktop expects, validates the menu
# entry and the metainfo, and plays the installed game headless from an unrelated folder.
# Usage: InstallTest.sh BUILD_DIR SOURCE_DIR VERSION [BINDIR, default bin]
set -euo pipefail
build=$1 source=$2 version=$3 bindir=${4:-bin}
id=io.velkoris.Velkoris

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

[ -x "$prefix/$bindir/velkoris" ] || fail "$bindir/velkoris missing or not executable"
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "$desktop missing"
[ -f "$metainfo" ] || fail "$metainfo missing"

# Icons: each a PNG of its folder's size.
for size in 16 24 32 48 64 128 256 512; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/velkoris.png
    [ -f "$png" ] || fail "$png missing"
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
    w=$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 )) h=$(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))
    [ "$(head -c 4 "$png" | od -An -tx1 | tr -d ' ')" = "89504e47" ] || fail "$png is not a PNG"
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x${h}, not ${size}x${size}"
done

# The entry starts what was installed, under the icon that was installed.
grep -qx "Exec=velkoris" "$desktop" || fail "the desktop entry does not run velkoris"
grep -qx "Icon=velkoris" "$desktop" || fail "the desktop entry does not name the velkoris icon"
# The window's class (app/App.cpp sets it) ties the running window to this entry in docks.
grep -qx "StartupWMClass=$id" "$desktop" || fail "the desktop entry's window class is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"

# A release entry for every version the Debian changelog names.
if [ -f "$source/debian/changelog" ]; then
    for v in $(sed -n 's/^velkoris (\([^)]*\)).*/\1/p' "$source/debian/changelog"); do
        grep -q "<release version=\"$v\"" "$metainfo" || fail "the metainfo has no release entry for $v (debian/changelog)"
    done
fi
# Each screenshot is a file of packaging/screenshots/ of the size the metainfo gives.
shots=0
while read -r w h name; do
    png=$source/packaging/screenshots/$name
    [ -f "$png" ] || fail "screenshot $name is not in packaging/screenshots/"
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
    pw=$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 )) ph=$(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))
    [ "$pw" = "$w" ] && [ "$ph" = "$h" ] || fail "screenshot $name is ${pw}x${ph}, the metainfo says ${w}x${h}"
    shots=$((shots + 1))
done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">https://velkoris.game/screenshots/\([^<]*\)</image>.*|\1 \2 \3|p' "$metainfo")
[ "$shots" -gt 0 ] || fail "the metainfo lists no screenshots"

desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate"

# The data the game reads at run time, beside the executable.
if [ -d "$source/assets/courses" ]; then
    diff -r -x README.md "$source/assets/courses" "$prefix/share/velkoris/courses" ||
        fail "share/velkoris/courses differs from the source's courses"
fi

# From another folder, as a menu would start it: the version, then a few headless frames.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
got=$("$prefix/$bindir/velkoris" --version)
[ "$got" = "VELKORIS $version" ] || fail "--version printed \"$got\""
"$prefix/$bindir/velkoris" --headless --frames 90 --data-dir "$work/save" >"$work/run.log" 2>&1 ||
    { cat "$work/run.log"; fail "the installed game did not run"; }
if grep -q "^\[error\]" "$work/run.log"; then
    cat "$work/run.log"
    fail "the installed game logged errors"
fi
[ -f "$work/save/data.dat" ] || fail "the installed game wrote no save file"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game left files in the folder it was started from"
echo "installed layout, menu entry, metainfo and headless run: all good"
