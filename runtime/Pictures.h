// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;

namespace runtime {

// One of the program's pictures, compiled in under :/assets, made for the
// screen's scale: at 100 %, 200 % and 300 % the drawing of that size
// ("name.jpg", "name@2x.jpg", "name@3x.jpg"), pixel for pixel; in between, the
// next larger drawing reduced smoothly to the screen's pixels, once. Its size
// in the window is the same at every scale, and a picture shown by one window
// is the same pixels in the next.
QPixmap picture(const QString &fileName);

// Draws a picture at natural size; on a device of another scale than the
// picture was made for, resampled smoothly, never pixel by pixel.
void drawPicture(QPainter &painter, const QPoint &topLeft, const QPixmap &picture);

// The program's icon in every size it is drawn in, so a task bar, a window
// switcher or a title bar at any scale picks a drawing made for its size: the
// 32-pixel 256-colour icon and the drawings for 16 to 256 pixels.
QIcon programIcon();

} // namespace runtime
