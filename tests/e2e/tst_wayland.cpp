// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// A whole run on a Wayland compositor: the real start procedure and windows
// on Qt's wayland platform. Wayland lets no outside program press a button,
// so the clicks are sent in-process; the windows themselves are the
// compositor's: mapped, configured and closed through it.
#include "app/Module1.h"
#include "forms/FrmKekka.h"
#include "forms/FrmMain.h"
#include "forms/FrmTitle.h"
#include "fortune/FortuneTable.h"
#include "fortune/Unsei.h"
#include "runtime/Forms.h"
#include "runtime/system/InstanceClaim.h"
#include "tests/unit/TestSupport.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

namespace {

constexpr int bound = 60000; // ms: generous, so a loaded machine passes too

// The window as it was last drawn, at the size the compositor gave it.
QImage drawn(QWidget *window)
{
    return window->grab().toImage().scaled(window->size());
}

using testcolors::lightBlue;
using testcolors::near;
using testcolors::pink;

} // namespace

class TstWayland : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<runtime::InstanceClaim> m_claim;

    // The start procedure as main() runs it; the title is up and mapped on return.
    void start()
    {
        Module1::Unsei = 0;
        startProgram(m_program, {numberForRank(1), numberForRank(3)});
        m_claim = std::make_unique<runtime::InstanceClaim>();
        Module1::Main(m_program->random, *m_claim);
        QVERIFY(!m_program->hasEnded());
        FrmTitle *title = m_program->loaded<FrmTitle>();
        QVERIFY(title);
        QVERIFY(QTest::qWaitForWindowExposed(title, bound));
    }

    FrmMain *waitForCloverWindow()
    {
        FrmMain *main = nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT((main = m_program->loaded<FrmMain>()), bound); }();
        if (main && !QTest::qWaitForWindowExposed(main, bound))
            return nullptr;
        return main;
    }

    void verifyEnded()
    {
        QVERIFY(m_program->hasEnded());
        QVERIFY(m_program->loadedForms().isEmpty());
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
        QCOMPARE(runtime::exec(), 0); // nothing left to run: returns at once
    }

private slots:
    void initTestCase()
    {
        // On any other platform this would prove nothing about Wayland.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    }

    void cleanup()
    {
        m_program.reset();
        m_claim.reset();
    }

    void aWholeRun()
    {
        start();
        QPointer<FrmTitle> title = m_program->loaded<FrmTitle>();
        QVERIFY(title->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(title->windowType(), Qt::SplashScreen);
        QCOMPARE(title->windowHandle()->size(), QSize(200, 199));
        QVERIFY(near(drawn(title).pixel(2, 2), lightBlue, 3));

        // The title gives way by itself.
        QPointer<FrmMain> main = waitForCloverWindow();
        QVERIFY(main);
        QTRY_VERIFY_WITH_TIMEOUT(title.isNull(), bound);
        QCOMPARE(m_program->loadedForms().size(), 1);
        QCOMPARE(main->windowHandle()->size(), QSize(305, 278));
        QCOMPARE(main->windowTitle(), QStringLiteral("Morvelle"));
        QCOMPARE(main->focusWidget(), main->Cmd1[0]);
        const QImage clovers = drawn(main);
        QVERIFY(near(clovers.pixel(100, 50), lightBlue, 3));
        QVERIFY(near(clovers.pixel(104 + 12, 8 + 50), qRgb(255, 255, 255), 3));

        QTest::mouseClick(main->Cmd1[3], Qt::LeftButton);
        const int rank = Module1::Unsei;
        QVERIFY2(rank >= 1 && rank <= 5, qPrintable(QString::number(rank)));
        FrmKekka *kekka = m_program->loaded<FrmKekka>();
        QVERIFY(kekka);
        QVERIFY(QTest::qWaitForWindowExposed(kekka, bound));
        QTRY_VERIFY_WITH_TIMEOUT(main.isNull(), bound);
        QCOMPARE(m_program->loadedForms().size(), 1);
        QCOMPARE(kekka->windowHandle()->size(), QSize(306, 280));
        QCOMPARE(kekka->PicKekka->pixmap().cacheKey(), kekka->Imgkekka[std::size_t(rank - 1)].cacheKey());
        QCOMPARE(kekka->LblMessage->text(), fortune::lookUp(rank)->message.toString());
        const QImage result = drawn(kekka);
        // Inside the picture box's frame: the rank picture's pink beside the message.
        QVERIFY(near(result.pixel(18 + 2, 66 + 140), pink, 6));
        QVERIFY(near(result.pixel(18 + 266, 66 + 5), pink, 6));
        QCOMPARE(kekka->focusWidget(), kekka->CmdEnd);

        QTest::mouseClick(kekka->CmdEnd, Qt::LeftButton);
        verifyEnded();
    }

    // Closing any window through the window system ends the program, and
    // nothing opens on the way out.
    void theWindowSystemsCloseEndsTheProgram_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("FrmTitle") << "FrmTitle";
        QTest::newRow("FrmMain") << "FrmMain";
        QTest::newRow("FrmKekka") << "FrmKekka";
    }
    void theWindowSystemsCloseEndsTheProgram()
    {
        QFETCH(QString, window);
        start();
        QWidget *target = m_program->loaded<FrmTitle>();
        if (window != u"FrmTitle") {
            FrmMain *main = waitForCloverWindow();
            QVERIFY(main);
            target = main;
            if (window == u"FrmKekka") {
                QTest::keyClick(main->windowHandle(), Qt::Key_Space); // to the focused first clover
                target = m_program->loaded<FrmKekka>();
                QVERIFY(target);
                QVERIFY(QTest::qWaitForWindowExposed(target, bound));
            }
        }
        QCOMPARE(target->objectName(), window);
        QPointer<QWidget> closed = target;
        // The platform window's close is what Qt runs for the compositor's close request.
        QVERIFY(target->windowHandle()->close());
        QTRY_VERIFY_WITH_TIMEOUT(m_program->hasEnded(), bound);
        // Destroyed with its timer: the title's tick cannot come any more.
        QTRY_VERIFY_WITH_TIMEOUT(closed.isNull(), bound);
        QVERIFY(!m_program->loaded<FrmMain>());
        QVERIFY(!m_program->loaded<FrmKekka>());
        verifyEnded();
    }
};

QTEST_MAIN(TstWayland)
#include "tst_wayland.moc"
