#include "runtime/system/DisplayOpening.h"

#include "runtime/system/CommandLine.h"

#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>

namespace runtime {

namespace {

// The one opening being watched: Qt's message handler is a plain function.
DisplayOpening *s_opening = nullptr;

} // namespace

DisplayOpening::DisplayOpening(const CommandLine &commandLine)
    : m_programName(commandLine.programName())
    , m_displayOption(commandLine.displayOption())
{
    s_opening = this;
    m_previousHandler = qInstallMessageHandler(&DisplayOpening::whileOpening);
    m_standardError.start();
}

DisplayOpening::~DisplayOpening()
{
    if (s_opening == this)
        opened();
}

void DisplayOpening::whileOpening(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    DisplayOpening *opening = s_opening;
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin")))
        opening->noDisplay();
    opening->m_kept.append({type, context.category, context.file, context.function, context.line, text});
    if (type == QtFatalMsg) {
        // Some other failure: let Qt report it as it would.
        opening->m_standardError.stop(true);
        opening->passOnKeptMessages(); // the fatal one last; Qt aborts after it
        qInstallMessageHandler(opening->m_previousHandler);
    }
}

void DisplayOpening::noDisplay()
{
    // Qt names each window system it could not open in a message of its own.
    static const QRegularExpression failed(QStringLiteral("platform plugin \"([^\"]+)\""));
    QStringList platforms;
    for (const Message &message : m_kept) {
        const QRegularExpressionMatch match = failed.match(message.text);
        if (match.hasMatch() && !platforms.contains(match.captured(1)))
            platforms.append(match.captured(1));
    }
    if (platforms.isEmpty()) // said only in the last message, if at all
        platforms.append(QStringLiteral("xcb"));
    QStringList attempts;
    for (const QString &platform : std::as_const(platforms))
        attempts.append(tried(platform));
    m_standardError.stop(false);
    printText(stderr, QStringLiteral("%1: no display to open: tried %2\n").arg(m_programName, attempts.join(QStringLiteral(", then "))));
    // Nothing is left to tidy: no window was ever opened. No abort, so no core file.
    std::_Exit(1);
}

QString DisplayOpening::tried(const QString &platform) const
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

void DisplayOpening::opened()
{
    if (s_opening != this)
        return;
    s_opening = nullptr;
    m_standardError.stop(true);
    qInstallMessageHandler(m_previousHandler);
    passOnKeptMessages();
}

void DisplayOpening::passOnKeptMessages()
{
    const QList<Message> kept = std::exchange(m_kept, {});
    for (const Message &message : kept) {
        const QMessageLogContext context(message.file.constData(), message.line, message.function.constData(),
                                         message.category.constData());
        if (m_previousHandler)
            m_previousHandler(message.type, context, message.text);
        else
            printText(stderr, qFormatLogMessage(message.type, context, message.text) + u'\n');
    }
}

} // namespace runtime
