#!/bin/sh
# The installed manual pages read without a warning from man, the tool's page
# has a section for every command the tool lists, and the installed bash
# completion offers every command, each command's options, and file names.
# Usage: check-man-completion.sh <staged /usr> <orvane-tool>
set -eu
. "$(dirname "$0")/lib.sh"
need man gzip bash
usr=$1 tool=$2
for page in orvane orvane-tool; do
    f="$usr/share/man/man1/$page.1.gz"
    [ -f "$f" ] || fail "no manual page $f"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$f" 2>&1 >/dev/null) || fail "man $f"
    [ -z "$warnings" ] || fail "man warns about $f: $warnings"
done
commands=$("$tool" --help | sed -n '/^commands:/,/^$/p' | awk 'NF > 1 { print $1 }')
[ -n "$commands" ] || fail "orvane-tool --help lists no command"
completion="$usr/share/bash-completion/completions/orvane-tool"
[ -f "$completion" ] || fail "no bash completion $completion"

# Completes the words given (the last one being typed) as bash would.
complete_words() {
    bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _orvane_tool; printf "%s\n" "${COMPREPLY[@]}"' \
        sh "$completion" orvane-tool "$@"
}
offered=$(complete_words "")
for c in $commands; do
    gunzip -c "$usr/share/man/man1/orvane-tool.1.gz" | grep -q "^\.SS \"$(printf '%s' "$c" | sed 's/-/\\\\-/g') " ||
        fail "the manual page of orvane-tool has no section for $c"
    printf '%s\n' "$offered" | grep -qx "$c" || fail "the completion does not offer the command $c"
    # Every option the command's --help lists is offered after a dash.
    options=$(complete_words "$c" -)
    for o in $("$tool" "$c" --help | sed -n '/^options:/,/^$/p' | grep -oE -- '--[a-z-]+'); do
        printf '%s\n' "$options" | grep -qx -- "$o" || fail "the completion does not offer $o for $c"
    done
    # An option whose --help names its values (--encoding unicode|raw) is
    # offered exactly those values.
    "$tool" "$c" --help | sed -n '/^options:/,/^$/p' | grep -oE -- '--[a-z-]+ [a-z0-9]+(\|[a-z0-9]+)+' |
        while read -r o values; do
            want=$(printf '%s\n' "$values" | tr '|' '\n' | sort)
            got=$(complete_words "$c" "$o" "" | sort)
            [ "$got" = "$want" ] || fail "the completion offers '$(echo $got)' for $c $o, which takes '$values'"
        done
done
printf '%s\n' "$offered" | grep -qx -- --version || fail "the completion does not offer --version"
[ "$(complete_words export-strings x --format c)" = csv ] || fail "the completion does not offer the formats"
# File names: the folder of the scratch root holds "usr".
[ "$(cd "$usr/.." && complete_words verify u)" = usr ] || fail "the completion does not offer file names"
