// See wintab.h beside this file. The includer defines PACKETDATA first.
#include "/usr/include/wine/wine/windows/pktdef.h" // from libwine-dev
