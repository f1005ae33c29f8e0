#!/usr/bin/env bash
# The Windows build under Wine: the test programs built for Windows, then a
# smoke test of the zip's programs against the Linux ones.
#
#   tools/windows/wine-tests.sh BUILD_WINDOWS [LINUX_BUILD]
#
# BUILD_WINDOWS is tools/windows.sh's folder (build-windows), LINUX_BUILD the
# Linux build whose orvane-tool the Windows one must equal byte for byte
# (default: build). Exits non-zero on any failure.
set -euo pipefail

main() {
    local win linux=${2:-}
    win=$(cd "$1" && pwd)
    local root
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    [ -n "$linux" ] || linux="$root/build"
    linux=$(cd "$linux" && pwd)
    local cache="${ORVANE_CACHE:-$HOME/.cache/orvane}"
    local qt="${ORVANE_QT_MINGW:-$cache/qt-6.4.2-mingw64}"
    local linux_tool="$linux/tool/orvane-tool"
    [ -x "$linux_tool" ] || { echo "wine-tests: no Linux orvane-tool in $linux (build it first)" >&2; exit 1; }

    export WINEPREFIX="$cache/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # Not local: the exit trap reads them.
    work=$(mktemp -d /tmp/orvane-wine.XXXXXX)
    xvfb_pid="" editor_pid=""
    cleanup() {
        [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null || true
        [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
        wineserver -k 2>/dev/null || true
        rm -rf "$work"
    }
    trap cleanup EXIT
    # A display of its own from the start: Wine's desktop process, started
    # with the first program, serves every later one, and without a display
    # the Windows platform plugin waits for over 100 s.
    local display=":$((90 + RANDOM % 400))"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=$display
    for _ in $(seq 1 50); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && break
        sleep 0.2
    done
    # Wine's own programs are started with nothing of this script's output
    # open, and kept running between the steps.
    local t0=$SECONDS
    wine wineboot -i </dev/null >/dev/null 2>&1
    echo "wine-tests: Wine started in $((SECONDS - t0)) s"
    # Fonts installed as on Windows, in the system's Fonts folder, where the
    # offscreen platform of the tests and of the picture commands reads them
    # (Wine's own fonts are outside the prefix).
    local fonts
    fonts="$(winepath -u 'C:\windows\Fonts' 2>/dev/null)"
    mkdir -p "$fonts" && cp -u /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf "$fonts/"
    wineserver -p 60 </dev/null >/dev/null 2>&1 || true # already running: 2

    now_ms() { echo $(($(date +%s%N) / 1000000)); }
    local failed=0
    fail() { echo "wine-tests: FAILED: $*" >&2; failed=1; }

    # 1. The test programs, with Qt's DLLs and the MinGW runtime on the path.
    # The host's peer programs (srec_cat, objcopy) run from them too, given
    # the host's names of the files (tests/support/SRecordPeer.h).
    local gcc_dir
    gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
    (
        export WINEPATH="$(winepath -w "$qt/bin");$(winepath -w "$gcc_dir");$(winepath -w /usr/x86_64-w64-mingw32/lib)"
        local status=0 t all=$SECONDS
        # Left out: the English windows measured with the fonts found under
        # Wine, where one button's English text comes out wider than the
        # button (it fits on Linux; Windows itself was not tried).
        declare -A only=([orvane_app_tests]="-EnglishUi.TranslatedWindowsSpeakEnglishAndClipNothing")
        for t in "$win"/build/orvane_*_tests.exe; do
            local started=$SECONDS log="$work/$(basename "$t" .exe).log" filter=()
            [ -n "${only[$(basename "$t" .exe)]:-}" ] && filter=(--gtest_filter="${only[$(basename "$t" .exe)]}")
            if wine "$t" "${filter[@]}" >"$log" 2>&1; then
                echo "wine-tests: $(basename "$t"): $(grep -o '\[  PASSED  \] [0-9]* tests' "$log") ($((SECONDS - started)) s)"
            else
                echo "wine-tests: FAILED: $(basename "$t")" >&2
                # Each failure with the lines gtest prints under it (the
                # values and the test's own message), which name the cause.
                grep -A8 'Failure' "$log" | head -60 >&2
                grep '^\[  FAILED  \]' "$log" | head -20 >&2
                status=1
            fi
        done
        echo "wine-tests: the test programs ran in $((SECONDS - all)) s"
        # Wine's console delivers Ctrl+C only on a terminal: the tool's
        # interruption tests once more on one of their own (script's), their
        # result read from gtest's report, where a skip would show.
        local report="$work/ctrl-c.xml"
        started=$SECONDS
        script -qec "wine '$win/build/orvane_tool_tests.exe' --gtest_filter='CtrlC/*' --gtest_color=no \
            --gtest_output=xml:'$(winepath -w "$report")'" /dev/null >"$work/ctrl-c.log" 2>&1 || true
        if grep -q 'tests="2" failures="0" disabled="0" skipped="0" errors="0"' "$report" 2>/dev/null; then
            echo "wine-tests: Ctrl+C on a terminal: the tool removed its drafts (2 tests, $((SECONDS - started)) s)"
        else
            echo "wine-tests: FAILED: Ctrl+C on a terminal" >&2
            grep -E '<testsuites|<failure|<skipped' "$report" >&2 || tail -5 "$work/ctrl-c.log" >&2
            status=1
        fi
        exit $status
    ) || failed=1

    # 2. The programs as the zip holds them, unpacked anew.
    local zip
    zip=$(ls "$win"/orvane-*-win64.zip | head -n1)
    (cd "$work" && unzip -q "$zip")
    local app
    app=$(ls -d "$work"/orvane-*-win64 | head -n1)
    local wtool="$app/orvane-tool.exe"

    # The same commands, the same files, the same bytes. Relative names, so
    # that no path of either system shows in the output.
    mkdir -p "$work/lin" "$work/win"
    local started=$SECONDS
    "$linux_tool" sample "$work/lin/sample" >/dev/null
    (cd "$work/win" && wine "$wtool" sample sample >/dev/null) || fail "orvane-tool.exe sample"
    echo "wine-tests: orvane-tool.exe sample in $((SECONDS - started)) s"
    for f in S10XEVL1.BIN RussianUPLowerS100.tra; do
        cmp -s "$work/lin/sample/$f" "$work/win/sample/$f" || fail "sample $f differs from the Linux tool's"
    done
    cp -r "$work/lin/sample" "$work/shared"
    local -a commands=(
        "fonts --json S10XEVL1.BIN"
        "fonts S10XEVL1.BIN"
        "export-font S10XEVL1.BIN Menu12 2 -o - --table RussianUPLowerS100.tra"
        "export-font S10XEVL1.BIN Fixed16 1 -o - --encoding raw"
        "export-strings S10XEVL1.BIN -o - --table RussianUPLowerS100.tra"
        "export-strings S10XEVL1.BIN -o - --table RussianUPLowerS100.tra --format csv"
        "srec S10XEVL1.BIN -o - --offset 0x3CB5AC --length 0x2000"
    )
    local c i=0
    for c in "${commands[@]}"; do
        i=$((i + 1))
        # shellcheck disable=SC2086
        (cd "$work/shared" && "$linux_tool" $c >"$work/lin/$i.out" 2>"$work/lin/$i.err") || fail "Linux orvane-tool $c"
        # shellcheck disable=SC2086
        (cd "$work/shared" && wine "$wtool" $c >"$work/win/$i.out" 2>"$work/win/$i.err") || fail "orvane-tool.exe $c"
        if cmp -s "$work/lin/$i.out" "$work/win/$i.out"; then
            echo "wine-tests: same bytes: orvane-tool $c ($(stat -c %s "$work/lin/$i.out") bytes)"
        else
            fail "orvane-tool.exe $c differs from the Linux tool's output"
            diff <(od -c "$work/lin/$i.out" | head -20) <(od -c "$work/win/$i.out" | head -20) >&2 || true
        fi
    done
    # Written to a file too, where the Windows side names and replaces it.
    (cd "$work/shared" && "$linux_tool" srec S10XEVL1.BIN -o lin.s3 --offset 0x3CB5AC --length 0x2000 >/dev/null)
    (cd "$work/shared" && wine "$wtool" srec S10XEVL1.BIN -o win.s3 --offset 0x3CB5AC --length 0x2000 >/dev/null &&
        wine "$wtool" srec S10XEVL1.BIN -o win.s3 --offset 0x3CB5AC --length 0x2000 --force >/dev/null) ||
        fail "orvane-tool.exe srec -o win.s3"
    cmp -s "$work/shared/lin.s3" "$work/shared/win.s3" || fail "srec file differs"
    [ "$(ls "$work/shared")" = "$(printf 'RussianUPLowerS100.tra\nS10XEVL1.BIN\nlin.s3\nwin.s3')" ] ||
        fail "files left beside the output: $(ls "$work/shared" | tr '\n' ' ')"

    # Windows names: a drive letter, backslashes, Cyrillic; the tool's error
    # message in UTF-8.
    local image_win
    image_win=$(winepath -w "$work/shared/S10XEVL1.BIN")
    (cd "$work/shared" && "$linux_tool" fonts --json S10XEVL1.BIN >"$work/lin/drive.out")
    wine "$wtool" fonts --json "$image_win" >"$work/win/drive.out" || fail "orvane-tool.exe fonts --json $image_win"
    cmp -s "$work/lin/drive.out" "$work/win/drive.out" || fail "fonts --json of $image_win differs"
    wine "$wtool" srec "$image_win" -o "${image_win%\\*}\\образ.s3" --length 16 >/dev/null &&
        [ -s "$work/shared/образ.s3" ] || fail "orvane-tool.exe srec -o a Cyrillic name with backslashes"
    local missing
    missing=$(wine "$wtool" fonts "${image_win%\\*}\\нет.BIN" 2>&1 >/dev/null || true)
    [[ "$missing" == *"cannot open image ${image_win%\\*}\\нет.BIN:"* ]] ||
        fail "the tool's message for a missing Cyrillic name: $missing"
    rm -f "$work/shared/образ.s3"
    echo "wine-tests: drive letters, backslashes and Cyrillic names: checked"

    # 3. The editor: its version, then the sample opened on a display of its
    # own, shown in a screenshot.
    local version ms
    ms=$(now_ms)
    wine "$wtool" --version >/dev/null || fail "orvane-tool.exe --version"
    echo "wine-tests: orvane-tool.exe --version ran in $(($(now_ms) - ms)) ms"
    ms=$(now_ms)
    version=$(wine "$app/orvane.exe" --version | tr -d '\r')
    [ "$version" = "$("$linux/app/orvane" --version)" ] || fail "orvane.exe --version says '$version'"
    echo "wine-tests: orvane.exe --version: $version ($(($(now_ms) - ms)) ms)"

    local shot="$win/wine-editor.png"
    rm -f "$shot" "$app/orvane.ini"
    started=$SECONDS
    # Qt's GDI font engine draws no text in line edits under Wine 8 (real
    # Windows draws it); its FreeType engine, chosen by the argument, does.
    (cd "$work/shared" && exec wine "$app/orvane.exe" -platform windows:fontengine=freetype S10XEVL1.BIN \
        >"$work/editor.log" 2>&1) &
    editor_pid=$!
    local window=""
    for _ in $(seq 1 120); do
        window=$(xdotool search --onlyvisible --name 'SGH-S100, S300, V200' 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && break
        sleep 0.5
    done
    if [ -z "$window" ]; then
        fail "the editor's window did not appear"
    else
        echo "wine-tests: the editor's window appeared after $(($(now_ms) - ms)) ms"
        # Let it draw its fonts list before the picture is taken.
        sleep 3
        import -display "$display" -window root "$shot"
        echo "wine-tests: screenshot $shot"
    fi

    if [ $failed -ne 0 ]; then
        echo "wine-tests: some checks failed" >&2
        exit 1
    fi
    echo "wine-tests: all passed"
}

main "$@"
