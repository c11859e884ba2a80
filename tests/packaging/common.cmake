# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# Helpers shared by the packaging checks (cmake -P scripts).

# Ends the check with a message; it fails.
macro(fail)
    message(FATAL_ERROR ${ARGN})
endmacro()

# A tool the check needs, found at configure time.
function(require_tool variable package)
    if(NOT ${variable} OR NOT EXISTS "${${variable}}")
        fail("${variable} not found: install the Debian package ${package}")
    endif()
endfunction()

# Runs a command; fails with its output unless it exits with 0.
function(run output_variable)
    execute_process(COMMAND ${ARGN}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        string(REPLACE ";" " " command "${ARGN}")
        fail("`${command}` failed (${result}):\n${output}")
    endif()
    set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

# The value of "Key=..." (desktop entry) or "Key: ..." (control file) on a line of its own.
function(field_value variable text key separator)
    string(REGEX REPLACE "[][.]" "\\\\\\0" key_pattern "${key}") # Comment[ja] is a key too
    string(REGEX MATCH "(^|\n)${key_pattern}${separator}[ ]*([^\n]*)" match "${text}")
    if(NOT match)
        fail("no field ${key} in:\n${text}")
    endif()
    set(${variable} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

function(expect_equal what actual expected)
    if(NOT actual STREQUAL expected)
        fail("${what}: got \"${actual}\", expected \"${expected}\"")
    endif()
endfunction()
