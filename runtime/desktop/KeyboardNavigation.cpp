// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/desktop/KeyboardNavigation.h"

#include "runtime/desktop/NewPresses.h"

#include <QKeyEvent>
#include <QWidget>

#include <limits>
#include <tuple>

namespace runtime {

namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Rectangles in the window's coordinates, so controls in different parents compare.
QRect placeOf(const QWidget *control)
{
    const QWidget *window = control->window();
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

bool shareHeight(const QRect &a, const QRect &b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

} // namespace

QWidget *arrowNeighbour(const QWidget *from, int key, const QList<QWidget *> &controls)
{
    const QRect here = placeOf(from);
    const QPoint centre = here.center();
    QWidget *best = nullptr;
    // Smaller is nearer: distance along the move, then across it; the tab
    // order settles the rest, as the list is in tab order and only a
    // strictly nearer control replaces the one found.
    auto bestScore = std::make_tuple(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    for (QWidget *control : controls) {
        if (control == from)
            continue;
        const QRect there = placeOf(control);
        const QPoint offset = there.center() - centre;
        bool inDirection = false;
        switch (key) {
        case Qt::Key_Left:
            inDirection = shareHeight(here, there) && offset.x() < 0;
            break;
        case Qt::Key_Right:
            inDirection = shareHeight(here, there) && offset.x() > 0;
            break;
        case Qt::Key_Up:
            inDirection = there.bottom() < here.top();
            break;
        case Qt::Key_Down:
            inDirection = there.top() > here.bottom();
            break;
        default:
            return nullptr;
        }
        if (!inDirection)
            continue;
        const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
        const auto score = across ? std::make_tuple(std::abs(offset.x()), std::abs(offset.y()))
                                  : std::make_tuple(std::abs(offset.y()), std::abs(offset.x()));
        if (score < bestScore) {
            bestScore = score;
            best = control;
        }
    }
    return best;
}

KeyboardNavigation::KeyboardNavigation(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

void KeyboardNavigation::watchControls()
{
    // A push button takes the arrows itself and walks the tab order with
    // them, so they are caught before they reach it.
    for (QWidget *control : focusableControls())
        control->installEventFilter(this);
}

QList<QWidget *> KeyboardNavigation::focusableControls() const
{
    QList<QWidget *> controls;
    for (QWidget *widget = m_window->nextInFocusChain(); widget && widget != m_window;
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(m_window)
            && m_window->isAncestorOf(widget) && !controls.contains(widget))
            controls.append(widget);
    }
    return controls;
}

bool KeyboardNavigation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Arrows on the keypad come marked as keypad keys; they are arrows all the same.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (key->key() == Qt::Key_Escape && m_escapeCloses) {
        // Like a button's keys: an Escape still held from before the window opened closes nothing.
        if (NewPresses::isNew(*key, m_window))
            m_window->close();
        return true;
    }
    auto *control = qobject_cast<QWidget *>(watched);
    if (!isArrow(key->key()) || !control || control == m_window)
        return false;
    if (QWidget *next = arrowNeighbour(control, key->key(), focusableControls()))
        next->setFocus(Qt::TabFocusReason);
    return true; // at the window's edge the focus stays
}

} // namespace runtime
