// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/desktop/Placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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

// Places the window again once it shows, framed by the window manager.
class FramedCheck final : public QObject
{
public:
    FramedCheck(QWidget &window, const QRect &design)
        : QObject(&window)
        , m_window(&window)
        , m_design(design)
    {
        window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *handle = qobject_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && handle && handle->isExposed() && m_window) {
            handle->removeEventFilter(this);
            const QMargins frame = frameOf(*m_window);
            if (!m_window->windowFlags().testFlag(Qt::FramelessWindowHint) && !frame.isNull())
                s_lastFrame = frame;
            place(*m_window, m_design, frame);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QRect m_design;
};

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

void placeOnScreen(QWidget *window)
{
    const QRect design = window->geometry();
    const bool framed = !window->windowFlags().testFlag(Qt::FramelessWindowHint);
    place(*window, design, framed ? s_lastFrame : QMargins());
    window->winId(); // the native window, to watch for its first showing
    if (window->windowHandle())
        new FramedCheck(*window, design);
}

} // namespace runtime
