#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# Builds Qt for 64-bit Windows from Debian's own source of the Qt this machine
# has (so the host's moc, rcc and uic match it), once, into a cache outside the
# source tree, and prints the install prefix. A later run with the same Qt
# version, options, patches, toolchain file, compiler and script only prints
# the prefix; one that starts while another builds waits for it.
#
#   tools/windows/build-qt.sh [--source FOLDER] [cache folder]
#
# --source takes Debian's source package (the .dsc and its tarballs) from
# FOLDER, such as an unpacked Morvelle-*-qt-source.tar.xz, instead of fetching
# it: nothing is downloaded then.
# The cache defaults to $XDG_CACHE_HOME/morvelle (or ~/.cache/morvelle).
# Needs: dpkg-dev, patch, g++-mingw-w64-x86-64-posix, cmake, ninja-build,
# qt6-base-dev; no root.
set -euo pipefail
here="$(dirname "$(readlink -f "$0")")"
source_folder=
if [ "${1:-}" = --source ]; then
    source_folder="$(readlink -f "$2")"
    shift 2
fi
cache="${1:-${XDG_CACHE_HOME:-$HOME/.cache}/morvelle}"

# The host's own Qt: with other architectures' Qt installed beside it (multiarch),
# the bare package name would answer for each of them.
version="$(dpkg-query -W -f='${Version}' "qt6-base-dev:$(dpkg --print-architecture)")"

# A Qt for this program: three windows of pictures, labels and push buttons,
# its tests and its four plugins; everything else left out. One group a line.
configure_options=(-release -shared -xplatform win32-g++ -qt-host-path /usr
    # Smaller code, the size a download is judged by, not speed the windows need.
    -optimize-size
    # Third-party libraries built in, so that no other DLL is needed.
    -qt-zlib -qt-libjpeg -qt-libpng -qt-pcre
    # Text drawn by Windows' own font engines; FreeType served only "-platform windows:fontengine=freetype".
    -no-freetype
    # Text set by Qt's own simple shaper: Japanese and English need no complex shaping.
    -no-harfbuzz
    # Modules never used. Direct2D stays: the Windows plugin's DirectWrite font database is built
    # with it; its 1.1 interface only makes the Direct2D platform plugin, which is left out.
    -no-feature-direct2d1_1 -no-opengl -no-dbus -no-feature-sql -no-feature-network -no-feature-printsupport
    -no-feature-concurrent -no-feature-xml -no-feature-xmlstream -no-feature-vulkan
    # Formats and documents never read or written; JPEG, PNG and ICO stay. Labels show plain text.
    -no-feature-gif -no-feature-movie -no-feature-pdf -no-feature-textodfwriter
    -no-feature-imageformat_ppm -no-feature-imageformat_xbm -no-feature-picture -no-feature-image_text
    -no-feature-imageio-text-loading -no-feature-image_heuristic_mask -no-feature-texthtmlparser
    -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-mimetype-database
    # Painting in 8 bits a channel, as the pictures are; no 16-bit or floating-point pipeline.
    -no-feature-raster-64bit
    # Calendars, shared memory and tablets the program never asks for.
    -no-feature-hijricalendar -no-feature-islamiccivilcalendar -no-feature-jalalicalendar
    -no-feature-sharedmemory -no-feature-systemsemaphore -no-feature-tabletevent
    # Time zones (the day is the local one), dates read from text, file watching, the faster SHA-3.
    -no-feature-timezone -no-feature-datetimeparser -no-feature-filesystemwatcher -no-feature-sha3-fast
    # Desktop services never asked for: no tray, no session restore, no URLs opened, no undo, no style
    # sheets, no drag and drop, no gestures.
    -no-feature-systemtrayicon -no-feature-sessionmanager -no-feature-desktopservices
    -no-feature-undocommand -no-feature-cssparser -no-feature-style-stylesheet -no-feature-style-fusion
    -no-feature-draganddrop -no-feature-gestures
    # Models and the views, boxes and completers built on them: nothing shows a list.
    -no-feature-itemmodel -no-feature-itemviews -no-feature-standarditemmodel
    # Widgets and dialogs never shown: of them the program uses only labels and push buttons.
    # qt-patches/ adds the guards the Vista style and a few other places lack for these.
    -no-feature-scrollarea -no-feature-slider -no-feature-lineedit -no-feature-validator
    -no-feature-menu -no-feature-toolbutton -no-feature-tabbar -no-feature-textedit -no-feature-graphicsview
    -no-feature-dialogbuttonbox -no-feature-groupbox -no-feature-checkbox -no-feature-radiobutton
    -no-feature-buttongroup -no-feature-commandlinkbutton -no-feature-rubberband -no-feature-resizehandler
    -no-feature-stackedwidget -no-feature-scroller -no-feature-effects -no-feature-graphicseffect
    -no-feature-formlayout -no-feature-progressbar -no-feature-splitter -no-feature-splashscreen
    -no-feature-calendarwidget -no-feature-lcdnumber -no-feature-keysequenceedit -no-feature-toolbox
    -no-feature-statusbar -no-feature-sizegrip -no-feature-whatsthis -no-feature-mdiarea
    -no-feature-colordialog -no-feature-filedialog -no-feature-fontdialog -no-feature-progressdialog
    -no-feature-errormessage -no-feature-wizard -no-feature-undoview
    -nomake tests -nomake examples)

