// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QHash>
#include <QObject>

class QKeyEvent;

namespace runtime {

// The new-press rule: a key held down from before a window was shown must not
// work a control of that window; the user has to let it go and press it
// again. A key reaches a window only while it is shown, so what a new window
// gets of a key held from before is repeats, and a repeat is no new press.
// Presses of the keys that work controls (Enter, Space, Escape) that are not
// new never reach a control: no button is pressed, no dialog closed by them.
class NewPresses final : public QObject
{
    Q_OBJECT

public:
    // Watches every key of the application from now on; once, however often asked.
    static void watch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit NewPresses(QObject *application);

    struct Key
    {
        quint64 releaseTime = 0;
        quint64 pressTime = 0;
        bool released = false;
        bool lastPressNew = false;
    };

    void taken(const QKeyEvent &event);
    bool isNew(const QKeyEvent &press) const;

    QHash<int, Key> m_keys;
};

} // namespace runtime
