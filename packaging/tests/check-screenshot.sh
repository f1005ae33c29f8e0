#!/bin/sh
# The committed screenshot is a real picture and the metainfo states its size.
# Usage: check-screenshot.sh <packaging source dir> <application id>
set -eu
. "$(dirname "$0")/lib.sh"
need file
src=$1 id=$2
png="$src/screenshots/main-window.png"
[ -f "$png" ] || fail "no screenshot $png"
size=$(file -b "$png" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1 \2/p')
[ -n "$size" ] || fail "$png is $(file -b "$png")"
set -- $size
grep -q "<image type=\"source\" width=\"$1\" height=\"$2\">https://[^<]*/main-window.png</image>" \
    "$src/$id.metainfo.xml" || fail "the metainfo does not give the screenshot as $1 x $2 at an https address"
