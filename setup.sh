#!/usr/bin/env bash
# Morvelle on a Debian 12 machine, from nothing:
#   ./setup.sh run    install what it needs, build it, start it
#   ./setup.sh test   install what the tests need, build, run every test
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

# To build and run; the program's own font is cut from fonts-ipafont-gothic with fonttools.
build_packages=(cmake ninja-build g++ qt6-base-dev qt6-wayland fonts-ipafont-gothic fonttools)
# To test: a virtual X server with a window manager driven from outside, a
# headless Wayland compositor, picture sampling, and the packaging checkers;
# for the desktops the program meets: the X resource tool for the display
# scale, and another Japanese font and a font without Japanese to set it in.
test_packages=(xvfb xauth openbox xdotool x11-utils libxcb1-dev imagemagick weston
               desktop-file-utils appstream dpkg-dev file binutils-mingw-w64-x86-64
               x11-xserver-utils fonts-noto-cjk fonts-dejavu-core)

install_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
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
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
