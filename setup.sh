#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# Morvelle on a Debian 12 or 13 machine, from nothing:
#   ./setup.sh run    install what it needs, build it, start it
#   ./setup.sh test   install what the tests need, build, run every test
#   ./setup.sh windows  cross-build for Windows and run its tests under Wine
#   ./setup.sh arm64    cross-build the arm64 .deb and run its tests under QEMU
#   ./setup.sh reproducible  build the packages a second time and compare their bytes
#   ./setup.sh debian13  on Debian 12: a fresh clone's "./setup.sh test" in a new
#                        Debian 13 root, and this machine's .deb installed there
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

# To build and run; the program's own font is cut from fonts-ipafont-gothic with
# fonttools; its translations are compiled with Qt Linguist's tools; its manual
# page is written by help2man; the build's tests speak Wayland through
# libwayland (a fake compositor, a client that types and clicks), with the
# code wayland-scanner makes from wayland-protocols.
build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-wayland libwayland-dev libwayland-bin
                wayland-protocols fonts-ipafont-gothic fonttools qt6-tools-dev qt6-l10n-tools help2man)
# To test: a virtual X server with a window manager driven from outside, a
# headless Wayland compositor, picture sampling, and the packaging checkers
# (lintian, man, and reuse, which reads every source file's licence); for the
# desktops the program meets: the X resource tool for the display scale, and
# another Japanese font and a font without Japanese to set it in; GNOME's
# compositor (mutter, with Xwayland) and one that draws frames itself (sway);
# a desktop's accessibility stack (a D-Bus session, the desktop settings kept
# by dconf, the AT-SPI bus) read as a screen reader does, through libatspi
# (and ATK, for the words Orca 43 says for a role),
# the screen reader Orca itself, the locales it speaks in, and the voice of a
# stock Debian desktop, espeak-ng; the keymap of the keyboard the Wayland
# tests put on the compositor's seat, made with libxkbcommon; grim, which
# takes a wlroots compositor's screen.
test_packages=(xvfb xauth openbox xdotool x11-utils libxcb1-dev libxkbcommon-dev imagemagick weston
               desktop-file-utils appstream dpkg-dev file lintian man-db binutils-mingw-w64-x86-64
               x11-xserver-utils fonts-noto-cjk fonts-dejavu-core
               dbus-daemon dbus-bin libglib2.0-bin dconf-service dconf-gsettings-backend
               gsettings-desktop-schemas at-spi2-core python3 python3-gi gir1.2-atspi-2.0
               gir1.2-atk-1.0 gir1.2-gdkpixbuf-2.0 orca locales espeak-ng mutter xwayland sway reuse grim)
# To test on Debian 13 only, where Debian has them: labwc, another compositor
# that draws frames itself, and KDE Plasma's compositor with its Breeze frames.
debian13_test_packages=(labwc kwin-wayland kwin-style-breeze)

# For Windows: MinGW-w64, Debian's Qt source (dpkg-dev unpacks it, patch
# applies our guards), NSIS for the setup program, Wine to run the tests in,
# and the locale sources the setup program's language test compiles its
# Japanese, English and German systems from.
windows_packages=(dpkg-dev patch g++-mingw-w64-x86-64-posix nsis wine wine64 locales)
# For arm64 (a Raspberry Pi, any arm64 Debian): the cross compilers, Qt and the
# libraries the program links for arm64, installed beside this machine's own,
# and QEMU's user-mode emulator to run the arm64 programs here.
arm64_packages=(crossbuild-essential-arm64 qemu-user-static qt6-base-dev:arm64 libwayland-dev:arm64
                libxkbcommon-dev:arm64 pkgconf:arm64)
# To compare two builds: diffoscope says where they differ.
reproducible_packages=(diffoscope)
# For Debian 13 on a Debian 12 machine: the tool that makes its root, and git
# to clone the project into it.
debian13_packages=(mmdebstrap git)

install_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    # Another apt run may hold the lock for a while: wait for it rather than fail.
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
}

# add_architecture ARCH: lets dpkg take ARCH's packages beside this machine's;
# the install_packages after it reads the new package lists.
add_architecture() {
    dpkg --print-foreign-architectures | grep -qx "$1" && return 0
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" dpkg --add-architecture "$1"
}

# build PRESET [CONFIGURE OPTION ...]
build() {
    cmake --preset "$@" >/dev/null
    cmake --build --preset "$1"
}

# Qt for Windows, built once from source into a cache outside the tree, and
# the Windows build against it. A build folder begun against another Qt
# (other options) keeps that Qt's paths in its cache: it is begun afresh. The
# build makes the setup program and Qt's source archive too.
build_windows() {
    MORVELLE_WINDOWS_QT=$(tools/windows/build-qt.sh)
    export MORVELLE_WINDOWS_QT
    local fresh=()
    grep -qsF "Qt6_DIR:PATH=$MORVELLE_WINDOWS_QT/" build-windows/CMakeCache.txt || fresh=(--fresh)
    build windows "${fresh[@]}"
}

