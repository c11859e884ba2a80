// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include "runtime/Accessibility.h"

#include <QApplication>
#include <QWidget>

#include <functional>
#include <utility>

// The program's windows as its handlers use them. A window is built when it
// is first asked for, to be shown at once or once filled, and destroyed when
// it closes, by the program or by the user; the program runs while one is open.
namespace runtime {

// The open window of type F, or null.
template <class F>
F *shown()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<F *>(window); form && form->isVisible())
            return form;
    }
    return nullptr;
}

// The program's open windows.
QList<QWidget *> openWindows();

// Readies a window built to be shown: placed on the screen, destroyed on
// closing, its timers started by its first frame on the screen.
void load(QWidget *window);

// The open window of type F, or one built from the arguments, readied and
// not shown yet.
template <class F, class... Arguments>
F &window(Arguments &&...arguments)
{
    F *form = shown<F>();
    if (!form) {
        // Before the window is built: its controls may reach a screen reader as they are made.
        installAccessibility();
        form = new F(std::forward<Arguments>(arguments)...);
        load(form);
    }
    return *form;
}

// Shows the window and gives it the keyboard.
inline void show(QWidget &window)
{
    window.show();
    window.activateWindow();
}

// Shows the window of type F, building it from the arguments first if it is not open.
template <class F, class... Arguments>
F &show(Arguments &&...arguments)
{
    F &form = window<F>(std::forward<Arguments>(arguments)...);
    show(form);
    return form;
}

// Runs the action once, from the event loop, after the window's first frame
// is drawn (at once if it is drawn already); not if the window has closed.
void afterFirstFrame(QWidget *window, std::function<void()> action);

// Ends the program at once: every window closes and no further event runs.
void endProgram();

// Runs the windows until the program ends; at once if no window is open.
int exec();

} // namespace runtime
