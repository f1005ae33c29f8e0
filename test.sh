#!/usr/bin/env bash
# Sets up everything, builds, and runs every test; exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
orvane_install_packages
orvane_configure "$ORVANE_ROOT/build"
cmake --build "$ORVANE_ROOT/build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$ORVANE_ROOT/build" --output-on-failure -j "$(nproc)"
