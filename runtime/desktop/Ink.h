// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QColor>
#include <QPalette>

namespace runtime {

// The program's artwork (the white clover faces, the rank pictures) keeps its
// colours whatever the desktop's theme. Text and marks drawn on it therefore
// take a fixed ink that reads on it, the black of the design, and not the
// theme's text colour, which a dark theme turns light.
QColor inkOnArt();

// `colors` with the default text colour of labels set for the inside of a
// picture box: over a picture, the fixed ink; over the empty box, which shows
// the theme's button colour, the theme's button text, so it reads on that
// colour in a dark theme too.
QPalette inkInPictureBox(QPalette colors, bool showsPicture);

} // namespace runtime
