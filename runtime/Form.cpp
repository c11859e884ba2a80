// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/Form.h"

#include "runtime/Pictures.h"
#include "runtime/Timer.h"
#include "runtime/desktop/KeyboardNavigation.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

namespace runtime {

Form::Form(const QString &name)
    : m_keyboard(new KeyboardNavigation(this))
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
}

void Form::setDialog(bool dialog)
{
    m_dialog = dialog;
    m_keyboard->setEscapeCloses(dialog);
}

void Form::setArrowMoves(const QWidget *from, const ArrowMoves &moves)
{
    m_keyboard->setArrowMoves(from, moves);
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_keyboard->watchControls();
}

void Form::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void Form::setBackColor(QPalette::ColorRole role, QPalette::ColorGroup group)
{
    m_backRole = role;
    m_backGroup = group;
    update();
}

void Form::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect pictureRect(QPoint(0, 0), m_picture.deviceIndependentSize().toSize());
    const QRegion beyond = QRegion(rect()).subtracted(pictureRect);
    for (const QRect &part : beyond)
        painter.fillRect(part, palette().color(m_backGroup, m_backRole));
    drawPicture(painter, QPoint(0, 0), m_picture);
}

bool Form::event(QEvent *event)
{
    // Shown means asked for; on the screen comes with the window's first expose.
    if (event->type() == QEvent::Show && !m_beenOnScreen && windowHandle())
        windowHandle()->installEventFilter(this);
    return QWidget::event(event);
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()
        && !m_beenOnScreen) {
        m_beenOnScreen = true;
        windowHandle()->removeEventFilter(this);
        for (Timer *timer : findChildren<Timer *>())
            timer->windowOnScreen();
        emit onScreen();
        if (m_afterFirstFrame) // the frame is drawn once this expose is handled
            QTimer::singleShot(0, this, std::exchange(m_afterFirstFrame, {}));
    }
    return QWidget::eventFilter(watched, event);
}

void Form::drawOutOfSight()
{
    grab(); // into a picture of the screen's scale, which is dropped
}

void Form::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!m_loaded)
        return;
    m_loaded = false;
    // Nothing of a closed window may run again: no tick, no click waiting in the queue.
    for (Timer *timer : findChildren<Timer *>())
        timer->setEnabled(false);
    setEnabled(false);
    emit closed();
}

} // namespace runtime
