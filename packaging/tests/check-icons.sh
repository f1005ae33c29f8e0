#!/bin/sh
# The icon is installed in the hicolor theme at every size, each file of the
# size its folder says.
# Usage: check-icons.sh <staged /usr> <application id>
set -eu
. "$(dirname "$0")/lib.sh"
need file
hicolor="$1/share/icons/hicolor" id=$2

svg="$hicolor/scalable/apps/$id.svg"
[ -f "$svg" ] || fail "no scalable icon $svg"
file -b "$svg" | grep -q 'SVG' || fail "$svg is $(file -b "$svg")"
grep -q 'viewBox="0 0 256 256"' "$svg" || fail "$svg has no 256 x 256 view box"

for size in 48 256; do
    png="$hicolor/${size}x$size/apps/$id.png"
    [ -f "$png" ] || fail "no ${size}x$size icon $png"
    kind=$(file -b "$png")
    case "$kind" in
        "PNG image data, $size x $size, 8-bit/color RGBA"*) ;;
        *) fail "$png is '$kind', expected a $size x $size RGBA PNG" ;;
    esac
done
