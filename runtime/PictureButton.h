// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QHash>
#include <QPixmap>
#include <QPushButton>

namespace runtime {

// A push button that Enter presses as well as Space (only a new press, see
// NewPresses) and that always shows where the keyboard is: focused, it has a
// ring along its edge from the moment its window opens, not only after a Tab.
// With a picture it has a plain white face, the picture above its caption.
class PictureButton final : public QPushButton
{
    Q_OBJECT

public:
    PictureButton(const QString &caption, QWidget *parent, const QPixmap &picture = {});

    // Where the arrow keys move the focus from this button, as its window
    // looks; none: the window ends that way, and the focus stays.
    void setArrowMoves(QWidget *left, QWidget *right, QWidget *up, QWidget *down);

    // The ring of a picture button: this wide, in a dark colour of its own
    // that reads on the white face whatever the desktop's theme, and stronger
    // than the one-pixel border that lights up under the mouse.
    static constexpr QRgb focusMarkColor = 0xFF12398A;
    static constexpr int focusMarkWidth = 3;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintFace(QPainter &painter);

    QPixmap m_picture;
    QHash<int, QWidget *> m_arrowMoves;
};

} // namespace runtime
