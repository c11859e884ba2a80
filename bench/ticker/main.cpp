// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// The least a Qt program does to tick every 100 ms, as morvelle's clover window
// does while it waits: one QApplication on the display, one timer, no window.
// bench/run holds morvelle's idle cost against this.
#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(100);
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    return application.exec();
}
