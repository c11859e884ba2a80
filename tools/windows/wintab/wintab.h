// Debian's Qt source leaves out the Wintab headers that Qt's Windows platform
// plugin includes for pen tablets. Wine's copies declare the same API; they
// only need Wine's two macros that pick the wide-character names, and the
// calling convention that the original header names API.
#pragma once
#ifndef API
#  define API WINAPI
#endif
#ifndef WINELIB_NAME_AW
#  define WINELIB_NAME_AW(name) name##W
#endif
#ifndef DECL_WINELIB_TYPE_AW
#  define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#include "/usr/include/wine/wine/windows/wintab.h" // from libwine-dev
