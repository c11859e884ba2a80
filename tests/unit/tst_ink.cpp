// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// Text and marks drawn on the program's own artwork read in a light and in a
// dark theme. The ink is measured from the rendered pixels, each against what
// lies behind it, as the contrast ratio of the web's accessibility guidelines.
#include "forms/FrmKekka.h"
#include "forms/FrmMain.h"
#include "fortune/FortuneTable.h"
#include "runtime/Forms.h"
#include "tests/unit/TestSupport.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

namespace {

// A dark scheme as desktops ship them: light text on dark grey.
QPalette darkPalette()
{
    QPalette colors(QColor(0x31, 0x36, 0x3B), QColor(0x2A, 0x2E, 0x32));
    colors.setColor(QPalette::WindowText, QColor(0xFC, 0xFC, 0xFC));
    colors.setColor(QPalette::ButtonText, QColor(0xEF, 0xF0, 0xF1));
    colors.setColor(QPalette::Text, QColor(0xFC, 0xFC, 0xFC));
    colors.setColor(QPalette::Base, QColor(0x1B, 0x1E, 0x20));
    colors.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    colors.setColor(QPalette::Shadow, QColor(0xE0, 0xE0, 0xE0)); // some schemes keep shadows light
    colors.setColor(QPalette::Dark, QColor(0x18, 0x1A, 0x1C));
    return colors;
}

// What `control` looks like in its window, with whatever lies behind it.
QImage shotOf(QWidget *control)
{
    QWidget *window = control->window();
    return window->grab(QRect(control->mapTo(window, QPoint(0, 0)), control->size())).toImage();
}

// The ink `with` adds to `without`: how many pixels changed, and the contrast
// of the changed pixels against what was there before, taken at the strongest
// twentieth pixel, so that the core of the strokes counts and not one stray pixel.
struct Ink
{
    int pixels = 0;
    double contrast = 0;
};

Ink inkBetween(const QImage &without, const QImage &with)
{
    Ink ink;
    QList<double> ratios;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                ratios.append(testcolors::contrast(with.pixel(x, y), without.pixel(x, y)));
        }
    }
    ink.pixels = int(ratios.size());
    std::sort(ratios.begin(), ratios.end(), std::greater<>());
    if (ratios.size() >= 20)
        ink.contrast = ratios[19];
    return ink;
}

// A new theme while windows show, as the desktop announces it.
void changeTheme(const QPalette &theme)
{
    QApplication::setPalette(theme);
    QCoreApplication::processEvents();
}

enum class Mark { CloverCaption, CloverFocus, Message };

} // namespace

class TstInk : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestProgram> m_program;
    QPalette m_original;

    // The ink of `mark`, with the theme set before the window is built or only
    // once it shows; `rank` 0 is the empty result window with its placeholder.
    Ink measure(Mark mark, int rank, const QPalette &theme, bool themeChangesLater)
    {
        if (!themeChangesLater)
            QApplication::setPalette(theme);
        if (mark == Mark::Message) {
            // The rank drawn and presented as a click presents it.
            startProgram(m_program, {numberForRank(std::max(rank, 1))});
            if (rank > 0)
                QTest::mouseClick(m_program->show<FrmMain>().Cmd1[0], Qt::LeftButton);
            FrmKekka &kekka = m_program->show<FrmKekka>();
            if (themeChangesLater)
                changeTheme(theme);
            const QString text = kekka.LblMessage->text();
            const QImage with = shotOf(kekka.LblMessage);
            kekka.LblMessage->setText(QString());
            return inkBetween(shotOf(kekka.LblMessage), with);
        }
        FrmMain &main = m_program->show<FrmMain>();
        main.activateWindow();
        if (!QTest::qWaitForWindowActive(&main))
            qWarning("the clover window never became active");
        if (themeChangesLater)
            changeTheme(theme);
        runtime::PictureButton *clover = main.Cmd1[0];
        if (mark == Mark::CloverFocus) {
            clover->setFocus();
            if (!clover->hasFocus())
                return {};
            const QImage with = shotOf(clover);
            main.Cmd1[1]->setFocus();
            return inkBetween(shotOf(clover), with);
        }
        main.Cmd1[1]->setFocus(); // the caption alone, no focus mark
        const QImage with = shotOf(clover);
        clover->setText(QString());
        return inkBetween(shotOf(clover), with);
    }

private slots:
    void initTestCase() { m_original = QApplication::palette(); }
    void init() { startProgram(m_program, {numberForRank(1)}); }
    void cleanup()
    {
        m_program.reset();
        QApplication::setPalette(m_original);
    }

    void inkReadsOnTheArtwork_data()
    {
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("rank");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("themeChangesLater");
        QTest::addColumn<double>("minimum");
        // Text needs 4.5:1; a mark that is no text, 3:1. A theme may also change while the windows show.
        struct Theme { const char *name; bool dark; bool later; };
        for (const Theme theme : {Theme{"light", false, false}, Theme{"dark", true, false},
                                  Theme{"dark from a change while shown", true, true}}) {
            QTest::addRow("%s: clover caption", theme.name) << int(Mark::CloverCaption) << 0 << theme.dark << theme.later << 4.5;
            QTest::addRow("%s: clover focus mark", theme.name) << int(Mark::CloverFocus) << 0 << theme.dark << theme.later << 3.0;
            QTest::addRow("%s: placeholder message on the empty box", theme.name)
                << int(Mark::Message) << 0 << theme.dark << theme.later << 4.5;
            for (int rank = 1; rank <= 5; ++rank) {
                QTest::addRow("%s: message on rank picture %d", theme.name, rank)
                    << int(Mark::Message) << rank << theme.dark << theme.later << 4.5;
            }
        }
    }
    void inkReadsOnTheArtwork()
    {
        QFETCH(int, mark);
        QFETCH(int, rank);
        QFETCH(bool, dark);
        QFETCH(bool, themeChangesLater);
        QFETCH(double, minimum);
        const QPalette theme = dark ? darkPalette() : m_original;
        const Ink ink = measure(Mark(mark), rank, theme, themeChangesLater);
        QVERIFY2(ink.pixels >= 20, qPrintable(QStringLiteral("only %1 pixels of ink").arg(ink.pixels)));
        QVERIFY2(ink.contrast >= minimum, qPrintable(QStringLiteral("contrast %1:1 over %2 pixels of ink")
                                                         .arg(ink.contrast, 0, 'f', 2).arg(ink.pixels)));
    }
};

QTEST_MAIN(TstInk)
#include "tst_ink.moc"
