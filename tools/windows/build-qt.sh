#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# Builds Qt for 64-bit Windows from Debian's own source of the Qt this machine
# has (so the host's moc, rcc and uic match it), once, into a cache outside the
# source tree, and prints the install prefix. A later run with the same Qt
# version and the same options only prints the prefix.
#
#   tools/windows/build-qt.sh [cache folder]
#
# The cache defaults to $XDG_CACHE_HOME/morvelle (or ~/.cache/morvelle).
# Needs: dpkg-dev, patch, g++-mingw-w64-x86-64-posix, libwine-dev, cmake, ninja-build,
# qt6-base-dev; no root.
set -euo pipefail
here="$(dirname "$(readlink -f "$0")")"
cache="${1:-${XDG_CACHE_HOME:-$HOME/.cache}/morvelle}"

version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"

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

# The prefix is named for the Qt version and for what shapes the build (the
# options, the toolchain, the Wintab headers, the patches), so a change there
# builds afresh.
recipe="$( (printf '%s\n' "${configure_options[@]}"; cat "$here/mingw-w64-x86_64.cmake" "$here"/wintab/*.h \
            "$here"/qt-patches/*.patch) \
    | sha256sum | cut -c1-12)"
prefix="$cache/qt-${version//[^A-Za-z0-9.]/_}-mingw-w64-$recipe"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$cache/work-$recipe"
rm -rf "$work" "$prefix"
mkdir -p "$work"
log() { printf '%s %s\n' "$(date +%T)" "$*" >&2; }

# The machine's apt lists only binary packages. Fetch the source through a
# private list made from the machine's own Debian sources of this release,
# leaving the machine's apt files untouched; apt checks the download against
# the signed index.
log "fetching the source of qt6-base $version"
apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
. /etc/os-release
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' \
    | sort -u \
    | while read -r uri release component; do
        case "$release" in "$VERSION_CODENAME"|"$VERSION_CODENAME"-*) ;; *) continue ;; esac
        [ -f "$keyring" ] && signed="[signed-by=$keyring] " || signed=
        echo "deb-src ${signed}$uri $release $component"
    done > "$apt_dir/sources.list.d/source.list"
[ -s "$apt_dir/sources.list.d/source.list" ] || { echo "no Debian $VERSION_CODENAME source in apt's lists" >&2; exit 1; }
private_apt=(-q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
apt-get "${private_apt[@]}" update >&2
(cd "$work" && apt-get "${private_apt[@]}" source --download-only "qt6-base=$version" >&2)
(cd "$work" && dpkg-source -x qt6-base_*.dsc src >/dev/null)

# Debian's repacked source leaves out the Wintab headers; ours wrap Wine's.
mkdir -p "$work/src/src/3rdparty/wintab"
cp "$here"/wintab/*.h "$work/src/src/3rdparty/wintab/"
# Guards this Qt lacks, without which the parts left out above would not build.
for patch in "$here"/qt-patches/*.patch; do
    patch --quiet --directory="$work/src" --strip=1 --input="$patch"
done

log "configuring"
mkdir -p "$work/build"
cd "$work/build"
../src/configure -prefix "$prefix" "${configure_options[@]}" -- \
    -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/configure.log" 2>&1 \
    || { tail -40 "$work/configure.log" >&2; exit 1; }
log "building (18 to 20 minutes on two cores)"
cmake --build . --parallel >"$work/build.log" 2>&1 || { tail -60 "$work/build.log" >&2; exit 1; }
cmake --install . >/dev/null
# What the DLLs are built from, for the notices that go with them (the LGPL
# asks for the exact source): the source package and version, the options,
# and the source's own copyright file, which names Qt's licences and those of
# the libraries built into it.
mkdir -p "$prefix/source"
{ echo "Debian source package: qt6-base $version"
  echo "Configured with: ${configure_options[*]}"
  echo "Patched with: $(cd "$here/qt-patches" && echo *.patch), from tools/windows/qt-patches (copied to source/patches)"
  echo "Built by: tools/windows/build-qt.sh with tools/windows/mingw-w64-x86_64.cmake"
} >"$prefix/source/README"
mkdir -p "$prefix/source/patches"
cp "$here"/qt-patches/*.patch "$prefix/source/patches/"
cp "$work/src/debian/copyright" "$prefix/source/copyright"
touch "$prefix/.complete"
cd "$cache"
rm -rf "$work"
log "Qt for Windows is in $prefix"
echo "$prefix"
