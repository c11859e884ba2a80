// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

// Module1's start procedure. Its shared fortune, Unsei, is in fortune/Unsei.h.
namespace Module1 {

// Shows the title, and ends the program at once if it is already running for this user.
void Main();

} // namespace Module1
