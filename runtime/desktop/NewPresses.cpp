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

NewPresses *s_watching = nullptr;

} // namespace

NewPresses::NewPresses(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT(!s_watching);
    s_watching = this;
    QCoreApplication::instance()->installEventFilter(this);
}

NewPresses::~NewPresses()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
    s_watching = nullptr;
}

bool NewPresses::isNew(const QKeyEvent &press)
{
    return s_watching ? s_watching->isNewHere(press) : !press.isAutoRepeat();
}

bool NewPresses::isNewHere(const QKeyEvent &press) const
{
    if (press.isAutoRepeat())
        return false;
    const auto key = m_keys.constFind(press.key());
    return key != m_keys.cend() && key->lastPressNew && key->pressTime == press.timestamp();
}

bool NewPresses::eventFilter(QObject *watched, QEvent *event)
{
    // Each key event reaches its window first and is then handed on to a
    // control (and maybe its parents): take it once, at the window, so every
    // key of the program is seen whichever control takes it.
    if (watched->isWindowType()) {
        if (event->type() == QEvent::KeyPress)
            pressed(*static_cast<QKeyEvent *>(event));
        else if (event->type() == QEvent::KeyRelease)
            released(*static_cast<QKeyEvent *>(event));
    }
    return false;
}

void NewPresses::pressed(const QKeyEvent &event)
{
    Key &key = m_keys[event.key()];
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

void NewPresses::released(const QKeyEvent &event)
{
    if (event.isAutoRepeat())
        return;
    Key &key = m_keys[event.key()];
    key.released = true;
    key.releaseTime = event.timestamp();
}

} // namespace runtime
