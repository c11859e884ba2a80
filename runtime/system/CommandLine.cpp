#include "runtime/system/CommandLine.h"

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
    {"platform", "name", "Qt: the window system to use, such as xcb, wayland or offscreen."},
    {"display", "display", "Qt: the X11 display to open, in place of $DISPLAY."},
    {"style", "style", "Qt: the widget style."},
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
    parser.setApplicationDescription(QStringLiteral("単純なおみくじソフトです。"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the name and version and ends."));
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption &qt : qtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name), QString::fromUtf8(qt.description),
                                  QString::fromLatin1(qt.valueName));
        if (!qt.description)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    if (!parser.parse(arguments)) {
        printText(stderr, QStringLiteral("%1: %2 Try '%1 --help'.\n").arg(m_programName, parser.errorText()));
        m_exitStatus = 2;
        return;
    }
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), m_programName);
        printText(stdout, text);
        m_exitStatus = 0;
        return;
    }
    if (parser.isSet(version)) {
        printText(stdout, QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                    QCoreApplication::applicationVersion()));
        m_exitStatus = 0;
        return;
    }
    if (!parser.positionalArguments().isEmpty()) {
        printText(stderr, QStringLiteral("%1: unexpected argument '%2'; the program takes none. Try '%1 --help'.\n")
                          .arg(m_programName, parser.positionalArguments().first()));
        m_exitStatus = 2;
        return;
    }
    m_displayOption = parser.value(QStringLiteral("display"));
}

} // namespace runtime
