#!/usr/bin/env bash
# Sets up everything, builds, and runs every test; exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
orvane_install_packages
orvane_check_format
orvane_configure "$ORVANE_ROOT/build" -DORVANE_WERROR=ON
cmake --build "$ORVANE_ROOT/build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$ORVANE_ROOT/build" --output-on-failure -j "$(nproc)"

# The whole test suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the test discovery runs the programs at build time, so the options apply there too).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$ORVANE_ROOT/fuzz/lsan.supp:print_suppressions=0"
# -O1 with line tables only: on two cores it builds in 9 minutes instead of 16,
# and the sanitizers' stack traces still name the lines.
orvane_configure "$ORVANE_ROOT/build-asan" -DORVANE_WERROR=ON -DORVANE_SANITIZE=ON -DORVANE_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
cmake --build "$ORVANE_ROOT/build-asan"
ctest --test-dir "$ORVANE_ROOT/build-asan" --output-on-failure -j "$(nproc)"

# Every fuzz target for a short bounded run (clang, libFuzzer, ASan + UBSan).
"$ORVANE_ROOT/fuzz/run-fuzzers.sh" "${ORVANE_FUZZ_SECONDS:-20}"

# The Windows build, cross-compiled with MinGW-w64 and tested under Wine against
# the Linux tool of build/, when the Qt for MinGW that tools/windows.sh builds
# once (about 18 minutes) is in its cache. It is never built here.
ORVANE_QT_MINGW="${ORVANE_QT_MINGW:-$HOME/.cache/orvane/qt-6.4.2-mingw64}"
if [ -f "$ORVANE_QT_MINGW/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
    "$ORVANE_ROOT/tools/windows.sh" test
else
    echo "test.sh: SKIPPED the Windows build and its tests under Wine: no Qt for MinGW-w64 in $ORVANE_QT_MINGW" \
        "(tools/windows.sh builds it once)"
fi
