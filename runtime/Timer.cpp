// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/Timer.h"

#include <QWidget>

namespace runtime {

Timer::Timer(const QString &name, std::chrono::milliseconds interval, QObject *window)
    : QObject(window)
{
    setObjectName(name);
    // A coarse timer may be 5 % off; the title's one second should be one second.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &Timer::tick);
    const auto *widget = qobject_cast<const QWidget *>(window);
    m_waitingForWindow = widget && !widget->isVisible();
    if (!m_waitingForWindow)
        m_timer.start();
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_waitingForWindow)
        return;
    if (enabled)
        m_timer.start();
    else
        m_timer.stop();
}

void Timer::windowOnScreen()
{
    if (!m_waitingForWindow)
        return;
    m_waitingForWindow = false;
    if (m_enabled)
        m_timer.start();
}

int Timer::interval() const
{
    return m_timer.interval();
}

} // namespace runtime
