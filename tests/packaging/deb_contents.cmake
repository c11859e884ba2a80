# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# The unpacked .deb: exactly the expected files, each in place, and the
# control fields a Debian system installs it by.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
string(REPLACE "," ";" ICON_SIZES "${ICON_SIZES}")

# Regular files with their modes, as dpkg will install them.
set(expected "-rwxr-xr-x ./usr/games/morvelle"
    "-rw-r--r-- ./usr/share/applications/${APP_ID}.desktop"
    "-rw-r--r-- ./usr/share/man/man6/morvelle.6.gz"
    "-rw-r--r-- ./usr/share/doc/morvelle/copyright"
    "-rw-r--r-- ./usr/share/doc/morvelle/changelog.gz"
    "-rw-r--r-- ./usr/share/lintian/overrides/morvelle"
    "-rw-r--r-- ./usr/share/metainfo/${APP_ID}.metainfo.xml"
    "-rw-r--r-- ./usr/share/doc/morvelle/fonts/README"
    "-rw-r--r-- ./usr/share/doc/morvelle/fonts/IPA_Font_License_Agreement_v1.0.txt")
foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected "-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
endforeach()
list(SORT expected)

file(STRINGS "${CONTENTS}" lines)
set(actual)
foreach(line IN LISTS lines)
    # -rwxr-xr-x root/root  123456 2024-01-01 00:00 ./usr/games/morvelle
    if(line MATCHES "^(-[^ ]+) .* (\\./[^ ]+)$")
        list(APPEND actual "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    elseif(NOT line MATCHES "^d")
        fail("unexpected entry in the package: ${line}")
    endif()
endforeach()
list(SORT actual)
if(NOT actual STREQUAL expected)
    string(REPLACE ";" "\n  " actual_text "${actual}")
    string(REPLACE ";" "\n  " expected_text "${expected}")
    fail("files in the package:\n  ${actual_text}\nexpected:\n  ${expected_text}")
endif()

file(READ "${ROOT}/usr/games/morvelle" magic LIMIT 4 HEX)
expect_equal("usr/games/morvelle starts with" "${magic}" "7f454c46") # an ELF executable

# Each icon is the drawing of the size its folder names (PNG header: width, height).
foreach(size IN LISTS ICON_SIZES)
    set(icon "${ROOT}/usr/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
    file(READ "${icon}" header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 width_hex)
    string(SUBSTRING "${header}" 8 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    expect_equal("size of ${icon}" "${width}x${height}" "${size}x${size}")
endforeach()

# The program carries a font derived from an IPA font: the licence ships with it,
# whole, and the notice names the licence and how to put the original font back.
set(font_docs "${ROOT}/usr/share/doc/morvelle/fonts")
file(READ "${font_docs}/IPA_Font_License_Agreement_v1.0.txt" licence)
foreach(clause IN ITEMS "IPAフォントライセンスv1.0" "IPA Font License Agreement v1.0" "Article 3 (Restriction)"
                        "2.This Agreement shall be construed under the laws of Japan.")
    string(FIND "${licence}" "${clause}" at)
    if(at LESS 0)
        fail("the font licence lacks \"${clause}\"")
    endif()
endforeach()
file(READ "${font_docs}/README" notice)
foreach(clause IN ITEMS "IPA_Font_License_Agreement_v1.0.txt" "MORVELLE_FONT_ORIGINAL=ON")
    string(FIND "${notice}" "${clause}" at)
    if(at LESS 0)
        fail("the font notice lacks \"${clause}\"")
    endif()
endforeach()

file(READ "${CONTROL}" control)
field_value(package "${control}" Package ":")
expect_equal("Package" "${package}" "morvelle")
field_value(version "${control}" Version ":")
expect_equal("Version" "${version}" "${VERSION}")
# The package is for the machine the program was built for: Debian's name for
# the machine its ELF header names (e_machine, little-endian, at byte 18).
file(READ "${ROOT}/usr/games/morvelle" machine OFFSET 18 LIMIT 2 HEX)
set(debian_arch_3e00 amd64)
set(debian_arch_b700 arm64)
set(debian_arch_0300 i386)
set(debian_arch_2800 armhf)
if(NOT DEFINED debian_arch_${machine})
    fail("usr/games/morvelle is for ELF machine 0x${machine}, which this check does not know")
endif()
field_value(architecture "${control}" Architecture ":")
expect_equal("Architecture of a package whose program is for ELF machine 0x${machine}"
             "${architecture}" "${debian_arch_${machine}}")
field_value(section "${control}" Section ":")
expect_equal("Section" "${section}" "games")
field_value(summary "${control}" Description ":")
string(REGEX REPLACE "^(A|An|The) " "" synopsis "${SUMMARY_EN}") # Debian's synopsis has no article
expect_equal("Description" "${summary}" "${synopsis}")
field_value(maintainer "${control}" Maintainer ":")
if(NOT maintainer MATCHES "^[^<]+ <[^>]+>$")
    fail("Maintainer is not \"Name <address>\": ${maintainer}")
endif()

# What it needs at run time: the Qt libraries, each at least the version
# built against, and the Japanese font the windows are drawn in.
field_value(depends "${control}" Depends ":")
foreach(library IN ITEMS libqt6core6 libqt6gui6 libqt6widgets6)
    if(NOT depends MATCHES "(^|, )${library}[^,]* \\(>= [0-9][^)]*\\)")
        fail("Depends lacks ${library} with a version: ${depends}")
    endif()
endforeach()
if(NOT depends MATCHES "(^|, )fonts-ipafont-gothic(,|$| )")
    fail("Depends lacks fonts-ipafont-gothic: ${depends}")
endif()
message(STATUS "Depends: ${depends}")
