// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace runtime {

// A window's timer: ticks every interval while enabled. It belongs to its
// window, so it goes when the window goes.
//
// A timer made for a window that is not shown yet counts from when the window
// is first on the screen, not from when it was made: a title meant to show
// for a second shows for a second however long the window system takes to
// put it up. The window says when (windowOnScreen).
class Timer final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(int interval READ interval CONSTANT)

public:
    // Enabled from the start, as a timer set up in a window's design is.
    Timer(const QString &name, std::chrono::milliseconds interval, QObject *window);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int interval() const;

    // True while it waits for its window to be on the screen to start counting.
    bool isWaitingForWindow() const { return m_waitingForWindow; }

    // Its window's first frame is on the screen: it counts from now.
    void windowOnScreen();

signals:
    void tick();

private:

    QTimer m_timer;
    bool m_enabled = true;
    bool m_waitingForWindow = false;
};

} // namespace runtime
