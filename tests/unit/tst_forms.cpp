// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// The three windows as designed, and a whole run through them.
#include "forms/FrmKekka.h"
#include "forms/FrmMain.h"
#include "forms/FrmTitle.h"
#include "fortune/FortuneTable.h"
#include "fortune/Unsei.h"
#include "runtime/Forms.h"
#include "runtime/Pictures.h"
#include "tests/unit/TestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <functional>

#include <vector>

namespace {

template <class F>
int loadedCount(const TestProgram &program)
{
    int count = 0;
    for (QWidget *form : program.loadedForms())
        count += qobject_cast<F *>(form) != nullptr;
    return count;
}

QWidget *control(QWidget *window, const QString &name, int index)
{
    for (QWidget *widget : window->findChildren<QWidget *>(name)) {
        const QVariant number = widget->property("index");
        if (index < 0 ? !number.isValid() : number == index)
            return widget;
    }
    return nullptr;
}

QRgb pixelAt(QWidget *widget, QPoint point)
{
    return widget->grab().toImage().pixel(point * widget->devicePixelRatio());
}

// A picture reduced to the size given, each pixel the mean of the area of the
// source it covers: the reference for a smooth reduction, worked out here
// rather than by the smoothing the program itself uses.
QImage areaAverage(const QImage &source, QSize size)
{
    QImage reduced(size, QImage::Format_RGB32);
    const double sx = double(source.width()) / size.width(), sy = double(source.height()) / size.height();
    // How much of source pixel `s` lies in [from, to).
    const auto overlap = [](int s, double from, double to) { return std::max(0.0, std::min(s + 1.0, to) - std::max(double(s), from)); };
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            double sum[3] = {0, 0, 0}, weight = 0;
            for (int v = int(y * sy); v < std::min(source.height(), int(std::ceil((y + 1) * sy))); ++v)
                for (int u = int(x * sx); u < std::min(source.width(), int(std::ceil((x + 1) * sx))); ++u) {
                    const double w = overlap(u, x * sx, (x + 1) * sx) * overlap(v, y * sy, (y + 1) * sy);
                    const QRgb p = source.pixel(u, v);
                    sum[0] += w * qRed(p), sum[1] += w * qGreen(p), sum[2] += w * qBlue(p);
                    weight += w;
                }
            reduced.setPixel(x, y, qRgb(qRound(sum[0] / weight), qRound(sum[1] / weight), qRound(sum[2] / weight)));
        }
    }
    return reduced;
}

// A pixel of a picture box's inside, where its picture and text lie.
QRgb insidePixel(QLabel *box, QPoint point)
{
    return pixelAt(box, point + box->contentsRect().topLeft());
}

// Counts the paint events a window gets and what the test asks at the first.
struct FirstPaint : QObject
{
    std::function<void()> atFirst;
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            atFirst();
        }
        return false;
    }
};

void verifyColor(QRgb actual, QRgb expected, int tolerance = 3)
{
    QVERIFY2(testcolors::near(actual, expected, tolerance),
             qPrintable(QStringLiteral("colour %1, expected %2").arg(QColor(actual).name(), QColor(expected).name())));
}

using testcolors::lightBlue;
using testcolors::pink;

} // namespace

class TstForms : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestProgram> m_program;
    ScriptedRandom *m_random = nullptr;

    void startProgram(std::vector<float> numbers) { m_random = ::startProgram(m_program, std::move(numbers)); }
    QWidget *showByName(const QString &window) { return ::showByName(*m_program, window); }

