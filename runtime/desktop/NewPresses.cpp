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

// A key event reaches its window first, which hands it on to a control: a
// press kept from the window reaches none.
bool NewPresses::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWindowType() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    const auto &key = *static_cast<QKeyEvent *>(event);
    if (!worksControls(key.key()))
        return false;
    if (event->type() == QEvent::KeyRelease) {
        m_releases.insert(key.key(), key.timestamp());
        return false;
    }
    // On X11 a repeat may come unmarked, as a release and a press with the
    // same server time. A window system that gives no times shows no pair, and
    // a press with no release seen before it is new: the release may have
    // gone to another program's window while none of ours had the focus.
    const auto release = m_releases.constFind(key.key());
    const bool repeatPair = release != m_releases.cend() && key.timestamp() != 0
        && key.timestamp() - *release <= repeatPairGap;
    m_releases.remove(key.key());
    return key.isAutoRepeat() || repeatPair;
}

} // namespace runtime
