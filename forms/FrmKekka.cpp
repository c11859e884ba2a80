// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "forms/FrmKekka.h"

#include "fortune/FortuneTable.h"
#include "runtime/Controls.h"
#include "runtime/Fonts.h"
#include "runtime/Pictures.h"
#include "runtime/Program.h"

FrmKekka::FrmKekka()
    : runtime::Form(QStringLiteral("FrmKekka"))
    , Label1(new runtime::Label(QStringLiteral("Label1"), QStringLiteral("今日の運勢は・・・"), this))
    , PicKekka(new runtime::PictureBox(QStringLiteral("PicKekka"), this))
    , CmdEnd(new runtime::PushButton(QStringLiteral("CmdEnd"), QStringLiteral("終了"), this))
    , LblMessage(new runtime::Label(QStringLiteral("LblMessage"), QStringLiteral("message"), PicKekka->inside()))
{
    setWindowTitle(QStringLiteral("Morvelle"));
    setAccessibleName(tr("Morvelle"));
    setDialog(true);
    setGeometry(327, 222, 306, 280);
    setPicture(runtime::picture(QStringLiteral("background.jpg")));
    setBackColor(QPalette::Button);
    setFont(runtime::designFont(12)); // the window's own font, which CmdEnd uses

    Label1->setGeometry(64, 16, 185, 33);
    Label1->setFont(runtime::designFont(24));
    Label1->setTextColor(QColor(0xFF, 0x00, 0x00));
    Label1->setAccessibleName(tr("Kyō no unsei wa: today's fortune is"));

    PicKekka->setGeometry(16, 64, 273, 169);
    PicKekka->setFocusPolicy(Qt::NoFocus);

    CmdEnd->setGeometry(96, 240, 121, 33);
    CmdEnd->setAccessibleName(tr("Shūryō, end"));

    LblMessage->setGeometry(8, 112, 257, 41);
    LblMessage->setFont(runtime::designFont(19, QFont::Bold)); // default text colour: the box's

    for (int i = 0; i < 5; ++i) {
        const auto rank = fortune::lookUp(i + 1);
        auto *holder = new runtime::ImageHolder(
            QStringLiteral("Imgkekka"), QStringLiteral("rank%1.jpg").arg(i + 1), this);
        runtime::setArrayIndex(holder, i);
        holder->setAccessibleName(fortune::rankInWords(*rank));
        Imgkekka[static_cast<std::size_t>(i)] = holder;
    }

    CmdEnd->setFocus();
    connect(CmdEnd, &QPushButton::clicked, this, &FrmKekka::CmdEnd_Click);
}

void FrmKekka::CmdEnd_Click()
{
    close();
    runtime::endProgram();
}
