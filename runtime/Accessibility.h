// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

namespace runtime {

// Makes the windows reach screen readers the way a user meets them: each
// window as a window (a dialog where the form is one) named by its caption,
// the shown picture of a picture box as an image named by what it shows,
// with the text over it as its child. Program installs it.
void installAccessibility();

} // namespace runtime
