#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace runtime {

// A window's timer: ticks every interval while enabled. It belongs to its
// window, so it stops when the window closes and goes when the window goes.
class Timer final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(int interval READ interval CONSTANT)

public:
    // Enabled from the start, as a timer set up in a window's design is.
    Timer(const QString &name, std::chrono::milliseconds interval, QObject *window);

    bool isEnabled() const;
    void setEnabled(bool enabled);
    int interval() const;

signals:
    void tick();

private:
    QTimer m_timer;
};

} // namespace runtime
