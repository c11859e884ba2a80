# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# The MinGW runtime DLLs a program built by this compiler needs beside it:
# MORVELLE_MINGW_DLLS (files) and MORVELLE_WINE_DLL_PATH, the folders of those
# and of Qt's DLLs as a WINEPATH for running the build under Wine.
set(MORVELLE_MINGW_DLLS)
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
    endif()
    list(APPEND MORVELLE_MINGW_DLLS ${path})
endforeach()

# Wine sees the host's root as drive Z:.
set(MORVELLE_WINE_DLL_PATH)
get_target_property(qt_configurations Qt6::Core IMPORTED_CONFIGURATIONS)
list(GET qt_configurations 0 qt_configuration)
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_${qt_configuration})
foreach(file IN LISTS qt_core_dll MORVELLE_MINGW_DLLS)
    get_filename_component(folder "${file}" DIRECTORY)
    list(APPEND MORVELLE_WINE_DLL_PATH "Z:${folder}")
endforeach()
list(REMOVE_DUPLICATES MORVELLE_WINE_DLL_PATH)
