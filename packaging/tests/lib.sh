# Shared by the packaging checks: failing with a message, and insisting on the
# programs a check runs (tools/setup.sh installs them all).

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need() {
    for program in "$@"; do
        command -v "$program" >/dev/null 2>&1 || fail "$program is not installed (tools/setup.sh installs it)"
    done
}
