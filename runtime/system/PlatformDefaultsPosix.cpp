#include "runtime/system/PlatformDefaults.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

// - Wayland: the windows draw into shared memory, so Qt need not load the EGL
//   client-buffer integration (Mesa and its compiler, tens of megabytes, and
//   most of the time to the first frame).
// - No session bus: Qt's D-Bus would start one through autolaunch (dbus-launch)
//   and leave it behind; a desktop that runs a screen reader has a bus, so
//   without one there is nothing to connect to.

namespace runtime {

namespace {

constexpr char bufferIntegration[] = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";

QtMessageHandler s_nextHandler = nullptr;

// Qt reports the integration it was told not to load as a failure, in two
// lines; they are the program's own choice, not news for the user.
void dropBufferIntegrationNotice(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool notice = type == QtWarningMsg && qstrcmp(context.category, "qt.qpa.wayland") == 0
        && (message.startsWith(QLatin1String("Failed to load client buffer integration: \"none\""))
            || message.startsWith(QLatin1String("Available client buffer integrations:")));
    if (!notice)
        s_nextHandler(type, context, message); // Qt's own output, unless someone installed another
}

// The bus libdbus finds by itself when no address is given: $XDG_RUNTIME_DIR/bus.
bool hasRuntimeBus()
{
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty())
        return false;
    struct stat info {};
    return ::stat((runtimeDir + "/bus").constData(), &info) == 0 && S_ISSOCK(info.st_mode)
        && info.st_uid == ::geteuid();
}

} // namespace

void choosePlatformDefaults()
{
    if (!qEnvironmentVariableIsSet(bufferIntegration)) {
        qputenv(bufferIntegration, "none");
        s_nextHandler = qInstallMessageHandler(dropBufferIntegrationNotice);
    }
    // An address of a kind libdbus does not know fails at once, where an unset
    // one would autolaunch a bus.
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") && !hasRuntimeBus())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace runtime
