#pragma once

#include <cstdint>

namespace Module1 {

// The shared fortune: 0 until the first draw, then the rank 1 (大吉, best) to 5 (凶, worst).
extern std::int32_t Unsei;

// The start procedure: shows the title, and ends the program at once if it
// is already running for this user.
void Main();

} // namespace Module1
