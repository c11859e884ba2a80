// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/desktop/Ink.h"

namespace runtime {

// Label ink follows what lies behind the text: black over artwork, otherwise the palette's button
// text, taken per colour group so disabled labels keep their shade.
QColor inkOnArt()
{
    return QColor(Qt::black);
}

QPalette inkInPictureBox(QPalette colors, bool showsPicture)
{
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colors.setColor(group, QPalette::WindowText,
                        showsPicture ? inkOnArt() : colors.color(group, QPalette::ButtonText));
    }
    return colors;
}

} // namespace runtime
