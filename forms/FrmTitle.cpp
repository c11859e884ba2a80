// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "forms/FrmTitle.h"

#include "forms/FrmMain.h"
#include "runtime/Forms.h"
#include "runtime/Pictures.h"

#include <QPainter>

FrmTitle::FrmTitle(runtime::RandomSource &random)
    : picture(runtime::picture(QStringLiteral("title.jpg")))
    , m_random(random)
{
    setObjectName(QStringLiteral("FrmTitle"));
    // A splash screen: no frame, no title bar, no task-bar entry.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Morvelle"));
    setAccessibleName(tr("Morvelle"));
    setGeometry(377, 213, 200, 199); // the picture's bottom row is cut off

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(1000);
    Timer1.setTimerType(Qt::PreciseTimer); // a coarse timer may be 5 % off
    connect(&Timer1, &QTimer::timeout, this, &FrmTitle::Timer1_Timer);
}

void FrmTitle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    runtime::drawPicture(painter, QPoint(0, 0), picture);
}

void FrmTitle::Timer1_Timer()
{
    close();
    runtime::show<FrmMain>(m_random);
}
