# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# The installed desktop entry and AppStream metadata: valid for their
# checkers, and naming the program by its one id and its own strings.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
require_tool(DESKTOP_FILE_VALIDATE desktop-file-utils)
require_tool(APPSTREAMCLI appstream)

set(desktop "${ROOT}/usr/share/applications/${APP_ID}.desktop")
set(metainfo "${ROOT}/usr/share/metainfo/${APP_ID}.metainfo.xml")

# desktop-file-validate prints hints on success too; only errors fail it. The
# entry is of version 1.5 (SingleMainWindow); a validator older than that
# (Debian 12 has 0.26) rejects just those two things, and nothing else may fail.
execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop}"
    OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX MATCHALL "error: [^\n]*" errors "${output}")
list(FILTER errors EXCLUDE REGEX "value \"1\\.5\" for key \"Version\" .* is not a known version")
list(FILTER errors EXCLUDE REGEX "key \"SingleMainWindow\" .* should start with \"X-\"")
if(errors)
    fail("desktop-file-validate:\n${output}")
endif()
# Offline: the screenshots are named by their published address, not fetched.
run(output "${APPSTREAMCLI}" validate --no-net --explain "${metainfo}")
message(STATUS "appstreamcli validate: ${output}")

file(READ "${desktop}" entry)
foreach(key_value IN ITEMS
        "Name=${PRODUCT_NAME}" "Comment=${COMMENT_EN}" "Icon=${APP_ID}" "Exec=morvelle"
        "Terminal=false" "SingleMainWindow=true"
        # The program's own Japanese, unchanged, is the Japanese translation.
        "GenericName[ja]=おみくじ" "Comment[ja]=${COMMENT}")
    string(REGEX MATCH "^[^=]+" key "${key_value}")
    string(REGEX REPLACE "^[^=]+=" "" expected "${key_value}")
    field_value(value "${entry}" "${key}" "=")
    expect_equal("${key} in the desktop entry" "${value}" "${expected}")
endforeach()
field_value(keywords "${entry}" "Keywords[ja]" "=")
expect_equal("Keywords[ja] in the desktop entry" "${keywords}" "おみくじ;運勢;占い;omikuji;fortune;")
# What a menu shows or searches by is in English where no translation is chosen.
foreach(key IN ITEMS GenericName Comment Keywords)
    field_value(english "${entry}" "${key}" "=")
    if(NOT english MATCHES "^[ -~]+$")
        fail("${key} in the desktop entry is not plain English: \"${english}\"")
    endif()
endforeach()

file(READ "${metainfo}" xml)
foreach(element IN ITEMS "<id>${APP_ID}</id>" "<name>${PRODUCT_NAME}</name>"
        "<summary>${SUMMARY_EN}</summary>" "<summary xml:lang=\"ja\">${DESCRIPTION}</summary>"
        "<lang>en</lang>" "<lang>ja</lang>" "<release version=\"${VERSION}\""
        "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
        "<icon type=\"stock\">${APP_ID}</icon>" "<content_rating type=\"oars-1.1\"")
    string(FIND "${xml}" "${element}" at)
    if(at EQUAL -1)
        fail("the metadata lacks ${element}")
    endif()
endforeach()

# One screenshot of each window, each kept in the source tree under the name it is published by.
string(REGEX MATCHALL "<image[^>]*>[^<]+</image>" images "${xml}")
set(names)
foreach(image IN LISTS images)
    string(REGEX REPLACE "^.*/([^/<]+)</image>$" "\\1" name "${image}")
    list(APPEND names ${name})
    if(NOT EXISTS "${SCREENSHOTS}/${name}")
        fail("screenshot ${name} is not in ${SCREENSHOTS}")
    endif()
endforeach()
list(SORT names)
expect_equal("screenshots" "${names}" "clover.png;result.png;title.png")

# Each paragraph of the description and each caption is in English, then in Japanese.
foreach(element IN ITEMS p caption)
    string(REGEX MATCHALL "<${element}( [^>]*)?>" tags "${xml}")
    string(JOIN "" tags_text ${tags})
    if(NOT tags_text MATCHES "^(<${element}><${element} xml:lang=\"ja\">)+$")
        fail("<${element}> in the metadata is not each time in English, then with xml:lang=\"ja\": ${tags_text}")
    endif()
endforeach()