private slots:
    void init()
    {
        Module1::Unsei = 0;
        startProgram({numberForRank(1)});
    }
    void cleanup() { m_program.reset(); }

    void windowsHaveTheirDesign_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("framed");
        QTest::newRow("FrmTitle") << "FrmTitle" << QRect(377, 213, 200, 199) << false;
        QTest::newRow("FrmMain") << "FrmMain" << QRect(327, 211, 305, 278) << true;
        QTest::newRow("FrmKekka") << "FrmKekka" << QRect(327, 222, 306, 280) << true;
    }
    void windowsHaveTheirDesign()
    {
        QFETCH(QString, window);
        QFETCH(QRect, geometry);
        QFETCH(bool, framed);
        QWidget *form = showByName(window);
        QCOMPARE(form->objectName(), window);
        QCOMPARE(form->geometry(), geometry);
        QCOMPARE(form->windowTitle(), QStringLiteral("Morvelle"));
        QCOMPARE(!form->windowFlags().testFlag(Qt::FramelessWindowHint), framed);
        if (!framed)
            QCOMPARE(form->windowType(), Qt::SplashScreen); // no task-bar entry
        // The picture from the top-left corner: the light-blue field at the corners.
        const QImage shot = form->grab().toImage();
        verifyColor(shot.pixel(0, 0), lightBlue);
        verifyColor(shot.pixel(shot.width() - 1, shot.height() - 1), lightBlue);
    }

    void controlsHaveTheirDesign_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index"); // -1: not in an array
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pixelSize"); // 0: the window's font
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QColor>("textColor"); // invalid: the palette's
        const QColor palette;
        const QColor green(0x00, 0x80, 0x00);
        const QString digits = QStringLiteral("１２３４５");
        const std::array<QPoint, 5> clovers{{{8, 8}, {104, 8}, {200, 8}, {56, 112}, {152, 112}}};
        for (int i = 0; i < 5; ++i) {
            QTest::addRow("Cmd1(%d)", i) << "FrmMain" << "Cmd1" << i << QRect(clovers[std::size_t(i)], QSize(89, 97))
                                         << QString(digits[i]) << 24 << true << true << palette;
        }
        QTest::newRow("FrmMain Label1(0)") << "FrmMain" << "Label1" << 0 << QRect(0, 216, 297, 25)
                                           << "好きな四つ葉のクローバを" << 19 << true << false << green;
        QTest::newRow("FrmMain Label1(1)") << "FrmMain" << "Label1" << 1 << QRect(8, 240, 297, 33)
                                           << "クリック！" << 19 << true << false << green;
        QTest::newRow("FrmKekka Label1") << "FrmKekka" << "Label1" << -1 << QRect(64, 16, 185, 33)
                                         << "今日の運勢は・・・" << 24 << false << false << QColor(0xFF, 0, 0);
        QTest::newRow("PicKekka") << "FrmKekka" << "PicKekka" << -1 << QRect(16, 64, 273, 169)
                                  << QString() << 0 << false << false << palette;
        QTest::newRow("CmdEnd") << "FrmKekka" << "CmdEnd" << -1 << QRect(96, 240, 121, 33)
                                << "終了" << 0 << false << false << palette;
        QTest::newRow("LblMessage") << "FrmKekka" << "LblMessage" << -1 << QRect(8, 112, 257, 41)
                                    << "message" << 19 << true << false << palette;
    }
    void controlsHaveTheirDesign()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QColor, textColor);

        QWidget *form = showByName(window);
        QWidget *widget = control(form, name, index);
        QVERIFY(widget);
        QPoint origin;
        if (name == u"LblMessage") { // placed on the inside of the picture box, within its frame
            QCOMPARE(widget->parentWidget()->objectName(), QStringLiteral("PicKekka"));
            origin = static_cast<QLabel *>(widget->parentWidget())->contentsRect().topLeft();
        }
        QCOMPARE(widget->geometry(), geometry.translated(origin));
        if (caption.isEmpty())
            return;
        QCOMPARE(widget->property("text").toString(), caption);
        const QFont font = widget->font();
        QCOMPARE(font.pixelSize(), pixelSize ? pixelSize : form->font().pixelSize());
        QCOMPARE(font.bold(), bold);
        QCOMPARE(font.italic(), italic);
        // A Japanese face that has every character of the caption: no boxes, no fallback.
        QCOMPARE(font.family(), QStringLiteral("ＭＳ Ｐゴシック"));
        const QString resolved = QFontInfo(font).family();
        QVERIFY2(!resolved.contains(u"DejaVu"), qPrintable(resolved));
        const QFontMetrics metrics(font);
        for (QChar c : caption)
            QVERIFY2(metrics.inFont(c), qPrintable(QStringLiteral("%1 lacks %2").arg(resolved, c)));
        QVERIFY(metrics.horizontalAdvance(caption) <= widget->width());
        if (textColor.isValid())
            QCOMPARE(widget->palette().color(QPalette::WindowText), textColor);
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            QVERIFY(!label->autoFillBackground()); // drawn over what lies behind it
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        }
    }

    void cloverButtonsTakeTheFocusInOrder()
    {
        FrmMain &main = m_program->show<FrmMain>();
        QCOMPARE(main.focusWidget(), main.Cmd1[0]);
        for (std::size_t i = 0; i + 1 < main.Cmd1.size(); ++i)
            QCOMPARE(main.Cmd1[i]->nextInFocusChain(), main.Cmd1[i + 1]);
        for (std::size_t i = 0; i < main.Cmd1.size(); ++i) // each clover named with its number
            QCOMPARE(main.Cmd1[i]->accessibleName(), QStringLiteral("Yotsuba no kurōbā, four-leaf clover %1").arg(i + 1));
    }

    void resultWindowKeepsDesignContentUntilPresented()
    {
        FrmKekka &kekka = m_program->show<FrmKekka>();
        QCOMPARE(kekka.focusWidget(), kekka.CmdEnd);
        QCOMPARE(kekka.PicKekka->focusPolicy(), Qt::NoFocus);
        QVERIFY(kekka.PicKekka->pixmap().isNull());
        QCOMPARE(kekka.LblMessage->text(), QStringLiteral("message"));
        for (const QPixmap &rankPicture : kekka.Imgkekka)
            QCOMPARE(rankPicture.deviceIndependentSize().toSize(), QSize(270, 185));
        // An empty box shows its button-face colour.
        verifyColor(insidePixel(kekka.PicKekka, QPoint(5, 5)), kekka.palette().color(QPalette::Button).rgb());
    }

    void titleGivesWayToTheCloverWindowOnce()
    {
        QPointer<FrmTitle> title = &m_program->show<FrmTitle>();
        QCOMPARE(title->Timer1.interval(), 1000);
        bool enabled = false;
        runtime::afterFirstFrame(title, [&] { enabled = title->Timer1.isActive(); });
        QTRY_VERIFY_WITH_TIMEOUT(enabled, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_program->loaded<FrmMain>(), 10000);
        betweenHandlers();
        QVERIFY(title.isNull());
        QCOMPARE(loadedCount<FrmMain>(*m_program), 1);
        QCOMPARE(m_program->loadedForms().size(), 1);
        QVERIFY(!m_program->hasEnded());
    }

    // A window's timer counts from when the window is first on the screen: a
    // start that stalls before the first frame, for longer than the interval,
    // does not spend the clover window's ticks before anyone can see it.
    void cloverWindowRollsFromItsFirstFrame()
    {
        startProgram({numberForRank(3), numberForRank(5)});
        FrmMain &main = m_program->show<FrmMain>();
        int drawsAtFirstFrame = -1;
        FirstPaint firstPaint;
        firstPaint.atFirst = [&] { drawsAtFirstFrame = m_random->draws; };
        main.installEventFilter(&firstPaint); // before the program's own: it sees the frame first
        QVERIFY(!main.Timer1.isActive());
        QThread::msleep(300); // three intervals with nothing drawn and no event handled
        QTRY_VERIFY_WITH_TIMEOUT(firstPaint.painted, 10000); // now the window is put up
        QCOMPARE(drawsAtFirstFrame, 1); // the load's draw only
        QVERIFY(main.Timer1.isActive());
        QCOMPARE(Module1::Unsei, 3);
        QTRY_COMPARE_WITH_TIMEOUT(Module1::Unsei, 5, 10000); // and it rolls on from there
    }

    void cloverWindowSeedsAndRolls()
    {
        startProgram({numberForRank(4), numberForRank(2), numberForRank(5)});
        FrmMain &main = m_program->show<FrmMain>();
        QCOMPARE(m_random->seeds, 1);
        QCOMPARE(Module1::Unsei, 4); // drawn on load already
        QCOMPARE(main.Timer1.interval(), 100);
        QTRY_COMPARE_WITH_TIMEOUT(Module1::Unsei, 5, 10000); // the ticks draw on
    }

    void aClickPresentsTheFrozenRank_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<int>("clover");
        for (int rank = 1; rank <= 5; ++rank)
            QTest::addRow("rank %d, clover %d", rank, 5 - rank) << rank << 5 - rank;
    }
    void aClickPresentsTheFrozenRank()
    {
        QFETCH(int, rank);
        QFETCH(int, clover);
        startProgram({numberForRank(rank)});
        QPointer<FrmMain> main = &m_program->show<FrmMain>();
        // What the result window holds as it shows, when a screen reader first hears of it.
        struct AsItShows : QObject
        {
            QString told, message;
            qint64 picture = 0;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (auto *kekka = qobject_cast<FrmKekka *>(watched); kekka && event->type() == QEvent::Show) {
                    told = kekka->CmdEnd->accessibleDescription();
                    message = kekka->LblMessage->text();
                    picture = kekka->PicKekka->pixmap().cacheKey();
                }
                return false;
            }
        } asItShows;
        qApp->installEventFilter(&asItShows);
        QTest::mouseClick(main->Cmd1[std::size_t(clover)], Qt::LeftButton);
        qApp->removeEventFilter(&asItShows);

        QVERIFY(!main->isVisible());
        QVERIFY(!main->Timer1.isActive());
        FrmKekka *kekka = m_program->loaded<FrmKekka>();
        QVERIFY(kekka);
        QVERIFY(kekka->isVisible());
        const auto fortune = fortune::lookUp(rank);
        QCOMPARE(kekka->PicKekka->pixmap().cacheKey(), kekka->Imgkekka[std::size_t(rank - 1)].cacheKey());
        QCOMPARE(kekka->LblMessage->text(), fortune->message.toString());
        QCOMPARE(kekka->PicKekka->accessibleName(), fortune::rankInWords(*fortune));
        QCOMPARE(asItShows.picture, kekka->PicKekka->pixmap().cacheKey());
        QCOMPARE(asItShows.message, kekka->LblMessage->text());
        QCOMPARE(asItShows.told, kekka->CmdEnd->accessibleDescription());
        QVERIFY(!asItShows.told.isEmpty());
        // The message reads on the picture's pink, the picture clipped to the box.
        verifyColor(insidePixel(kekka->PicKekka, QPoint(2, 140)), pink, 6);
        verifyColor(insidePixel(kekka->PicKekka, QPoint(kekka->PicKekka->contentsRect().width() - 1, 5)), pink, 6);
        betweenHandlers();
        QVERIFY(main.isNull());
        QVERIFY(!m_program->hasEnded());
    }

    void theClickKeepsTheLastRollNotALaterOne()
    {
        startProgram({numberForRank(1), numberForRank(3), numberForRank(2)});
        FrmMain &main = m_program->show<FrmMain>();
        QTRY_COMPARE_WITH_TIMEOUT(Module1::Unsei, 2, 10000);
        const int drawsAtClick = m_random->draws;
        QTest::mouseClick(main.Cmd1[2], Qt::LeftButton);
        QTest::qWait(300); // three ticks' time
        QCOMPARE(m_random->draws, drawsAtClick);
        QCOMPARE(m_program->loaded<FrmKekka>()->LblMessage->text(), fortune::lookUp(2)->message.toString());
    }

    void aClickAtOnceStillFindsAFortune()
    {
        // Before the first tick: the window's load has drawn already.
        FrmMain &main = m_program->show<FrmMain>();
        QTest::mouseClick(main.Cmd1[0], Qt::LeftButton);
        FrmKekka *kekka = m_program->loaded<FrmKekka>();
        QVERIFY(kekka);
        QCOMPARE(kekka->LblMessage->text(), fortune::lookUp(1)->message.toString());
        QVERIFY(!kekka->PicKekka->pixmap().isNull());
    }

    void keysPressTheFocusedClover_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void keysPressTheFocusedClover()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        FrmMain &main = m_program->show<FrmMain>();
        QTest::keyClick(main.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(loadedCount<FrmKekka>(*m_program), 1);
    }

    // A key held on the clover window, then let go and pressed anew. "Hold" and
    // "again" are key events in window-system time (ms): P press, R release,
    // lower case when marked as auto-repeat. Each goes to the window loaded at
    // the time. After the hold the result window must still be open; the new
    // press ends the run.
    void aHeldKeyNeverWorksTheNextWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("hold");
        QTest::addColumn<QString>("again");
        const QString marked = QStringLiteral("P1000 r1660 p1660 r1700 p1700 r1740 p1740 R2000");
        // On X11 the toolkit may miss that a pair is a repeat: same time, no mark.
        const QString unmarked = QStringLiteral("P1000 R1660 P1660 R1700 P1700 R1740 P1740 R2000");
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Space)}) {
            const char *name = key == Qt::Key_Return ? "Return" : "Space";
            QTest::addRow("%s, repeats marked", name) << key << marked << "P2300 R2400";
            QTest::addRow("%s, repeats unmarked", name) << key << unmarked << "P2300 R2400";
            // Held on past the first pairs: a gap in the repeats is no new press.
            QTest::addRow("%s, unmarked, paused", name)
                << key << "P1000 R1660 P1660 R2900 P2900 R4100" << "P4400 R4500";
        }
        // The release went to another program while no window of ours had the
        // focus: the next press is new all the same, and one is enough.
        QTest::newRow("Return, release unseen") << int(Qt::Key_Return) << "P1000" << "P1500 R1600";
        QTest::newRow("Return, released at once") << int(Qt::Key_Return) << "P1000 R1010" << "P1300 R1400";
        // A window system that gives no times: a press after a release is new.
        QTest::newRow("Return, no times") << int(Qt::Key_Return) << "P0 R0" << "P0 R0";
    }
    void aHeldKeyNeverWorksTheNextWindow()
    {
        QFETCH(int, key);
        QFETCH(QString, hold);
        QFETCH(QString, again);
        m_program->show<FrmMain>();
        const auto play = [&](const QString &script) {
            for (const QString &step : script.split(u' ')) {
                if (m_program->hasEnded())
                    return; // the key that ended it is let go elsewhere
                QWidget *window = m_program->loaded<FrmKekka>();
                if (!window)
                    window = m_program->loaded<FrmMain>();
                QVERIFY2(window, qPrintable(QStringLiteral("no window left for %1").arg(step)));
                const bool press = step[0].toUpper() == u'P';
                QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier,
                                key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"),
                                step[0].isLower());
                event.setTimestamp(step.mid(1).toULongLong());
                QCoreApplication::sendEvent(window->windowHandle(), &event);
                betweenHandlers();
            }
        };
        play(hold);
        QCOMPARE(loadedCount<FrmKekka>(*m_program), 1);
        QCOMPARE(loadedCount<FrmMain>(*m_program), 0);
        QVERIFY(!m_program->hasEnded());
        play(again);
        QVERIFY(m_program->hasEnded());
    }

    void doubleClickAndHeldKeysOpenOneResult()
    {
        QPointer<FrmMain> main = &m_program->show<FrmMain>();
        QTest::mouseDClick(main->Cmd1[1], Qt::LeftButton);
        QTest::mouseClick(main->Cmd1[1], Qt::LeftButton);
        QCOMPARE(loadedCount<FrmKekka>(*m_program), 1);
        betweenHandlers();
        QCOMPARE(loadedCount<FrmKekka>(*m_program), 1);

        // A held Enter: its repeats reach the result window's end button and must not press it.
        FrmKekka *kekka = m_program->loaded<FrmKekka>();
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(kekka->windowHandle(), &repeat);
        betweenHandlers();
        QVERIFY(!m_program->hasEnded());
        QVERIFY(kekka->isVisible());
    }

    void heldEnterOnACloverClicksOnce()
    {
        FrmMain &main = m_program->show<FrmMain>();
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(main.windowHandle(), &repeat);
        QCOMPARE(loadedCount<FrmKekka>(*m_program), 0);
        QVERIFY(main.isVisible());
    }

    // A key held from before the clover window showed: the window gets only its
    // repeats, unmarked as X11 may send them, and Shift pressed and let go
    // between. None works a clover; let go and pressed anew, it does.
    void aKeyHeldFromBeforeTheWindowWaitsForANewPress()
    {
        FrmMain &main = m_program->show<FrmMain>();
        struct Step
        {
            QEvent::Type type;
            Qt::Key key;
            quint64 time;
        };
        const auto play = [&](std::initializer_list<Step> steps) {
            for (const Step &step : steps) {
                QKeyEvent event(step.type, step.key, Qt::NoModifier,
                                step.key == Qt::Key_Return ? QStringLiteral("\r") : QString());
                event.setTimestamp(step.time);
                QCoreApplication::sendEvent(main.windowHandle(), &event);
                betweenHandlers();
                if (loadedCount<FrmKekka>(*m_program) != 0)
                    return step.time;
            }
            return quint64(0);
        };
        const quint64 worked = play({{QEvent::KeyRelease, Qt::Key_Return, 5000},
                                     {QEvent::KeyPress, Qt::Key_Return, 5000},
                                     {QEvent::KeyPress, Qt::Key_Shift, 5010},
                                     {QEvent::KeyRelease, Qt::Key_Shift, 5020},
                                     {QEvent::KeyRelease, Qt::Key_Return, 5040},
                                     {QEvent::KeyPress, Qt::Key_Return, 5040}});
        QVERIFY2(worked == 0, qPrintable(QStringLiteral("the key event at %1 ms worked a clover").arg(worked)));
        QCOMPARE(play({{QEvent::KeyRelease, Qt::Key_Return, 5300}, {QEvent::KeyPress, Qt::Key_Return, 5600}}),
                 quint64(5600));
    }

    void endButtonEndsTheProgram()
    {
        FrmKekka &kekka = m_program->show<FrmKekka>();
        QTest::mouseClick(kekka.CmdEnd, Qt::LeftButton);
        QVERIFY(m_program->hasEnded());
        QVERIFY(m_program->loadedForms().isEmpty());
    }

    void closeCommandOnAnyWindowEndsTheProgram_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("FrmTitle") << "FrmTitle";
        QTest::newRow("FrmMain") << "FrmMain";
        QTest::newRow("FrmKekka") << "FrmKekka";
    }
    void closeCommandOnAnyWindowEndsTheProgram()
    {
        QFETCH(QString, window);
        QWidget *form = showByName(window);
        QCloseEvent close;
        QCoreApplication::sendEvent(form->windowHandle(), &close);
        betweenHandlers();
        QVERIFY(m_program->hasEnded());
        QCOMPARE(loadedCount<FrmKekka>(*m_program), 0); // no result opened on the way out
        QCOMPARE(loadedCount<FrmMain>(*m_program), 0);  // nor the clover window after the title
    }

    void enlargedWindowsKeepTheirControlsAndShowTheBackColour_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        QTest::newRow("FrmMain") << "FrmMain" << int(QPalette::Inactive) << int(QPalette::Window);
        QTest::newRow("FrmKekka") << "FrmKekka" << int(QPalette::Active) << int(QPalette::Button);
    }
    void enlargedWindowsKeepTheirControlsAndShowTheBackColour()
    {
        QFETCH(QString, window);
        QFETCH(int, group);
        QFETCH(int, role);
        QWidget *form = showByName(window);
        QList<QRect> before;
        const QList<QWidget *> controls = form->findChildren<QWidget *>();
        for (QWidget *widget : controls)
            before.append(widget->geometry());
        form->resize(520, 480);
        betweenHandlers();
        for (qsizetype i = 0; i < controls.size(); ++i)
            QCOMPARE(controls[i]->geometry(), before[i]);
        const QColor back = form->palette().color(QPalette::ColorGroup(group), QPalette::ColorRole(role));
        verifyColor(pixelAt(form, QPoint(450, 420)), back.rgb(), 0);
        verifyColor(pixelAt(form, QPoint(398, 5)), lightBlue);  // the picture ends at 400 × 400
        verifyColor(pixelAt(form, QPoint(401, 5)), back.rgb(), 0);
    }

    // The title's first frame is drawn before anything else is done, and the
    // title, a splash screen with no task-bar entry, never reads the icon
    // (six drawings to read and hand over); the clover window shows with it.
    void theTitleLeavesTheIconToTheCloverWindow()
    {
        struct FirstPaints : QObject
        {
            QHash<QString, bool> iconAtFirstPaint; // by window
            bool iconWhileTheTitleShowed = false;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                auto *window = qobject_cast<QWidget *>(watched);
                const bool form = qobject_cast<FrmTitle *>(watched) || qobject_cast<FrmMain *>(watched);
                if (form && event->type() == QEvent::Paint && !iconAtFirstPaint.contains(window->objectName()))
                    iconAtFirstPaint.insert(window->objectName(), !window->windowIcon().isNull());
                else if (qobject_cast<FrmTitle *>(watched) && event->type() == QEvent::Hide)
                    iconWhileTheTitleShowed = !qApp->windowIcon().isNull();
                return false;
            }
        } watch;
        qApp->setWindowIcon(QIcon()); // no icon but the one the program gives
        qApp->installEventFilter(&watch); // from before the window exists
        m_program->show<FrmTitle>();
        QTRY_VERIFY_WITH_TIMEOUT(watch.iconAtFirstPaint.contains(QStringLiteral("FrmMain")), 10000);
        qApp->removeEventFilter(&watch);
        QVERIFY2(!watch.iconAtFirstPaint.value(QStringLiteral("FrmTitle"), true), "the title read the icon");
        QVERIFY2(!watch.iconWhileTheTitleShowed, "the icon was read while the title showed");
        QVERIFY2(watch.iconAtFirstPaint.value(QStringLiteral("FrmMain")), "the clover window showed without its icon");
    }

    // A picture is decoded once, and every window that shows it shares its pixels.
    void aPictureIsDecodedOnceAndShared()
    {
        const QPixmap first = runtime::picture(QStringLiteral("background.jpg"));
        QVERIFY(!first.isNull());
        QCOMPARE(runtime::picture(QStringLiteral("background.jpg")).cacheKey(), first.cacheKey());
        QVERIFY(runtime::picture(QStringLiteral("clover.jpg")).cacheKey() != first.cacheKey());
    }

    // While a clover is chosen, the result window is drawn once out of sight:
    // nothing of it stays or counts as loaded, and when it shows, its
    // background is the clover window's own pixels, not a second decode.
    void theResultWindowIsPreparedOutOfSight()
    {
        FrmMain &main = m_program->show<FrmMain>();
        bool prepared = false;
        runtime::afterFirstFrame(&main, [&] { prepared = true; }); // after the program's own
        QTRY_VERIFY_WITH_TIMEOUT(prepared, 10000);
        QCOMPARE(m_program->loadedForms(), QList<QWidget *>{&main});
        int forms = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            forms += qobject_cast<FrmTitle *>(widget) || qobject_cast<FrmMain *>(widget) || qobject_cast<FrmKekka *>(widget);
        QCOMPARE(forms, 1);

        QTest::mouseClick(main.Cmd1[0], Qt::LeftButton);
        FrmKekka *kekka = m_program->loaded<FrmKekka>();
        QVERIFY(kekka);
        QCOMPARE(kekka->picture.cacheKey(), main.picture.cacheKey());
        QCOMPARE(kekka->LblMessage->text(), fortune::lookUp(1)->message.toString());
    }

    // Every picture is made for the display's scale: the drawing of that size at 100, 200
    // and 300 %, the next larger one reduced to the screen's pixels in between.
    void picturesFollowTheDisplayScale()
    {
        const qreal ratio = qApp->devicePixelRatio();
        FrmKekka &kekka = m_program->show<FrmKekka>();
        for (const QPixmap &rankPicture : kekka.Imgkekka) {
            QCOMPARE(rankPicture.devicePixelRatio(), ratio);
            QCOMPARE(rankPicture.size(), QSize(qRound(270 * ratio), qRound(185 * ratio)));
        }
        QCOMPARE(kekka.geometry().size(), QSize(306, 280)); // layout in logical pixels, unchanged
        QCOMPARE(kekka.PicKekka->geometry(), QRect(16, 64, 273, 169));
    }

    void picturesAreDrawnSharpOrSmooth_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("picture");
        QTest::newRow("title") << "FrmTitle" << "title";
        QTest::newRow("rank picture") << "FrmKekka" << "rank1";
        QTest::newRow("clover") << "FrmMain" << "clover";
    }

    // As drawn on the screen: at 100, 200 and 300 % each picture is its drawing for that
    // scale, pixel for pixel; at any other scale it matches a smooth reduction of the
    // largest drawing, which a pixel-by-pixel scaling (stair-stepped outlines, broken
    // thin lines) does not.
    void picturesAreDrawnSharpOrSmooth()
    {
        QFETCH(QString, window);
        QFETCH(QString, picture);
        QWidget *drawn = nullptr;
        QRect inside; // where in `drawn` the picture is shown
        QWidget *form = showByName(window);
        if (auto *kekka = qobject_cast<FrmKekka *>(form)) {
            kekka->PicKekka->setPixmap(kekka->Imgkekka[0]);
            kekka->LblMessage->hide(); // only the picture
            drawn = kekka->PicKekka;
            inside = kekka->PicKekka->contentsRect();
        } else if (auto *main = qobject_cast<FrmMain *>(form)) {
            drawn = main->Cmd1[1]; // not the focused one
        } else {
            drawn = form;
        }
        const QImage shot = drawn->grab(inside.isValid() ? inside : drawn->rect()).toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = shot.devicePixelRatio();
        const bool whole = std::abs(ratio - std::round(ratio)) < 0.001 && ratio <= 3;

        QImage reference(whole && ratio > 1 ? QStringLiteral(":/assets/%1@%2x.jpg").arg(picture).arg(qRound(ratio))
                                            : whole ? QStringLiteral(":/assets/%1.jpg").arg(picture)
                                                    : QStringLiteral(":/assets/%1@3x.jpg").arg(picture));
        QVERIFY(!reference.isNull());
        if (!whole) {
            const QSizeF natural = QSizeF(reference.size()) / 3;
            reference = areaAverage(reference.convertToFormat(QImage::Format_RGB32),
                                    QSize(qRound(natural.width() * ratio), qRound(natural.height() * ratio)));
        }
        reference = reference.convertToFormat(QImage::Format_RGB32);

        // Where the picture lies: the window's or the box's top-left corner; on a button,
        // centred across it at a height that depends on the caption's font, so it is looked for.
        const QSize area(std::min(shot.width(), reference.width()) - (whole ? 0 : 1),
                         std::min(shot.height(), reference.height()) - (whole ? 0 : 1));
        const auto meanDifference = [&](QPoint at, double give_up) {
            qint64 total = 0;
            const qint64 limit = qint64(give_up * area.width() * area.height() * 3);
            for (int y = 0; y < area.height() && total <= limit; ++y)
                for (int x = 0; x < area.width(); ++x) {
                    const QRgb a = shot.pixel(at.x() + x, at.y() + y), b = reference.pixel(x, y);
                    total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                }
            return double(total) / (area.width() * area.height() * 3);
        };
        QPoint best(0, 0);
        double bestMean = meanDifference(best, 1e9);
        if (qobject_cast<FrmMain *>(form)) {
            const QSize room = shot.size() - reference.size();
            for (int y = 0; y <= room.height(); ++y)
                for (int x = room.width() / 2 - 3; x <= room.width() / 2 + 3; ++x)
                    if (const double mean = meanDifference(QPoint(x, y), bestMean); mean < bestMean) {
                        bestMean = mean;
                        best = QPoint(x, y);
                    }
        }

        int worst = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) {
                const QRgb a = shot.pixel(best.x() + x, best.y() + y), b = reference.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        const QString figures = QStringLiteral("scale %1, at (%2,%3): mean difference %4, largest %5")
                                    .arg(ratio).arg(best.x()).arg(best.y()).arg(bestMean).arg(worst);
        if (whole) {
            QVERIFY2(worst == 0, qPrintable(figures));
        } else {
            // Two smooth reductions differ by a little everywhere and by up to about 90 on
            // the sharpest edges; pixel-by-pixel scaling is off by 150 and more there.
            QVERIFY2(bestMean < 2 && worst < 110, qPrintable(figures));
        }
    }
};

QTEST_MAIN(TstForms)
#include "tst_forms.moc"
