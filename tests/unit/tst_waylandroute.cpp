// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// The way the windows take on a POSIX desktop, as a table: what the program
// sets before Qt starts, from the environment, the session bus, the running
// Qt and what the Wayland compositor answers; the question put to a
// compositor of the test's own, which answers as each case wants; and the
// decoration plugins found in a folder of the test's own.
#include "runtime/system/PlatformDefaults.h"

#include <QDir>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

#include <wayland-server.h>

#include <atomic>
#include <fcntl.h>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using runtime::Compositor;

// Made by wayland-scanner (CMakeLists.txt here).
extern "C" const wl_interface xdg_wm_base_interface, zxdg_decoration_manager_v1_interface;

namespace {

// A compositor that takes every request and does nothing with it, but that
// offers xdg-decoration or not, and answers the toplevel decoration's
// set_mode with its own mode, or never, or with a protocol error; a chatty
// one offers more globals and sends events of other objects first.
struct FakeCompositor
{
    bool offersDecoration = true;
    uint32_t mode = 2; // server_side; 1 client_side, 0 no answer
    bool chatty = false;
    bool refuses = false;
    wl_display *display = wl_display_create();
    std::atomic<bool> running = true;
    std::thread loop;

    ~FakeCompositor()
    {
        running = false;
        if (loop.joinable())
            loop.join();
        wl_display_destroy_clients(display);
        wl_display_destroy(display);
    }

    static int dispatch(const void *, void *target, uint32_t, const wl_message *message, wl_argument *arguments)
    {
        auto *resource = static_cast<wl_resource *>(target);
        auto *fake = static_cast<FakeCompositor *>(wl_resource_get_user_data(resource));
        int argument = 0;
        for (const char *type = message->signature; *type; ++type) {
            if (*type == '?' || (*type >= '0' && *type <= '9'))
                continue;
            if (*type == 'n')
                make(wl_resource_get_client(resource), message->types[argument], wl_resource_get_version(resource),
                     arguments[argument].n, fake);
            ++argument;
        }
        const std::string_view request = message->name;
        if (request == "set_mode" && fake->refuses)
            wl_resource_post_error(resource, 0, "refused");
        else if (request == "set_mode" && fake->mode != 0)
            wl_resource_post_event(resource, 0, fake->mode); // zxdg_toplevel_decoration_v1.configure
        else if (request == "get_xdg_surface" && fake->chatty)
            wl_resource_post_event(resource, 0, 41u); // xdg_wm_base.ping
        else if (request == "get_toplevel" && fake->chatty)
            wl_resource_post_event(resource, 0, 42u); // xdg_surface.configure
        else if (request == "destroy")
            wl_resource_destroy(resource);
        return 0;
    }
    static void make(wl_client *client, const wl_interface *interface, int version, uint32_t id, void *fake)
    {
        wl_resource_set_dispatcher(wl_resource_create(client, interface, version, id), dispatch, nullptr, fake,
                                   nullptr);
    }
    template<const wl_interface *interface>
    static void bind(wl_client *client, void *fake, uint32_t version, uint32_t id)
    {
        make(client, interface, int(version), id, fake);
    }

    // Listens in $XDG_RUNTIME_DIR; returns the socket's name.
    QByteArray start()
    {
        if (chatty) {
            wl_global_create(display, &wl_output_interface, 1, this, bind<&wl_output_interface>);
            wl_global_create(display, &wl_seat_interface, 1, this, bind<&wl_seat_interface>);
        }
        wl_global_create(display, &wl_compositor_interface, 1, this, bind<&wl_compositor_interface>);
        wl_global_create(display, &xdg_wm_base_interface, 1, this, bind<&xdg_wm_base_interface>);
        if (offersDecoration) {
            wl_global_create(display, &zxdg_decoration_manager_v1_interface, 1, this,
                             bind<&zxdg_decoration_manager_v1_interface>);
        }
        const char *name = wl_display_add_socket_auto(display);
        loop = std::thread([this] {
            while (running) {
                wl_event_loop_dispatch(wl_display_get_event_loop(display), 10);
                wl_display_flush_clients(display);
            }
        });
        return name;
    }
};

} // namespace

Q_DECLARE_METATYPE(Compositor)

