#include "runtime/HeldStandardError.h"

namespace runtime {

// A windowed program on Windows has no console: the window system's libraries
// write nothing there, and Qt's own messages go to the debugger.
void HeldStandardError::hold() {}

void HeldStandardError::release(bool) {}

} // namespace runtime
