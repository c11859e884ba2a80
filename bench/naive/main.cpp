// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// A straightforward Qt version of morvelle's three windows, for bench/run: the
// way most Qt programmers would write them (QLabel pictures, QPushButton with
// an icon, QTimer), with the same pictures, fonts, sizes and timings. The
// benchmark holds morvelle's memory against it.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

// The rank drawn last; global so that bench/count can give every program the same.
int drawnRank = 1;

namespace {

const char16_t *const messages[] = {
    u"何をやっても絶好調！", u"運気は好調！", u"まずまずの運気かな？",
    u"ちょっとしたミスに注意！", u"今日はおとなしくしてよう・・・",
};

QFont gothic(int pixelSize, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QLabel *picture(const QString &file, const QRect &geometry, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(QPixmap(file));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

QLabel *text(const QString &caption, const QRect &geometry, const QFont &font, const QColor &colour,
             QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
    return label;
}

QWidget *framedWindow(const QRect &geometry)
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Morvelle"));
    window->setGeometry(geometry);
    picture(QStringLiteral(":/background.jpg"), QRect(0, 0, 400, 400), window);
    return window;
}

void showResult(int rank)
{
    QWidget *window = framedWindow(QRect(327, 222, 306, 280));
    text(QStringLiteral("今日の運勢は・・・"), QRect(64, 16, 185, 33), gothic(24), Qt::red, window);
    auto *box = new QLabel(window);
    box->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    box->setGeometry(16, 64, 273, 169);
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setPixmap(QPixmap(QStringLiteral(":/rank%1.jpg").arg(rank)));
    text(QString::fromUtf16(messages[rank - 1]), QRect(10, 114, 257, 41), gothic(19, true), Qt::black, box);
    auto *end = new QPushButton(QStringLiteral("終了"), window);
    end->setGeometry(96, 240, 121, 33);
    QObject::connect(end, &QPushButton::clicked, qApp, &QApplication::quit);
    window->show();
    end->setFocus();
}

void showClovers()
{
    QWidget *window = framedWindow(QRect(327, 211, 305, 278));
    auto *roll = new QTimer(window);
    QObject::connect(roll, &QTimer::timeout, window, [] {
        const int k = static_cast<int>(QRandomGenerator::global()->generateDouble() * 25);
        drawnRank = k <= 5 ? 1 : k <= 10 ? 2 : k <= 15 ? 3 : k <= 20 ? 4 : 5;
    });
    roll->start(100);
    const QPoint positions[] = {{8, 8}, {104, 8}, {200, 8}, {56, 112}, {152, 112}};
    const QIcon clover(QStringLiteral(":/clover.jpg"));
    for (int i = 0; i < 5; ++i) {
        auto *button = new QPushButton(QString(QChar(u'１' + i)), window);
        button->setGeometry(QRect(positions[i], QSize(89, 97)));
        button->setIcon(clover);
        button->setIconSize(QSize(45, 60));
        button->setFont(gothic(24, true, true));
        button->setStyleSheet(QStringLiteral("background: white"));
        QObject::connect(button, &QPushButton::clicked, window, [window, roll] {
            roll->stop();
            window->close();
            showResult(drawnRank);
        });
    }
    text(QStringLiteral("好きな四つ葉のクローバを"), QRect(0, 216, 297, 25), gothic(19, true), QColor(0x008000), window);
    text(QStringLiteral("クリック！"), QRect(8, 240, 297, 33), gothic(19, true), QColor(0x008000), window);
    window->show();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/morvelle.ico")));
    QWidget title;
    title.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    title.setGeometry(377, 213, 200, 199);
    picture(QStringLiteral(":/title.jpg"), QRect(0, 0, 200, 200), &title);
    title.show();
    QTimer::singleShot(1000, &title, [&title] {
        title.close();
        showClovers();
    });
    return application.exec();
}
