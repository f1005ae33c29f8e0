#!/bin/sh
# The package is called orvane, has the project's version, and depends on the
# shared libraries its executables link, as dpkg-shlibdeps found them.
# Usage: check-deb-control.sh <dir with the .deb> <version>
set -eu
. "$(dirname "$0")/lib.sh"
need dpkg-deb
deb=$(ls "$1"/orvane_*.deb) version=$2
field() { dpkg-deb -f "$deb" "$1"; }
dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb -I $deb"
[ "$(field Package)" = orvane ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', expected $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
echo "Depends: $depends"
# Computed entries carry minimum versions from the shlibs files; a hand-written
# list would not have them for every library.
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    printf '%s\n' "$depends" | tr ',' '\n' | grep -Eq "^ *$(printf %s "$lib" | sed 's/+/\\+/g') \(>= [^)]+\)" \
        || fail "Depends has no computed '$lib (>= ...)': $depends"
done
