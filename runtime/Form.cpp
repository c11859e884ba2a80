#include "runtime/Form.h"

#include "runtime/KeyboardNavigation.h"
#include "runtime/Pictures.h"
#include "runtime/Program.h"
#include "runtime/Timer.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QPainter>

namespace runtime {

Form::Form(const QString &name)
    : m_keyboard(new KeyboardNavigation(this))
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    // Program decides when the run is over, not QApplication's own rule.
    setAttribute(Qt::WA_QuitOnClose, false);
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
    if (Program *program = Program::instance())
        program->windowClosed();
}

} // namespace runtime
