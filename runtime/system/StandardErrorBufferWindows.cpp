// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/StandardErrorBuffer.h"

namespace runtime {

// A windowed program on Windows has no console: the window system's libraries
// write nothing there, and Qt's own messages go to the debugger.
void StandardErrorBuffer::start() {}

void StandardErrorBuffer::stop(bool) {}

} // namespace runtime