# The prefix is named for the Qt version and for all that shapes the build:
# the options, the toolchain file, the patches, this script, and MinGW-w64's
# compiler and linker. A change in any of them builds afresh.
mingw=x86_64-w64-mingw32
recipe="$( (printf '%s\n' "${configure_options[@]}"
            cat "$here/mingw-w64-x86_64.cmake" "$here"/qt-patches/*.patch "$here/build-qt.sh"
            "$mingw-g++-posix" --version | head -n 1
            "$mingw-ld" --version | head -n 1) \
    | sha256sum | cut -c1-12)"
prefix="$cache/qt-${version//[^A-Za-z0-9.]/_}-mingw-w64-$recipe"

# One build at a time in a cache: a second waits here, then finds the Qt the
# first has finished.
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$cache/work-$recipe"
rm -rf "$work" "$prefix"
mkdir -p "$work/debian"
log() { printf '%s %s\n' "$(date +%T)" "$*" >&2; }

fetch_source() {
    # The machine's apt lists only binary packages. Fetch the source through a
    # private list made from the machine's own Debian sources of this release,
    # leaving the machine's apt files untouched; apt checks the download
    # against the signed index.
    log "fetching the source of qt6-base $version"
    local apt_dir="$work/apt" keyring=/usr/share/keyrings/debian-archive-keyring.gpg signed
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    . /etc/os-release
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' \
        | sort -u \
        | while read -r uri release component; do
            case "$release" in "$VERSION_CODENAME"|"$VERSION_CODENAME"-*) ;; *) continue ;; esac
            [ -f "$keyring" ] && signed="[signed-by=$keyring] " || signed=
            echo "deb-src ${signed}$uri $release $component"
        done > "$apt_dir/sources.list.d/source.list"
    [ -s "$apt_dir/sources.list.d/source.list" ] || { echo "no Debian $VERSION_CODENAME source in apt's lists" >&2; exit 1; }
    local private_apt=(-q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
                       -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
    apt-get "${private_apt[@]}" update >&2
    (cd "$work/debian" && apt-get "${private_apt[@]}" source --download-only "qt6-base=$version" >&2)
}

# Debian's source package, fetched or given; dpkg-source checks its tarballs
# against the .dsc.
dsc="qt6-base_${version#*:}.dsc"
if [ -n "$source_folder" ]; then
    [ -f "$source_folder/$dsc" ] || { echo "no $dsc in $source_folder" >&2; exit 1; }
    log "taking the source of qt6-base $version from $source_folder"
    cp "$source_folder/$dsc" "$work/debian/"
    for file in $(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* //p' "$source_folder/$dsc"); do
        cp "$source_folder/$file" "$work/debian/"
    done
else
    fetch_source
fi
(cd "$work" && dpkg-source -x "debian/$dsc" src >/dev/null)

# Guards this Qt lacks, without which the parts left out above would not
# build: applied exactly as written, or not at all.
for patch in "$here"/qt-patches/*.patch; do
    patch --quiet --fuzz=0 --directory="$work/src" --strip=1 --input="$patch"
done

# The same bytes from every build: rcc dates Qt's own resources by the
# source's last Debian upload, not by when the files were unpacked, and no
# path of this machine's is compiled in.
SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l "$work/src/debian/changelog" -S Timestamp)"
export SOURCE_DATE_EPOCH
path_maps="-ffile-prefix-map=$work/src=qtbase -ffile-prefix-map=$work/build=qtbase-build"

log "configuring"
mkdir -p "$work/build"
cd "$work/build"
../src/configure -prefix "$prefix" "${configure_options[@]}" -- \
    -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
    -DCMAKE_C_FLAGS="$path_maps" -DCMAKE_CXX_FLAGS="$path_maps" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/configure.log" 2>&1 \
    || { tail -40 "$work/configure.log" >&2; exit 1; }
log "building (18 to 20 minutes on two cores)"
cmake --build . --parallel >"$work/build.log" 2>&1 || { tail -60 "$work/build.log" >&2; exit 1; }
cmake --install . >/dev/null

# What the DLLs are built from, for the notices and the source archive that go
# with them (the LGPL asks for the complete source): Debian's source package
# as fetched, and all of ours that the build used.
mkdir -p "$prefix/source/qt-patches"
cp "$work/debian/$dsc" "$prefix/source/"
for file in $(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* //p' "$work/debian/$dsc"); do
    cp "$work/debian/$file" "$prefix/source/"
done
cp "$here/build-qt.sh" "$here/mingw-w64-x86_64.cmake" "$prefix/source/"
cp "$here"/qt-patches/*.patch "$prefix/source/qt-patches/"
cp "$work/src/debian/copyright" "$prefix/source/copyright"
cat >"$prefix/source/README" <<README
The complete source of Morvelle's Qt DLLs for Windows

Debian source package: qt6-base $version
Configured with: ${configure_options[*]}
Patched with: $(cd "$here/qt-patches" && echo *.patch), in qt-patches/
Built by: build-qt.sh with the toolchain file mingw-w64-x86_64.cmake

To build the same DLLs from this folder alone, with no network, on Debian 12
for amd64 with these packages installed:

    dpkg-dev patch g++-mingw-w64-x86-64-posix cmake ninja-build
    qt6-base-dev (version $version)

run, in this folder,

    ./build-qt.sh --source . CACHE

where CACHE is a folder to build in. It unpacks the .dsc (dpkg-source
checks the tarballs against it), applies the patches in qt-patches/
exactly, configures, builds, and prints the folder Qt was installed to: the
DLLs are in its bin/ and plugins/ folders.
README
touch "$prefix/.complete"
cd "$cache"
rm -rf "$work"
log "Qt for Windows is in $prefix"
echo "$prefix"
