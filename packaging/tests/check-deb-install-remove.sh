#!/bin/sh
# Installs the .deb with dpkg into an empty scratch root and removes it again:
# dpkg takes it (the libraries it depends on are not in that root, hence
# --force-depends), and removing it leaves nothing behind outside dpkg's own
# database.
# Usage: check-deb-install-remove.sh <dir with the .deb> <scratch root>
set -eu
. "$(dirname "$0")/lib.sh"
need dpkg dpkg-query
deb=$(ls "$1"/orvane_*.deb) root=$2
rm -rf "$root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
run_dpkg() { dpkg --root="$root" --force-not-root "$@"; }

log=$(run_dpkg --force-depends -i "$deb" 2>&1) || fail "dpkg -i: $log"
status=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' orvane)
[ "$status" = "install ok installed" ] || fail "after dpkg -i the package is '$status'"
[ -x "$root/usr/bin/orvane" ] || fail "dpkg -i put no /usr/bin/orvane in place"

log=$(run_dpkg -r orvane 2>&1) || fail "dpkg -r: $log"
# With no configuration files of its own, removing it forgets it entirely.
if status=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' orvane 2>/dev/null); then
    fail "after dpkg -r the package is still known as '$status'"
fi
left=$(find "$root" -path "$root/var/lib/dpkg" -prune -o ! -type d -print)
[ -z "$left" ] || fail "dpkg -r left files behind: $left"
[ ! -e "$root/usr" ] || fail "dpkg -r left /usr behind: $(find "$root/usr")"
