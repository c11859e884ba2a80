// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include "runtime/PictureButton.h"

#include <QDialog>
#include <QLabel>
#include <QPixmap>

#include <array>

// The result: the drawn rank's picture and message, and the end button. A
// dialog, as screen readers meet it and Escape closes it.
class FrmKekka final : public QDialog
{
    Q_OBJECT

public:
    FrmKekka();

    QLabel *const Label1;
    QLabel *const PicKekka;
    runtime::PictureButton *const CmdEnd;
    QLabel *const LblMessage;
    // The five rank pictures, best first.
    const std::array<QPixmap, 5> Imgkekka;
    const QPixmap picture;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void CmdEnd_Click();
};
