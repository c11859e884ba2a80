// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/PictureButton.h"

#include "runtime/Pictures.h"

#include <QKeyEvent>
#include <QPainter>

namespace runtime {

PictureButton::PictureButton(const QString &caption, QWidget *parent, const QPixmap &picture)
    : QPushButton(caption, parent)
    , m_picture(picture)
{
    setAutoDefault(false); // Enter is handled below, in a dialog too
    if (!picture.isNull())
        setAttribute(Qt::WA_Hover); // the face's border lights up under the mouse
}

void PictureButton::setArrowMoves(QWidget *left, QWidget *right, QWidget *up, QWidget *down)
{
    m_arrowMoves = {{Qt::Key_Left, left}, {Qt::Key_Right, right}, {Qt::Key_Up, up}, {Qt::Key_Down, down}};
}

void PictureButton::focusInEvent(QFocusEvent *event)
{
    // The style draws its focus mark only once the keyboard has moved the
    // focus in the window; a window opening on this button shows it at once.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    QPushButton::focusInEvent(event);
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    // The keypad's keys come marked as such; they are Enter and arrows all the same.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
    } else if (plain && m_arrowMoves.contains(event->key())) {
        if (QWidget *next = m_arrowMoves.value(event->key()))
            next->setFocus(Qt::TabFocusReason);
    } else {
        QPushButton::keyPressEvent(event);
    }
}

void PictureButton::paintEvent(QPaintEvent *event)
{
    if (m_picture.isNull()) {
        QPushButton::paintEvent(event);
        if (!hasFocus())
            return;
        // The style's own mark is a one-pixel outline, easily missed; this one is not.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 2, 2);
        return;
    }
    QPainter painter(this);
    paintFace(painter);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal inset = 1 + focusMarkWidth / 2.0;
        painter.setPen(QPen(QColor::fromRgb(focusMarkColor), focusMarkWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 2, 2);
    }
}

void PictureButton::paintFace(QPainter &painter)
{
    // A plain white face, so the picture's white ground melts into it.
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hovered = underMouse() && isEnabled();
    painter.setPen(palette().color(hovered ? QPalette::Highlight : QPalette::Dark));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    if (isDown()) {
        painter.setPen(QColor(0, 0, 0, 48)); // sunk: shade along the top and left
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
    } else {
        painter.setPen(QColor(0, 0, 0, 24)); // raised: shade along the bottom
        painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    }

    // The picture above the caption, the pair centred in the face; pressed, both sink a pixel.
    constexpr int gap = 2;
    const QSize pictureSize = m_picture.deviceIndependentSize().toSize();
    const int captionHeight = fontMetrics().height();
    const int sink = isDown() ? 1 : 0;
    const int top = (height() - pictureSize.height() - gap - captionHeight) / 2 + sink;
    drawPicture(painter, QPoint((width() - pictureSize.width()) / 2 + sink, top), m_picture);
    // The caption in the design's black on the white face, not the theme's button text.
    painter.setPen(Qt::black);
    painter.drawText(QRect(sink, top + pictureSize.height() + gap, width(), captionHeight),
                     Qt::AlignHCenter | Qt::AlignTop, text());
}

} // namespace runtime
