#include "runtime/Startup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>

namespace runtime {

namespace {

// The one Startup while Qt opens the display: Qt's message handler is a plain function.
Startup *s_opening = nullptr;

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

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

Startup::Startup(int argc, char **argv)
{
    readCommandLine(argc, argv);
    if (m_exitStatus)
        return;
    s_opening = this;
    m_previousHandler = qInstallMessageHandler(&Startup::whileOpening);
    // Libraries under Qt (libwayland, libxcb) write to standard error
    // themselves; what they say is kept until the display is open.
    m_standardError.hold();
}

Startup::~Startup()
{
    if (s_opening == this)
        displayOpened();
}

void Startup::readCommandLine(int argc, char **argv)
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
        print(stderr, QStringLiteral("%1: %2 Try '%1 --help'.\n").arg(m_programName, parser.errorText()));
        m_exitStatus = 2;
        return;
    }
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), m_programName);
        print(stdout, text);
        m_exitStatus = 0;
        return;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                    QCoreApplication::applicationVersion()));
        m_exitStatus = 0;
        return;
    }
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, QStringLiteral("%1: unexpected argument '%2'; the program takes none. Try '%1 --help'.\n")
                          .arg(m_programName, parser.positionalArguments().first()));
        m_exitStatus = 2;
        return;
    }
    m_displayOption = parser.value(QStringLiteral("display"));
}

void Startup::whileOpening(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Startup *startup = s_opening;
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin")))
        startup->noDisplay();
    startup->m_held.append({type, context.category, context.file, context.function, context.line, text});
    if (type == QtFatalMsg) {
        // Some other failure: let Qt report it as it would.
        startup->m_standardError.release(true);
        startup->passOnHeldMessages(); // the fatal one last; Qt aborts after it
        qInstallMessageHandler(startup->m_previousHandler);
    }
}

void Startup::noDisplay()
{
    // Qt names each window system it could not open in a message of its own.
    static const QRegularExpression failed(QStringLiteral("platform plugin \"([^\"]+)\""));
    QStringList platforms;
    for (const Message &message : m_held) {
        const QRegularExpressionMatch match = failed.match(message.text);
        if (match.hasMatch() && !platforms.contains(match.captured(1)))
            platforms.append(match.captured(1));
    }
    if (platforms.isEmpty()) // said only in the last message, if at all
        platforms.append(QStringLiteral("xcb"));
    QStringList attempts;
    for (const QString &platform : std::as_const(platforms))
        attempts.append(tried(platform));
    m_standardError.release(false);
    print(stderr, QStringLiteral("%1: no display to open: tried %2\n").arg(m_programName, attempts.join(QStringLiteral(", then "))));
    // Nothing is left to tidy: no window was ever opened. No abort, so no core file.
    std::_Exit(1);
}

QString Startup::tried(const QString &platform) const
{
    if (platform == u"xcb") {
        const QString display = m_displayOption.isEmpty() ? qEnvironmentVariable("DISPLAY") : m_displayOption;
        if (display.isEmpty())
            return QStringLiteral("X11, but DISPLAY is not set");
        return QStringLiteral("X11 display \"%1\"").arg(display);
    }
    if (platform.startsWith(u"wayland")) {
        const QString display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
        return QStringLiteral("Wayland display \"%1\"").arg(display);
    }
    return QStringLiteral("the window system \"%1\"").arg(platform);
}

void Startup::displayOpened()
{
    if (s_opening != this)
        return;
    s_opening = nullptr;
    m_standardError.release(true);
    qInstallMessageHandler(m_previousHandler);
    passOnHeldMessages();
}

void Startup::passOnHeldMessages()
{
    const QList<Message> held = std::exchange(m_held, {});
    for (const Message &message : held) {
        const QMessageLogContext context(message.file.constData(), message.line, message.function.constData(),
                                         message.category.constData());
        if (m_previousHandler)
            m_previousHandler(message.type, context, message.text);
        else
            print(stderr, qFormatLogMessage(message.type, context, message.text) + u'\n');
    }
}

} // namespace runtime
