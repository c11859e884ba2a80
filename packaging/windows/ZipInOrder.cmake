# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# Run by CPack once the zip is made (CPACK_POST_BUILD_SCRIPTS): the same files
# give the same bytes, in any folder, time zone or umask (zip_in_order.py).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.zip$")
        execute_process(COMMAND python3 "${CMAKE_CURRENT_LIST_DIR}/zip_in_order.py" "${package}"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
