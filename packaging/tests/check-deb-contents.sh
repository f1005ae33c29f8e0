#!/bin/sh
# Unpacks the .deb into a scratch root: it holds the editor, its menu entry,
# metainfo, icons, manual pages, completion, copyright and changelog under /usr and nothing of the build (tests, benchmarks,
# helpers); the installed programs find every library in the system's folders
# (no run path); the installed orvane-tool answers --help when the build has it
# and hands `sample` over to the module orvane-tool-pictures.so in libexec.
# Usage: check-deb-contents.sh <dir with the .deb> <scratch root> <application id> <expect orvane-tool 0|1>
set -eu
. "$(dirname "$0")/lib.sh"
need dpkg-deb ldd readelf
deb=$(ls "$1"/orvane_*.deb) root=$2 id=$3 expect_tool=$4
rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x $deb"

for f in usr/bin/orvane \
         usr/share/applications/$id.desktop \
         usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$id.svg \
         usr/share/icons/hicolor/48x48/apps/$id.png \
         usr/share/icons/hicolor/256x256/apps/$id.png \
         usr/share/man/man1/orvane.1.gz \
         usr/share/man/man1/orvane-tool.1.gz \
         usr/share/bash-completion/completions/orvane-tool \
         usr/share/doc/orvane/copyright \
         usr/share/doc/orvane/changelog.gz; do
    [ -f "$root/$f" ] || fail "the package has no /$f"
done

# Everything the package holds lives under /usr, owned by root.
dpkg-deb -c "$deb" | awk '{ print $2, $6 }' | while read -r owner path; do
    [ "$owner" = root/root ] || fail "$path is owned by $owner"
    case "$path" in
        ./ | ./usr/ | ./usr/*) ;;
        *) fail "the package installs $path outside /usr" ;;
    esac
done
for p in $(ls "$root/usr/bin"); do
    case "$p" in
        orvane | orvane-tool) ;;
        *) fail "the package installs an unexpected program /usr/bin/$p" ;;
    esac
done
modules=$(cd "$root" && find usr/lib usr/libexec -type f 2>/dev/null || true)
if [ "$expect_tool" = 1 ]; then
    [ "$modules" = usr/libexec/orvane/orvane-tool-pictures.so ] ||
        fail "the package's private files are not the tool's drawing module alone: $modules"
else
    [ -z "$modules" ] || fail "the package installs $modules without orvane-tool"
fi
for f in $(ls -d "$root"/usr/bin/*) $modules; do
    case "$f" in /*) ;; *) f=$root/$f ;; esac
    if readelf -d "$f" | grep -E 'R(UN)?PATH'; then
        fail "${f#"$root"} carries a run path"
    fi
    missing=$(ldd "$f" | grep 'not found' || true)
    [ -z "$missing" ] || fail "${f#"$root"} misses libraries: $missing"
done

if [ "$expect_tool" = 1 ]; then
    [ -x "$root/usr/bin/orvane-tool" ] || fail "the package has no /usr/bin/orvane-tool"
    help=$("$root/usr/bin/orvane-tool" --help 2>&1) || fail "orvane-tool --help failed: $help"
    [ -n "$help" ] || fail "orvane-tool --help printed nothing"
    # The commands that draw run in the module, found from the installed
    # orvane-tool's own place.
    out=$("$root/usr/bin/orvane-tool" sample "$root/sample" 2>&1) || fail "orvane-tool sample failed: $out"
    [ -f "$root/sample/S10XEVL1.BIN" ] || fail "orvane-tool sample wrote no image"
else
    [ ! -e "$root/usr/bin/orvane-tool" ] || fail "orvane-tool is packaged but the build has no such target"
fi
