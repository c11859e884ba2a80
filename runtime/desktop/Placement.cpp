// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/desktop/Placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace runtime {

namespace {

// Both entry points end in place(), which finds the screen, has clientPosition() fit the framed
// rectangle into its available area, and moves the window if needed. They differ in the frame:
// placeOnScreen() borrows another window's, placeFramed() measures the window's own.
int within(int position, int size, int low, int high)
{
    // The far edge first, then the near one: a window too large keeps its near edge in view.
    return std::max(low, std::min(position, high - size));
}

bool framed(const QWidget &window)
{
    return !window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

QMargins frameOf(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void place(QWidget &window, const QRect &design, const QMargins &frame)
{
    QScreen *screen = QGuiApplication::screenAt(design.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPoint position = clientPosition(design, frame, screen->availableGeometry());
    // At the right position already, the window is left alone, whatever its size.
    if (position != window.geometry().topLeft())
        window.setGeometry(QRect(position, design.size()));
}

} // namespace

QPoint clientPosition(const QRect &design, const QMargins &frame, const QRect &available)
{
    const QRect framed = design.marginsAdded(frame);
    if (available.contains(framed))
        return design.topLeft();
    // QRect::right() is the last pixel inside, hence the + 1. With 1920 pixels from 0, a 200-wide
    // client at 1800 and 4-pixel borders, the frame moves from 1796 to 1712, the client to 1716.
    const int x = within(framed.left(), framed.width(), available.left(), available.right() + 1);
    const int y = within(framed.top(), framed.height(), available.top(), available.bottom() + 1);
    return QPoint(x + frame.left(), y + frame.top());
}

void placeOnScreen(QWidget *window, const QRect &design)
{
    QMargins frame;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        // A frameless window keeps zero margins; otherwise the last framed window with a non-zero
        // frame wins.
        if (framed(*window) && other != window && framed(*other) && !frameOf(*other).isNull())
            frame = frameOf(*other);
    }
    place(*window, design, frame);
}

void placeFramed(QWidget *window, const QRect &design)
{
    place(*window, design, frameOf(*window));
}

} // namespace runtime
