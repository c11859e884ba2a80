# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# Run by CPack once a package is made (CPACK_POST_BUILD_SCRIPTS). CPack gives
# the .deb's three members (debian-binary, control.tar.gz, data.tar.gz) the
# modes the umask left on the files it made them from; dpkg-deb writes them
# 0644 whatever the umask, and so, here, do we. Each member's ar header is 60
# bytes of text: the mode is its 8 bytes from byte 40, the size 10 from byte 48.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE "${package}" package_size)
    set(at 8) # after "!<arch>\n"
    while(at LESS package_size)
        file(READ "${package}" header OFFSET ${at} LIMIT 60)
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        if(NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package}: no ar member header at byte ${at}")
        endif()
        math(EXPR mode_at "${at} + 40")
        execute_process(
            COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=\"$2\" conv=notrunc status=none"
                    sh "${package}" ${mode_at}
            COMMAND_ERROR_IS_FATAL ANY)
        # Members start on even bytes.
        math(EXPR at "${at} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
