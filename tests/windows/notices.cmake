# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# The licences travel with the program: the distributable folder, and the zip
# cpack makes of it, hold the program's licence (LICENSE.txt, the project's
# own), and THIRD-PARTY-NOTICES.txt, which names every DLL the folder carries,
# the Qt source of the very version the DLLs are with the patches it was built
# with (all there and all named), and licence texts that are
# all there and all named, with the LGPL, the GPL, the GCC runtime's exception
# and the font's licence among them.
#
# cmake -DFOLDER=<distributable folder> -DBUILD=<build folder> -DLICENSE=<the project's LICENSE>
#       -DWINDRES=<windres> -DWORK=<scratch folder> -P notices.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../packaging/common.cmake)
require_tool(WINDRES binutils-mingw-w64-x86-64)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
include(${CMAKE_CURRENT_LIST_DIR}/../packaging/resource_reading.cmake)

# The version Qt6Core.dll says it is, from its version resource: "6.4.2".
function(qt_dll_version variable folder)
    run(output "${WINDRES}" --input-format=coff --output-format=res
        --input "${folder}/Qt6Core.dll" --output "${WORK}/qtcore.res")
    file(READ "${WORK}/qtcore.res" res HEX)
    utf16le_hex(key "ProductVersion")
    # Digits and dots, after the key, its NUL and any padding.
    if(NOT res MATCHES "${key}0000(0000)?((3[0-9]00|2e00)+)0000")
        fail("Qt6Core.dll in ${folder} has no ProductVersion")
    endif()
    string(REGEX MATCHALL "(..)00" characters "${CMAKE_MATCH_2}")
    set(version "")
    foreach(character IN LISTS characters)
        string(SUBSTRING "${character}" 0 2 hex)
        math(EXPR code "0x${hex}")
        string(ASCII ${code} character)
        string(APPEND version "${character}")
    endforeach()
    string(REGEX REPLACE "\\.0$" "" version "${version}")
    set(${variable} "${version}" PARENT_SCOPE)
endfunction()

function(expect_text file)
    if(NOT EXISTS "${file}")
        fail("${file} is missing")
    endif()
    file(READ "${file}" text)
    foreach(words IN LISTS ARGN)
        string(FIND "${text}" "${words}" at)
        if(at EQUAL -1)
            fail("${file} does not say \"${words}\"")
        endif()
    endforeach()
endfunction()

function(check_folder folder)
    file(READ "${LICENSE}" project_licence)
    if(NOT EXISTS "${folder}/LICENSE.txt")
        fail("${folder} has no LICENSE.txt")
    endif()
    file(READ "${folder}/LICENSE.txt" licence)
    expect_equal("LICENSE.txt in ${folder}" "${licence}" "${project_licence}")

    set(notices_file "${folder}/THIRD-PARTY-NOTICES.txt")
    expect_text("${notices_file}")
    file(READ "${notices_file}" notices)

    # Qt's source, of the version the DLLs are.
    qt_dll_version(qt_version "${folder}")
    if(NOT notices MATCHES "source package qt6-base[ \n]+([^ \n,]+)")
        fail("THIRD-PARTY-NOTICES.txt does not name Qt's source package")
    endif()
    set(source_version "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^([0-9]+:)?([0-9.]+).*" "\\2" upstream "${source_version}")
    expect_equal("the upstream version of the Qt source the notices name (${source_version}), against Qt6Core.dll"
        "${upstream}" "${qt_version}")
    expect_text("${notices_file}" "Qt ${qt_version}" "tools/windows/build-qt.sh" "-xplatform win32-g++"
        "Morvelle-1.00-windows-x64-qt-source.tar.xz")
    # The credit libjpeg's licence asks of every binary that carries it.
    expect_text("${notices_file}" "Independent JPEG Group")

    # Every DLL named: by its own name, or by its plugin folder's.
    file(GLOB_RECURSE dlls RELATIVE "${folder}" "${folder}/*.dll")
    foreach(dll IN LISTS dlls)
        get_filename_component(name "${dll}" NAME)
        get_filename_component(plugin_folder "${dll}" DIRECTORY)
        string(FIND "${notices}" "${name}" by_name)
        string(FIND "${notices}" "\"${plugin_folder}\"" by_folder)
        if(by_name EQUAL -1 AND (NOT plugin_folder OR by_folder EQUAL -1))
            fail("THIRD-PARTY-NOTICES.txt does not name ${dll}")
        endif()
    endforeach()

    # The patches Qt was built with: each one named is there, and each one there is named.
    string(REGEX MATCHALL "qt-patches/[A-Za-z0-9._+-]+\\.patch" named "${notices}")
    file(GLOB present RELATIVE "${folder}" "${folder}/qt-patches/*")
    list(SORT named)
    list(SORT present)
    if(NOT present)
        fail("${folder} carries none of the patches Qt was built with")
    endif()
    expect_equal("the Qt patches in ${folder}/qt-patches, against those the notices name" "${present}" "${named}")
    foreach(patch IN LISTS present)
        expect_text("${folder}/${patch}" "\n--- a/src/" "\n+++ b/src/")
    endforeach()

    # The licence texts: each one named is there, and each one there is named.
    string(REGEX MATCHALL "licenses/[A-Za-z0-9._+-]+\\.txt" named "${notices}")
    list(REMOVE_DUPLICATES named)
    file(GLOB present RELATIVE "${folder}" "${folder}/licenses/*")
    list(SORT named)
    list(SORT present)
    expect_equal("the licence texts in ${folder}/licenses, against those the notices name" "${present}" "${named}")
    expect_text("${folder}/licenses/LGPL-3.0.txt" "GNU LESSER GENERAL PUBLIC LICENSE" "Version 3, 29 June 2007")
    expect_text("${folder}/licenses/GPL-3.0.txt" "GNU GENERAL PUBLIC LICENSE" "Version 3, 29 June 2007")
    expect_text("${folder}/licenses/qt6-base.txt" "Files: src/3rdparty/libjpeg/" "License: libjpeg" "License: LGPL-3")
    set(runtime_exception FALSE)
    foreach(text IN LISTS present)
        file(READ "${folder}/${text}" body)
        string(FIND "${body}" "GCC RUNTIME LIBRARY EXCEPTION" at)
        if(NOT at EQUAL -1)
            set(runtime_exception TRUE)
        endif()
    endforeach()
    if(NOT runtime_exception)
        fail("no licence text in ${folder}/licenses gives the GCC Runtime Library Exception")
    endif()
    expect_text("${folder}/fonts/IPA_Font_License_Agreement_v1.0.txt" "IPA Font License Agreement v1.0")
endfunction()

check_folder("${FOLDER}")
message(STATUS "the distributable folder carries its notices")

# The zip as setup.sh makes it, unpacked.
run(output cpack -G ZIP --config "${BUILD}/CPackConfig.cmake" -B "${WORK}/zip")
file(GLOB zips "${WORK}/zip/*.zip")
list(LENGTH zips count)
if(NOT count EQUAL 1)
    fail("cpack made ${count} zips: ${zips}")
endif()
file(MAKE_DIRECTORY "${WORK}/unzipped")
file(ARCHIVE_EXTRACT INPUT "${zips}" DESTINATION "${WORK}/unzipped")
file(GLOB top LIST_DIRECTORIES true "${WORK}/unzipped/*")
check_folder("${top}")
message(STATUS "the zip carries its notices")
