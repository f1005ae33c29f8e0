#!/bin/sh
# The installed AppStream metainfo validates on its own and together with the
# rest of the installed tree (its launchable and icon are found there).
# Usage: check-metainfo.sh <stage dir> <application id>
set -eu
. "$(dirname "$0")/lib.sh"
need appstreamcli
stage=$1 id=$2
metainfo="$stage/usr/share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo $metainfo"

appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate $metainfo"
appstreamcli validate-tree --no-net --explain "$stage" || fail "appstreamcli validate-tree $stage"

grep -q '<component type="desktop-application">' "$metainfo" || fail "not a desktop-application component"
grep -q "<id>$id</id>" "$metainfo" || fail "id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "no launchable $id.desktop"
[ -f "$stage/usr/share/applications/$id.desktop" ] || fail "the launchable $id.desktop is not installed"
grep -q '<screenshot type="default">' "$metainfo" || fail "no default screenshot"
