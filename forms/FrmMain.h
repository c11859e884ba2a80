// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include "runtime/Form.h"

#include <array>

namespace runtime {
class Label;
class PictureButton;
class Timer;
}

// The clover window: while it is open the fortune is drawn ten times a
// second; a click on any clover keeps the latest draw and shows the result.
class FrmMain final : public runtime::Form
{
    Q_OBJECT

public:
    FrmMain();

    runtime::Timer *const Timer1;
    std::array<runtime::PictureButton *, 5> Cmd1{};
    std::array<runtime::Label *, 2> Label1{};

protected:
    void load() override;

private:
    void Timer1_Timer();
    void Cmd1_Click(int index);
};
