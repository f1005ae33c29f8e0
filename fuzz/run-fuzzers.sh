#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan), writes the seed
# corpus, and runs every target for a bounded time, as many at once as there
# are cores. Exits non-zero when a target finds a crash, a leak, undefined
# behaviour or a broken property; the input that did it is kept under
# BUILD/fuzz-artifacts/ and its log is printed.
#
#   fuzz/run-fuzzers.sh [SECONDS_EACH]        (default 20; build folder build-fuzz)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDS_EACH=${1:-20}
BUILD=${ORVANE_FUZZ_BUILD:-$ROOT/build-fuzz}

if [ ! -f "$BUILD/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORVANE_FUZZ=ON -DORVANE_SANITIZE=ON -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only"
fi
cmake --build "$BUILD" --target orvane_fuzzers

"$BUILD/fuzz/orvane_fuzz_seeds" "$BUILD/fuzz-seeds"
mkdir -p "$BUILD/fuzz-corpus" "$BUILD/fuzz-artifacts" "$BUILD/fuzz-logs"

export QT_QPA_PLATFORM=offscreen
# Short allocation stacks: the readers allocate per row, and full stacks for
# every allocation cost more than the parsing itself.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:malloc_context_size=8
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0

run_one() {
    local exe=$1 name
    name=$(basename "$exe")
    name=${name#fuzz_}
    mkdir -p "$BUILD/fuzz-corpus/$name" "$BUILD/fuzz-artifacts/$name"
    local seeds=()
    [ -d "$BUILD/fuzz-seeds/$name" ] && seeds=("$BUILD/fuzz-seeds/$name")
    if "$exe" "$BUILD/fuzz-corpus/$name" "${seeds[@]}" -max_total_time="$SECONDS_EACH" -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$BUILD/fuzz-artifacts/$name/" \
        >"$BUILD/fuzz-logs/$name.log" 2>&1; then
        echo "fuzz $name: $(grep -o 'number_of_executed_units: *[0-9]*' "$BUILD/fuzz-logs/$name.log" | grep -o '[0-9]*$') runs, no finding"
    else
        echo "fuzz $name: FINDING (log $BUILD/fuzz-logs/$name.log)"
        tail -n 60 "$BUILD/fuzz-logs/$name.log"
        return 1
    fi
}
export -f run_one
export BUILD SECONDS_EACH

mapfile -t targets < <(find "$BUILD/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -executable | sort)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built"; exit 1; }
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {}
