// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/desktop/NewPresses.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace runtime {

namespace {

// The longest gap, in ms of the window system's clock, between the release
// and the press of one auto-repeat. The X server gives both the same time;
// a hand needs tens of milliseconds to let a key go and press it again.
constexpr quint64 repeatPairGap = 5;

bool worksControls(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Escape;
}

} // namespace

NewPresses::NewPresses(QObject *application)
    : QObject(application)
{
    application->installEventFilter(this);
}

void NewPresses::watch()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application->findChild<NewPresses *>(QString(), Qt::FindDirectChildrenOnly))
        new NewPresses(application);
}

bool NewPresses::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto &key = *static_cast<QKeyEvent *>(event);
    // Each key event reaches its window first and is then handed on to a
    // control (and maybe its parents): taken once, at the window. A press
    // handed to a control that no window took is no new press.
    if (watched->isWindowType())
        taken(key);
    else if (event->type() == QEvent::KeyPress && worksControls(key.key()))
        return !isNew(key);
    return false;
}

void NewPresses::taken(const QKeyEvent &event)
{
    Key &key = m_keys[event.key()];
    if (event.type() == QEvent::KeyRelease) {
        if (!event.isAutoRepeat()) {
            key.released = true;
            key.releaseTime = event.timestamp();
        }
        return;
    }
    // Auto-repeat does not always say so itself: on X11 a repeat is a release
    // and a press with the same server time, and the toolkit marks the pair
    // only when it sees both at once. A window system that gives no times
    // cannot show a pair: every unmarked press is new.
    const bool repeatPair = key.released && event.timestamp() != 0
        && event.timestamp() - key.releaseTime <= repeatPairGap;
    key.lastPressNew = !event.isAutoRepeat() && !repeatPair;
    // Without a release seen before it, a press is still new: the release may
    // have gone to another program's window while none of ours had the focus.
    key.released = false;
    key.pressTime = event.timestamp();
}

bool NewPresses::isNew(const QKeyEvent &press) const
{
    const auto key = m_keys.constFind(press.key());
    return !press.isAutoRepeat() && key != m_keys.cend() && key->lastPressNew && key->pressTime == press.timestamp();
}

} // namespace runtime
