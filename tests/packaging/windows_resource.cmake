# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# The Windows version resource compiles, and the compiled resource carries the
# program's strings in UTF-16, the Japanese translation and the icon.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
if(NOT WINDRES OR NOT EXISTS "${WINDRES}")
    message("SKIP: no Windows resource compiler (x86_64-w64-mingw32-windres, Debian package binutils-mingw-w64-x86-64)")
    cmake_language(EXIT 77)
endif()
find_program(CPP cpp)
require_tool(CPP cpp)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# The host's C preprocessor: mingw-w64's gcc, windres's own choice, is not needed otherwise.
run(output "${WINDRES}" "--preprocessor=${CPP}" --input-format=rc --output-format=res
    --input "${RC}" --output "${WORK}/morvelle.res")
file(READ "${WORK}/morvelle.res" res HEX)
include(${CMAKE_CURRENT_LIST_DIR}/resource_reading.cmake)

expect_version_strings("${res}" "the resource"
    "ProductName=${PRODUCT_NAME}" "FileDescription=${DESCRIPTION}" "Comments=${COMMENT}"
    "FileVersion=${VERSION_TEXT}" "ProductVersion=${VERSION_TEXT}")

# Block "041104B0" and the translation 0x0411, 1200 (0x04B0).
utf16le_hex(block_hex "041104B0")
utf16le_hex(translation_hex "Translation")
if(NOT res MATCHES "${block_hex}" OR NOT res MATCHES "${translation_hex}0000(0000)?1104b004")
    fail("the resource is not marked Japanese, Unicode")
endif()
# VS_FIXEDFILEINFO: signature 0xFEEF04BD, struct version, then file and product version 1.0.0.0.
if(NOT res MATCHES "bd04effe0000010000000100000000000000010000000000")
    fail("the fixed file version is not 1,0,0,0")
endif()
# The icon: the image of morvelle.ico is in the resource as it is in the file.
file(READ "${ICO}" ico HEX)
le32(image_size "${ico}" 14) # first directory entry: bytes in the image,
le32(image_offset "${ico}" 18) # and where they start
math(EXPR hex_offset "${image_offset} * 2")
math(EXPR hex_size "${image_size} * 2")
string(SUBSTRING "${ico}" ${hex_offset} ${hex_size} image)
string(FIND "${res}" "${image}" at)
if(at EQUAL -1 OR NOT res MATCHES "ffff0e00") # and a group icon (RT_GROUP_ICON) names it
    fail("the resource lacks the program icon of ${ICO}")
endif()
