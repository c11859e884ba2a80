#include "runtime/Form.h"

#include "runtime/Program.h"
#include "runtime/Timer.h"

#include <QCloseEvent>

namespace runtime {

Form::Form(const QString &name)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    // Program decides when the run is over, not QApplication's own rule.
    setAttribute(Qt::WA_QuitOnClose, false);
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
