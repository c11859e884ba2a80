# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# The installed manual page: man renders it, and it names every option that
# --help names.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
require_tool(MAN man-db)

set(page "${ROOT}/usr/share/man/man6/morvelle.6.gz")
if(NOT EXISTS "${page}")
    fail("no manual page at ${page}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LANG=C.UTF-8 MANWIDTH=80 "${MAN}" -l "${page}"
    RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR errors)
    fail("man -l ${page} failed (${result}):\n${errors}")
endif()
foreach(section IN ITEMS NAME SYNOPSIS DESCRIPTION)
    if(NOT text MATCHES "(^|\n)${section}\n")
        fail("the manual page has no ${section} section:\n${text}")
    endif()
endforeach()

string(REPLACE "," ";" EMULATOR "${EMULATOR}") # empty but for a cross build
run(help ${CMAKE_COMMAND} -E env LANG=C.UTF-8 ${EMULATOR} "${PROGRAM}" --help)
string(REGEX MATCHALL "[ \n]--?[a-z][a-z-]*" options "${help}")
list(TRANSFORM options STRIP)
list(REMOVE_DUPLICATES options)
list(LENGTH options count)
if(count EQUAL 0)
    fail("--help names no option:\n${help}")
endif()
foreach(option IN LISTS options)
    # man renders a hyphen as U+2010 on some terminals; compare on plain text.
    string(REPLACE "‐" "-" plain "${text}")
    string(FIND "${plain}" "${option}" at)
    if(at LESS 0)
        fail("the manual page does not name ${option}, which --help names:\n${text}")
    endif()
endforeach()
message(STATUS "the manual page names ${options}")
