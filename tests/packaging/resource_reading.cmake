# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# Reading a Windows resource (.res) as a hex dump, shared by the checks of the
# program's and the setup program's resources. Needs common.cmake, and WORK, a
# scratch folder.

find_program(ICONV iconv)
require_tool(ICONV libc-bin)

# Hex of the text in UTF-16LE, as resources store strings.
function(utf16le_hex variable text)
    file(WRITE "${WORK}/text" "${text}")
    execute_process(COMMAND "${ICONV}" -f UTF-8 -t UTF-16LE
        INPUT_FILE "${WORK}/text" OUTPUT_FILE "${WORK}/text.utf16" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        fail("iconv failed on ${text}")
    endif()
    file(READ "${WORK}/text.utf16" hex HEX)
    set(${variable} "${hex}" PARENT_SCOPE)
endfunction()

# The little-endian 32-bit number at a byte offset of a hex dump.
function(le32 variable hex offset)
    math(EXPR at "${offset} * 2")
    set(value "")
    foreach(i 3 2 1 0)
        math(EXPR byte_at "${at} + ${i} * 2")
        string(SUBSTRING "${hex}" ${byte_at} 2 byte)
        string(APPEND value "${byte}")
    endforeach()
    math(EXPR value "0x${value}")
    set(${variable} ${value} PARENT_SCOPE)
endfunction()

# Fails unless `hex` holds each "Key=value" pair as a version block's string
# table stores it: "Key", NUL, padding, "value", NUL; `what` names the table.
function(expect_version_strings hex what)
    foreach(pair IN LISTS ARGN)
        string(REGEX MATCH "^[^=]+" key "${pair}")
        string(REGEX REPLACE "^[^=]+=" "" value "${pair}")
        utf16le_hex(key_hex "${key}")
        utf16le_hex(value_hex "${value}")
        if(NOT hex MATCHES "${key_hex}0000(0000)?${value_hex}0000")
            fail("${what} lacks ${key} = ${value}")
        endif()
    endforeach()
endfunction()
