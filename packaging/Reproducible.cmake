# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# The same source builds to the same bytes, wherever and whenever it is built
# (https://reproducible-builds.org/docs/): every date the build writes is
# SOURCE_DATE_EPOCH, no path of the build machine is compiled in, and the
# packages' files have fixed owners and modes whatever the umask.

# The date: SOURCE_DATE_EPOCH as given, else the last commit's, else (in a
# source tree without its history) the date of the release in the changelog.
set(MORVELLE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(NOT MORVELLE_SOURCE_DATE_EPOCH)
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
            OUTPUT_VARIABLE MORVELLE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        # Read again when a commit is made (in a worktree too, whose .git is a file).
        execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --path-format=absolute --git-path logs/HEAD
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
            OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(EXISTS "${head_log}")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
        endif()
    endif()
endif()
if(NOT MORVELLE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    file(STRINGS "${PROJECT_SOURCE_DIR}/packaging/changelog.in" released REGEX "^ -- " LIMIT_COUNT 1)
    string(REGEX REPLACE ".*  " "" released "${released}")
    execute_process(COMMAND date -u -d "${released}" +%s
        OUTPUT_VARIABLE MORVELLE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()

# For every tool the build runs: rcc dates the resources by it, fontTools the
# font, help2man the manual page.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
    "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${MORVELLE_SOURCE_DATE_EPOCH}")
# __FILE__ and the debugging information name the files from the source and
# build folders, not from where they lay.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
                    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")

# CPack dates every file in its archives by SOURCE_DATE_EPOCH from its own
# environment: the project's file sets it there when the caller has not.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_BINARY_DIR}/CPackSourceDate.cmake")
file(WRITE "${CPACK_PROJECT_CONFIG_FILE}"
    "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n    set(ENV{SOURCE_DATE_EPOCH} ${MORVELLE_SOURCE_DATE_EPOCH})\nendif()\n")
# Folders made on the way as a package is staged: 755, not what the umask leaves.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
