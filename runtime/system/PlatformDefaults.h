// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

namespace runtime {

// Choices Qt reads from the environment, made for this program before
// QApplication exists; a setting the user made stays as it is. Which choices,
// and why, is told with each system's part (PlatformDefaultsPosix.cpp).
void choosePlatformDefaults();

} // namespace runtime
