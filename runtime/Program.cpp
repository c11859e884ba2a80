// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/Program.h"

#include "runtime/Accessibility.h"
#include "runtime/desktop/Placement.h"
#include "runtime/desktop/ProgramIcon.h"

#include <QApplication>
#include <QTimer>
#include <QThread>

namespace runtime {

namespace {
Program *s_program = nullptr;
}

Program::Program()
    : m_random(std::make_unique<ClockSeededRandom>())
{
    Q_ASSERT(!s_program);
    s_program = this;
    // Program decides when the run is over, not QApplication's own rule.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    installAccessibility();
}

Program::~Program()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<Form *>(widget))
            delete widget;
    }
    s_program = nullptr;
}

Program *Program::instance()
{
    return s_program;
}

int Program::exec()
{
    if (!m_ended)
        return QApplication::exec();
    // Ended before the event loop ever ran: still let the closed windows go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

void Program::end()
{
    if (m_ended)
        return;
    m_ended = true;
    for (Form *form : loadedForms())
        form->close();
    emit ended();
    // Outside a running loop there is nothing to leave, and a stray exit()
    // would make the next event loop of this thread return at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

QList<Form *> Program::loadedForms() const
{
    QList<Form *> forms;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *form = qobject_cast<Form *>(widget);
        if (form && form->isLoaded())
            forms.append(form);
    }
    return forms;
}

void Program::setRandomSource(std::unique_ptr<RandomSource> source)
{
    m_random = std::move(source);
}

Form *Program::loadedForm(const QMetaObject &type) const
{
    for (Form *form : loadedForms()) {
        if (form->metaObject() == &type)
            return form;
    }
    return nullptr;
}

Form *Program::load(Form *form)
{
    form->load();
    // As designed, as far as the screen allows; again once the window manager has framed it.
    const QRect design = form->geometry();
    placeOnScreen(form, design);
    connect(form, &Form::onScreen, this, [this, form, design] {
        placeFramed(form, design);
        windowOnScreen(form);
    });
    connect(form, &Form::closed, this, &Program::windowClosed);
    return form;
}

void Program::showLoaded(Form *form)
{
    form->show();
    form->activateWindow();
}

void Program::windowClosed()
{
    // Queued: runs only after the handler that closed the window has finished.
    QMetaObject::invokeMethod(this, &Program::endIfNoWindowLeft, Qt::QueuedConnection);
}

void Program::windowOnScreen(Form *form)
{
    // Each window takes the icon once its first frame is up: reading the
    // drawings and handing them to the window system takes milliseconds that
    // the title and the result should not wait for. The first expose is
    // reported before the window draws its frame, so this waits for the event
    // loop's next turn; the icon is read only once, after the title's frame.
    QTimer::singleShot(0, form, [this, form] {
        if (m_icon.isNull())
            m_icon = programIcon();
        form->setWindowIcon(m_icon);
    });
}

void Program::endIfNoWindowLeft()
{
    if (loadedForms().isEmpty())
        end();
}

} // namespace runtime
