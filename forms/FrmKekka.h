// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include "runtime/Form.h"

#include <array>

namespace runtime {
class ImageHolder;
class Label;
class PictureBox;
class PushButton;
}

// The result: the drawn rank's picture and message, and the end button.
class FrmKekka final : public runtime::Form
{
    Q_OBJECT

public:
    FrmKekka();

    runtime::Label *const Label1;
    runtime::PictureBox *const PicKekka;
    runtime::PushButton *const CmdEnd;
    runtime::Label *const LblMessage;
    std::array<runtime::ImageHolder *, 5> Imgkekka{};

private:
    void CmdEnd_Click();
};
