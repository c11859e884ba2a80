# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# Makes the setup program from the distributable folder: installs the build
# into a fresh folder, writes payload.nsh from the install's manifest (the
# files for the installer to carry and for the uninstaller to remove by name,
# and their size), paints the welcome page's picture from the program's title,
# writes the licence page's text, and runs makensis on installer.nsi.
#
# cmake -DBUILD=<build folder> -DWORK=<folder of identity.nsh> -DMAKENSIS=<makensis>
#       -DCONVERT=<ImageMagick's convert> -DTITLE=<title picture> -DLICENSE=<the licence>
#       -DSCRIPT=<installer.nsi> -P make_installer.cmake
set(root "${WORK}/root")
file(REMOVE_RECURSE "${root}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${root}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS "${BUILD}/install_manifest.txt" installed)
list(SORT installed)

# NSIS expands $ in strings; a file name keeps it as $$.
function(nsis_text variable text)
    string(REPLACE "$" "$$" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

set(install_lines "")
set(remove_lines "")
set(folders "")
set(out_folder "-")
set(bytes 0)
foreach(file IN LISTS installed)
    cmake_path(NORMAL_PATH file)
    string(FIND "${file}" "${root}/" at)
    if(NOT at EQUAL 0 OR NOT EXISTS "${file}")
        message(FATAL_ERROR "The install put ${file} outside ${root}, or not at all")
    endif()
    file(RELATIVE_PATH relative "${root}" "${file}")
    get_filename_component(folder "${relative}" DIRECTORY)
    if(NOT folder STREQUAL out_folder)
        set(out_folder "${folder}")
        set(windows_folder "")
        if(folder)
            string(REPLACE "/" "\\" windows_folder "\\${folder}")
            # The folder and each one above it, to remove once empty.
            set(parent "${folder}")
            while(parent)
                list(APPEND folders "${parent}")
                get_filename_component(parent "${parent}" DIRECTORY)
            endwhile()
        endif()
        nsis_text(windows_folder "${windows_folder}")
        string(APPEND install_lines "    SetOutPath \"$INSTDIR${windows_folder}\"\n")
    endif()
    nsis_text(source "${file}")
    string(REPLACE "/" "\\" windows_name "${relative}")
    nsis_text(windows_name "${windows_name}")
    string(APPEND install_lines "    File \"${source}\"\n")
    string(APPEND remove_lines "    Delete \"$INSTDIR\\${windows_name}\"\n")
    file(SIZE "${file}" size)
    math(EXPR bytes "${bytes} + ${size}")
endforeach()
if(NOT installed)
    message(FATAL_ERROR "The install put nothing in ${root}")
endif()

# Inner folders before the folders around them.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    nsis_text(windows_folder "${windows_folder}")
    string(APPEND remove_lines "    RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()

math(EXPR kibibytes "(${bytes} + 1023) / 1024")
file(WRITE "${WORK}/payload.nsh"
"; The distributable folder as `cmake --install` made it in ${root}.
!define ESTIMATED_SIZE_KB ${kibibytes}
!macro INSTALL_PAYLOAD
${install_lines}!macroend
!macro REMOVE_PAYLOAD
${remove_lines}!macroend
")

# The welcome and finish pages' picture, 164x314 as NSIS's pages want it: the
# title on the colour of its own field, which fills the rest.
execute_process(COMMAND "${CONVERT}" "${TITLE}" -format "%[pixel:p{0,0}]" info:
    OUTPUT_VARIABLE field COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CONVERT}" "${TITLE}" -resize 164x164 -background "${field}" -gravity center
    -extent 164x314 BMP3:${WORK}/welcome.bmp COMMAND_ERROR_IS_FATAL ANY)

# The licence page's text as NSIS reads a Unicode text file: UTF-8 with its
# byte order mark, lines ending in CR LF. Each paragraph is one line, which
# the page's box wraps to its own width.
file(READ "${LICENSE}" licence)
string(STRIP "${licence}" licence)
string(REPLACE "\r\n" "\n" licence "${licence}")
string(REPLACE "\n\n" "\r" licence "${licence}")
string(REPLACE "\n" " " licence "${licence}")
string(REPLACE "\r" "\r\n\r\n" licence "${licence}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE "${WORK}/LICENSE.txt" "${byte_order_mark}${licence}")

# Warnings are errors: a string missing in one language would otherwise show English.
execute_process(COMMAND "${MAKENSIS}" -INPUTCHARSET UTF8 -V2 -WX "-DGENERATED=${WORK}" "${SCRIPT}"
    COMMAND_ERROR_IS_FATAL ANY)
