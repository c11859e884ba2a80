// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QHash>
#include <QObject>

class QKeyEvent;

namespace runtime {

// The new-press rule: a key held down from before a window was shown must not
// work a control of that window; the user has to let it go and press it
// again. One NewPresses watches the keys of the whole program (Program keeps
// it); the controls ask isNew(). No window's show time is needed: a key
// reaches a window only while it is shown, so what a new window gets of a
// key held from before is repeats, and a repeat is no new press.
class NewPresses final : public QObject
{
    Q_OBJECT

public:
    explicit NewPresses(QObject *parent = nullptr);
    ~NewPresses() override;

    // True if the key press began a new press of the key. Without a
    // NewPresses in the program, only the auto-repeat mark counts. A press is
    // known by its key and time as its window took it: one sent straight to a
    // control, never through a window, is no new press.
    static bool isNew(const QKeyEvent &press);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Key
    {
        quint64 releaseTime = 0;
        quint64 pressTime = 0;
        bool released = false;
        bool lastPressNew = false;
    };

    bool isNewHere(const QKeyEvent &press) const;
    void pressed(const QKeyEvent &event);
    void released(const QKeyEvent &event);

    QHash<int, Key> m_keys;
};

} // namespace runtime
