// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QHash>
#include <QObject>

class QKeyEvent;
class QWidget;

namespace runtime {

// The new-press rule: a key held down from before a window was shown must not
// work a control of that window; the user has to let it go and press it
// again. One NewPresses watches the keys of the whole program (Program keeps
// it); the controls ask isNew().
class NewPresses final : public QObject
{
    Q_OBJECT

public:
    explicit NewPresses(QObject *parent = nullptr);
    ~NewPresses() override;

    // From here on, only keys pressed anew count for this window.
    void windowShown(const QWidget *window);

    // True if the key press began a new press of the key, after the window
    // holding the receiver was shown. Without a NewPresses in the program,
    // only the auto-repeat mark counts. A press is known by its key and time
    // as its window took it: one sent straight to a control, never through a
    // window, is no new press.
    static bool isNew(const QKeyEvent &press, const QWidget *receiver);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Key
    {
        quint64 pressedAt = 0; // on the clock below; 0: never seen pressed
        quint64 releaseTime = 0;
        quint64 pressTime = 0;
        bool released = false;
        bool lastPressNew = false;
    };

    bool isNewHere(const QKeyEvent &press, const QWidget *receiver) const;
    void pressed(const QKeyEvent &event);
    void released(const QKeyEvent &event);

    quint64 m_clock = 0; // counts presses and shows, to order them
    QHash<int, Key> m_keys;
    QHash<const QWidget *, quint64> m_shownAt;
};

} // namespace runtime
