// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/desktop/KeyboardNavigation.h"

#include "runtime/desktop/NewPresses.h"

#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace runtime {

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
    for (QWidget *widget = m_window->nextInFocusChain(); widget && widget != m_window;
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && m_window->isAncestorOf(widget))
            widget->installEventFilter(this); // once, however often asked
    }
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
        if (NewPresses::isNew(*key))
            m_window->close();
        return true;
    }
    if (watched == m_window)
        return false;
    static constexpr std::pair<int, QWidget *ArrowMoves::*> arrows[] = {
        {Qt::Key_Left, &ArrowMoves::left}, {Qt::Key_Right, &ArrowMoves::right},
        {Qt::Key_Up, &ArrowMoves::up}, {Qt::Key_Down, &ArrowMoves::down}};
    for (const auto &[arrow, towards] : arrows) {
        if (key->key() != arrow)
            continue;
        if (QWidget *next = m_arrowMoves.value(qobject_cast<QWidget *>(watched)).*towards)
            next->setFocus(Qt::TabFocusReason);
        return true; // at the window's edge the focus stays
    }
    return false;
}

} // namespace runtime