class TstWaylandRoute : public QObject
{
    Q_OBJECT

private slots:
    void settings_data()
    {
        QTest::addColumn<QStringList>("environment"); // NAME=value
        QTest::addColumn<bool>("sessionBus");         // $XDG_RUNTIME_DIR/bus is there
        QTest::addColumn<Compositor>("answer");       // what the compositor answers, if asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("settings"); // NAME=value, in order
        QTest::addColumn<QString>("qt");            // the running Qt's version
        QTest::addColumn<QStringList>("decorations"); // its decoration plugins' keys

        const QStringList waylandSession{"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland", "DISPLAY=:0"};
        const QStringList noXwayland{"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland"};
        const QString none = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none";
        const QString x11First = "QT_QPA_PLATFORM=xcb;wayland";
        const auto with = [](QStringList environment, const QStringList &more) { return environment << more; };
        const QString qt64 = "6.4.2";
        const QStringList bradientOnly{"bradient"};

        // On Qt 6.4, which draws a frame only with its EGL integration.
        // Where Qt goes to X11 or to nothing, nothing is asked.
        QTest::newRow("X11 session") << QStringList{"DISPLAY=:0"} << true << Compositor::DrawsFrames << false
                                     << QStringList()
            << qt64 << bradientOnly;
        QTest::newRow("no display at all") << QStringList() << true << Compositor::DrawsFrames << false << QStringList()
            << qt64 << bradientOnly;
        QTest::newRow("X11 session, XDG_SESSION_TYPE=x11")
            << QStringList{"DISPLAY=:0", "XDG_SESSION_TYPE=x11"} << true << Compositor::DrawsFrames << false
            << QStringList()
            << qt64 << bradientOnly;
        QTest::newRow("user's QT_QPA_PLATFORM=xcb in a Wayland session")
            << with(waylandSession, {"QT_QPA_PLATFORM=xcb"}) << true << Compositor::LeavesFrames << false
            << QStringList()
            << qt64 << bradientOnly;
        QTest::newRow("user's QT_QPA_PLATFORM=offscreen")
            << with(waylandSession, {"QT_QPA_PLATFORM=offscreen"}) << true << Compositor::DrawsFrames << false
            << QStringList()
            << qt64 << bradientOnly;

        // The compositor draws frames (KDE Plasma, sway): it does, and Qt loads no EGL.
        QTest::newRow("draws frames") << waylandSession << true << Compositor::DrawsFrames << true
                                      << QStringList{none}
            << qt64 << bradientOnly;
        QTest::newRow("draws frames, no Xwayland") << noXwayland << true << Compositor::DrawsFrames << true
                                                   << QStringList{none}
            << qt64 << bradientOnly;
        QTest::newRow("draws frames, only WAYLAND_DISPLAY")
            << QStringList{"WAYLAND_DISPLAY=wayland-1"} << true << Compositor::DrawsFrames << true
            << QStringList{none}
            << qt64 << bradientOnly;
        QTest::newRow("draws frames, only XDG_SESSION_TYPE=wayland")
            << QStringList{"XDG_SESSION_TYPE=wayland"} << true << Compositor::DrawsFrames << true << QStringList{none}
            << qt64 << bradientOnly;
        QTest::newRow("draws frames, user's QT_QPA_PLATFORM=wayland")
            << with(waylandSession, {"QT_QPA_PLATFORM=wayland"}) << true << Compositor::DrawsFrames << true
            << QStringList{none}
            << qt64 << bradientOnly;
        QTest::newRow("draws frames, user's own buffer integration")
            << with(waylandSession, {"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl"}) << true
            << Compositor::DrawsFrames << true << QStringList()
            << qt64 << bradientOnly;

        // It leaves frames to its clients (mutter, weston, or one that offers
        // xdg-decoration and answers client_side): X11 where Xwayland is there.
        QTest::newRow("leaves frames, Xwayland") << waylandSession << true << Compositor::LeavesFrames << true
                                                 << QStringList{x11First}
            << qt64 << bradientOnly;
        QTest::newRow("leaves frames, no Xwayland") << noXwayland << true << Compositor::LeavesFrames << true
                                                    << QStringList()
            << qt64 << bradientOnly;
        QTest::newRow("leaves frames, user's QT_QPA_PLATFORM=wayland")
            << with(waylandSession, {"QT_QPA_PLATFORM=wayland"}) << true << Compositor::LeavesFrames << true
            << QStringList()
            << qt64 << bradientOnly;
        QTest::newRow("leaves frames, QT_QPA_PLATFORM empty is unset")
            << with(waylandSession, {"QT_QPA_PLATFORM="}) << true << Compositor::LeavesFrames << true
            << QStringList{x11First}
            << qt64 << bradientOnly;
        QTest::newRow("leaves frames, the user wants no frame")
            << with(waylandSession, {"QT_WAYLAND_DISABLE_WINDOWDECORATION=1"}) << true << Compositor::LeavesFrames
            << true << QStringList{none}
            << qt64 << bradientOnly;
        QTest::newRow("leaves frames, the user wants no frame, own buffer integration")
            << with(waylandSession, {"QT_WAYLAND_DISABLE_WINDOWDECORATION=1",
                                     "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl"})
            << true << Compositor::LeavesFrames << true << QStringList()
            << qt64 << bradientOnly;
        QTest::newRow("leaves frames, QT_WAYLAND_DISABLE_WINDOWDECORATION=0")
            << with(waylandSession, {"QT_WAYLAND_DISABLE_WINDOWDECORATION=0"}) << true << Compositor::LeavesFrames
            << true << QStringList{x11First}
            << qt64 << bradientOnly;
        QTest::newRow("leaves frames, user's own buffer integration")
            << with(waylandSession, {"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl"}) << true
            << Compositor::LeavesFrames << true << QStringList{x11First}
            << qt64 << bradientOnly;

        // No answer: Qt decides, with everything it has.
        QTest::newRow("compositor unreachable") << waylandSession << true << Compositor::Unreachable << true
                                                << QStringList()
            << qt64 << bradientOnly;
        QTest::newRow("compositor unreachable, no Xwayland")
            << noXwayland << true << Compositor::Unreachable << true << QStringList()
            << qt64 << bradientOnly;

        // A socket handed over is Qt's: never asked through, whatever the compositor would say.
        QTest::newRow("WAYLAND_SOCKET, draws frames") << with(waylandSession, {"WAYLAND_SOCKET=3"}) << true
                                                      << Compositor::DrawsFrames << false << QStringList()
            << qt64 << bradientOnly;
        QTest::newRow("WAYLAND_SOCKET, leaves frames") << with(waylandSession, {"WAYLAND_SOCKET=3"}) << true
                                                       << Compositor::LeavesFrames << false << QStringList()
            << qt64 << bradientOnly;
        QTest::newRow("WAYLAND_SOCKET, user's QT_QPA_PLATFORM=wayland")
            << QStringList{"WAYLAND_SOCKET=3", "QT_QPA_PLATFORM=wayland"} << true << Compositor::DrawsFrames << false
            << QStringList()
            << qt64 << bradientOnly;

        // The session bus.
        QTest::newRow("no session bus") << QStringList{"DISPLAY=:0"} << false << Compositor::DrawsFrames << false
                                        << QStringList{"DBUS_SESSION_BUS_ADDRESS=disabled:"}
            << qt64 << bradientOnly;
        QTest::newRow("no session bus, the user's address")
            << QStringList{"DISPLAY=:0", "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/bus"} << false
            << Compositor::DrawsFrames << false << QStringList()
            << qt64 << bradientOnly;
        QTest::newRow("the user's address and the bus") << QStringList{"DBUS_SESSION_BUS_ADDRESS=unix:path=/run/bus"}
                                                        << true << Compositor::DrawsFrames << false << QStringList()
            << qt64 << bradientOnly;
        QTest::newRow("no session bus, draws frames") << waylandSession << false << Compositor::DrawsFrames << true
                                                      << QStringList{none, "DBUS_SESSION_BUS_ADDRESS=disabled:"}
            << qt64 << bradientOnly;
        QTest::newRow("no session bus, leaves frames") << waylandSession << false << Compositor::LeavesFrames << true
                                                       << QStringList{x11First, "DBUS_SESSION_BUS_ADDRESS=disabled:"}
            << qt64 << bradientOnly;

        // On Qt 6.8 and later, which frames in shared memory: nothing is set
        // and nothing asked while Qt has a frame in the desktop's look.
        const QString qt68 = "6.8.2";
        const QStringList allLooks{"adwaita", "gnome", "bradient"};
        const QStringList gnome = with(waylandSession, {"XDG_CURRENT_DESKTOP=GNOME"});
        QTest::newRow("Qt 6.8, GNOME, Qt has GNOME's look")
            << gnome << true << Compositor::LeavesFrames << false << QStringList() << qt68 << allLooks;
        QTest::newRow("Qt 6.8, Ubuntu's GNOME, Qt has GNOME's look")
            << with(waylandSession, {"XDG_CURRENT_DESKTOP=ubuntu:GNOME"}) << true << Compositor::LeavesFrames
            << false << QStringList() << qt68 << allLooks;
        QTest::newRow("Qt 6.8, GNOME, only the gnome key")
            << gnome << true << Compositor::LeavesFrames << false << QStringList() << qt68 << QStringList{"gnome"};
        QTest::newRow("Qt 6.10, GNOME") << gnome << true << Compositor::LeavesFrames << false << QStringList()
                                        << "6.10.1" << allLooks;
        QTest::newRow("Qt 6.8, sway") << with(waylandSession, {"XDG_CURRENT_DESKTOP=sway"}) << true
                                      << Compositor::DrawsFrames << false << QStringList() << qt68 << allLooks;
        QTest::newRow("Qt 6.8, weston, no desktop named")
            << waylandSession << true << Compositor::LeavesFrames << false << QStringList() << qt68 << bradientOnly;
        QTest::newRow("Qt 6.8, draws frames, no Xwayland")
            << noXwayland << true << Compositor::DrawsFrames << false << QStringList() << qt68 << bradientOnly;
        QTest::newRow("Qt 6.8, GNOME, no session bus")
            << gnome << false << Compositor::LeavesFrames << false << QStringList{"DBUS_SESSION_BUS_ADDRESS=disabled:"}
            << qt68 << allLooks;
        // Without a frame in the desktop's look, a compositor that leaves frames
        // to Qt gets the windows through Xwayland, where there is one.
        QTest::newRow("Qt 6.8, GNOME, no GNOME look, leaves frames")
            << gnome << true << Compositor::LeavesFrames << true << QStringList{x11First} << qt68 << bradientOnly;
        QTest::newRow("Qt 6.8, GNOME, no GNOME look, draws frames")
            << gnome << true << Compositor::DrawsFrames << true << QStringList() << qt68 << bradientOnly;
        QTest::newRow("Qt 6.8, GNOME, no GNOME look, no answer")
            << gnome << true << Compositor::Unreachable << true << QStringList() << qt68 << bradientOnly;
        QTest::newRow("Qt 6.8, GNOME, no GNOME look, no Xwayland")
            << with(noXwayland, {"XDG_CURRENT_DESKTOP=GNOME"}) << true << Compositor::LeavesFrames << false
            << QStringList() << qt68 << bradientOnly;
        QTest::newRow("Qt 6.8, no decoration plugin, leaves frames")
            << waylandSession << true << Compositor::LeavesFrames << true << QStringList{x11First} << qt68
            << QStringList();
        QTest::newRow("Qt 6.8, KDE, only GNOME's look, which Qt keeps to GNOME")
            << with(waylandSession, {"XDG_CURRENT_DESKTOP=KDE"}) << true << Compositor::LeavesFrames << true
            << QStringList{x11First} << qt68 << QStringList{"adwaita", "gnome"};
        QTest::newRow("Qt 6.8, user's QT_WAYLAND_DECORATION=bradient on GNOME")
            << with(gnome, {"QT_WAYLAND_DECORATION=bradient"}) << true << Compositor::LeavesFrames << false
            << QStringList() << qt68 << bradientOnly;
        QTest::newRow("Qt 6.8, user's QT_WAYLAND_DECORATION not installed")
            << with(gnome, {"QT_WAYLAND_DECORATION=material"}) << true << Compositor::LeavesFrames << true
            << QStringList{x11First} << qt68 << bradientOnly;
        QTest::newRow("Qt 6.8, no plugin, the user wants no frame")
            << with(waylandSession, {"QT_WAYLAND_DISABLE_WINDOWDECORATION=1"}) << true << Compositor::LeavesFrames
            << false << QStringList() << qt68 << QStringList();
        QTest::newRow("Qt 6.8, no plugin, user's QT_QPA_PLATFORM=wayland")
            << with(waylandSession, {"QT_QPA_PLATFORM=wayland"}) << true << Compositor::LeavesFrames << false
            << QStringList() << qt68 << QStringList();
        QTest::newRow("Qt 6.8, no plugin, WAYLAND_SOCKET")
            << with(waylandSession, {"WAYLAND_SOCKET=3"}) << true << Compositor::LeavesFrames << false
            << QStringList() << qt68 << QStringList();
        QTest::newRow("Qt 6.8, X11 session") << QStringList{"DISPLAY=:0"} << true << Compositor::LeavesFrames << false
                                             << QStringList() << qt68 << QStringList();
        // Releases before 6.8 take 6.4's route, plugins or not.
        QTest::newRow("Qt 6.7, GNOME, Qt has GNOME's look")
            << gnome << true << Compositor::LeavesFrames << true << QStringList{x11First} << "6.7.3" << allLooks;
        QTest::newRow("Qt 6.7, sway") << waylandSession << true << Compositor::DrawsFrames << true
                                      << QStringList{none} << "6.7.3" << allLooks;
    }
    void settings()
    {
        QFETCH(QStringList, environment);
        QFETCH(bool, sessionBus);
        QFETCH(Compositor, answer);
        QFETCH(bool, asked);
        QFETCH(QStringList, settings);
        QFETCH(QString, qt);
        QFETCH(QStringList, decorations);

        QProcessEnvironment given;
        for (const QString &variable : environment)
            given.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        bool wasAsked = false;
        QStringList made;
        const auto keys = [&] { return decorations; };
        for (const auto &[name, value] : runtime::platformSettings(given, sessionBus, QVersionNumber::fromString(qt),
                                                                   keys, [&] {
                                                                       wasAsked = true;
                                                                       return answer;
                                                                   }))
            made << QString::fromLatin1(name + '=' + value);
        QCOMPARE(made, settings);
        QCOMPARE(wasAsked, asked);
    }

