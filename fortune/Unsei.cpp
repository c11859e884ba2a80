// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "fortune/Unsei.h"

namespace Module1 {

std::int32_t Unsei = 0;

} // namespace Module1
