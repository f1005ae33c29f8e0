#!/usr/bin/env bash
# Screenshots of every window over the main window under Xvfb and openbox:
# screens of 1600x1000 and 1280x800, scales 1 and 2, Russian and English,
# the light palette and a dark Fusion one. One folder of PNG files per case.
#
#   tools/window-tour.sh [BUILD] [OUT]      (defaults: build/, /tmp/orvane-tour)
#
# Needs Xvfb and openbox; builds the orvane_window_tour target first.
set -euo pipefail
build=$(realpath "${1:-build}")
out=${2:-/tmp/orvane-tour}
display=:${ORVANE_TOUR_DISPLAY:-77}
cmake --build "$build" --target orvane_window_tour -j4 >/dev/null
tour=$build/packaging/orvane_window_tour
mkdir -p "$out"
for size in 1600x1000 1280x800; do
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    DISPLAY=$display openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    for scale in 1 2; do
        for lang in ru en; do
            for palette in light dark; do
                args=()
                [ "$lang" = en ] && args+=(--english)
                [ "$palette" = dark ] && args+=(--dark)
                DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale timeout 60 \
                    "$tour" "$out/$size-x$scale-$lang-$palette" "${args[@]}" 2>/dev/null || echo "failed: $size x$scale $lang $palette" >&2
            done
        done
    done
    kill "$wm" "$xvfb"
    wait "$wm" "$xvfb" 2>/dev/null || true
done
echo "$out"
