// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// The baseline for bench/run: the least a Qt program does to show the title
// picture. A frameless window with one 200 x 200 JPEG, compiled in; nothing else.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

class Picture final : public QWidget
{
public:
    Picture() : m_picture(QStringLiteral(":/title.jpg")) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawPixmap(0, 0, m_picture); }

private:
    QPixmap m_picture;
};

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Picture window;
    // The same kind of window in the same place as the program's title.
    window.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    window.setGeometry(377, 213, 200, 200);
    window.show();
    return application.exec();
}
