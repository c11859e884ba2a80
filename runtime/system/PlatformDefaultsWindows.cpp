// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/PlatformDefaults.h"

namespace runtime {

// Windows has one window system, which Qt opens without help, and no session
// bus to start.
void choosePlatformDefaults() {}

} // namespace runtime
