// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// The program knows some of what Qt says by its words only: Debian's Qt says
// each of them as the program's table has it. A row fails by the wording's
// name when Qt words it otherwise.
#include "runtime/system/QtMessages.h"

#include <QCommandLineParser>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class TstQtWordings : public QObject
{
    Q_OBJECT

private slots:
    void qtSaysWhatTheProgramKnows_data()
    {
        QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, with no display to open
        QTest::addColumn<QString>("said");     // a line of the probe: the wording and the window system
        QTest::newRow("PlatformPluginNotFound") << "nowhere" << "PlatformPluginNotFound nowhere";
        QTest::newRow("PlatformPluginNotLoaded") << "xcb" << "PlatformPluginNotLoaded xcb";
        QTest::newRow("NoPlatformPlugin") << "xcb" << "NoPlatformPlugin ";
    }
    void qtSaysWhatTheProgramKnows()
    {
        QFETCH(QString, platform);
        QFETCH(QString, said);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(MORVELLE_QT_WORDINGS_PROBE), {});
        QVERIFY(probe.waitForFinished(60000));
        const QStringList lines = QString::fromLocal8Bit(probe.readAllStandardOutput()).split(u'\n');
        QVERIFY2(lines.contains(said), qPrintable(QStringLiteral("Qt no longer says it as the program's table has it; "
                                                                 "the probe saw: %1")
                                                      .arg(lines.join(u'|'))));
    }

    // The command line, parsed as the program parses it.
    void qtParserSaysWhatTheProgramKnows_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<runtime::QtWording>("wording");
        QTest::addColumn<QString>("named");
        QTest::newRow("MissingValue") << QStringList{"-style"} << runtime::QtWording::MissingValue << "-style";
        QTest::newRow("UnexpectedValue") << QStringList{"--help=yes"} << runtime::QtWording::UnexpectedValue << "--help";
    }
    void qtParserSaysWhatTheProgramKnows()
    {
        QFETCH(QStringList, arguments);
        QFETCH(runtime::QtWording, wording);
        QFETCH(QString, named);
        QCommandLineParser parser;
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(QCommandLineOption(QStringLiteral("style"), QString(), QStringLiteral("style")));
        parser.addOption(QCommandLineOption(QStringLiteral("help")));
        QVERIFY(!parser.parse(QStringList{QStringLiteral("morvelle")} + arguments));
        const runtime::QtSaid said = runtime::recogniseParseError(parser.errorText());
        QVERIFY2(said.wording == wording, qPrintable(QStringLiteral("Qt's parser no longer says it as the program's "
                                                                    "table has it; it said: %1")
                                                         .arg(parser.errorText())));
        QCOMPARE(said.named, named);
    }
};

QTEST_GUILESS_MAIN(TstQtWordings)
#include "tst_qtwordings.moc"
