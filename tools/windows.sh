#!/usr/bin/env bash
# Cross-builds Orvane for 64-bit Windows with MinGW-w64 and packs a portable
# zip: build-windows/orvane-VERSION-win64.zip.
#
# Debian has no Qt for Windows, so the first run builds Qt Core, Gui and
# Widgets for MinGW from Debian's own qtbase source package (the same 6.4.2 the
# host's tools are) into ~/.cache/orvane/qt-6.4.2-mingw64; later runs reuse it.
#
#   tools/windows.sh            Qt if missing, then the programs and the zip
#   tools/windows.sh qt         only the Qt build
#   tools/windows.sh test       the above, then the tests under Wine
set -euo pipefail

ORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WIN_TOOLS="$ORVANE_ROOT/tools/windows"
QT_VERSION=6.4.2
CACHE_DIR="${ORVANE_CACHE:-$HOME/.cache/orvane}"
QT_PREFIX="${ORVANE_QT_MINGW:-$CACHE_DIR/qt-$QT_VERSION-mingw64}"
BUILD_DIR="$ORVANE_ROOT/build-windows"
JOBS="${ORVANE_JOBS:-4}"
QT_JOBS="${ORVANE_QT_JOBS:-$JOBS}"

WIN_PACKAGES=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 dpkg-dev
    cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-l10n-tools
    googletest libfreetype-dev fonts-dejavu-core xvfb xauth zip imagemagick)

sudo_if_needed() {
    if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

install_packages() {
    local missing=()
    for p in "${WIN_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    sudo_if_needed apt-get update -qq
    DEBIAN_FRONTEND=noninteractive sudo_if_needed apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# apt-get source needs a deb-src entry; this adds one for the archive and
# suites the machine already installs from.
ensure_deb_src() {
    if apt-get source --print-uris qt6-base >/dev/null 2>&1; then return 0; fi
    local list=/etc/apt/sources.list.d/orvane-deb-src.sources
    local uri suites
    uri=$(grep -hm1 '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | awk '{print $2}')
    suites=$(grep -hm1 '^Suites:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | cut -d' ' -f2-)
    if [ -z "$uri" ]; then
        uri=$(awk '$1=="deb" && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list)
        suites=$(awk '$1=="deb" && $2 !~ /security/ {print $3; exit}' /etc/apt/sources.list)
    fi
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$uri" "$suites" | sudo_if_needed tee "$list" >/dev/null
    sudo_if_needed apt-get update -qq
}

build_qt() {
    if [ -f "$QT_PREFIX/lib/cmake/Qt6/qt.toolchain.cmake" ]; then return 0; fi
    ensure_deb_src
    local src_root="$CACHE_DIR/src"
    mkdir -p "$src_root"
    local src
    src=$(find "$src_root" -maxdepth 1 -type d -name "qt6-base-$QT_VERSION*" | head -n1)
    if [ -z "$src" ]; then
        (cd "$src_root" && apt-get source qt6-base="$QT_VERSION*" 2>/dev/null || cd "$src_root" && apt-get source qt6-base)
        src=$(find "$src_root" -maxdepth 1 -type d -name "qt6-base-$QT_VERSION*" | head -n1)
    fi
    [ -n "$src" ] || { echo "windows.sh: no qt6-base $QT_VERSION source in $src_root" >&2; exit 1; }
    local qt_build="$CACHE_DIR/qt-$QT_VERSION-mingw64-build"
    local started=$SECONDS
    echo "Building Qt $QT_VERSION for MinGW-w64 into $QT_PREFIX (-j$QT_JOBS); this takes a while"
    # Windows' tablet support needs wintab.h, which Debian's source lacks; the
    # Windows platform plugin does not build without OpenGL.
    cmake -S "$src" -B "$qt_build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLS/mingw64-toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$QT_PREFIX" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DBUILD_SHARED_LIBS=ON -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_zstd=OFF -DFEATURE_brotli=OFF \
        -DFEATURE_icu=OFF -DFEATURE_fontconfig=OFF -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON \
        -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF \
        -DFEATURE_testlib=ON -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
        -DFEATURE_tabletevent=OFF -DFEATURE_opengl=ON -DINPUT_opengl=desktop \
        -DFEATURE_vulkan=OFF -DFEATURE_sql=OFF
    cmake --build "$qt_build" -j "$QT_JOBS"
    cmake --install "$qt_build"
    echo "Qt $QT_VERSION for MinGW-w64 built in $((SECONDS - started)) s"
}

install_packages
build_qt
[ "${1:-}" = qt ] && exit 0
