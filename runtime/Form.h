// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include "runtime/desktop/KeyboardNavigation.h"

#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <functional>

namespace runtime {

// A top-level window of the program. It is built by its constructor, loaded
// by Program::show, and destroyed when it closes, whether the program closes
// it (QWidget::close) or the user does with the window system's close command.
// Its timers count from its first frame on the screen.
class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(const QString &name);

    // True from construction until the window closes.
    bool isLoaded() const { return m_loaded; }

    // A dialog: screen readers meet it as one, and Escape closes it as its
    // close command does. An ordinary window otherwise.
    bool isDialog() const { return m_dialog; }

    // True once the window has been on the screen (exposed); its timers count from then.
    bool hasBeenOnScreen() const { return m_beenOnScreen; }

    // The window's picture (see setPicture).
    const QPixmap &picture() const { return m_picture; }

    // Runs the action once, from the event loop, after the window's first frame.
    void afterFirstFrame(std::function<void()> action) { m_afterFirstFrame = std::move(action); }

    // Builds the window's widgets and draws them once where no one sees,
    // without loading or showing it.
    void drawOutOfSight();

signals:
    // The window's first frame is on the screen (its first expose).
    void onScreen();
    // The window closed, by the program or by the user; it is no longer loaded.
    void closed();

protected:
    // The window's load event: runs once, after it is built and before it shows.
    virtual void load() {}

    // The window's picture: drawn from the top-left corner of the client area
    // at natural size. Where the window is larger, its back colour shows, a
    // colour of the running palette so it follows the desktop's theme.
    void setPicture(const QPixmap &picture);
    void setBackColor(QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active);
    void setDialog(bool dialog);
    // Where the arrow keys move the focus from the control.
    void setArrowMoves(const QWidget *from, const ArrowMoves &moves);

    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class Program;
    bool m_loaded = true;
    bool m_dialog = false;
    KeyboardNavigation *m_keyboard;
    bool m_beenOnScreen = false;
    std::function<void()> m_afterFirstFrame;
    QPixmap m_picture;
    QPalette::ColorRole m_backRole = QPalette::Window;
    QPalette::ColorGroup m_backGroup = QPalette::Active;
};

} // namespace runtime
