// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "forms/FrmMain.h"

#include "forms/FrmKekka.h"
#include "fortune/FortuneTable.h"
#include "fortune/Roll.h"
#include "fortune/Unsei.h"
#include "runtime/Fonts.h"
#include "runtime/Forms.h"
#include "runtime/Pictures.h"
#include "runtime/system/Language.h"

#include <QPainter>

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
constexpr std::array<char16_t, 5> fullWidthDigits{u'１', u'２', u'３', u'４', u'５'};

// The rank picture and the message are Japanese in every language: a reader
// of another language finds what they say, as a screen reader speaks it, in
// a tooltip over them.
void explainToSightedReaders(FrmKekka &kekka, const QString &told)
{
    if (!runtime::readsJapanese())
        kekka.PicKekka->setToolTip(told);
}

} // namespace

FrmMain::FrmMain(runtime::RandomSource &random)
    : picture(runtime::picture(QStringLiteral("background.jpg")))
    , m_random(random)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Morvelle"));
    setAccessibleName(tr("Morvelle"));
    setGeometry(327, 211, 305, 278);

    const QPixmap clover = runtime::picture(QStringLiteral("clover.jpg"));
    const QFont cloverFont = runtime::designFont(24, QFont::Bold, true);
    for (std::size_t i = 0; i < Cmd1.size(); ++i) {
        Cmd1[i] = new runtime::PictureButton(QString(QChar(fullWidthDigits[i])), this, clover);
        Cmd1[i]->setObjectName(QStringLiteral("Cmd1"));
        Cmd1[i]->setProperty("index", int(i));
        Cmd1[i]->setGeometry(QRect(cloverPositions[i], QSize(89, 97)));
        Cmd1[i]->setFont(cloverFont);
        Cmd1[i]->setAccessibleName(tr("Yotsuba no kurōbā, four-leaf clover %1").arg(i + 1));
        Cmd1[i]->setAccessibleDescription(tr("Choose one to learn today's fortune."));
        connect(Cmd1[i], &QPushButton::clicked, this, [this, i] { Cmd1_Click(int(i)); });
    }
    // Keyboard order follows the design, and the arrows move as the clovers stand.
    const auto cloverNumbered = [this](int number) -> QWidget * { return number > 0 ? Cmd1[std::size_t(number - 1)] : nullptr; };
    for (std::size_t i = 0; i < Cmd1.size(); ++i) {
        if (i > 0)
            setTabOrder(Cmd1[i - 1], Cmd1[i]);
        const auto &[left, right, up, down] = arrowMoves[i];
        Cmd1[i]->setArrowMoves(cloverNumbered(left), cloverNumbered(right), cloverNumbered(up), cloverNumbered(down));
    }
    Cmd1[0]->setFocus();

    const std::array<QRect, 2> labelPlaces{{{0, 216, 297, 25}, {8, 240, 297, 33}}};
    const std::array<QString, 2> captions{QStringLiteral("好きな四つ葉のクローバを"), QStringLiteral("クリック！")};
    for (std::size_t i = 0; i < Label1.size(); ++i) {
        Label1[i] = new QLabel(captions[i], this);
        Label1[i]->setObjectName(QStringLiteral("Label1"));
        Label1[i]->setProperty("index", int(i));
        Label1[i]->setGeometry(labelPlaces[i]);
        Label1[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        Label1[i]->setFont(runtime::designFont(19, QFont::Bold));
        QPalette colors = Label1[i]->palette();
        colors.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x00));
        Label1[i]->setPalette(colors);
    }
    Label1[0]->setAccessibleName(tr("Suki na yotsuba no kurōba o: the four-leaf clover you like,"));
    Label1[1]->setAccessibleName(tr("Kurikku! Click it!"));

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(100);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &FrmMain::Timer1_Timer);
    // The result window, drawn once out of sight while a clover is chosen, and
    // each message in it, so that the click waits for no font, picture or glyph.
    runtime::afterFirstFrame(this, [] {
        FrmKekka kekka;
        kekka.grab();
        for (std::int32_t rank = 1; const auto fortune = fortune::lookUp(rank); ++rank) {
            kekka.LblMessage->setText(fortune->message.toString());
            kekka.LblMessage->grab();
        }
    });
    Form_Load();
}

void FrmMain::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Inactive, QPalette::Window));
    runtime::drawPicture(painter, QPoint(0, 0), picture);
}

void FrmMain::Form_Load()
{
    fortune::seed(m_random);
    // Draw once now, so that a click before the first tick still finds a fortune.
    fortune::roll(m_random);
}

void FrmMain::Timer1_Timer()
{
    fortune::roll(m_random);
}

void FrmMain::Cmd1_Click(int /*index: any clover will do*/)
{
    Timer1.stop();
    close();
    // Filled before it shows: what a screen reader first learns of it is whole.
    FrmKekka &kekka = runtime::window<FrmKekka>();
    if (const auto fortune = fortune::lookUp(Module1::Unsei)) {
        kekka.PicKekka->setPixmap(kekka.Imgkekka[std::size_t(fortune->imageIndex)]);
        kekka.PicKekka->setAccessibleName(fortune::rankInWords(*fortune));
        kekka.LblMessage->setForegroundRole(QPalette::WindowText); // the design's black, on the picture
        kekka.LblMessage->setText(fortune->message.toString());
        kekka.LblMessage->setAccessibleName(fortune::messageInWords(*fortune));
        // A screen reader speaks the focused button's description on arrival
        // and on asking where it is, but reads no label of a dialog.
        const QString told = tr("%1. %2").arg(fortune::rankInWords(*fortune), fortune::messageInWords(*fortune));
        kekka.CmdEnd->setAccessibleDescription(told);
        explainToSightedReaders(kekka, told);
    }
    runtime::show(kekka);
}
