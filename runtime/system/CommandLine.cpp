// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/CommandLine.h"

#include "runtime/system/Language.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace runtime {

namespace {

// Qt's standard options that --help leaves out.
constexpr const char *qtOptionsWithValue[] = {"platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                              "geometry", "qwindowicon", "icon", "qwindowtitle", "title", "name",
                                              "session", "stylesheet", "qmljsdebugger"};
constexpr const char *qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb"};

// Qt's parser says these in English unless given a translation: its words, which ours carries.
[[maybe_unused]] constexpr const char *qtParserWords[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Usage: %1"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "[options]"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Options:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays version information."),
};

} // namespace

CommandLine readCommandLine(int argc, char **argv)
{
    CommandLine line;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    line.programName = argc > 0 ? QFileInfo(arguments.first()).fileName() : QString();
    if (line.programName.isEmpty())
        line.programName = QCoreApplication::applicationName().toLower();
    if (arguments.size() <= 1)
        return line; // nothing to read: no parser, and no application for its words

    // Qt's parser says its words through the application's translations: an
    // application of its own, gone before QApplication opens the display, and
    // named as the program was started for the usage line of --help.
    QByteArray name = QFile::encodeName(line.programName);
    char *nameOnly[] = {name.data(), nullptr};
    int one = 1;
    const QCoreApplication application(one, nameOnly);

    QCommandLineParser parser;
    // "-platform" is one option, as Qt spells its own, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(translated("runtime::CommandLine", "A simple fortune-drawing program."));
    // Not Qt's own help option: it brings --help-all, which lists Qt's window
    // options only from a QGuiApplication.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  translated("runtime::CommandLine", "Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    // Qt's standard options, which Qt takes out of the arguments itself
    // (QGuiApplication's and QApplication's); --help names those a user may want.
    parser.addOptions({
        {QStringLiteral("platform"),
         translated("runtime::CommandLine", "Qt: the window system to use, such as xcb, wayland or offscreen."),
         QStringLiteral("name")},
        {QStringLiteral("display"),
         translated("runtime::CommandLine", "Qt: the X11 display to open, in place of $DISPLAY."),
         QStringLiteral("display")},
        {QStringLiteral("style"), translated("runtime::CommandLine", "Qt: the widget style."), QStringLiteral("style")},
    });
    for (const char *qt : qtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(qt), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *qt : qtFlags) {
        QCommandLineOption option(QString::fromLatin1(qt));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const auto say = [&line](std::FILE *stream, const QString &text, int status) {
        std::fputs(qPrintable(text), stream);
        line.exitStatus = status;
    };
    const auto refuse = [&](const QString &why) {
        const QString refusal = translated("runtime::CommandLine", "%1: %2 Try '%1 --help'.");
        say(stderr, refusal.arg(line.programName, why) + u'\n', 2);
    };
    if (!parser.parse(arguments)) {
        refuse(parser.errorText());
    } else if (parser.isSet(help)) {
        say(stdout, parser.helpText(), 0);
    } else if (parser.isSet(version)) {
        // The licences, as GNU and Qt programs name theirs below the version.
        const QString licence = translated("runtime::CommandLine",
                                           "MIT licence; Qt is under the LGPL-3.0. The licence texts come with the program.");
        say(stdout, QStringLiteral("%1 %2\n%3\n").arg(QCoreApplication::applicationName(),
                                                      QCoreApplication::applicationVersion(), licence), 0);
    } else if (!parser.positionalArguments().isEmpty()) {
        refuse(translated("runtime::CommandLine", "unexpected argument '%1'; the program takes none.")
                   .arg(parser.positionalArguments().constFirst()));
    }
    line.platform = parser.value(QStringLiteral("platform"));
    line.display = parser.value(QStringLiteral("display"));
    line.platformPluginPath = parser.value(QStringLiteral("platformpluginpath"));
    return line;
}

} // namespace runtime
