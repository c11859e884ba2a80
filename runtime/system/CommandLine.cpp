// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/CommandLine.h"

#include "runtime/system/Language.h"
#include "runtime/system/QtMessages.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace runtime {

namespace {

// Qt's standard options, which Qt takes out of the arguments itself. Without
// a value: flags; with one: given as "-name value" or "-name=value".
struct QtOption
{
    const char *name;
    const char *valueName; // null for a flag
    const char *description; // null: accepted but not listed in --help
};
constexpr QtOption qtOptions[] = {
    {"platform", "name", QT_TRANSLATE_NOOP("runtime::CommandLine", "Qt: the window system to use, such as xcb, wayland or offscreen.")},
    {"display", "display", QT_TRANSLATE_NOOP("runtime::CommandLine", "Qt: the X11 display to open, in place of $DISPLAY.")},
    {"style", "style", QT_TRANSLATE_NOOP("runtime::CommandLine", "Qt: the widget style.")},
    {"platformpluginpath", "path", nullptr},
    {"platformtheme", "theme", nullptr},
    {"plugin", "plugin", nullptr},
    {"qwindowgeometry", "geometry", nullptr},
    {"geometry", "geometry", nullptr},
    {"qwindowicon", "icon", nullptr},
    {"icon", "icon", nullptr},
    {"qwindowtitle", "title", nullptr},
    {"title", "title", nullptr},
    {"name", "name", nullptr},
    {"session", "session", nullptr},
    {"stylesheet", "file", nullptr},
    {"qmljsdebugger", "port", nullptr},
    {"reverse", nullptr, nullptr},
    {"widgetcount", nullptr, nullptr},
    {"nograb", nullptr, nullptr},
    {"dograb", nullptr, nullptr},
};

// --help, laid out as Qt lays it out, in the user's language throughout: Qt's
// own words ("Usage:", "Options:") are not translated before the application
// exists.
QString helpText(const QString &programName, const QString &description, const QList<QCommandLineOption> &options)
{
    constexpr qsizetype lineWidth = 79;
    QList<QPair<QString, QString>> rows;
    qsizetype namesWidth = 0;
    for (const QCommandLineOption &option : options) {
        if (option.flags() & QCommandLineOption::HiddenFromHelp)
            continue;
        QStringList names;
        for (const QString &name : option.names())
            names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += QStringLiteral(" <%1>").arg(option.valueName());
        namesWidth = std::max(namesWidth, left.size());
        rows.append({left, option.description()});
    }
    QString text = translated("runtime::CommandLine", "Usage: %1 [options]").arg(programName) + u'\n' + description
        + QStringLiteral("\n\n") + translated("runtime::CommandLine", "Options:") + u'\n';
    const qsizetype indent = 2 + namesWidth + 2;
    for (const auto &[left, about] : std::as_const(rows)) {
        QString line = QStringLiteral("  ") + left.leftJustified(namesWidth + 2);
        // Wrapped at spaces; a Japanese text has none and stays on one line.
        for (const QString &word : about.split(u' ')) {
            if (line.size() > indent && line.size() + 1 + word.size() > lineWidth) {
                text += line + u'\n';
                line = QString(indent, u' ');
            }
            line += (line.size() == indent ? QString() : QStringLiteral(" ")) + word;
        }
        text += line + u'\n';
    }
    return text;
}

// What is wrong with the command line, in the user's language. Qt says it in
// English only, before the application exists; it names an unknown option,
// and only its words tell an option without its value from a flag given one.
QString parseError(const QCommandLineParser &parser)
{
    if (!parser.unknownOptionNames().isEmpty())
        return translated("runtime::CommandLine", "Unknown option '%1'.").arg(parser.unknownOptionNames().first());
    const QtSaid said = recogniseParseError(parser.errorText());
    switch (said.wording) {
    case QtWording::MissingValue:
        return translated("runtime::CommandLine", "Missing value after '%1'.").arg(said.named);
    case QtWording::UnexpectedValue:
        return translated("runtime::CommandLine", "Unexpected value after '%1'.").arg(said.named);
    default:
        return parser.errorText();
    }
}

} // namespace

void printText(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

CommandLine::CommandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    m_programName = argc > 0 ? QFileInfo(arguments.first()).fileName() : QString();
    if (m_programName.isEmpty())
        m_programName = QCoreApplication::applicationName().toLower();

    QCommandLineParser parser;
    // "-platform" is one option, as Qt spells its own, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  translated("runtime::CommandLine", "Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     translated("runtime::CommandLine", "Shows the name and version and ends."));
    QList<QCommandLineOption> options{help, version};
    for (const QtOption &qt : qtOptions) {
        const QString description = qt.description ? translated("runtime::CommandLine", qt.description) : QString();
        QCommandLineOption option(QString::fromLatin1(qt.name), description, QString::fromLatin1(qt.valueName));
        if (!qt.description)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        options.append(option);
    }
    parser.addOptions(options);

    if (!parser.parse(arguments)) {
        printText(stderr, translated("runtime::CommandLine", "%1: %2 Try '%1 --help'.").arg(m_programName, parseError(parser))
                              + u'\n');
        m_exitStatus = 2;
        return;
    }
    if (parser.isSet(help)) {
        const QString description = translated("runtime::CommandLine", "A simple fortune-drawing program.");
        printText(stdout, helpText(m_programName, description, options));
        m_exitStatus = 0;
        return;
    }
    if (parser.isSet(version)) {
        // The licences, as GNU and Qt programs name theirs below the version.
        const QString licence = translated("runtime::CommandLine",
                                           "MIT licence; Qt is under the LGPL-3.0. The licence texts come with the program.");
        printText(stdout, QStringLiteral("%1 %2\n%3\n").arg(QCoreApplication::applicationName(),
                                                        QCoreApplication::applicationVersion(), licence));
        m_exitStatus = 0;
        return;
    }
    if (!parser.positionalArguments().isEmpty()) {
        printText(stderr, translated("runtime::CommandLine", "%1: unexpected argument '%2'; the program takes none. Try '%1 --help'.")
                                  .arg(m_programName, parser.positionalArguments().first())
                              + u'\n');
        m_exitStatus = 2;
        return;
    }
    m_displayOption = parser.value(QStringLiteral("display"));
}

} // namespace runtime
