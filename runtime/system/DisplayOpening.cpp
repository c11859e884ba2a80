// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/DisplayOpening.h"

#include "runtime/system/CommandLine.h"
#include "runtime/system/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace runtime {

namespace {

CommandLine s_commandLine;
QtMessageHandler s_qtOutput = nullptr;

QString x11Display()
{
    return s_commandLine.display.isEmpty() ? qEnvironmentVariable("DISPLAY") : s_commandLine.display;
}

// The display libwayland connects to.
QString waylandDisplay()
{
    return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
}

// The window systems Qt tries, in order, by their plugins' names: those of
// -platform, else QT_QPA_PLATFORM, else Qt's default.
QStringList platformsTried()
{
    QString tried = s_commandLine.platform;
    if (tried.isEmpty())
        tried = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (tried.isEmpty()) {
#ifdef Q_OS_WIN
        tried = QStringLiteral("windows");
#else
        // X11, as Debian builds Qt, after Wayland where the session is one.
        const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
        tried = wayland ? QStringLiteral("wayland;xcb") : QStringLiteral("xcb");
#endif
    }
    QStringList platforms;
    for (const QString &platform : tried.split(u';', Qt::SkipEmptyParts))
        platforms.append(platform.section(u':', 0, 0).toLower()); // "name:arguments"
    platforms.removeDuplicates();
    return platforms;
}

// False only where the window system surely has no display: its connection
// would have nowhere to go.
bool mayHaveDisplay(const QString &platform)
{
    if (platform == u"xcb")
        return !x11Display().isEmpty();
    if (!platform.startsWith(u"wayland") || qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true;
    // libwayland's socket: WAYLAND_DISPLAY if it is a path, else that name in the runtime folder.
    if (waylandDisplay().startsWith(u'/'))
        return QFileInfo::exists(waylandDisplay());
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtimeDir.startsWith(u'/') && QFileInfo::exists(runtimeDir + u'/' + waylandDisplay());
}

// Whether Qt finds a platform plugin of that name where it looks for one: the
// plugin path it is given, and the platforms folder in each of its library
// paths (its own, QT_PLUGIN_PATH, qt.conf's).
bool hasPlugin(const QString &platform)
{
    QStringList folders;
    const QString given = s_commandLine.platformPluginPath.isEmpty()
        ? qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH")
        : s_commandLine.platformPluginPath;
    if (!given.isEmpty())
        folders.append(given);
    for (const QString &path : QCoreApplication::libraryPaths())
        folders.append(path + QStringLiteral("/platforms"));
    for (const QString &folder : std::as_const(folders)) {
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
            const QJsonObject about = QPluginLoader(file.filePath()).metaData().value(u"MetaData").toObject();
            if (about.value(u"Keys").toArray().contains(platform))
                return true;
        }
    }
    return false;
}

QString tried(const QString &platform)
{
    if (platform == u"xcb") {
        if (x11Display().isEmpty())
            return translated("runtime::DisplayOpening", "X11, but DISPLAY is not set");
        return translated("runtime::DisplayOpening", "X11 display \"%1\"").arg(x11Display());
    }
    if (platform.startsWith(u"wayland"))
        return translated("runtime::DisplayOpening", "Wayland display \"%1\"").arg(waylandDisplay());
    return translated("runtime::DisplayOpening", "the window system \"%1\"").arg(platform);
}

// The plugins of both come in Debian packages of their own: X11's with Qt's
// GUI library, which the program needs anyway, Wayland's apart, and easily
// missing on a system set up without a Wayland desktop.
QString pluginMissing(const QString &platform)
{
    if (platform == u"xcb" && x11Display().isEmpty())
        return translated("runtime::DisplayOpening", "Qt's X11 platform plugin is not installed (Debian package %1), and DISPLAY is not set")
            .arg(QStringLiteral("libqt6gui6"));
    if (platform == u"xcb")
        return translated("runtime::DisplayOpening", "Qt's X11 platform plugin is not installed (Debian package %1), so the X11 display \"%2\" cannot be used")
            .arg(QStringLiteral("libqt6gui6"), x11Display());
    if (platform.startsWith(u"wayland"))
        return translated("runtime::DisplayOpening", "Qt's Wayland platform plugin is not installed (Debian package %1), so the Wayland display \"%2\" cannot be used")
            .arg(QStringLiteral("qt6-wayland"), waylandDisplay());
    return translated("runtime::DisplayOpening", "Qt's platform plugin \"%1\" is not installed").arg(platform);
}

// Needs an application: only with one does Qt read qt.conf for its library paths.
[[noreturn]] void cannotOpenDisplay()
{
    // In the order tried; window systems in a row without a display are named together.
    QStringList reasons;
    QStringList withoutDisplay;
    const auto nameThoseWithoutDisplay = [&] {
        if (!withoutDisplay.isEmpty())
            reasons.append(translated("runtime::DisplayOpening", "no display to open: tried %1")
                               .arg(withoutDisplay.join(translated("runtime::DisplayOpening", ", then "))));
        withoutDisplay.clear();
    };
    for (const QString &platform : platformsTried()) {
        if (hasPlugin(platform)) {
            withoutDisplay.append(tried(platform));
        } else {
            nameThoseWithoutDisplay();
            reasons.append(pluginMissing(platform));
        }
    }
    nameThoseWithoutDisplay();
    const QString line = QStringLiteral("%1: %2\n").arg(s_commandLine.programName, reasons.join(QStringLiteral("; ")));
    std::fputs(qPrintable(line), stderr);
    // Nothing is left to tidy: no window was ever opened. No abort, so no core file.
    std::_Exit(1);
}

void whileStarting(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Until a window system is open, Qt speaks of those it tries: what stood
    // in the way goes in one line, where none could be opened.
    if (QCoreApplication::instance() && QGuiApplication::platformName().isEmpty()) {
        if (type == QtFatalMsg)
            cannotOpenDisplay();
        return;
    }
    if (type == QtFatalMsg || !QByteArrayView(context.category).startsWith("qt.qpa."))
        s_qtOutput(type, context, text);
}

// Qt's warnings of what others do with a window the program has already taken
// down: the answer is given, and there is nothing for the user to do.
bool isNoNews(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtWarningMsg)
        return false;
    const QByteArrayView category(context.category);
    // Qt 6.8's Wayland text input, whenever the compositor takes the keyboard
    // from such a window, as mutter does for each window the program closes.
    if (category == "qt.qpa.wayland.textinput")
        return true;
    // Qt 6.8, whenever a screen reader asks about such a window before it has
    // heard that it went: the screen reader gets an error, as it expects.
    return category == "qt.accessibility.atspi" && text.startsWith(u"Could not find accessible on path:");
}

void whileRunning(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!isNoNews(type, context, text))
        s_qtOutput(type, context, text);
}

} // namespace

void openingDisplay(const CommandLine &commandLine)
{
    s_commandLine = commandLine;
    const QStringList platforms = platformsTried();
    if (std::none_of(platforms.cbegin(), platforms.cend(), mayHaveDisplay)) {
        int argc = 1;
        char name[] = "morvelle";
        char *argv[] = {name, nullptr};
        const QCoreApplication application(argc, argv);
        cannotOpenDisplay();
    }
    s_qtOutput = qInstallMessageHandler(&whileStarting);
}

void displayOpened()
{
    // The first window is made before the event loop runs: Qt's platform
    // warnings on the way to it, such as the Wayland buffer integration the
    // program left out (PlatformDefaults), are no news for the user; from
    // then on, only those of isNoNews.
    QTimer::singleShot(0, qApp, [] { qInstallMessageHandler(&whileRunning); });
}

} // namespace runtime
