// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

class QLabel;

namespace runtime {

// Makes the windows reach screen readers as a user meets them: a top-level
// window is a window (Qt makes a plain widget a client area), and a picture
// box, which Qt already reads as a graphic, gets no tooltip for a description
// and hides its child until a picture is in it. Qt serves every other control.
// Installed once, however often asked.
void installAccessibility();

// Marks a label showing a picture in a sunken box: read as an image named by
// what it shows, with the text over it as its child once a picture is in it;
// until then the text there is only the design's placeholder.
void readAsPictureBox(QLabel *box);

} // namespace runtime
