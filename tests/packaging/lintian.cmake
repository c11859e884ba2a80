# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# lintian on the built .deb: no error and no warning, but those the package's
# own overrides name (each with its reason there).
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
require_tool(LINTIAN lintian)

file(GLOB packages "${WORK}/cpack/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
    fail("expected one .deb in ${WORK}/cpack, found ${count}")
endif()
# Exits with 2 on a tag at or above --fail-on; all it says is kept.
execute_process(COMMAND "${LINTIAN}" --fail-on error,warning --tag-display-limit 0 --display-info "${packages}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" faults "${output}")
if(faults OR NOT result EQUAL 0)
    fail("lintian (status ${result}):\n${output}${errors}")
endif()
message(STATUS "lintian: ${output}")
