#!/usr/bin/env bash
# Builds the Debian package from debian/ with dpkg-buildpackage (the distribution's build flags and
# hardening, the tests run during the build) and prints the path of velkoris_<version>_<arch>.deb.
# The build runs in a copy of the tracked files, build/package/velkoris/, so nothing is written beside
# the working tree; the packages land in build/package/.
#   scripts/package.sh                              build, with the tests
#   DEB_BUILD_OPTIONS="nocheck parallel=2" scripts/package.sh   without them, on two cores
# Only the build dependencies debian/control names are installed (apt-get build-dep), when missing.
# Install the result with: sudo apt-get install ./build/package/velkoris_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/package
src=$out/velkoris

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
profiles=()
case " ${DEB_BUILD_OPTIONS:-} " in *" nocheck "*) profiles=(-P nocheck) ;; esac
if ! command -v dpkg-checkbuilddeps >/dev/null || ! dpkg-checkbuilddeps "${profiles[@]}" debian/control 2>/dev/null; then
    echo "Installing the build dependencies of debian/control"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends dpkg-dev
    $sudo apt-get build-dep -y -qq "${profiles[@]}" ./
fi

# The tracked files as they stand (edits not yet committed included), at the same path every time: the
# compiler cache then sees the same flags (-ffile-prefix-map names the folder) and hits.
rm -rf "$src" "$out"/velkoris_* "$out"/velkoris-dbgsym_*
mkdir -p "$src"
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$src"

if command -v ccache >/dev/null; then
    # debhelper gives the build a HOME of its own: name the cache where it lies.
    export VELKORIS_COMPILER_LAUNCHER=ccache
    export CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
    export CCACHE_BASEDIR=$src CCACHE_NOHASHDIR=1
fi
(cd "$src" && dpkg-buildpackage -us -uc -b >"$out/build.log" 2>&1) ||
    { tail -n 60 "$out/build.log"; echo "package.sh: dpkg-buildpackage failed (log: $out/build.log)" >&2; exit 1; }
rm -rf "$src"
deb=$(ls "$out"/velkoris_*.deb)
dpkg-deb --field "$deb" Package Version Architecture Depends >&2
echo "$deb"
