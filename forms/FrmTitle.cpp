// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "forms/FrmTitle.h"

#include "forms/FrmMain.h"
#include "runtime/Pictures.h"
#include "runtime/Program.h"
#include "runtime/Timer.h"

using namespace std::chrono_literals;

FrmTitle::FrmTitle()
    : runtime::Form(QStringLiteral("FrmTitle"))
    , Timer1(new runtime::Timer(QStringLiteral("Timer1"), 1000ms, this))
{
    // A splash screen: no frame, no title bar, no task-bar entry.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Morvelle"));
    setGeometry(377, 213, 200, 199); // the picture's bottom row is cut off
    setPicture(runtime::picture(QStringLiteral("title.jpg")));
    setAccessibleName(tr("Morvelle"));

    connect(Timer1, &runtime::Timer::tick, this, &FrmTitle::Timer1_Timer);
}

void FrmTitle::Timer1_Timer()
{
    close();
    runtime::show<FrmMain>();
}
