// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace runtime {

// Where a window's client area goes: at its design position while the window,
// frame included, lies inside the available area of its screen (the screen
// less its panels); otherwise moved just enough to lie inside it. A window
// larger than the area goes to its top-left corner, so its title bar stays
// within reach.
QPoint clientPosition(const QRect &design, const QMargins &frame, const QRect &available);

// Places a window that is about to show for the first time, its geometry then
// being its design, on the screen that holds its design position. The window
// manager's frame is known only once the window is framed and shows; should
// that frame reach beyond the screen, the window is placed once more then.
void placeOnScreen(QWidget *window);

} // namespace runtime
