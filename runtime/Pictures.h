// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QPixmap>
#include <QString>

class QPainter;

namespace runtime {

// One of the program's pictures, compiled in under :/assets, made for the
// screen's scale: at 100 %, 200 % and 300 % it is the drawing of that size
// ("name.jpg", "name@2x.jpg", "name@3x.jpg"), shown pixel for pixel; at any
// scale in between it is the next larger drawing reduced smoothly to the
// screen's pixels. Its size in the window is the same at every scale.
//
// A picture is decoded once while any window shows it: the next window to ask
// for it shares the same pixels (one window's background is the next one's).
QPixmap picture(const QString &fileName);

// Draws a picture at natural size with its top-left corner at `topLeft`;
// should the painter's device have another scale than the picture was made
// for, it is resampled smoothly, never pixel by pixel.
void drawPicture(QPainter &painter, const QPoint &topLeft, const QPixmap &picture);

} // namespace runtime
