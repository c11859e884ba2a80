// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/PlatformDefaults.h"


#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"
#include <wayland-client.h>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

// - Wayland: every window needs a frame (title bar, caption, close, minimise
//   and maximise), drawn by the compositor or by Qt.
//   * Qt 6.8 draws its frame into shared memory, in GNOME's look (its adwaita
//     plugin) where the desktop is GNOME and in its own elsewhere, and loads
//     its EGL client-buffer integration only for an OpenGL window. Nothing is
//     asked or set, but where Qt has no plugin for the desktop's look and
//     Xwayland is there: then the compositor is asked, as for Qt 6.4.
//   * Qt 6.4 draws a frame only with that integration loaded (Mesa and its
//     compiler: two and a half times the memory, and most of the time to the
//     first frame). Before Qt connects, the compositor is asked whether it
//     draws the frame of a toplevel that asks it to (one never shown).
//     Where it does (KDE Plasma, sway, labwc), Qt is told to load no
//     integration (offering xdg-decoration is not enough: a compositor may
//     answer client_side). Where it leaves frames to its clients (GNOME's
//     mutter, weston) and the session has Xwayland, the windows go through
//     X11, framed by the compositor in the desktop's own look at X11's memory.
//   * No Xwayland, the user asked for Wayland, or no answer within a second:
//     Qt loads its integration and draws the frame itself where it must.
//   * A socket handed over in WAYLAND_SOCKET is Qt's alone (libwayland takes
//     it on connecting): nothing is asked through it, and Qt frames as above.
//   The user's own QT_QPA_PLATFORM, -platform and QT_WAYLAND_* settings win.
//   Qt's source shows the frame in shared memory in 6.8.2 and not in 6.4.2;
//   the releases between keep the route of 6.4, which frames the windows too.
// - Characters: Qt runs on a UTF-8 LC_CTYPE and, in a locale of another
//   character set ("C", or one not installed), switches to a UTF-8 one itself;
//   Qt 6.8 says so in four lines on standard error. The same switch is made
//   first here, where Qt will read it, so that the program's output is its own.
// - No session bus: Qt's D-Bus would start one through autolaunch (dbus-launch)
//   and leave it behind; a desktop that runs a screen reader has a bus, so
//   without one there is nothing to connect to. An address of a kind libdbus
//   does not know fails at once.

