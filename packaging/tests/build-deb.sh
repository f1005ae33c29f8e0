#!/bin/sh
# Makes the .deb with CPack into a scratch folder of its own.
# Usage: build-deb.sh <build dir> <output dir>
set -eu
. "$(dirname "$0")/lib.sh"
need cpack dpkg-shlibdeps dpkg-deb
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    fail "cpack -G DEB"
}
set -- "$out"/orvane_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "cpack made no single orvane_*.deb in $out"
