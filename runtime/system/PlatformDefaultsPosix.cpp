// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/PlatformDefaults.h"


#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <variant>

// - Wayland: where Qt would not frame the windows in the desktop's look, or
//   only with its EGL integration (Qt 6.4), the compositor is asked whether it
//   draws frames, and Qt is told to load no EGL or to go through Xwayland.
//   See ARCHITECTURE.md, Frames on Wayland.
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

// One connection to a Wayland compositor, spoken in the wire format itself:
// libwayland-client (or Qt's QLocalSocket, in QtNetwork) would be loaded and
// bound at every start, on X11 too, for the few requests of one question. A message is the object's id, its size
// (header included) << 16 | its opcode, then 32-bit arguments; a string is its
// length with the NUL, then its bytes, padded to four.
class WaylandConnection
{
public:
    explicit WaylandConnection(const QByteArray &path) : m_socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (m_socket < 0 || path.size() >= qsizetype(sizeof address.sun_path))
            return;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        m_connected = ::connect(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~WaylandConnection()
    {
        if (m_socket >= 0)
            ::close(m_socket); // the compositor ends what was made on it
    }
    WaylandConnection(const WaylandConnection &) = delete;
    WaylandConnection &operator=(const WaylandConnection &) = delete;

    bool connected() const { return m_connected; }

    // A request: its object, its opcode and its arguments, numbers or strings.
    void send(uint32_t object, uint16_t opcode, std::initializer_list<std::variant<uint32_t, const char *>> arguments)
    {
        QByteArray message;
        const auto word = [&message](uint32_t value) { message.append(reinterpret_cast<const char *>(&value), 4); };
        word(object);
        word(opcode);
        for (const auto &argument : arguments) {
            if (const auto *text = std::get_if<const char *>(&argument)) {
                const auto length = uint32_t(std::strlen(*text) + 1);
                word(length);
                message.append(*text, length).append(qsizetype(-length & 3u), '\0');
            } else {
                word(std::get<uint32_t>(argument));
            }
        }
        const uint32_t sizeAndOpcode = uint32_t(message.size()) << 16 | opcode;
        std::memcpy(message.data() + 4, &sizeAndOpcode, 4);
        m_written = m_written && ::send(m_socket, message.constData(), std::size_t(message.size()), MSG_NOSIGNAL)
            == message.size();
    }

    struct Event
    {
        uint32_t object;
        uint16_t opcode;
        QByteArrayView arguments;
        uint32_t number(qsizetype at) const
        {
            uint32_t value = 0;
            if (at + 4 <= arguments.size())
                std::memcpy(&value, arguments.data() + at, 4);
            return value;
        }
        // The string at that offset, and the offset after it.
        std::pair<QByteArrayView, qsizetype> text(qsizetype at) const
        {
            const qsizetype length = number(at), next = at + 4 + ((length + 3) & ~qsizetype(3));
            if (length == 0 || next > arguments.size())
                return {QByteArrayView(), arguments.size()};
            return {arguments.sliced(at + 4, length - 1), next};
        }
    };

    // Reads events until handled() says done; false once the connection is gone
    // (as after a protocol error), at a malformed message or at the deadline.
    bool readUntil(const QDeadlineTimer &deadline, const std::function<bool(const Event &)> &handled)
    {
        for (;;) {
            while (m_read.size() >= 8) {
                uint32_t header[2];
                std::memcpy(header, m_read.constData(), 8);
                const qsizetype size = header[1] >> 16;
                if (size < 8 || size % 4 != 0)
                    return false;
                if (m_read.size() < size)
                    break;
                const Event event{header[0], uint16_t(header[1] & 0xffff), QByteArrayView(m_read).sliced(8, size - 8)};
                const bool done = handled(event);
                m_read.remove(0, size);
                if (done)
                    return true;
            }
            pollfd socket{m_socket, POLLIN, 0};
            if (!m_written || ::poll(&socket, 1, int(deadline.remainingTime())) <= 0 || !receive())
                return false;
        }
    }

private:
    bool receive()
    {
        char bytes[4096];
        // No event asked for carries a file; one that did would be closed by
        // the kernel, as no room is given for it (unix(7)).
        const ssize_t received = ::recv(m_socket, bytes, sizeof bytes, 0);
        if (received <= 0)
            return false;
        m_read.append(bytes, received);
        return true;
    }

    int m_socket;
    bool m_connected = false;
    bool m_written = true;
    QByteArray m_read;
};

// The ids this client gives its objects, in the order it makes them.
enum : uint32_t {
    DisplayId = 1, RegistryId, ListedId, CompositorId, ShellId, DecorationsId, SurfaceId, ShellSurfaceId, ToplevelId,
    DecorationId
};
constexpr uint32_t serverSide = 2; // zxdg_toplevel_decoration_v1's mode

} // namespace

// The toplevel asked about is never shown, as it gets no buffer.
Compositor askWaylandCompositor()
{
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    QByteArray path = qgetenv("WAYLAND_DISPLAY");
    if (path.isEmpty())
        path = "wayland-0";
    if (!path.startsWith('/')) {
        if (!runtimeDir.startsWith('/'))
            return Compositor::Unreachable;
        path = runtimeDir + '/' + path;
    }
    WaylandConnection wayland(path);
    if (!wayland.connected())
        return Compositor::Unreachable;
    const QDeadlineTimer deadline(1000); // for the whole exchange
    wayland.send(DisplayId, 1, {RegistryId}); // wl_display.get_registry
    wayland.send(DisplayId, 0, {ListedId});   // wl_display.sync: done once every global is told
    const std::array<const char *, 3> wanted{"wl_compositor", "xdg_wm_base", "zxdg_decoration_manager_v1"};
    std::array<uint32_t, 3> names{}; // each global's name, 0 while not offered
    const bool listed = wayland.readUntil(deadline, [&](const WaylandConnection::Event &event) {
        if (event.object == RegistryId && event.opcode == 0) { // wl_registry.global
            const auto interface = event.text(4).first;
            for (std::size_t i = 0; i < wanted.size(); ++i) {
                if (!names[i] && interface == wanted[i])
                    names[i] = event.number(0);
            }
        }
        return event.object == ListedId; // wl_callback.done
    });
    if (!listed)
        return Compositor::Unreachable;
    if (std::find(names.begin(), names.end(), 0u) != names.end())
        return Compositor::LeavesFrames;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        wayland.send(RegistryId, 0, {names[i], wanted[i], 1u, uint32_t(CompositorId + i)}); // wl_registry.bind, version 1
    wayland.send(CompositorId, 0, {SurfaceId});                // wl_compositor.create_surface
    wayland.send(ShellId, 2, {ShellSurfaceId, SurfaceId});        // xdg_wm_base.get_xdg_surface
    wayland.send(ShellSurfaceId, 1, {ToplevelId});              // xdg_surface.get_toplevel
    wayland.send(DecorationsId, 1, {DecorationId, ToplevelId});   // zxdg_decoration_manager_v1.get_toplevel_decoration
    wayland.send(DecorationId, 1, {serverSide});              // zxdg_toplevel_decoration_v1.set_mode
    wayland.send(SurfaceId, 6, {});                           // wl_surface.commit
    uint32_t mode = 0;
    const bool answered = wayland.readUntil(deadline, [&](const WaylandConnection::Event &event) {
        if (event.object == DecorationId && event.opcode == 0) // zxdg_toplevel_decoration_v1.configure
            mode = event.number(0);
        return mode != 0;
    });
    if (!answered)
        return Compositor::Unreachable;
    return mode == serverSide ? Compositor::DrawsFrames : Compositor::LeavesFrames;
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
