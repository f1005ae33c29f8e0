#!/usr/bin/env bash
# Cross-builds Orvane for 64-bit Windows with MinGW-w64 and packs a portable
# zip: build-windows/orvane-VERSION-win64.zip.
#
# Debian has no Qt for Windows, so the first run builds Qt Core, Gui and
# Widgets for MinGW from Debian's own qtbase source package (the same 6.4.2 the
# host's tools are) into ~/.cache/orvane/qt-6.4.2-mingw64; later runs reuse it.
#
#   tools/windows.sh            Qt if missing, then the programs and the zip
#   tools/windows.sh qt         only the Qt build (freetype: only FreeType's)
#   tools/windows.sh test       the above, then the tests under Wine, the
#                               tool compared with the Linux one of build/
#                               (or $ORVANE_LINUX_BUILD)
set -euo pipefail

ORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WIN_TOOLS="$ORVANE_ROOT/tools/windows"
QT_VERSION=6.4.2
CACHE_DIR="${ORVANE_CACHE:-$HOME/.cache/orvane}"
QT_PREFIX="${ORVANE_QT_MINGW:-$CACHE_DIR/qt-$QT_VERSION-mingw64}"
FT_PREFIX="$CACHE_DIR/freetype-mingw64"
GTEST_PREFIX="$CACHE_DIR/googletest-mingw64"
export ORVANE_MINGW_PREFIXES="$FT_PREFIX;$GTEST_PREFIX"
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

# FreeType for MinGW, static, from Debian's own source of the host's version:
# the tool reads PCF fonts through it, and the sample's glyphs are drawn by it,
# so that they come out the same as on the host.
build_freetype() {
    if [ -f "$FT_PREFIX/lib/cmake/freetype/freetype-config.cmake" ]; then return 0; fi
    ensure_deb_src
    local src_root="$CACHE_DIR/src"
    mkdir -p "$src_root"
    local version src
    version=$(dpkg-query -W -f='${source:Upstream-Version}' libfreetype6 2>/dev/null || true)
    src=$(find "$src_root" -maxdepth 1 -type d -name "freetype-${version%%+*}*" | head -n1)
    if [ -z "$src" ]; then
        (cd "$src_root" && apt-get source freetype)
        src=$(find "$src_root" -maxdepth 1 -type d -name "freetype-*" | head -n1)
    fi
    cmake -S "$src" -B "$CACHE_DIR/freetype-mingw64-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLS/mingw64-toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$FT_PREFIX" -DBUILD_SHARED_LIBS=OFF \
        -DFT_REQUIRE_ZLIB=ON -DZLIB_USE_STATIC_LIBS=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >/dev/null
    cmake --build "$CACHE_DIR/freetype-mingw64-build" -j "$JOBS" >/dev/null
    cmake --install "$CACHE_DIR/freetype-mingw64-build" >/dev/null
}

# GoogleTest for MinGW from Debian's /usr/src/googletest, for the tests under Wine.
build_gtest() {
    if [ -f "$GTEST_PREFIX/lib/cmake/GTest/GTestConfig.cmake" ]; then return 0; fi
    cmake -S /usr/src/googletest -B "$CACHE_DIR/googletest-mingw64-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLS/mingw64-toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$GTEST_PREFIX" -DBUILD_SHARED_LIBS=OFF \
        -Dgtest_disable_pthreads=OFF >/dev/null
    cmake --build "$CACHE_DIR/googletest-mingw64-build" -j "$JOBS" >/dev/null
    cmake --install "$CACHE_DIR/googletest-mingw64-build" >/dev/null
}