# stage NAME COMMAND...: runs one stage of several, says how it ended, and
# goes on to the next whatever it did; stages_summary closes with the count.
stage_results=()
stage() {
    local name=$1 status=0 start=$SECONDS
    shift
    echo "=== $name"
    "$@" || status=$?
    local took="$((SECONDS - start)) s"
    if [ "$status" -eq 0 ]; then
        stage_results+=("passed  $name ($took)")
    else
        stage_results+=("FAILED  $name (status $status, $took)")
    fi
    echo "=== $name: $([ "$status" -eq 0 ] && echo passed || echo "failed, status $status"), $took"
}
stages_summary() {
    local result failed=0
    echo "=== stages"
    for result in "${stage_results[@]}"; do
        echo "    $result"
        [[ $result == passed* ]] || failed=$((failed + 1))
    done
    echo "stages: $((${#stage_results[@]} - failed)) passed, $failed failed"
    [ "$failed" -eq 0 ]
}

# The machine's Debian release, by its major number.
debian_release() { cut -d. -f1 /etc/debian_version; }

# In a new Debian 13 root, kept in build-debian13/root until the next run: a
# fresh clone of what is committed here runs "./setup.sh test" exactly as a
# newcomer on Debian 13 would; then the package built here on Debian 12 is
# installed there and draws a whole fortune on Xvfb.
debian13() {
    local root=build-debian13/root
    # The package users download, as this machine builds it.
    stage "Debian 12: the package" build_package
    stage "Debian 13: a new root" tools/debian13/make-root.sh "$root"
    [ -d "$root/usr" ] || { stages_summary; return 1; }
    git clone -q --no-local . "$root/root/morvelle"
    cp build/morvelle_*_amd64.deb "$root/root/" 2>/dev/null || true
    stage "Debian 13: ./setup.sh test" tools/debian13/run-in-root.sh "$root" -- \
        bash -c 'cd /root/morvelle && ./setup.sh test'
    stage "Debian 13: the Debian 12 package installed, a whole draw" tools/debian13/run-in-root.sh "$root" -- \
        bash -c 'cd /root/morvelle && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends \
                     /root/morvelle_*_amd64.deb >/dev/null &&
                 dpkg-query -W morvelle &&
                 tests/e2e/x11_e2e.sh mouse /usr/games/morvelle build/tests/e2e/xclient assets /tmp/screenshots'
    stages_summary
}

build_package() {
    build default && (cd build && cpack -G DEB >/dev/null && ls "$PWD"/morvelle_*_amd64.deb)
}

case "${1:-}" in
run)
    install_packages "${build_packages[@]}"
    build default
    exec build/morvelle
    ;;
test)
    release_packages=()
    [ "$(debian_release)" -lt 13 ] || release_packages=("${debian13_test_packages[@]}")
    stage packages install_packages "${build_packages[@]}" "${test_packages[@]}" "${release_packages[@]}"
    [[ ${stage_results[0]} == passed* ]] || { stages_summary; exit 1; }
    # Unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer,
    # then everything on the ordinary build; each stage runs whatever the one
    # before it did, and the run fails if any failed.
    stage "sanitizers: build" build sanitize
    stage "sanitizers: unit tests" ctest --preset sanitize -L unit
    stage "build" build default
    stage "every test" ctest --preset default
    stages_summary
    ;;
windows)
    install_packages "${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}"
    build_windows
    ctest --preset windows
    # The distributable zip, beside the build, the setup program and Qt's source.
    (cd build-windows && cpack -G ZIP >/dev/null \
        && ls "$PWD"/Morvelle-*.zip "$PWD"/Morvelle-*-setup-x64.exe "$PWD"/Morvelle-*-qt-source.tar.xz)
    ;;
arm64)
    install_packages "${build_packages[@]}" "${test_packages[@]}"
    add_architecture arm64
    install_packages "${arm64_packages[@]}"
    build arm64
    ctest --preset arm64
    # The package, beside the build.
    (cd build-arm64 && cpack -G DEB >/dev/null && ls "$PWD"/morvelle_*_arm64.deb)
    ;;
reproducible)
    install_packages "${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" \
                     "${reproducible_packages[@]}"
    add_architecture arm64
    install_packages "${arm64_packages[@]}"
    build reproducible
    build_windows
    build arm64
    ctest --preset reproducible
    ;;
debian13)
    if [ "$(debian_release)" != 12 ]; then
        echo "This machine runs Debian $(debian_release): \"./setup.sh test\" is its test."
        exit 0
    fi
    install_packages "${build_packages[@]}" "${test_packages[@]}" "${debian13_packages[@]}"
    debian13
    ;;
*)
    echo "usage: $0 run|test|windows|arm64|reproducible|debian13" >&2
    exit 2
    ;;
esac
