// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include "runtime/Form.h"

namespace runtime {
class Timer;
}

// The title picture, shown for one second when the program starts.
class FrmTitle final : public runtime::Form
{
    Q_OBJECT

public:
    FrmTitle();

    runtime::Timer *const Timer1;

private:
    void Timer1_Timer();
};