    // The question, put to a compositor that answers as the case wants.
    void askingTheCompositor_data()
    {
        QTest::addColumn<bool>("offersDecoration");
        QTest::addColumn<uint>("mode"); // the answer to set_mode(server_side): 2 server_side, 1 client_side, 0 none
        QTest::addColumn<bool>("chatty");
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<bool>("byPath"); // WAYLAND_DISPLAY is the socket's whole path
        QTest::addColumn<Compositor>("answer");

        QTest::newRow("answers server_side") << true << 2u << false << false << false << Compositor::DrawsFrames;
        QTest::newRow("offers xdg-decoration, answers client_side")
            << true << 1u << false << false << false << Compositor::LeavesFrames;
        QTest::newRow("no xdg-decoration") << false << 0u << false << false << false << Compositor::LeavesFrames;
        QTest::newRow("offers xdg-decoration, never answers")
            << true << 0u << false << false << false << Compositor::Unreachable;
        QTest::newRow("more globals and other events first, server_side")
            << true << 2u << true << false << false << Compositor::DrawsFrames;
        QTest::newRow("more globals and other events first, client_side")
            << true << 1u << true << false << false << Compositor::LeavesFrames;
        QTest::newRow("a protocol error for the question") << true << 2u << false << true << false << Compositor::Unreachable;
        QTest::newRow("the socket named by its path") << true << 2u << false << false << true << Compositor::DrawsFrames;
    }
    void askingTheCompositor()
    {
        QFETCH(bool, offersDecoration);
        QFETCH(uint, mode);
        QFETCH(bool, chatty);
        QFETCH(bool, refuses);
        QFETCH(bool, byPath);
        QFETCH(Compositor, answer);

        QTemporaryDir runtimeDir;
        QVERIFY(runtimeDir.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
        FakeCompositor fake;
        fake.offersDecoration = offersDecoration;
        fake.mode = mode;
        fake.chatty = chatty;
        fake.refuses = refuses;
        const QByteArray socket = fake.start();
        qputenv("WAYLAND_DISPLAY", byPath ? QFile::encodeName(runtimeDir.path()) + '/' + socket : socket);
        if (byPath)
            qputenv("XDG_RUNTIME_DIR", "/nonexistent");
        QCOMPARE(runtime::askWaylandCompositor(), answer);
    }

    // No compositor where the session names one, or no runtime folder to find it in.
    void nobodyListening()
    {
        QTemporaryDir runtimeDir;
        QVERIFY(runtimeDir.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
        qputenv("WAYLAND_DISPLAY", "wayland-none");
        QCOMPARE(runtime::askWaylandCompositor(), Compositor::Unreachable);
        qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(runtime::askWaylandCompositor(), Compositor::Unreachable);
    }

    // What the program sets in a Wayland session with Xwayland, on the Qt it
    // runs on, with that Qt's own plugins: Qt 6.4 is told to go to X11 or to
    // load no integration by the compositor's answer; Qt 6.8 and later, with
    // a frame of their own for a desktop not named, are told nothing.
    void routeOnTheRunningQt_data()
    {
        QTest::addColumn<uint>("mode"); // 2 server_side, 1 client_side
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("integration");

        const bool qt64Route = QLibraryInfo::version() < QVersionNumber(6, 8);
        QTest::newRow("answers server_side") << 2u << QByteArray() << QByteArray(qt64Route ? "none" : "");
        QTest::newRow("answers client_side") << 1u << QByteArray(qt64Route ? "xcb;wayland" : "") << QByteArray();
    }
    void routeOnTheRunningQt()
    {
        QFETCH(uint, mode);
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, integration);

        QTemporaryDir runtimeDir;
        QVERIFY(runtimeDir.isValid());
        waylandSession(runtimeDir);
        FakeCompositor fake;
        fake.mode = mode;
        qputenv("WAYLAND_DISPLAY", fake.start());
        runtime::choosePlatformDefaults();
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), platform);
        QCOMPARE(qgetenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"), integration);
    }

