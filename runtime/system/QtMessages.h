// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

namespace runtime {

// Qt's notices of the Wayland buffer integration the program leaves out come
// while its first window takes shape, when DisplayOpening drops Qt's platform
// warnings anyway. Goes with its one call, in PlatformDefaultsPosix.cpp.
inline void dropBufferIntegrationNotices() {}

} // namespace runtime