namespace runtime {

namespace {

constexpr char bufferIntegration[] = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";

// Reads the compositor's events until done() or the deadline; whether done.
bool dispatchUntil(wl_display *display, const QDeadlineTimer &deadline, const std::function<bool()> &done)
{
    while (!done()) {
        pollfd socket{wl_display_get_fd(display), POLLIN, 0};
        if (wl_display_flush(display) < 0 || ::poll(&socket, 1, int(deadline.remainingTime())) <= 0
            || wl_display_dispatch(display) < 0)
            return false;
    }
    return true;
}

template<typename T>
void bindIf(wl_registry *registry, uint32_t name, const char *offered, const wl_interface &interface, T *&proxy)
{
    if (!proxy && std::strcmp(offered, interface.name) == 0)
        proxy = static_cast<T *>(wl_registry_bind(registry, name, &interface, 1));
}

// One connection to the compositor, and what the probe made on it.
struct Probe
{
    explicit Probe(wl_display *display) : display(display) {}
    Probe(const Probe &) = delete; // one disconnect per connection
    Probe &operator=(const Probe &) = delete;
    wl_display *const display;
    wl_registry *registry = nullptr;
    wl_callback *sync = nullptr;
    wl_compositor *compositor = nullptr;
    xdg_wm_base *shell = nullptr;
    zxdg_decoration_manager_v1 *decorations = nullptr;
    wl_surface *surface = nullptr;
    xdg_surface *shellSurface = nullptr;
    xdg_toplevel *toplevel = nullptr;
    zxdg_toplevel_decoration_v1 *decoration = nullptr;
    bool listed = false;
    uint32_t mode = 0; // the compositor's answer
    ~Probe()
    {
        for (void *proxy : std::initializer_list<void *>{decoration, toplevel, shellSurface, surface, decorations,
                                                         shell, compositor, sync, registry}) {
            if (proxy)
                wl_proxy_destroy(static_cast<wl_proxy *>(proxy));
        }
        wl_display_disconnect(display);
    }
};

const wl_registry_listener registryListener = {
    [](void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t) {
        auto &probe = *static_cast<Probe *>(data);
        bindIf(registry, name, interface, wl_compositor_interface, probe.compositor);
        bindIf(registry, name, interface, xdg_wm_base_interface, probe.shell);
        bindIf(registry, name, interface, zxdg_decoration_manager_v1_interface, probe.decorations);
    },
    [](void *, wl_registry *, uint32_t) {},
};
const wl_callback_listener syncListener = {
    [](void *data, wl_callback *, uint32_t) { static_cast<Probe *>(data)->listed = true; },
};
const zxdg_toplevel_decoration_v1_listener decorationListener = {
    [](void *data, zxdg_toplevel_decoration_v1 *, uint32_t mode) { static_cast<Probe *>(data)->mode = mode; },
};

} // namespace

// The toplevel asked about is never shown, as it gets no buffer.
Compositor askWaylandCompositor()
{
    // Without a runtime folder, libwayland would say so on standard error.
    const bool findable = qgetenv("WAYLAND_DISPLAY").startsWith('/') || qgetenv("XDG_RUNTIME_DIR").startsWith('/');
    wl_display *display = findable ? wl_display_connect(nullptr) : nullptr;
    if (!display)
        return Compositor::Unreachable;
    Probe probe{display};
    const QDeadlineTimer deadline(1000); // for the whole exchange
    probe.registry = wl_display_get_registry(display);
    wl_registry_add_listener(probe.registry, &registryListener, &probe);
    probe.sync = wl_display_sync(display);
    wl_callback_add_listener(probe.sync, &syncListener, &probe);
    if (!dispatchUntil(display, deadline, [&] { return probe.listed; }))
        return Compositor::Unreachable;
    if (!probe.compositor || !probe.shell || !probe.decorations)
        return Compositor::LeavesFrames;
    probe.surface = wl_compositor_create_surface(probe.compositor);
    probe.shellSurface = xdg_wm_base_get_xdg_surface(probe.shell, probe.surface);
    probe.toplevel = xdg_surface_get_toplevel(probe.shellSurface);
    probe.decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(probe.decorations, probe.toplevel);
    zxdg_toplevel_decoration_v1_add_listener(probe.decoration, &decorationListener, &probe);
    zxdg_toplevel_decoration_v1_set_mode(probe.decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    wl_surface_commit(probe.surface);
    if (!dispatchUntil(display, deadline, [&] { return probe.mode != 0; }))
        return Compositor::Unreachable;
    return probe.mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE ? Compositor::DrawsFrames
                                                                      : Compositor::LeavesFrames;
}

namespace {

bool isUtf8(const char *codeset)
{
    return qstricmp(codeset, "UTF-8") == 0 || qstricmp(codeset, "utf8") == 0;
}

// The locale of the environment with Qt's choice of a UTF-8 LC_CTYPE: the same
// locale in UTF-8 where installed, else C.UTF-8; every other category unchanged.
void chooseUtf8Characters()
{
    std::setlocale(LC_ALL, ""); // as Qt does; a locale not installed leaves "C"
    if (isUtf8(nl_langinfo(CODESET)))
        return;
    QByteArray name = std::setlocale(LC_CTYPE, nullptr);
    name.truncate(name.indexOf('.') == -1 ? name.size() : name.indexOf('.'));
    name.truncate(name.indexOf('@') == -1 ? name.size() : name.indexOf('@'));
    QByteArray chosen;
    for (const QByteArray &candidate : {name + ".UTF-8", QByteArray("C.UTF-8")}) {
        if (std::setlocale(LC_CTYPE, candidate.constData())) {
            chosen = candidate;
            break;
        }
    }
    if (chosen.isEmpty())
        return; // none installed: Qt's own warning is then the truth
    // LC_ALL would override LC_CTYPE: it gives way to every category set to its value.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        for (const char *category : {"LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES",
                                     "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT",
                                     "LC_IDENTIFICATION"})
            qputenv(category, all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_CTYPE", chosen);
}

// The key of the plugin whose frame Qt 6.8 draws here, as Qt chooses it, where
// that frame has the desktop's look: on GNOME, only GNOME's.
QString framePluginForDesktop(const QProcessEnvironment &environment, QStringList keys)
{
    const QString asked = environment.value(QStringLiteral("QT_WAYLAND_DECORATION"));
    if (keys.contains(asked))
        return asked;
    const QStringList gnomeLook{QStringLiteral("adwaita"), QStringLiteral("gnome")};
    if (environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).toUpper().split(u':').contains(QStringLiteral("GNOME"))) {
        for (const QString &key : gnomeLook) {
            if (keys.contains(key))
                return key;
        }
        return {};
    }
    for (const QString &key : gnomeLook)
        keys.removeAll(key); // Qt keeps GNOME's look to GNOME
    return keys.value(0);
}

} // namespace

