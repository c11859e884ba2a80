// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/DisplayOpening.h"

#include "runtime/system/CommandLine.h"
#include "runtime/system/Language.h"
#include "runtime/system/QtMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace runtime {

namespace {

// The one opening being watched: Qt's messages go to a plain function.
DisplayOpening *s_opening = nullptr;

// The display libwayland connects to.
QString waylandDisplay()
{
    return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
}

} // namespace

DisplayOpening::DisplayOpening(const CommandLine &commandLine)
    : m_programName(commandLine.programName())
    , m_displayOption(commandLine.displayOption())
{
    s_opening = this;
    watchQtMessages(&DisplayOpening::whileOpening);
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
    if (type == QtFatalMsg && recognise(context, text).wording == QtWording::NoPlatformPlugin)
        opening->cannotOpenDisplay();
    opening->m_kept.append({type, context.category, context.file, context.function, context.line, text});
    if (type == QtFatalMsg) {
        // Some other failure: let Qt report it as it would.
        opening->m_standardError.stop(true);
        watchQtMessages(nullptr);
        opening->passOnKeptMessages(); // the fatal one last; Qt aborts after it
    }
}

void DisplayOpening::cannotOpenDisplay()
{
    // Qt names each window system it tried in a message of its own: it could
    // not find the platform plugin, or found it and could not open the display.
    struct Attempt
    {
        QString platform;
        bool pluginMissing;
    };
    QList<Attempt> attempts;
    for (const Message &message : m_kept) {
        const QMessageLogContext context(message.file.constData(), message.line, message.function.constData(),
                                         message.category.constData());
        const QtSaid said = recognise(context, message.text);
        if ((said.wording == QtWording::PlatformPluginNotFound || said.wording == QtWording::PlatformPluginNotLoaded)
            && std::none_of(attempts.cbegin(), attempts.cend(),
                            [&](const Attempt &attempt) { return attempt.platform == said.named; }))
            attempts.append({said.named, said.wording == QtWording::PlatformPluginNotFound});
    }
    if (attempts.isEmpty()) // said only in the last message, if at all
        attempts.append({QStringLiteral("xcb"), false});

    // In the order tried; window systems in a row without a display are named together.
    QStringList reasons;
    QStringList withoutDisplay;
    const auto nameThoseWithoutDisplay = [&] {
        if (!withoutDisplay.isEmpty())
            reasons.append(translated("runtime::DisplayOpening", "no display to open: tried %1").arg(withoutDisplay.join(translated("runtime::DisplayOpening", ", then "))));
        withoutDisplay.clear();
    };
    for (const Attempt &attempt : std::as_const(attempts)) {
        if (attempt.pluginMissing) {
            nameThoseWithoutDisplay();
            reasons.append(pluginMissing(attempt.platform));
        } else {
            withoutDisplay.append(tried(attempt.platform));
        }
    }
    nameThoseWithoutDisplay();

    m_standardError.stop(false);
    printText(stderr, QStringLiteral("%1: %2\n").arg(m_programName, reasons.join(QStringLiteral("; "))));
    // Nothing is left to tidy: no window was ever opened. No abort, so no core file.
    std::_Exit(1);
}

QString DisplayOpening::tried(const QString &platform) const
{
    if (platform == u"xcb") {
        const QString display = x11Display();
        if (display.isEmpty())
            return translated("runtime::DisplayOpening", "X11, but DISPLAY is not set");
        return translated("runtime::DisplayOpening", "X11 display \"%1\"").arg(display);
    }
    if (platform.startsWith(u"wayland"))
        return translated("runtime::DisplayOpening", "Wayland display \"%1\"").arg(waylandDisplay());
    return translated("runtime::DisplayOpening", "the window system \"%1\"").arg(platform);
}

// The plugins of both come in Debian packages of their own: X11's with Qt's
// GUI library, which the program needs anyway, Wayland's apart, and easily
// missing on a system set up without a Wayland desktop.
QString DisplayOpening::pluginMissing(const QString &platform) const
{
    if (platform == u"xcb") {
        const QString display = x11Display();
        if (display.isEmpty())
            return translated("runtime::DisplayOpening", "Qt's X11 platform plugin is not installed (Debian package %1), and DISPLAY is not set")
                .arg(QStringLiteral("libqt6gui6"));
        return translated("runtime::DisplayOpening", "Qt's X11 platform plugin is not installed (Debian package %1), so the X11 display \"%2\" cannot be used")
            .arg(QStringLiteral("libqt6gui6"), display);
    }
    if (platform.startsWith(u"wayland"))
        return translated("runtime::DisplayOpening", "Qt's Wayland platform plugin is not installed (Debian package %1), so the Wayland display \"%2\" cannot be used")
            .arg(QStringLiteral("qt6-wayland"), waylandDisplay());
    return translated("runtime::DisplayOpening", "Qt's platform plugin \"%1\" is not installed").arg(platform);
}

QString DisplayOpening::x11Display() const
{
    return m_displayOption.isEmpty() ? qEnvironmentVariable("DISPLAY") : m_displayOption;
}

void DisplayOpening::opened()
{
    if (s_opening != this)
        return;
    s_opening = nullptr;
    m_standardError.stop(true);
    watchQtMessages(nullptr);
    passOnKeptMessages();
}

void DisplayOpening::passOnKeptMessages()
{
    const QList<Message> kept = std::exchange(m_kept, {});
    for (const Message &message : kept) {
        const QMessageLogContext context(message.file.constData(), message.line, message.function.constData(),
                                         message.category.constData());
        passOnQtMessage(message.type, context, message.text);
    }
}

} // namespace runtime
