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

// Places a window that is about to show for the first time on the screen that
// holds its design position, with the frame another window of the program has
// (the one it replaces, most often), the best guess until it has its own.
void placeOnScreen(QWidget *window, const QRect &design);

// Places it once more when its first frame is on the screen: the window
// manager's frame is known only then, and may reach beyond the screen.
void placeFramed(QWidget *window, const QRect &design);

} // namespace runtime
