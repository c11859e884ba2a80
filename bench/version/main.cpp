// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// A plain Qt Widgets program that answers --version without a display, against
// morvelle's in bench/count: Qt's parser on a QCoreApplication of its own, made
// before the QApplication that would need the display.
#include <QApplication>
#include <QCommandLineParser>
#include <QWidget>

int main(int argc, char *argv[])
{
    {
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        QCommandLineParser parser;
        parser.addHelpOption();
        parser.addVersionOption();
        parser.process(application); // --version and --help end here
    }
    QApplication application(argc, argv);
    QWidget window;
    window.show();
    return application.exec();
}
