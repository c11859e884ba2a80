// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// The least a Qt Widgets program does for --version, against morvelle's in
// bench/count: Qt's own parser on a QCoreApplication, as there is no display.
#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application);
    return 0;
}
