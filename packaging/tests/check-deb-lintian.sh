#!/bin/sh
# lintian finds nothing to complain about in the .deb: no error, no warning.
# Usage: check-deb-lintian.sh <dir with the .deb>
set -eu
. "$(dirname "$0")/lib.sh"
need lintian
deb=$(ls "$1"/orvane_*.deb)
# lintian's exit status depends on its version's fail-on default; the tags
# it prints are what counts. Root is how the tests run in a container.
report=$(lintian --tag-display-limit 0 --fail-on none "$deb" 2>&1) || fail "lintian could not run: $report"
if printf '%s\n' "$report" | grep -E '^(E|W): '; then
    fail "lintian reports errors or warnings for $deb"
fi
