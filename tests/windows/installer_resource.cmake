# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# The setup program's resources, as windres reads them out of the .exe: a
# version block in English and one in Japanese, each with the product, the
# publisher, the version text and a description of the setup in its language;
# the fixed version; and the program's icon.
#
# cmake -DSETUP=... -DWINDRES=... -DICO=... -DWORK=... -DPRODUCT_NAME=... -DVERSION=1.0.0
#       -DVERSION_TEXT=... -DPUBLISHER=... -DDESCRIPTION=... -P installer_resource.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../packaging/common.cmake)
require_tool(WINDRES binutils-mingw-w64-x86-64)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
run(output "${WINDRES}" --input-format=coff --output-format=res --input "${SETUP}" --output "${WORK}/setup.res")
file(READ "${WORK}/setup.res" res HEX)
include(${CMAKE_CURRENT_LIST_DIR}/../packaging/resource_reading.cmake)


# Each StringFileInfo, up to the VarFileInfo after it.
utf16le_hex(string_info "StringFileInfo")
utf16le_hex(var_info "VarFileInfo")
set(rest "${res}")
set(tables "")
while(TRUE)
    string(FIND "${rest}" "${string_info}" at)
    if(at EQUAL -1)
        break()
    endif()
    string(SUBSTRING "${rest}" ${at} -1 rest)
    string(FIND "${rest}" "${var_info}" end)
    if(end EQUAL -1)
        fail("a StringFileInfo without its VarFileInfo")
    endif()
    string(SUBSTRING "${rest}" 0 ${end} table)
    string(SUBSTRING "${rest}" ${end} -1 rest)
    list(APPEND tables "${table}")
endwhile()

foreach(case IN ITEMS "0409=${PRODUCT_NAME} ${VERSION_TEXT} Setup" "0411=${PRODUCT_NAME} ${VERSION_TEXT} セットアップ")
    string(REGEX MATCH "^[^=]+" language "${case}")
    string(REGEX REPLACE "^[^=]+=" "" setup_description "${case}")
    utf16le_hex(language_hex "${language}")
    string(TOLOWER "${language_hex}" language_hex)
    # The string table's name follows "StringFileInfo", its NUL and the
    # table's 6-byte header: the language, then the code page.
    set(table "")
    foreach(candidate IN LISTS tables)
        if(candidate MATCHES "^${string_info}0000[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]${language_hex}")
            set(table "${candidate}")
        endif()
    endforeach()
    if(NOT table)
        fail("no version strings for language ${language}")
    endif()
    expect_version_strings("${table}" "the version strings for ${language}"
        "ProductName=${PRODUCT_NAME}" "CompanyName=${PUBLISHER}" "FileDescription=${setup_description}"
        "FileVersion=${VERSION_TEXT}" "ProductVersion=${VERSION_TEXT}" "Comments=${DESCRIPTION}")
endforeach()

# VS_FIXEDFILEINFO: signature 0xFEEF04BD, struct version 1.0, then the file and
# the product version, each major.minor then patch.0 as little-endian 16-bit halves.
string(REPLACE "." ";" parts "${VERSION}")
set(halves "")
foreach(number IN LISTS parts ITEMS 0)
    math(EXPR low "${number} % 256" OUTPUT_FORMAT HEXADECIMAL)
    math(EXPR high "${number} / 256" OUTPUT_FORMAT HEXADECIMAL)
    foreach(byte IN ITEMS low high)
        string(REGEX REPLACE "^0x" "" ${byte} "${${byte}}")
        string(LENGTH "${${byte}}" digits)
        if(digits EQUAL 1)
            set(${byte} "0${${byte}}")
        endif()
    endforeach()
    list(APPEND halves "${low}${high}")
endforeach()
list(GET halves 0 major)
list(GET halves 1 minor)
list(GET halves 2 patch)
list(GET halves 3 build)
set(version_hex "${minor}${major}${build}${patch}")
if(NOT res MATCHES "bd04effe00000100${version_hex}${version_hex}")
    fail("the fixed version is not ${VERSION}.0")
endif()

# The icon: the image of the program's .ico is in the resources as it is in the
# file, and a group icon (RT_GROUP_ICON) names it.
file(READ "${ICO}" ico HEX)
le32(image_size "${ico}" 14)
le32(image_offset "${ico}" 18)
math(EXPR hex_offset "${image_offset} * 2")
math(EXPR hex_size "${image_size} * 2")
string(SUBSTRING "${ico}" ${hex_offset} ${hex_size} image)
string(FIND "${res}" "${image}" at)
if(at EQUAL -1 OR NOT res MATCHES "ffff0e00")
    fail("the setup program lacks the icon of ${ICO}")
endif()
