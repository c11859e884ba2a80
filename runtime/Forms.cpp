// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/Forms.h"

#include "runtime/Pictures.h"
#include "runtime/desktop/NewPresses.h"
#include "runtime/desktop/Placement.h"

#include <QThread>
#include <QTimer>

#include <vector>

namespace runtime {

namespace {

// What a window's life means to the run: on its first frame its timers start
// and the actions waiting for it run; on closing nothing of it runs again.
class Lifetime final : public QObject
{
    Q_OBJECT

public:
    explicit Lifetime(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    QRect design; // where a loaded window is meant to be

    void afterFirstFrame(std::function<void()> action)
    {
        if (m_drawn)
            runSoon(std::move(action));
        else
            m_waiting.push_back(std::move(action));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && !m_drawn && window->isVisible()) {
            m_drawn = true;
            if (design.isValid())
                placeFramed(window, design); // the window manager's frame is known now
            startTimers(window);
            for (auto &action : std::exchange(m_waiting, {}))
                runSoon(std::move(action));
        } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
            // Closed (a close that was ignored hides nothing; a window the user
            // minimises is hidden by the window system): no tick and no click
            // still in the queue may reach it.
            for (QTimer *timer : timers(window))
                timer->stop();
            window->setEnabled(false);
        }
        return false;
    }

private:
    static QList<QTimer *> timers(QWidget *window) { return window->findChildren<QTimer *>(Qt::FindDirectChildrenOnly); }

    // A window's timers count from its first frame: a title meant to show for
    // a second shows for a second however long the window system takes.
    static void startTimers(QWidget *window)
    {
        for (QTimer *timer : timers(window))
            timer->start();
    }

    // The frame is on the screen once the paint that drew it is handled.
    void runSoon(std::function<void()> action)
    {
        QTimer::singleShot(0, m_window, [window = m_window, action = std::move(action)] {
            if (window->isVisible())
                action();
        });
    }

    QWidget *m_window;
    bool m_drawn = false;
    std::vector<std::function<void()>> m_waiting;
};

Lifetime *lifetimeOf(QWidget *window)
{
    auto *lifetime = window->findChild<Lifetime *>(QString(), Qt::FindDirectChildrenOnly);
    return lifetime ? lifetime : new Lifetime(window);
}

// The test is made once the handler that closed a window has run to its end:
// a window closed is destroyed only then, so a handler may close its own
// window and show the next without the program ending in between.
void endIfNoWindowLeft()
{
    if (openWindows().isEmpty())
        endProgram();
}

} // namespace

QList<QWidget *> openWindows()
{
    QList<QWidget *> open;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        // Windows; not tooltips or menus.
        if (window->isVisible() && (type == Qt::Window || type == Qt::Dialog || type == Qt::SplashScreen))
            open.append(window);
    }
    return open;
}

void load(QWidget *window)
{
    QGuiApplication::setQuitOnLastWindowClosed(false); // the program's own rule: endIfNoWindowLeft
    NewPresses::watch();
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QObject::destroyed, qApp, &endIfNoWindowLeft);

    lifetimeOf(window)->design = window->geometry();
    placeOnScreen(window, window->geometry());
    // Read once, for the first window a task bar shows, before it shows: Qt
    // 6.4's own frame on weston leaves out an icon given once the window shows.
    // The splash title has no place there and does not pay for it.
    if (window->windowType() != Qt::SplashScreen && QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(programIcon());
}

void afterFirstFrame(QWidget *window, std::function<void()> action)
{
    lifetimeOf(window)->afterFirstFrame(std::move(action));
}

void endProgram()
{
    for (QWidget *window : openWindows())
        window->close();
    // Outside a running loop there is nothing to leave, and a stray exit()
    // would make the next event loop of this thread return at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

int exec()
{
    const int status = openWindows().isEmpty() ? 0 : QApplication::exec();
    // The windows closed on the way out go before the application does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

} // namespace runtime

#include "Forms.moc"
