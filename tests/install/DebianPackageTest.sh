#!/usr/bin/env bash
# The Debian package as a distribution would take it: built from debian/ by scripts/package.sh (in a
# copy of the tracked files, without its tests, which ./test.sh has just run), lintian with no error,
# warning or unexplained informational tag, hardened, no build path inside; then installed, the
# installed game played headless from /, and removed, leaving nothing of it under /usr.
# Usage: tests/install/DebianPackageTest.sh      (needs root or sudo: it installs and removes the package)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
fail() { echo "FAIL: $*" >&2; exit 1; }
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if dpkg-query -W -f='${Status}' velkoris 2>/dev/null | grep -q "install ok installed"; then
    fail "a velkoris package is installed on this machine already; remove it first (apt-get purge velkoris)"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two cores at most, the compiler cache reused (package.sh passes it through), and a time limit: CI
# stays in its budget (about 20 s with a warm cache, a few minutes without one).
deb=$(DEB_BUILD_OPTIONS="nocheck parallel=${VELKORIS_PACKAGE_JOBS:-2}" timeout 1200 scripts/package.sh 2>"$work/package.err") ||
    { cat "$work/package.err"; fail "scripts/package.sh (or its 20 minutes ran out)"; }
changes=$(ls "$(dirname "$deb")"/velkoris_*.changes)

# The version is the game's own.
version=$(sed -n 's/^project(velkoris VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] ||
    fail "the package's version $(dpkg-deb --field "$deb" Version) is not the game's $version (debian/changelog)"

# lintian: every tag shown, pedantic ones too; overrides must carry a reason (they are listed as N:).
lintian --allow-root -EvIL +pedantic --display-info --tag-display-limit 0 "$changes" >"$work/lintian.txt" 2>&1 || true
if grep -E "^[EWIPX]: " "$work/lintian.txt"; then
    fail "lintian reports the tags above"
fi

# Depends: exactly the font packages owning the files the game opens first, and libgl1.
guesses=$(grep -ho '"/usr/share/fonts/[^"]*"' game/ui/Resources.cpp engine/ui/Fonts.h | tr -d '"' | sort -u)
want=$(for f in $guesses; do dpkg -S "$f" | cut -d: -f1; done | sort -u)
depends=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort -u)
got=$(echo "$depends" | grep '^fonts-' || true)
[ "$want" = "$got" ] || fail "the package depends on the fonts \"$(echo $got)\", the game opens files of \"$(echo $want)\""
echo "$depends" | grep -qx libgl1 || fail "the package does not depend on libgl1"

# Hardened, and no folder of the build inside.
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
exe=$work/unpacked/usr/games/velkoris
[ -x "$exe" ] || fail "usr/games/velkoris missing"
# (Each listing goes to a file first: grep -q would stop reading early and fail the pipe.)
readelf -d "$exe" >"$work/dynamic"
readelf -h "$exe" >"$work/header"
nm -D "$exe" >"$work/symbols"
strings "$exe" >"$work/strings"
grep -q "FLAGS.*BIND_NOW\|FLAGS_1.*NOW" "$work/dynamic" || fail "not linked with bindnow"
grep -q "DYN (Position-Independent Executable" "$work/header" || fail "not a position-independent executable"
grep -q "__stack_chk_fail" "$work/symbols" || fail "no stack protector"
grep -q "_chk@" "$work/symbols" || fail "no fortified functions"
if grep -F -e "$root" -e "build/package" "$work/strings"; then
    fail "the binary holds the paths above of the folder it was built in"
fi

# Installed, the game runs from / with its data found beside it; then removed without a trace.
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq --no-install-recommends "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "apt-get install"; }
dpkg -L velkoris >"$work/files"
removed=no
cleanup() { [ "$removed" = yes ] || $sudo apt-get purge -y -qq velkoris >/dev/null 2>&1 || true; rm -rf "$work"; }
trap cleanup EXIT
game=/usr/games/velkoris # on a user's PATH in Debian (root's PATH leaves /usr/games out)
[ -x "$game" ] || fail "$game missing"
[ "$("$game" --version)" = "VELKORIS $version" ] || fail "the installed game's --version"
mkdir "$work/save"
(cd / && "$game" --headless --frames 90 --data-dir "$work/save") >"$work/run.log" 2>&1 ||
    { cat "$work/run.log"; fail "the installed game did not run from /"; }
if grep -E "^\[(error|warning)\]" "$work/run.log"; then fail "the installed game logged the lines above"; fi
[ -f "$work/save/data.dat" ] || fail "the installed game wrote no save file"
# Fonts found, not assumed: with /usr/share/fonts hidden (a mount namespace) and fontconfig pointed at
# a folder holding the same faces, the menu looks exactly as with the Debian paths; with the faces found
# nowhere, each is named once and the game still runs. Needs a display and mount namespaces.
if [ -n "${DISPLAY:-}" ] && unshare -m true 2>/dev/null; then
    mkdir -p "$work/fonts"
    for f in $guesses /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf /usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf; do
        cp "$f" "$work/fonts/"
    done
    conf() { printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' "$1" "$work/fc-cache"; }
    conf "$work/fonts" >"$work/moved.conf"
    mkdir -p "$work/none" && conf "$work/none" >"$work/none.conf"
    shot() { # name fontconfig-file hide(yes/no)
        local hide=""
        [ "$3" = yes ] && hide="mount -t tmpfs none /usr/share/fonts && "
        unshare -m sh -c "${hide}cd / && FONTCONFIG_FILE='$2' '$game' --frames 60 --data-dir '$work/save-$1' --screenshot '$work/$1.png'" \
            >"$work/$1.log" 2>&1 || { cat "$work/$1.log"; fail "the installed game did not run ($1)"; }
    }
    shot usual "$work/moved.conf" no
    shot moved "$work/moved.conf" yes
    shot nowhere "$work/none.conf" yes
    if grep -E "^\[(error|warning)\] (font|Resources)" "$work/usual.log" "$work/moved.log"; then
        fail "fonts were not found (lines above)"
    fi
    cmp -s "$work/usual.png" "$work/moved.png" || fail "the menu drawn with the faces found through fontconfig differs from the usual one"
    for name in Heavitas Valken Tommy Titan Sans FontAwesome MaterialIcons MaterialDesignIcons; do
        n=$(grep -c "($name) not found" "$work/nowhere.log" || true)
        [ "$n" = 1 ] || { cat "$work/nowhere.log"; fail "the missing face $name was named $n times, not once"; }
    done
    echo "fonts: found through fontconfig with /usr/share/fonts hidden; named once each when found nowhere"
else
    echo "fonts with /usr/share/fonts hidden: not checked (needs DISPLAY and mount namespaces)"
fi
man -w velkoris >/dev/null 2>&1 || [ -f /usr/share/man/man6/velkoris.6.gz ] || fail "no manual page installed"

$sudo apt-get purge -y -qq velkoris >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt-get purge"; }
removed=yes
while read -r f; do
    if [ -e "$f" ] && [ ! -d "$f" ]; then fail "$f is left after removing the package"; fi
done <"$work/files"
left=$(find /usr -path /usr/share/doc -prune -o -name '*velkoris*' -print 2>/dev/null; ls -d /usr/share/doc/velkoris 2>/dev/null || true)
[ -z "$left" ] || fail "left under /usr after removing: $left"
echo "Debian package: built, lintian clean, hardened, installed, ran from /, removed without a trace"