    // A socket handed over in WAYLAND_SOCKET is left for Qt: libwayland
    // would have taken it from the environment and closed it.
    void handedOverSocketIsLeftToQt()
    {
        QTemporaryDir runtimeDir;
        QVERIFY(runtimeDir.isValid());
        waylandSession(runtimeDir);
        FakeCompositor fake;
        int sockets[2] = {-1, -1};
        QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) == 0);
        QVERIFY(wl_client_create(fake.display, sockets[0]));
        qputenv("WAYLAND_SOCKET", QByteArray::number(sockets[1]));
        qputenv("WAYLAND_DISPLAY", fake.start());
        runtime::choosePlatformDefaults();
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray());
        QCOMPARE(qgetenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"), QByteArray());
        QCOMPARE(qgetenv("WAYLAND_SOCKET"), QByteArray::number(sockets[1]));
        QVERIFY(::fcntl(sockets[1], F_GETFD) != -1);
        ::close(sockets[1]);
        qunsetenv("WAYLAND_SOCKET");
    }

    // The keys of decoration plugins only, read without loading them: a
    // folder of the test's own holds one, a plugin of another kind with the
    // same keys, and a file that is no plugin; Qt's own folder holds Qt's
    // bradient where Qt has its Wayland plugin (Debian's qt6-wayland, which
    // the package recommends), and no decoration without it.
    void decorationKeys()
    {
        QCOMPARE(runtime::waylandDecorationKeys({MORVELLE_TEST_PLUGINS}), QStringList({"test-look", "test-look-too"}));
        QCOMPARE(runtime::waylandDecorationKeys({MORVELLE_TEST_PLUGINS "/missing"}), QStringList());
        const QString qtPlugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
        const QStringList keys = runtime::waylandDecorationKeys({qtPlugins});
        if (QDir(qtPlugins + "/platforms").entryList({"libqwayland*"}).isEmpty())
            QCOMPARE(keys, QStringList());
        else
            QVERIFY2(keys.contains("bradient"), qPrintable(qtPlugins + ": " + keys.join(u' ')));
    }

private:
    // A Wayland session with Xwayland, in this runtime folder, with none of Qt's settings.
    static void waylandSession(const QTemporaryDir &runtimeDir)
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
        for (const char *name : {"QT_QPA_PLATFORM", "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION",
                                 "QT_WAYLAND_DISABLE_WINDOWDECORATION", "QT_WAYLAND_DECORATION", "WAYLAND_SOCKET",
                                 "XDG_CURRENT_DESKTOP", "QT_PLUGIN_PATH"})
            qunsetenv(name);
        qputenv("XDG_SESSION_TYPE", "wayland");
        qputenv("DISPLAY", ":0");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:"); // not this test's
    }
};

QTEST_GUILESS_MAIN(TstWaylandRoute)
#include "tst_waylandroute.moc"
