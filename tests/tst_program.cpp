// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// The life of a run: windows shown, closed, and when the program ends.
#include "runtime/Program.h"
#include "runtime/Timer.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

class FormA final : public runtime::Form
{
    Q_OBJECT
public:
    FormA() : runtime::Form(QStringLiteral("FormA")) { ++built; }
    runtime::Timer *timer = new runtime::Timer(QStringLiteral("Timer1"), 10ms, this);
    int loads = 0;
    static inline int built = 0;

protected:
    void load() override { ++loads; }
};

class FormB final : public runtime::Form
{
    Q_OBJECT
public:
    FormB() : runtime::Form(QStringLiteral("FormB")) {}
};

} // namespace

class TstProgram : public QObject
{
    Q_OBJECT

private slots:
    void init() { FormA::built = 0; }

    void showBuildsAndLoadsOnce()
    {
        runtime::Program program;
        FormA &first = program.show<FormA>();
        FormA &again = program.show<FormA>();
        QCOMPARE(&first, &again);
        QCOMPARE(FormA::built, 1);
        QCOMPARE(first.loads, 1);
        QVERIFY(first.isVisible());
    }

    void closingThenShowingInOneHandlerKeepsTheProgram()
    {
        runtime::Program program;
        QPointer<FormA> a = &program.show<FormA>();
        a->close();
        FormB &b = program.show<FormB>();
        betweenHandlers();
        QVERIFY(!program.hasEnded());
        QVERIFY(a.isNull());
        QCOMPARE(program.loadedForms(), QList<runtime::Form *>{&b});
    }

    void closingTheLastWindowEndsTheProgramAfterTheHandler()
    {
        runtime::Program program;
        QSignalSpy ended(&program, &runtime::Program::ended);
        program.show<FormA>().close();
        QVERIFY(!program.hasEnded()); // not while the closing handler still runs
        betweenHandlers();
        QVERIFY(program.hasEnded());
        QCOMPARE(ended.count(), 1);
    }

    void windowSystemCloseEndsTheProgram()
    {
        runtime::Program program;
        FormA &a = program.show<FormA>();
        QCloseEvent close;
        QCoreApplication::sendEvent(a.windowHandle(), &close); // as the window manager's close command arrives
        betweenHandlers();
        QVERIFY(program.hasEnded());
    }

    void closedWindowGoesWithItsTimer()
    {
        runtime::Program program;
        QPointer<FormA> a = &program.show<FormA>();
        QPointer<runtime::Timer> timer = a->timer;
        QSignalSpy ticks(timer.data(), &runtime::Timer::tick);
        QVERIFY(ticks.wait(1000)); // enabled from the start
        a->close();
        QVERIFY(!timer->isEnabled());
        QVERIFY(!a->isLoaded());
        QVERIFY(!a->isEnabled()); // no queued click can reach it
        betweenHandlers();
        QVERIFY(a.isNull());
        QVERIFY(timer.isNull());
    }

    void disabledTimerStopsTicking()
    {
        runtime::Program program;
        FormA &a = program.show<FormA>();
        QSignalSpy ticks(a.timer, &runtime::Timer::tick);
        QVERIFY(ticks.wait(1000));
        a.timer->setEnabled(false);
        ticks.clear();
        QTest::qWait(100);
        QCOMPARE(ticks.count(), 0);
        QCOMPARE(a.timer->interval(), 10);
    }

    void endClosesEveryWindow()
    {
        runtime::Program program;
        QPointer<FormA> a = &program.show<FormA>();
        QPointer<FormB> b = &program.show<FormB>();
        program.end();
        QVERIFY(program.hasEnded());
        QVERIFY(program.loadedForms().isEmpty());
        QVERIFY(!a->isVisible() && !b->isVisible());
        QVERIFY(!a->timer->isEnabled());
        QCOMPARE(program.exec(), 0); // ended before the loop: returns at once
        QVERIFY(a.isNull() && b.isNull());
    }

    void execRunsUntilTheLastWindowCloses()
    {
        runtime::Program program;
        FormA &a = program.show<FormA>();
        // A tick that closes its window and opens the next one, then the next one closes.
        connect(a.timer, &runtime::Timer::tick, &a, [&] {
            a.close();
            FormB &b = program.show<FormB>();
            QTimer::singleShot(20ms, &b, &QWidget::close);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, &program, [] { QCoreApplication::exit(99); });
        watchdog.start(10s);
        QCOMPARE(program.exec(), 0);
        QVERIFY(program.hasEnded());
    }
};

QTEST_MAIN(TstProgram)
#include "tst_program.moc"
