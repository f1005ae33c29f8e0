#!/bin/sh
# Installs the build tree into a scratch root, as a package would: prefix /usr.
# Usage: stage-install.sh <build dir> <stage dir>
set -eu
. "$(dirname "$0")/lib.sh"
build=$1 stage=$2
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install into $stage"
[ -x "$stage/usr/bin/orvane" ] || fail "no executable usr/bin/orvane in $stage"
