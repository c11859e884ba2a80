// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/QtMessages.h"

#include <QRegularExpression>

#include <array>

namespace runtime {

namespace {

// Sorts Qt's messages by known wordings and decides where they go. The first request to watch or
// to drop notices installs handle(), which gives a message to the watcher if one is set and
// otherwise to passOnQtMessage(). That one filters out the buffer integration notices when asked
// to, then calls the handler that was in place before. A watcher takes the place of this passing
// on, so it must call passOnQtMessage() itself for a message to go further.
struct Wording
{
    QtWording wording;
    const char *category; // Qt's logging category, or null for any
    const char *pattern;  // its words; a group catches what they name
};

// Debian's Qt 6.4, as its messages and its command-line parser's errors begin.
const std::array<Wording, 7> qtWordings{{
    {QtWording::PlatformPluginNotFound, nullptr, R"re(^Could not find the Qt platform plugin "([^"]+)")re"},
    {QtWording::PlatformPluginNotLoaded, nullptr, R"re(^Could not load the Qt platform plugin "([^"]+)")re"},
    {QtWording::NoPlatformPlugin, nullptr, "no Qt platform plugin could be initialized"},
    {QtWording::BufferIntegrationNotLoaded, "qt.qpa.wayland", R"re(^Failed to load client buffer integration: "none")re"},
    {QtWording::BufferIntegrationsAvailable, "qt.qpa.wayland", "^Available client buffer integrations:"},
    {QtWording::MissingValue, nullptr, "^Missing value after '([^']*)'"},
    {QtWording::UnexpectedValue, nullptr, "^Unexpected value after '([^']*)'"},
}};

QtMessageHandler s_qtOutput = nullptr; // Qt's own, or one installed before ours
MessageWatcher s_watcher = nullptr;
bool s_dropBufferIntegrationNotices = false;

void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (s_watcher)
        s_watcher(type, context, text);
    else
        passOnQtMessage(type, context, text);
}

void install()
{
    // The static's initialiser runs only once. A second qInstallMessageHandler() would return
    // handle() itself as the earlier handler, and passing a message on would then call itself
    // without end.
    static const bool installed = [] {
        s_qtOutput = qInstallMessageHandler(&handle);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

QtSaid recognise(const QMessageLogContext &context, const QString &text)
{
    // Compiled once, when Qt first says something.
    static const auto patterns = [] {
        std::array<QRegularExpression, qtWordings.size()> compiled;
        for (std::size_t i = 0; i < qtWordings.size(); ++i)
            compiled[i] = QRegularExpression(QString::fromLatin1(qtWordings[i].pattern));
        return compiled;
    }();
    for (std::size_t i = 0; i < qtWordings.size(); ++i) {
        const Wording &known = qtWordings[i];
        if (known.category && qstrcmp(context.category, known.category) != 0)
            continue;
        const QRegularExpressionMatch match = patterns[i].match(text);
        // The first match in table order wins. "Missing value after '-x'" gives MissingValue with
        // "-x"; a pattern without a group gives a null string.
        if (match.hasMatch())
            return {known.wording, match.captured(1)};
    }
    return {};
}

void watchQtMessages(MessageWatcher watcher)
{
    install();
    s_watcher = watcher;
}

void dropBufferIntegrationNotices()
{
    install();
    s_dropBufferIntegrationNotices = true;
}

void passOnQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (s_dropBufferIntegrationNotices) {
        const QtWording wording = recognise(context, text).wording;
        if (wording == QtWording::BufferIntegrationNotLoaded || wording == QtWording::BufferIntegrationsAvailable)
            return;
    }
    // Null until install() has run: a message passed on before that is dropped.
    if (s_qtOutput)
        s_qtOutput(type, context, text);
}

} // namespace runtime