# The Windows programs: the host's Qt SVG draws the button pictures' masks,
# then the cross build with the tests that run under Wine.
build_orvane() {
    local host="$BUILD_DIR/host" masks="$BUILD_DIR/icon-masks"
    cmake -S "$WIN_TOOLS/icon-masks" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$host" -j "$JOBS" >/dev/null
    rm -rf "$masks" && mkdir -p "$masks"
    QT_QPA_PLATFORM=offscreen "$host/orvane-icon-masks" "$masks" "$ORVANE_ROOT"/widgets/icons/*.svg

    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$ORVANE_ROOT" -B "$BUILD_DIR/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$QT_PREFIX/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$WIN_TOOLS/mingw64-toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DORVANE_WERROR=ON -DORVANE_BENCH=OFF \
        -DORVANE_ICON_MASKS="$masks" -DZLIB_USE_STATIC_LIBS=ON "${launcher[@]}" >/dev/null
    cmake --build "$BUILD_DIR/build" -j "$JOBS"
}

# The DLLs a program or plugin imports that are not Windows' own, found in
# Qt's bin and the MinGW runtime's folders, and theirs in turn.
MINGW_DLL_DIRS=()
find_dll() {
    local name=$1 dir
    for dir in "$QT_PREFIX/bin" "${MINGW_DLL_DIRS[@]}"; do
        if [ -f "$dir/$name" ]; then echo "$dir/$name"; return 0; fi
    done
    return 1
}
deploy_dlls() {
    local stage=$1; shift
    local queue=("$@") file name found
    while [ ${#queue[@]} -gt 0 ]; do
        file=${queue[0]}; queue=("${queue[@]:1}")
        while read -r name; do
            [ -f "$stage/$name" ] && continue
            found=$(find_dll "$name") || continue
            cp "$found" "$stage/$name"
            queue+=("$stage/$name")
        done < <(x86_64-w64-mingw32-objdump -p "$file" | awk '/DLL Name:/ {print $3}')
    done
}

# build-windows/orvane-VERSION-win64/ and its zip: what windeployqt would
# gather (the Qt DLLs the programs import, the Windows platform plugin and
# style, the MinGW runtime), the translations, the licences and a README.
pack_zip() {
    local version name stage
    version=$(sed -n 's/^project(Orvane VERSION \([0-9.]*\).*/\1/p' "$ORVANE_ROOT/CMakeLists.txt")
    name="orvane-$version-win64"
    stage="$BUILD_DIR/$name"
    rm -rf "$stage" "$BUILD_DIR/$name.zip"
    mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"
    local b="$BUILD_DIR/build"
    # qt_standard_project_setup puts every Windows program at the top of the build.
    cp "$b/orvane.exe" "$b/orvane-tool.exe" "$b/orvane-tool-pictures.exe" "$stage/"
    # The tool draws on the offscreen platform, the editor shows its windows on
    # the Windows one.
    cp "$QT_PREFIX/plugins/platforms/qwindows.dll" "$QT_PREFIX/plugins/platforms/qoffscreen.dll" "$stage/platforms/"
    cp "$QT_PREFIX/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
    local gxx=x86_64-w64-mingw32-g++-posix
    MINGW_DLL_DIRS=("$(dirname "$($gxx -print-file-name=libstdc++-6.dll)")"
                    "$(dirname "$($gxx -print-file-name=libwinpthread-1.dll)")"
                    /usr/x86_64-w64-mingw32/lib /usr/x86_64-w64-mingw32/bin)
    deploy_dlls "$stage" "$stage"/*.exe "$stage"/platforms/*.dll "$stage"/styles/*.dll
    # The runtime's DLLs come with their debugging sections, most of their size.
    local dll
    for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll; do
        [ -f "$stage/$dll" ] && x86_64-w64-mingw32-strip --strip-unneeded "$stage/$dll"
    done
    # The editor's English texts, and Qt's own Russian ones for its dialogs,
    # where the program looks for them beside itself.
    cp "$b/share/orvane/translations/orvane_en.qm" "$stage/translations/"
    local qtqm
    for qtqm in qtbase_ru.qm qt_ru.qm; do
        [ -f "/usr/share/qt6/translations/$qtqm" ] && cp "/usr/share/qt6/translations/$qtqm" "$stage/translations/"
    done
    printf '[Paths]\nTranslations = translations\nPlugins = .\n' > "$stage/qt.conf"
    cp "$ORVANE_ROOT/LICENSE" "$stage/LICENSE.txt"
    cp /usr/share/doc/fonts-dejavu-core/copyright "$stage/LICENSE-DejaVu.txt"
    cp "$WIN_TOOLS/README.txt" "$stage/README.txt"
    sed -i 's/$/\r/' "$stage/README.txt" "$stage/LICENSE.txt" "$stage/LICENSE-DejaVu.txt" "$stage/qt.conf"
    (cd "$BUILD_DIR" && zip -qr -X "$name.zip" "$name")
    echo "$BUILD_DIR/$name.zip"
}

main() {
    install_packages
    case "${1:-}" in
        qt) build_qt; exit 0 ;;
        freetype) build_freetype; build_gtest; exit 0 ;;
    esac
    local started=$SECONDS
    build_freetype
    build_gtest
    build_qt
    build_orvane
    pack_zip
    echo "windows.sh: built in $((SECONDS - started)) s"
    if [ "${1:-}" = test ]; then
        "$WIN_TOOLS/wine-tests.sh" "$BUILD_DIR" "${ORVANE_LINUX_BUILD:-$ORVANE_ROOT/build}"
    fi
}

# The whole file is read before anything runs, so that editing it meanwhile
# cannot change a run half-way.
main "$@"
