// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/Controls.h"

#include "runtime/Pictures.h"
#include "runtime/desktop/Ink.h"
#include "runtime/desktop/NewPresses.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace runtime {

void setArrayIndex(QObject *control, int index)
{
    control->setProperty("index", index);
}

Label::Label(const QString &name, const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setAutoFillBackground(false);
}

void Label::setTextColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

PushButton::PushButton(const QString &name, const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setObjectName(name);
    setAutoDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter comes marked as a keypad key; it is Enter all the same.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (NewPresses::isNew(*event))
            click();
        event->accept();
        return;
    }
    // Space clicks when it is let go, and only a button it has put down.
    if (event->key() == Qt::Key_Space && !NewPresses::isNew(*event)) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void PushButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    // The style's own mark is a one-pixel outline, easily missed; this one is not.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 2, 2);
}

PictureButton::PictureButton(const QString &name, const QString &caption, const QPixmap &picture,
                             QWidget *parent)
    : PushButton(name, caption, parent)
    , m_picture(picture)
{
    setAttribute(Qt::WA_Hover); // the border lights up under the mouse
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);

    // A plain white face, so the picture's white ground melts into it.
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool hovered = underMouse() && isEnabled();
    painter.setPen(palette().color(hovered ? QPalette::Highlight : QPalette::Dark));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(face, 3, 3);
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
    const QRect captionRect(sink, top + pictureSize.height() + gap, width(), captionHeight);
    painter.setPen(inkOnArt()); // on the white face, not the theme's button text
    painter.drawText(captionRect, Qt::AlignHCenter | Qt::AlignTop, text());

    // Always show where the keyboard is: the first clover has it from the start.
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal inset = 1 + focusMarkWidth / 2.0;
        painter.setPen(QPen(QColor::fromRgb(focusMarkColor), focusMarkWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 2, 2);
    }
}

ImageHolder::ImageHolder(const QString &name, const QString &pictureFile, QObject *parent)
    : QObject(parent)
    , m_pictureFile(pictureFile)
{
    setObjectName(name);
}

const QPixmap &ImageHolder::picture() const
{
    if (m_picture.isNull())
        m_picture = runtime::picture(m_pictureFile);
    return m_picture;
}

class PictureBox::Inside final : public QWidget
{
public:
    explicit Inside(PictureBox *box) : QWidget(box), m_box(box) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        drawPicture(painter, QPoint(0, 0), m_box->picture());
    }

private:
    PictureBox *m_box;
};

PictureBox::PictureBox(const QString &name, QWidget *parent)
    : QFrame(parent)
    , m_inside(new Inside(this))
{
    setObjectName(name);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    updateInk();
}

void PictureBox::setPicture(const ImageHolder &holder)
{
    m_picture = holder.picture();
    setAccessibleName(holder.accessibleName());
    updateInk();
    m_inside->update();
}

void PictureBox::updateInk()
{
    // Labels in the box take the inside's text colour unless they set their own.
    m_inside->setPalette(inkInPictureBox(palette(), !m_picture.isNull()));
}

void PictureBox::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateInk(); // the theme changed: the empty box's text follows it
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_inside->setGeometry(contentsRect());
}

} // namespace runtime
