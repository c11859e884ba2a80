// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <cstdint>

// Module1's shared fortune. It sits with the fortune, which writes it, below
// the windows that read it; Module1's start procedure is in app/Module1.h.
namespace Module1 {

// 0 until the first draw, then the rank 1 (大吉, best) to 5 (凶, worst).
extern std::int32_t Unsei;

} // namespace Module1
