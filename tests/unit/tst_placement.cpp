// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// Where the windows open: as designed while they fit on their screen, moved
// just enough to lie inside it, frame included, where they do not.
#include "runtime/desktop/Placement.h"
#include "runtime/Forms.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// A window whose design position a case chooses.
class Probe final : public QWidget
{
    Q_OBJECT
public:
    Probe()
    {
        setWindowFlags(framed ? Qt::Window : Qt::SplashScreen | Qt::FramelessWindowHint);
        setGeometry(design);
    }
    static inline QRect design;
    static inline bool framed = true;
};

} // namespace

class TstPlacement : public QObject
{
    Q_OBJECT

private slots:
    void clientPosition_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QPoint>("expected");
        const QMargins frame(4, 24, 4, 4);
        // The design: a 305 × 278 client area at 327, 211.
        QTest::newRow("fits: kept") << QRect(0, 0, 1920, 1040) << frame << QPoint(327, 211);
        QTest::newRow("fits exactly at the bottom right") << QRect(0, 0, 636, 493) << frame << QPoint(327, 211);
        QTest::newRow("one pixel short at the bottom") << QRect(0, 0, 636, 492) << frame << QPoint(327, 210);
        QTest::newRow("short at the right and bottom") << QRect(0, 0, 500, 400) << frame << QPoint(191, 118);
        QTest::newRow("panel at the top over the title bar") << QRect(0, 200, 1024, 568) << frame << QPoint(327, 224);
        QTest::newRow("screen to the left of the design") << QRect(-800, 0, 800, 600) << frame << QPoint(-309, 211);
        QTest::newRow("screen to the right, panel at the left") << QRect(1980, 0, 1860, 1080) << frame
                                                                << QPoint(1984, 211);
        QTest::newRow("taller than the screen: title bar in view") << QRect(0, 0, 640, 240) << frame << QPoint(327, 24);
        QTest::newRow("wider than the screen: left edge in view") << QRect(100, 0, 200, 768) << frame << QPoint(104, 211);
        QTest::newRow("no frame, just fits") << QRect(0, 0, 632, 489) << QMargins() << QPoint(327, 211);
        QTest::newRow("no frame, short") << QRect(0, 0, 600, 480) << QMargins() << QPoint(295, 202);
    }
    void clientPosition()
    {
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QPoint, expected);
        const QRect design(327, 211, 305, 278);
        const QPoint position = runtime::clientPosition(design, frame, available);
        QCOMPARE(position, expected);
        const QRect framed = QRect(position, design.size()).marginsAdded(frame);
        if (framed.width() <= available.width() && framed.height() <= available.height())
            QVERIFY(available.contains(framed));
    }

    // On the test's screens: a large one, and a small one to its right at 1920, 0.
    void windowsOpenInsideTheirScreen_data()
    {
        QTest::addColumn<QRect>("design");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("kept");
        QTest::newRow("large screen") << QRect(327, 211, 305, 278) << true << "large" << true;
        QTest::newRow("large screen, off its bottom") << QRect(327, 900, 305, 278) << true << "large" << false;
        QTest::newRow("small screen, fits") << QRect(2000, 100, 305, 278) << true << "small" << true;
        QTest::newRow("small screen, off its right and bottom") << QRect(2247, 211, 305, 278) << true << "small" << false;
        QTest::newRow("small screen, no frame") << QRect(2247, 400, 200, 199) << false << "small" << false;
    }
    void windowsOpenInsideTheirScreen()
    {
        QFETCH(QRect, design);
        QFETCH(bool, framed);
        QFETCH(QString, screen);
        QFETCH(bool, kept);
        QScreen *target = QGuiApplication::screenAt(design.topLeft());
        QVERIFY(target);
        QCOMPARE(target->name(), screen);
        Probe::design = design;
        Probe::framed = framed;
        Probe &window = runtime::show<Probe>();
        const auto closed = qScopeGuard([&] { window.close(); });
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), design.size());
        const QRect frame = window.frameGeometry();
        QCOMPARE(frame != window.geometry(), framed); // the test's screens give frames
        QVERIFY2(target->availableGeometry().contains(frame),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width())
                                .arg(frame.height())));
        QCOMPARE(window.geometry() == design, kept);
    }
};

QTEST_MAIN(TstPlacement)
#include "tst_placement.moc"
