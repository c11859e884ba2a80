# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# The package metadata note (.note.package) in each executable: the JSON that
# readelf shows names the package, its version and the program's description.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
require_tool(READELF binutils)
string(REPLACE "," ";" BINARIES "${BINARIES}")

foreach(binary IN LISTS BINARIES)
    run(notes "${READELF}" --notes "${binary}")
    if(NOT notes MATCHES "\n  FDO +0x[0-9a-f]+\tFDO_PACKAGING_METADATA\n +Packaging Metadata: ([^\n]*)")
        fail("no FDO packaging metadata note in ${binary}:\n${notes}")
    endif()
    set(json "${CMAKE_MATCH_1}")
    foreach(key_value IN ITEMS "type=deb" "name=morvelle" "version=${VERSION}" "description=${DESCRIPTION}")
        string(REGEX MATCH "^[^=]+" key "${key_value}")
        string(REGEX REPLACE "^[^=]+=" "" expected "${key_value}")
        string(JSON value ERROR_VARIABLE error GET "${json}" "${key}")
        if(error)
            fail("${binary}: ${error} in ${json}")
        endif()
        expect_equal("${key} in the note of ${binary}" "${value}" "${expected}")
    endforeach()
endforeach()
