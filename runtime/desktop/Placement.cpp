// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/desktop/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace runtime {

namespace {

// The frame of the last framed window shown: the best guess for the next one
// until the window manager has framed it.
QMargins s_lastFrame;

int within(int position, int size, int low, int high)
{
    // The far edge first, then the near one: a window too large keeps its near edge in view.
    return std::max(low, std::min(position, high - size));
}

QMargins frameOf(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

QScreen *screenFor(const QRect &design)
{
    QScreen *screen = QGuiApplication::screenAt(design.topLeft());
    return screen ? screen : QGuiApplication::primaryScreen();
}

void place(QWidget &window, const QRect &design, const QMargins &frame)
{
    QScreen *screen = screenFor(design);
    if (!screen)
        return;
    const QPoint position = clientPosition(design, frame, screen->availableGeometry());
    if (position != window.geometry().topLeft())
        window.setGeometry(QRect(position, design.size()));
}

} // namespace

QPoint clientPosition(const QRect &design, const QMargins &frame, const QRect &available)
{
    const QRect framed = design.marginsAdded(frame);
    if (available.contains(framed))
        return design.topLeft();
    const int x = within(framed.left(), framed.width(), available.left(), available.right() + 1);
    const int y = within(framed.top(), framed.height(), available.top(), available.bottom() + 1);
    return QPoint(x + frame.left(), y + frame.top());
}

void placeOnScreen(QWidget *window, const QRect &design)
{
    const bool framed = !window->windowFlags().testFlag(Qt::FramelessWindowHint);
    place(*window, design, framed ? s_lastFrame : QMargins());
}

void placeFramed(QWidget *window, const QRect &design)
{
    const QMargins frame = frameOf(*window);
    if (!window->windowFlags().testFlag(Qt::FramelessWindowHint) && !frame.isNull())
        s_lastFrame = frame;
    place(*window, design, frame);
}

} // namespace runtime
