#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# Morvelle on a Debian 12 machine, from nothing:
#   ./setup.sh run    install what it needs, build it, start it
#   ./setup.sh test   install what the tests need, build, run every test
#   ./setup.sh windows  cross-build for Windows and run its tests under Wine
#   ./setup.sh arm64    cross-build the arm64 .deb and run its tests under QEMU
#   ./setup.sh reproducible  build the packages a second time and compare their bytes
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

# To build and run; the program's own font is cut from fonts-ipafont-gothic with
# fonttools; its translations are compiled with Qt Linguist's tools; it asks a
# Wayland compositor about frames through libwayland-client, with the client
# code wayland-scanner makes from wayland-protocols; its manual page is
# written by help2man.
build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-wayland libwayland-dev libwayland-bin
                wayland-protocols fonts-ipafont-gothic fonttools qt6-tools-dev qt6-l10n-tools help2man)
# To test: a virtual X server with a window manager driven from outside, a
# headless Wayland compositor, picture sampling, and the packaging checkers
# (lintian, man, and reuse, which reads every source file's licence); for the
# desktops the program meets: the X resource tool for the display scale, and
# another Japanese font and a font without Japanese to set it in; GNOME's
# compositor (mutter, with Xwayland) and one that draws frames itself (sway);
# a desktop's accessibility stack (a D-Bus session, the desktop settings kept
# by dconf, the AT-SPI bus) read as a screen reader does, through libatspi,
# the screen reader Orca itself, the locales it speaks in, and the voice of a
# stock Debian desktop, espeak-ng.
test_packages=(xvfb xauth openbox xdotool x11-utils libxcb1-dev imagemagick weston
               desktop-file-utils appstream dpkg-dev file lintian man-db binutils-mingw-w64-x86-64
               x11-xserver-utils fonts-noto-cjk fonts-dejavu-core
               dbus-daemon dbus-bin libglib2.0-bin dconf-service dconf-gsettings-backend
               gsettings-desktop-schemas at-spi2-core python3 python3-gi gir1.2-atspi-2.0
               gir1.2-gdkpixbuf-2.0 orca locales espeak-ng mutter xwayland sway reuse)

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

case "${1:-}" in
run)
    install_packages "${build_packages[@]}"
    build default
    exec build/morvelle
    ;;
test)
    install_packages "${build_packages[@]}" "${test_packages[@]}"
    # Unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer,
    # then everything on the ordinary build; its summary closes the run.
    build sanitize
    ctest --preset sanitize -L unit
    build default
    ctest --preset default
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
    build default
    build_windows
    build arm64
    ctest --preset reproducible
    ;;
*)
    echo "usage: $0 run|test|windows|arm64|reproducible" >&2
    exit 2
    ;;
esac
