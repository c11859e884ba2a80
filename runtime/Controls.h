// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace runtime {

// Controls that several windows share are named like the rest of the
// design, and a control array's elements carry their number in "index".
void setArrayIndex(QObject *control, int index);

// A label that draws its text over whatever lies behind it.
class Label : public QLabel
{
    Q_OBJECT
public:
    Label(const QString &name, const QString &caption, QWidget *parent);
    void setTextColor(const QColor &color);
};

// A push button that Enter presses as well as Space. Only a new press of the
// key works it: not a held key's repeats, nor a key that was already down
// when its window was shown. Focused, it shows a ring in the theme's
// highlight colour along its edge, from the moment its window opens.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    PushButton(const QString &name, const QString &caption, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// A button with a white face showing a picture above its caption.
class PictureButton final : public PushButton
{
    Q_OBJECT
public:
    PictureButton(const QString &name, const QString &caption, const QPixmap &picture, QWidget *parent);

    // The keyboard focus: a ring this wide along the edge, in a dark colour
    // of its own that reads on the white face whatever the desktop's theme,
    // and stronger than the one-pixel border that lights up under the mouse.
    static constexpr QRgb focusMarkColor = 0xFF12398A;
    static constexpr int focusMarkWidth = 3;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

// A holder of one of the program's pictures, kept with its window: no
// control, so nothing draws it or reads it out. The picture is decoded when
// first asked for: a window may hold several and show only one.
class ImageHolder final : public QObject
{
    Q_OBJECT
public:
    ImageHolder(const QString &name, const QString &pictureFile, QObject *parent);
    const QPixmap &picture() const;
    // What the picture shows, in words: the name a box showing it takes.
    const QString &accessibleName() const { return m_accessibleName; }
    void setAccessibleName(const QString &name) { m_accessibleName = name; }

private:
    QString m_pictureFile;
    QString m_accessibleName;
    mutable QPixmap m_picture;
};

// A box with a sunken frame. It shows its picture from the top-left corner of
// its inside, at natural size and clipped to the box; controls placed in
// inside() stay on top of the picture, and labels there take an ink that
// reads on what the box shows.
class PictureBox final : public QFrame
{
    Q_OBJECT
public:
    PictureBox(const QString &name, QWidget *parent);

    QWidget *inside() const { return m_inside; }
    const QPixmap &picture() const { return m_picture; }
    // Shows the holder's picture; the box takes the holder's name for screen readers.
    void setPicture(const ImageHolder &holder);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Inside;
    void updateInk();
    QWidget *m_inside;
    QPixmap m_picture;
};

} // namespace runtime
