# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# Cross-compiling for 64-bit ARM Debian (a Raspberry Pi, any arm64 desktop)
# with Debian's cross compilers, against the arm64 libraries installed beside
# the build machine's own (dpkg --add-architecture arm64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(MORVELLE_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${MORVELLE_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${MORVELLE_TRIPLET}-g++)
# Debian's multiarch folders: packages, libraries and headers are looked up in
# .../aarch64-linux-gnu, never in the build machine's.
set(CMAKE_LIBRARY_ARCHITECTURE ${MORVELLE_TRIPLET})
# pkg-config's wrapper for the triplet reads the arm64 .pc files.
set(PKG_CONFIG_EXECUTABLE ${MORVELLE_TRIPLET}-pkg-config CACHE FILEPATH "pkg-config for ${MORVELLE_TRIPLET}")

# Qt's arm64 packages take moc, rcc and uic from the build machine's
# qt6-base-dev-tools. lupdate and lrelease run on the build machine too: their
# CMake package is the build machine's own, not an arm64 one.
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
    OUTPUT_VARIABLE MORVELLE_BUILD_MULTIARCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(Qt6LinguistTools_DIR /usr/lib/${MORVELLE_BUILD_MULTIARCH}/cmake/Qt6LinguistTools
    CACHE PATH "Qt Linguist's tools, which run on the build machine")

# The arm64 programs the build and the tests run (help2man's --help, the unit
# tests, the program on Xvfb) run under QEMU's user-mode emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static CACHE STRING "Runs ${MORVELLE_TRIPLET} programs on the build machine")
