// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace runtime {
class RandomSource;
}

// The title picture, shown for one second when the program starts.
class FrmTitle final : public QWidget
{
    Q_OBJECT

public:
    // The random source goes on to the clover window.
    explicit FrmTitle(runtime::RandomSource &random);

    QTimer Timer1{this};
    const QPixmap picture;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Timer1_Timer();

    runtime::RandomSource &m_random;
};
