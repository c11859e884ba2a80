// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "forms/FrmKekka.h"

#include "runtime/Accessibility.h"
#include "runtime/Fonts.h"
#include "runtime/Forms.h"
#include "runtime/Pictures.h"

#include <QPainter>

FrmKekka::FrmKekka()
    : QDialog(nullptr, Qt::Window) // an ordinary framed window all the same
    , Label1(new QLabel(QStringLiteral("今日の運勢は・・・"), this))
    , PicKekka(new QLabel(this))
    , CmdEnd(new runtime::PictureButton(QStringLiteral("終了"), this))
    , LblMessage(new QLabel(QStringLiteral("message"), PicKekka))
    , Imgkekka{runtime::picture(QStringLiteral("rank1.jpg")), runtime::picture(QStringLiteral("rank2.jpg")),
               runtime::picture(QStringLiteral("rank3.jpg")), runtime::picture(QStringLiteral("rank4.jpg")),
               runtime::picture(QStringLiteral("rank5.jpg"))}
    , picture(runtime::picture(QStringLiteral("background.jpg")))
{
    setObjectName(QStringLiteral("FrmKekka"));
    setWindowTitle(QStringLiteral("Morvelle"));
    setAccessibleName(tr("Morvelle"));
    setGeometry(327, 222, 306, 280);
    setFont(runtime::designFont(12)); // the window's own font, which CmdEnd uses

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(64, 16, 185, 33);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(runtime::designFont(24));
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    Label1->setPalette(red);
    Label1->setAccessibleName(tr("Kyō no unsei wa: today's fortune is"));

    // The box shows its picture from the top-left corner of its inside, at
    // natural size and clipped; empty, it shows the theme's button face.
    PicKekka->setObjectName(QStringLiteral("PicKekka"));
    PicKekka->setGeometry(16, 64, 273, 169);
    PicKekka->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    PicKekka->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PicKekka->setBackgroundRole(QPalette::Button);
    PicKekka->setAutoFillBackground(true);
    runtime::readAsPictureBox(PicKekka);

    CmdEnd->setObjectName(QStringLiteral("CmdEnd"));
    CmdEnd->setGeometry(96, 240, 121, 33);
    CmdEnd->setAccessibleName(tr("Shūryō, end"));

    // On the box's inside. Its text takes the theme's button text on the
    // empty box, and the design's black once a picture is under it.
    LblMessage->setObjectName(QStringLiteral("LblMessage"));
    LblMessage->setGeometry(QRect(8, 112, 257, 41).translated(PicKekka->contentsRect().topLeft()));
    LblMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LblMessage->setFont(runtime::designFont(19, QFont::Bold));
    QPalette ink = LblMessage->palette();
    ink.setColor(QPalette::WindowText, Qt::black);
    LblMessage->setPalette(ink);
    LblMessage->setForegroundRole(QPalette::ButtonText);

    CmdEnd->setFocus();
    connect(CmdEnd, &QPushButton::clicked, this, &FrmKekka::CmdEnd_Click);
}

void FrmKekka::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    runtime::drawPicture(painter, QPoint(0, 0), picture);
}

void FrmKekka::CmdEnd_Click()
{
    close();
    runtime::endProgram();
}
