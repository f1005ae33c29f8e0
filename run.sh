#!/usr/bin/env bash
# Sets up everything, builds the editor and starts it on the sample firmware
# image in ./sample-run (made on the first run).
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
orvane_install_packages
orvane_configure "$ORVANE_ROOT/build"
cmake --build "$ORVANE_ROOT/build" --target orvane orvane-tool
SAMPLE_DIR="$ORVANE_ROOT/sample-run"
if [ ! -f "$SAMPLE_DIR/S10XEVL1.BIN" ]; then
    "$ORVANE_ROOT/build/tool/orvane-tool" sample "$SAMPLE_DIR"
fi
mkdir -p "$SAMPLE_DIR"
cd "$SAMPLE_DIR"
exec "$ORVANE_ROOT/build/app/orvane"
