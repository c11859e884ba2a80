// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// The life of a run: windows shown, closed, and when the program ends.
#include "runtime/Forms.h"
#include "tests/unit/TestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

class FormA final : public QWidget
{
    Q_OBJECT
public:
    FormA() { ++built; }
    QTimer timer{this};
    static inline int built = 0;
};

class FormB final : public QWidget
{
    Q_OBJECT
};

// A window that turns a close down while it is stubborn.
class Stubborn final : public QWidget
{
    Q_OBJECT
public:
    Stubborn() { timer.setInterval(10); }
    QTimer timer{this};
    bool stubborn = true;

protected:
    void closeEvent(QCloseEvent *event) override { event->setAccepted(!stubborn); }
};

// Runs the program's event loop as main does, with a bound: a run that does
// not end within it gives 99.
int execBounded()
{
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    bound.start(10s);
    return runtime::exec();
}

} // namespace

class TstProgram : public QObject
{
    Q_OBJECT

private slots:
    void init() { FormA::built = 0; }
    void cleanup()
    {
        for (QWidget *window : runtime::openWindows())
            window->close();
        betweenHandlers();
    }

    void showBuildsOnce()
    {
        FormA &first = runtime::show<FormA>();
        FormA &again = runtime::show<FormA>();
        QCOMPARE(&first, &again);
        QCOMPARE(FormA::built, 1);
        QVERIFY(first.isVisible());
        QCOMPARE(runtime::shown<FormA>(), &first);
        QCOMPARE(runtime::shown<FormB>(), nullptr);
    }

    void closingThenShowingInOneHandlerKeepsTheProgram()
    {
        QPointer<FormA> a = &runtime::show<FormA>();
        QPointer<FormB> b;
        bool runningAfterTheHandler = false;
        QTimer::singleShot(0, qApp, [&] {
            a->close();
            b = &runtime::show<FormB>();
        });
        QTimer::singleShot(200ms, qApp, [&] {
            runningAfterTheHandler = a.isNull() && runtime::openWindows() == QList<QWidget *>{b.data()};
            b->close();
        });
        QCOMPARE(execBounded(), 0);
        QVERIFY(runningAfterTheHandler);
        QVERIFY(runtime::openWindows().isEmpty());
    }

    void closingTheLastWindowEndsTheProgramAfterTheHandler()
    {
        FormA &a = runtime::show<FormA>();
        bool handlerRanToItsEnd = false;
        QTimer::singleShot(0, qApp, [&] {
            a.close();
            handlerRanToItsEnd = runtime::openWindows().isEmpty();
        });
        QCOMPARE(execBounded(), 0);
        QVERIFY(handlerRanToItsEnd);
    }

    void windowSystemCloseEndsTheProgram()
    {
        FormA &a = runtime::show<FormA>();
        QTimer::singleShot(0, qApp, [&] {
            QCloseEvent close;
            QCoreApplication::sendEvent(a.windowHandle(), &close); // as the window manager's close command arrives
        });
        QCOMPARE(execBounded(), 0);
        QVERIFY(runtime::openWindows().isEmpty());
    }

    // A window's timers count from its first frame, and go with the window.
    void timersRunFromTheFirstFrameUntilTheWindowCloses()
    {
        QPointer<FormA> a = new FormA;
        a->timer.setInterval(10);
        runtime::load(a);
        QVERIFY(!a->timer.isActive()); // not before the window is drawn
        a->show();
        QSignalSpy ticks(&a->timer, &QTimer::timeout);
        QVERIFY(ticks.wait(5000));
        a->close();
        QVERIFY(!a->timer.isActive());
        QVERIFY(!a->isEnabled()); // no queued click can reach it
        betweenHandlers();
        QVERIFY(a.isNull());
    }

    // A close the window turns down leaves it running, ticks and all.
    void aCloseTurnedDownStopsNothing()
    {
        Stubborn &window = runtime::show<Stubborn>();
        const auto yields = qScopeGuard([&] { window.stubborn = false; }); // so that cleanup can close it
        QTRY_VERIFY_WITH_TIMEOUT(window.timer.isActive(), 5000);
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QVERIFY(window.isEnabled());
        QVERIFY(window.timer.isActive());
        QSignalSpy ticks(&window.timer, &QTimer::timeout);
        QVERIFY(ticks.wait(5000));
    }

    void afterFirstFrameRunsOnceAndNeverForAClosedWindow()
    {
        int runs = 0;
        FormA &shown = runtime::show<FormA>();
        runtime::afterFirstFrame(&shown, [&] { ++runs; });
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 5000);
        shown.update();
        betweenHandlers();
        QCOMPARE(runs, 1);

        int closedRuns = 0;
        FormB &closed = runtime::show<FormB>();
        runtime::afterFirstFrame(&closed, [&] { ++closedRuns; });
        closed.close();
        betweenHandlers();
        QCOMPARE(closedRuns, 0);
    }

    void endClosesEveryWindow()
    {
        QPointer<FormA> a = &runtime::show<FormA>();
        QPointer<FormB> b = &runtime::show<FormB>();
        runtime::endProgram();
        QVERIFY(runtime::openWindows().isEmpty());
        QVERIFY(!a->isVisible() && !b->isVisible());
        QVERIFY(!a->timer.isActive());
        QCOMPARE(runtime::exec(), 0); // ended before the loop: returns at once
        QVERIFY(a.isNull() && b.isNull());
    }

    void execRunsUntilTheLastWindowCloses()
    {
        FormA &a = runtime::show<FormA>();
        a.timer.setInterval(10);
        // A tick that closes its window and opens the next one, then the next one closes.
        connect(&a.timer, &QTimer::timeout, &a, [&] {
            a.close();
            FormB &b = runtime::show<FormB>();
            QTimer::singleShot(20ms, &b, &QWidget::close);
        });
        QCOMPARE(execBounded(), 0);
        QVERIFY(runtime::openWindows().isEmpty());
    }
};

QTEST_MAIN(TstProgram)
#include "tst_program.moc"
