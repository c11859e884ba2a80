// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/PlatformDefaults.h"

#include "runtime/system/QtMessages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <wayland-client.h>

#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

// - Wayland: every window needs a frame (title bar, caption, close, minimise
//   and maximise), and who draws it depends on the compositor.
//   * It draws frames itself (KDE Plasma, sway: it offers xdg-decoration):
//     Qt asks it to. The windows draw into shared memory, so Qt need not load
//     its EGL client-buffer integration (Mesa and its compiler, tens of
//     megabytes, and most of the time to the first frame).
//   * It leaves frames to its clients (GNOME's mutter, weston) and the session
//     has Xwayland: the windows go through X11. The compositor frames X11
//     windows as it frames everything else, in the desktop's own look, at
//     X11's memory (Qt 6.4 draws a frame of its own only once the EGL
//     integration is loaded, two and a half times the memory). What X11 gives
//     up there: sharpness at a fractional scale, where the compositor scales
//     X11 windows up; at 100 % and 200 % they are as sharp as on Wayland.
//     Screen readers and input methods work on both.
//   * No Xwayland, or the user asked for Wayland: Qt loads its integration
//     and draws the frame itself.
//   The user's own QT_QPA_PLATFORM, -platform and QT_WAYLAND_* settings win.
// - No session bus: Qt's D-Bus would start one through autolaunch (dbus-launch)
//   and leave it behind; a desktop that runs a screen reader has a bus, so
//   without one there is nothing to connect to.

namespace runtime {

namespace {

constexpr char bufferIntegration[] = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";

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

// Qt's own rule for trying Wayland first, unless the user named a platform.
bool qtWouldTryWayland()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("wayland");
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

enum class Compositor { Unreachable, DrawsFrames, LeavesFrames };

// Where libwayland looks for the compositor: without a socket there, it has
// nothing to ask (and would say so on standard error, before Qt's words about
// the display are held back).
bool hasCompositorSocket()
{
    QByteArray path = qgetenv("WAYLAND_DISPLAY");
    if (path.isEmpty())
        path = "wayland-0";
    if (!path.startsWith('/')) {
        const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        if (runtimeDir.isEmpty())
            return false;
        path = runtimeDir + '/' + path;
    }
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// wl_display_roundtrip, but a compositor that does not answer within the
// bound is left to Qt.
bool roundtrip(wl_display *display, std::chrono::milliseconds bound)
{
    bool done = false;
    static const wl_callback_listener listener = {
        [](void *data, wl_callback *, uint32_t) { *static_cast<bool *>(data) = true; },
    };
    wl_callback *callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &listener, &done);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done && wl_display_flush(display) >= 0) {
        if (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0)
                break;
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd socket{wl_display_get_fd(display), POLLIN, 0};
        if (left.count() <= 0 || ::poll(&socket, 1, int(left.count())) <= 0) {
            wl_display_cancel_read(display);
            break;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            break;
    }
    wl_callback_destroy(callback);
    return done;
}

// Asks the compositor Qt would connect to whether it offers to draw frames:
// one round trip, before Qt connects.
Compositor askCompositor()
{
    if (!hasCompositorSocket())
        return Compositor::Unreachable;
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return Compositor::Unreachable;
    bool drawsFrames = false;
    static const wl_registry_listener listener = {
        [](void *data, wl_registry *, uint32_t, const char *interface, uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                *static_cast<bool *>(data) = true;
        },
        [](void *, wl_registry *, uint32_t) {},
    };
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &drawsFrames);
    const bool answered = roundtrip(display, std::chrono::seconds(1));
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered)
        return Compositor::Unreachable;
    return drawsFrames ? Compositor::DrawsFrames : Compositor::LeavesFrames;
}

void leaveOutBufferIntegration()
{
    if (qEnvironmentVariableIsSet(bufferIntegration))
        return;
    qputenv(bufferIntegration, "none");
    // Qt reports the integration it was told not to load as a failure.
    dropBufferIntegrationNotices();
}

void chooseFramedWindows()
{
    if (!qtWouldTryWayland())
        return;
    switch (askCompositor()) {
    case Compositor::Unreachable: // Qt goes on to X11, or says there is no display
        return;
    case Compositor::DrawsFrames:
        leaveOutBufferIntegration();
        return;
    case Compositor::LeavesFrames:
        if (qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION") != 0)
            leaveOutBufferIntegration(); // the user wants no frame: nothing to load for one
        else if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "xcb;wayland"); // Wayland, framed by Qt, if Xwayland fails
        return;
    }
}

} // namespace

void choosePlatformDefaults()
{
    chooseFramedWindows();
    // An address of a kind libdbus does not know fails at once, where an unset
    // one would autolaunch a bus.
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") && !hasRuntimeBus())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace runtime