QList<std::pair<QByteArray, QByteArray>> platformSettings(const QProcessEnvironment &environment, bool sessionBus,
                                                         const QVersionNumber &qt,
                                                         const std::function<QStringList()> &decorationKeys,
                                                         const std::function<Compositor()> &askCompositor)
{
    const auto has = [&](const char *name) { return environment.contains(QLatin1String(name)); };
    const auto value = [&](const char *name) { return environment.value(QLatin1String(name)).toLocal8Bit(); };
    QList<std::pair<QByteArray, QByteArray>> settings;
    const QByteArray platform = value("QT_QPA_PLATFORM");
    // Qt's own rule for trying Wayland first, unless the user named a platform.
    const bool wayland = (platform.isEmpty()
                              ? has("WAYLAND_DISPLAY") || value("XDG_SESSION_TYPE") == "wayland"
                              : platform.startsWith("wayland"))
        && !has("WAYLAND_SOCKET");
    const bool noFrame = value("QT_WAYLAND_DISABLE_WINDOWDECORATION").toInt() != 0; // as Qt reads it
    const bool xwayland = platform.isEmpty() && has("DISPLAY");
    if (wayland && qt >= QVersionNumber(6, 8)) {
        // Where Qt's frame would not look like the desktop's, and the compositor leaves it to Qt.
        if (xwayland && !noFrame && framePluginForDesktop(environment, decorationKeys()).isEmpty()
            && askCompositor() == Compositor::LeavesFrames)
            settings.emplaceBack("QT_QPA_PLATFORM", "xcb;wayland");
    } else if (wayland) {
        const Compositor compositor = askCompositor();
        if (compositor == Compositor::DrawsFrames || (compositor == Compositor::LeavesFrames && noFrame)) {
            if (!has(bufferIntegration))
                settings.emplaceBack(bufferIntegration, "none"); // no frame for Qt to draw
        } else if (compositor == Compositor::LeavesFrames && xwayland) {
            settings.emplaceBack("QT_QPA_PLATFORM", "xcb;wayland"); // Wayland, framed by Qt, if Xwayland fails
        }
    }
    if (!has("DBUS_SESSION_BUS_ADDRESS") && !sessionBus)
        settings.emplaceBack("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return settings;
}

QStringList waylandDecorationKeys(const QStringList &pluginFolders)
{
    QStringList keys;
    for (const QString &folder : pluginFolders) {
        const QDir decorations(folder + QLatin1String("/wayland-decoration-client"));
        for (const QString &file : decorations.entryList(QDir::Files)) {
            // Read from the file, as Qt reads it before loading a plugin.
            const QJsonObject plugin = QPluginLoader(decorations.filePath(file)).metaData();
            if (plugin.value(QLatin1String("IID")).toString().startsWith(
                    QLatin1String("org.qt-project.Qt.WaylandClient.QWaylandDecorationFactoryInterface"))) {
                for (const QJsonValue key : plugin.value(QLatin1String("MetaData"))[QLatin1String("Keys")].toArray())
                    keys << key.toString();
            }
        }
    }
    return keys;
}

void choosePlatformDefaults()
{
    chooseUtf8Characters();
    // The bus libdbus finds by itself when no address is given.
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    const bool sessionBus = !runtimeDir.isEmpty() && ::stat((runtimeDir + "/bus").constData(), &bus) == 0
        && S_ISSOCK(bus.st_mode) && bus.st_uid == ::geteuid();
    const auto decorationKeys = [] {
        // Where Qt looks for plugins before the application exists.
        QStringList folders = QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH")).split(u':', Qt::SkipEmptyParts);
        folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
        return waylandDecorationKeys(folders);
    };
    const auto settings = platformSettings(QProcessEnvironment::systemEnvironment(), sessionBus,
                                           QLibraryInfo::version(), decorationKeys, askWaylandCompositor);
    // Qt reports the buffer integration it was told to leave out as a failure to
    // load it, while the first window takes shape: DisplayOpening holds Qt's
    // platform warnings back until then.
    for (const auto &[name, value] : settings)
        qputenv(name.constData(), value);
}

} // namespace runtime
