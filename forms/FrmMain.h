// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include "runtime/PictureButton.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <array>

namespace runtime {
class RandomSource;
}

// The clover window: while it is open the fortune is drawn ten times a
// second; a click on any clover keeps the latest draw and shows the result.
class FrmMain final : public QWidget
{
    Q_OBJECT

public:
    explicit FrmMain(runtime::RandomSource &random);

    QTimer Timer1{this};
    std::array<runtime::PictureButton *, 5> Cmd1{};
    std::array<QLabel *, 2> Label1{};
    const QPixmap picture;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Form_Load();
    void Timer1_Timer();
    void Cmd1_Click(int index);

    runtime::RandomSource &m_random;
};
