# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# Packs the folder of Qt's source that tools/windows/build-qt.sh keeps into a
# .tar.xz whose bytes depend only on its files: names in order, every date
# the given one, owner root, modes without the umask's traces.
#
# cmake -DSOURCE=<folder> -DARCHIVE=<name.tar.xz> -DEPOCH=<seconds> -P make_qt_source.cmake
get_filename_component(top "${ARCHIVE}" NAME)
string(REGEX REPLACE "\\.tar\\.xz$" "" top "${top}")
file(REMOVE "${ARCHIVE}")
execute_process(
    COMMAND tar --create --file=- --format=gnu --sort=name --mtime=@${EPOCH} --owner=0 --group=0
            --numeric-owner --mode=u+rw,go-w,a+rX --transform=s,^\\.,${top}, --directory=${SOURCE} .
    # One thread: the output then depends on nothing but the input. The tarballs
    # inside are compressed already: the fastest level loses nothing.
    COMMAND xz --threads=1 -0
    OUTPUT_FILE "${ARCHIVE}.part"
    COMMAND_ERROR_IS_FATAL ANY)
file(RENAME "${ARCHIVE}.part" "${ARCHIVE}")
