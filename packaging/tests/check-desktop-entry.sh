#!/bin/sh
# The installed menu entry validates without errors or warnings, starts the
# editor with the file it is given (if any), and names an icon that is installed.
# Usage: check-desktop-entry.sh <staged /usr> <application id>
set -eu
. "$(dirname "$0")/lib.sh"
need desktop-file-validate
usr=$1 id=$2
entry="$usr/share/applications/$id.desktop"
[ -f "$entry" ] || fail "no menu entry $entry"

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
# Hints are advice (two main categories, as asked for); errors and warnings are not.
if printf '%s\n' "$report" | grep -E ': (error|warning):'; then
    fail "desktop-file-validate complained about $entry"
fi

value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Type)" = Application ] || fail "Type is not Application"
[ "$(value Exec)" = "orvane %f" ] || fail "Exec is '$(value Exec)', expected 'orvane %f'"
[ -n "$(value 'Name\[ru\]')" ] || fail "no Russian name"
[ -n "$(value 'Comment\[ru\]')" ] || fail "no Russian comment"
[ -n "$(value Comment)" ] || fail "no English comment"
value Categories | grep -q '^Graphics;Development;$' || fail "Categories is '$(value Categories)'"
[ -x "$usr/bin/$(value Exec | cut -d' ' -f1)" ] || fail "Exec names no installed program"
icon=$(value Icon)
[ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "icon $icon is not installed"
