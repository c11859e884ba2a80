// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

namespace runtime {
class InstanceClaim;
class RandomSource;
}

// Module1's start procedure. Its shared fortune, Unsei, is in fortune/Unsei.h.
namespace Module1 {

// Shows the title, and ends the program at once if it is already running for
// this user. The random source goes on to the windows.
void Main(runtime::RandomSource &random, runtime::InstanceClaim &claim);

} // namespace Module1
