#!/usr/bin/env bash
# Installs with apt-get whatever the build, the tests and the sample need and is
# not there yet, then configures the build folder. Sourced by run.sh and test.sh.
set -euo pipefail

ORVANE_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core
    srecord binutils
    clang libclang-rt-14-dev clang-format
    xvfb xauth imagemagick xdotool
    gettext translate-toolkit fontforge-nox xfonts-utils
    libfreetype-dev zlib1g-dev xfonts-base xfonts-terminus
    qt6-translations-l10n qt6-l10n-tools
    desktop-file-utils appstream dpkg-dev file lintian
)

orvane_missing_packages() {
    local missing=()
    for p in "${ORVANE_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    echo "${missing[@]:-}"
}

orvane_install_packages() {
    local missing
    missing=$(orvane_missing_packages)
    [ -z "$missing" ] && return 0
    echo "Installing: $missing"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

# Configures a build folder; run every time so that the options given here
# always hold (a configured folder only re-reads what changed).
orvane_configure() {
    local build_dir=$1; shift
    cmake -S "$ORVANE_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# Every C++ source is as clang-format (.clang-format) writes it.
orvane_check_format() {
    (cd "$ORVANE_ROOT" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror --style=file)
}

ORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export ORVANE_ROOT
