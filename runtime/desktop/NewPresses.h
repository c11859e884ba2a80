// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QHash>
#include <QObject>

namespace runtime {

// The new-press rule: a key held down from before a window was shown must not
// work a control of that window; the user has to let it go and press it
// again (ARCHITECTURE.md, "Keys held over from the window before"). A repeat
// of Enter, Space or Escape is kept at its window from every control there.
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

    // A key's last release, in ms of the window system's clock, until its next press.
    QHash<int, quint64> m_releases;
};

} // namespace runtime
