#!/usr/bin/env bash
# Whole programs side by side with their peers, on the same inputs, in one run:
# the runs of every program of a case are interleaved (A B A B ...), and each
# line gives the median wall time and its ratio to the peer's median.
#
#   tools/side-by-side.sh [--runs N] [--before DIR] [--only CASE] [BUILD]
#
# BUILD is the build folder (default build/). --before DIR adds, in every case,
# the same programs from DIR (a folder holding orvane, orvane-tool and
# orvane-tool-pictures.so, or orvane-tool-pictures, of an older build),
# interleaved with the others.
# Cases: import-font (FontForge opening the same BDF), diff (cmp -l of the same
# two 256 MiB images), map (orvane-tool fonts of the same image), startup (a
# minimal Qt 6 QMainWindow, under Xvfb). Needs fontforge, cmp, Xvfb, g++ and
# Qt 6's development files; the inputs are made under /dev/shm.
set -euo pipefail

runs=21
before=
only=
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    --before) before=$(realpath "$2"); shift 2 ;;
    --only) only=$2; shift 2 ;;
    -h | --help) sed -n '2,15p' "$0"; exit 0 ;;
    *) break ;;
    esac
done
build=$(realpath "${1:-build}")
here=$(dirname "$(realpath "$0")")
tool=$build/tool/orvane-tool
[ -x "$tool" ] || { echo "no $tool: build first" >&2; exit 2; }
work=$(mktemp -d /dev/shm/orvane-side.XXXXXX)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Runs each command of the case `runs` times, interleaved, after one warm-up
# each; `before_each` (a shell snippet, may be empty) runs untimed before each
# run. Prints the medians, the first command being the peer. Output goes to a
# file, not /dev/null: GNU cmp stops at the first difference when it sees its
# output is /dev/null.
declare -a names cmds
compare() {
    local title=$1 before_each=$2
    shift 2
    names=() cmds=()
    while [ $# -gt 0 ]; do
        names+=("$1")
        cmds+=("$2")
        shift 2
    done
    local n=${#cmds[@]} i r
    declare -A times
    for ((i = 0; i < n; i++)); do
        eval "$before_each"
        eval "${cmds[$i]}" >"$work/out" 2>&1 || true
    done
    for ((r = 0; r < runs; r++)); do
        for ((i = 0; i < n; i++)); do
            eval "$before_each"
            local t0=$EPOCHREALTIME
            eval "${cmds[$i]}" >"$work/out" 2>&1 || true
            local t1=$EPOCHREALTIME
            times[$i]+="$(((${t1/./} - ${t0/./})))"$'\n'
        done
    done
    echo "== $title ($runs interleaved runs, median wall time)"
    local peer=
    for ((i = 0; i < n; i++)); do
        local median
        median=$(printf '%s' "${times[$i]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
        [ -z "$peer" ] && peer=$median
        awk -v name="${names[$i]}" -v m="$median" -v p="$peer" \
            'BEGIN { printf "  %-44s %8.1f ms  %5.2fx\n", name, m / 1000, m / p }'
    done
}

want() { [ -z "$only" ] || [ "$only" = "$1" ]; }

# The tool programs of an older build, run beside these (for --before).
variants() { # prefix command-with-@TOOL@
    local template=$1
    printf '%s\n' "orvane-tool" "${template//@TOOL@/$tool}"
    [ -n "$before" ] && printf '%s\n' "orvane-tool (before)" "${template//@TOOL@/$before/orvane-tool}"
    return 0
}
run_case() { # title before_each peer-name peer-command template
    local title=$1 each=$2 peer_name=$3 peer_cmd=$4 template=$5
    local -a args=("$peer_name" "$peer_cmd")
    while IFS= read -r name && IFS= read -r cmd; do
        args+=("$name" "$cmd")
    done < <(variants "$template")
    compare "$title" "$each" "${args[@]}"
}

cd "$work"

if want import-font; then
    # 3,500 glyphs of 16 px in a proportional variant of 65,536 codes, as BDF.
    ORVANE_BENCH_IMAGE=$work/v.bin QT_QPA_PLATFORM=offscreen "$build/bench/bench_ExportFontBench" \
        --benchmark_filter=BM_ExportStepRead --benchmark_min_time=0.01 >/dev/null 2>&1
    "$tool" export-font v.bin 0 0 -o o.bdf --offset 0x1000 >/dev/null
    run_case "import-font of 3,500 glyphs against FontForge's open of that BDF" "" \
        "fontforge Open" "fontforge -lang=ff -c 'Open(\$1)' o.bdf" \
        "@TOOL@ import-font v.bin 0 0 o.bdf --srec $work/x.s3 --force --no-image --offset 0x1000"
fi

if want diff || want map; then
    "$tool" sample s >/dev/null
    cp s/S10XEVL1.BIN small.bin
fi

if want diff; then
    # Two 256 MiB images differing in three bytes: the sample, then bytes of
    # no pattern (no holes: both read every page).
    cp small.bin a.bin
    head -c $((256 * 1024 * 1024 - $(stat -c %s small.bin))) /dev/urandom >>a.bin
    cp a.bin b.bin
    printf '\xA5\x11' | dd of=b.bin bs=1 seek=100 conv=notrunc status=none
    printf '\x5A' | dd of=b.bin bs=1 seek=200000000 conv=notrunc status=none
    run_case "diff of two 256 MiB images against cmp -l" "" \
        "cmp -l" "cmp -l a.bin b.bin" "@TOOL@ diff a.bin b.bin"
fi

if want map; then
    run_case "map -o PNG against fonts of the same image" "rm -f $work/m.png" \
        "orvane-tool fonts" "$tool fonts small.bin" "@TOOL@ map small.bin -o $work/m.png"
fi

if want startup; then
    g++ -std=c++17 -O2 -fPIC -o minimal-window "$here/side-by-side/minimal-window.cpp" \
        $(pkg-config --cflags --libs Qt6Widgets)
    display=:$((90 + RANDOM % 400))
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    mkdir -p config
    export XDG_CONFIG_HOME=$work/config
    args=("minimal QMainWindow" "DISPLAY=$display QT_QPA_PLATFORM=xcb ./minimal-window"
        "orvane" "DISPLAY=$display QT_QPA_PLATFORM=xcb ORVANE_EXIT_WHEN_SHOWN=1 $build/app/orvane")
    [ -n "$before" ] && args+=("orvane (before)"
        "DISPLAY=$display QT_QPA_PLATFORM=xcb ORVANE_EXIT_WHEN_SHOWN=1 $before/orvane")
    compare "the editor's window exposed, against a minimal Qt 6 window (Xvfb)" "" "${args[@]}"
fi
