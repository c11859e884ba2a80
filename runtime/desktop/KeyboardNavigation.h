// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QList>
#include <QObject>

class QWidget;

namespace runtime {

// The control an arrow key moves the focus to, among a window's focusable
// controls given in tab order, or null where the window ends in that
// direction (arrows do not wrap; Tab does). The move follows the window as it
// looks: Left and Right stay in the row, the nearest control beside this one
// that shares some of its height; Up and Down go to the nearest row above or
// below, to the control nearest in height, then the one nearest across, and
// where two are equally near (a control set under the gap between two), to
// the earlier in tab order.
QWidget *arrowNeighbour(const QWidget *from, int key, const QList<QWidget *> &controls);

// The keyboard on a window beyond Tab: the arrow keys move the focus as
// arrowNeighbour says, and Escape, where the window asks for it, closes the
// window as its close command does.
class KeyboardNavigation final : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardNavigation(QWidget *window);

    void setEscapeCloses(bool closes) { m_escapeCloses = closes; }

    // Takes in the window's focusable controls; call it when the window shows.
    void watchControls();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QWidget *> focusableControls() const;
    QWidget *m_window;
    bool m_escapeCloses = false;
};

} // namespace runtime
