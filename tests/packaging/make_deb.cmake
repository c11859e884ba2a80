# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# Builds the Debian package with CPack and unpacks it, with its control
# fields, into WORK for the checks that follow.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
require_tool(DPKG_DEB dpkg)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
run(output "${CMAKE_COMMAND}" -E env --unset=DESTDIR
    "${CPACK}" -G DEB --config "${CPACK_CONFIG}" -B "${WORK}/cpack")
file(GLOB packages "${WORK}/cpack/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
    fail("expected one .deb from cpack, found ${count}:\n${output}")
endif()
message(STATUS "built ${packages}")

run(ignored "${DPKG_DEB}" --extract "${packages}" "${WORK}/root")
run(control "${DPKG_DEB}" --field "${packages}")
file(WRITE "${WORK}/control" "${control}")
run(listing "${DPKG_DEB}" --contents "${packages}")
file(WRITE "${WORK}/contents" "${listing}")
