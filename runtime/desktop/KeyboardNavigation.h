// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QHash>
#include <QObject>

class QWidget;

namespace runtime {

// Where the arrow keys move the focus from a control, as the window looks;
// null where the window ends that way (arrows do not wrap; Tab does).
struct ArrowMoves
{
    QWidget *left = nullptr;
    QWidget *right = nullptr;
    QWidget *up = nullptr;
    QWidget *down = nullptr;
};

// The keyboard on a window beyond Tab: the arrow keys move the focus as the
// window's moves say, and keep it where they say nothing; Escape, where the
// window asks for it, closes the window as its close command does.
class KeyboardNavigation final : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardNavigation(QWidget *window);

    void setEscapeCloses(bool closes) { m_escapeCloses = closes; }
    void setArrowMoves(const QWidget *from, const ArrowMoves &moves) { m_arrowMoves.insert(from, moves); }

    // Takes in the window's focusable controls; call it when the window shows.
    void watchControls();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_escapeCloses = false;
    QHash<const QWidget *, ArrowMoves> m_arrowMoves;
};

} // namespace runtime
