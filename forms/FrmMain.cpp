// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "forms/FrmMain.h"

#include "forms/FrmKekka.h"
#include "fortune/FortuneTable.h"
#include "fortune/Roll.h"
#include "fortune/Unsei.h"
#include "runtime/Accessibility.h"
#include "runtime/Controls.h"
#include "runtime/Fonts.h"
#include "runtime/Pictures.h"
#include "runtime/Program.h"
#include "runtime/Timer.h"
#include "runtime/system/Language.h"

using namespace std::chrono_literals;

namespace {

// Three clovers above, two below, each of those under the gap between two:
//
//     １ ２ ３
//      ４ ５
constexpr std::array<QPoint, 5> cloverPositions{{{8, 8}, {104, 8}, {200, 8}, {56, 112}, {152, 112}}};
// The arrow keys move across them as they stand; 0: the window ends that way.
constexpr std::array<std::array<int, 4>, 5> arrowMoves{{
    // Left Right Up Down
    {0, 2, 0, 4}, // from １
    {1, 3, 0, 4}, // from ２
    {2, 0, 0, 5}, // from ３
    {0, 5, 1, 0}, // from ４
    {4, 0, 2, 0}, // from ５
}};
constexpr QSize cloverSize(89, 97);
constexpr std::array<char16_t, 5> fullWidthDigits{u'１', u'２', u'３', u'４', u'５'};

// The rank picture and the message are Japanese in every language: a reader
// of another language finds what they say, as a screen reader speaks it, in
// their tooltips.
void explainToSightedReaders(FrmKekka &kekka, const QString &told)
{
    if (runtime::readsJapanese())
        return;
    kekka.PicKekka->setToolTip(told);
    kekka.LblMessage->setToolTip(told);
}

} // namespace

FrmMain::FrmMain()
    : runtime::Form(QStringLiteral("FrmMain"))
    , Timer1(new runtime::Timer(QStringLiteral("Timer1"), 100ms, this))
{
    setWindowTitle(QStringLiteral("Morvelle"));
    setAccessibleName(tr("Morvelle"));
    setGeometry(327, 211, 305, 278);
    setPicture(runtime::picture(QStringLiteral("background.jpg")));
    setBackColor(QPalette::Window, QPalette::Inactive);

    const QPixmap clover = runtime::picture(QStringLiteral("clover.jpg"));
    const QFont cloverFont = runtime::designFont(24, QFont::Bold, true);
    for (int i = 0; i < 5; ++i) {
        const QString digit(QChar(fullWidthDigits[static_cast<std::size_t>(i)]));
        auto *button = new runtime::PictureButton(QStringLiteral("Cmd1"), digit, clover, this);
        runtime::setArrayIndex(button, i);
        button->setGeometry(QRect(cloverPositions[static_cast<std::size_t>(i)], cloverSize));
        button->setFont(cloverFont);
        button->setAccessibleName(tr("Yotsuba no kurōbā, four-leaf clover %1").arg(i + 1));
        button->setAccessibleDescription(tr("Choose one to learn today's fortune."));
        connect(button, &QPushButton::clicked, this, [this, i] { Cmd1_Click(i); });
        Cmd1[static_cast<std::size_t>(i)] = button;
    }

    const QFont labelFont = runtime::designFont(19, QFont::Bold);
    Label1[0] = new runtime::Label(QStringLiteral("Label1"), QStringLiteral("好きな四つ葉のクローバを"), this);
    Label1[0]->setGeometry(0, 216, 297, 25);
    Label1[0]->setAccessibleName(tr("Suki na yotsuba no kurōba o: the four-leaf clover you like,"));
    Label1[1] = new runtime::Label(QStringLiteral("Label1"), QStringLiteral("クリック！"), this);
    Label1[1]->setGeometry(8, 240, 297, 33);
    Label1[1]->setAccessibleName(tr("Kurikku! Click it!"));
    for (int i = 0; i < 2; ++i) {
        runtime::Label *label = Label1[static_cast<std::size_t>(i)];
        runtime::setArrayIndex(label, i);
        label->setFont(labelFont);
        label->setTextColor(QColor(0x00, 0x80, 0x00));
    }

    // Keyboard order follows the design; labels never take the focus.
    for (std::size_t i = 1; i < Cmd1.size(); ++i)
        setTabOrder(Cmd1[i - 1], Cmd1[i]);
    const auto cloverNumbered = [this](int number) -> QWidget * {
        return number > 0 ? Cmd1[static_cast<std::size_t>(number - 1)] : nullptr;
    };
    for (std::size_t i = 0; i < Cmd1.size(); ++i) {
        const auto &[left, right, up, down] = arrowMoves[i];
        setArrowMoves(Cmd1[i], {cloverNumbered(left), cloverNumbered(right), cloverNumbered(up), cloverNumbered(down)});
    }
    Cmd1[0]->setFocus();

    connect(Timer1, &runtime::Timer::tick, this, &FrmMain::Timer1_Timer);
    // The result window, drawn once out of sight while a clover is chosen.
    runtime::warmUpDrawingOf<FrmKekka>(*this);
}

void FrmMain::load()
{
    fortune::seed(runtime::randomSource());
    // Draw once now, so that a click before the first tick still finds a fortune.
    fortune::roll(runtime::randomSource());
}

void FrmMain::Timer1_Timer()
{
    fortune::roll(runtime::randomSource());
}

void FrmMain::Cmd1_Click(int /*index: any clover will do*/)
{
    Timer1->setEnabled(false);
    close();
    FrmKekka &kekka = runtime::show<FrmKekka>();
    if (const auto fortune = fortune::lookUp(Module1::Unsei)) {
        kekka.PicKekka->setPicture(*kekka.Imgkekka[static_cast<std::size_t>(fortune->imageIndex)]);
        kekka.LblMessage->setText(fortune->message.toString());
        kekka.LblMessage->setAccessibleName(fortune::messageInWords(*fortune));
        // A screen reader speaks the focused button's description on arrival
        // and on asking where it is, but reads no label of a dialog.
        const QString told = tr("%1. %2").arg(fortune::rankInWords(*fortune), fortune::messageInWords(*fortune));
        kekka.CmdEnd->setAccessibleDescription(told);
        explainToSightedReaders(kekka, told);
    }
}
