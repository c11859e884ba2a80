#include "runtime/Timer.h"

namespace runtime {

Timer::Timer(const QString &name, std::chrono::milliseconds interval, QObject *window)
    : QObject(window)
{
    setObjectName(name);
    // A coarse timer may be 5 % off; the title's one second should be one second.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &Timer::tick);
    m_timer.start();
}

bool Timer::isEnabled() const
{
    return m_timer.isActive();
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    if (enabled)
        m_timer.start();
    else
        m_timer.stop();
}

int Timer::interval() const
{
    return m_timer.interval();
}

} // namespace runtime
