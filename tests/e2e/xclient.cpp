// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// What a window manager or task bar says to a client, for the X11 end-to-end runs:
//   xclient delete WINDOW        ask the window to close (ICCCM WM_DELETE_WINDOW); exits
//                                once the server has handled it, 1 if it refused it
//   xclient ping WINDOW SECONDS  _NET_WM_PING it and wait for the answer, which the
//                                client sends only once every event before it is handled
//   xclient shown WINDOW SECONDS wait for the window to be mapped and then unmapped or
//                                destroyed; print how long it was mapped, in ms
//   xclient visible pid PID      the viewable windows of the process (_NET_WM_PID), one
//   xclient visible name NAME    id a line, or those captioned exactly NAME (_NET_WM_NAME)
//   xclient stop-at-shown PID SECONDS
//                                stop the process (SIGSTOP) the moment a window of it is
//                                viewable, and print the window's id
//   xclient stop-at-drawn PID #RRGGBB SECONDS
//                                stop the process (SIGSTOP) the moment the first window of
//                                it that shows has drawn itself: its top-left and
//                                bottom-right corners show the colour, within 12 of 255 a
//                                channel; print the window's id. Fails where that window
//                                goes first, or the process is stopped only once it has gone
//   xclient wm-answers SECONDS   wait until the window manager answers from its event loop:
//                                _NET_REQUEST_FRAME_EXTENTS for a window of ours, sent anew
//                                every 100 ms until _NET_FRAME_EXTENTS is set on it
// The waits for the windows of a process end at once, and fail, when the process has ended.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_client_message_event_t protocolMessage(xcb_connection_t *connection, xcb_window_t window,
                                           xcb_atom_t protocol, uint32_t time)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = protocol;
    message.data.data32[1] = time;
    message.data.data32[2] = window;
    return message;
}

// Sends the message and waits until the server has handled it; false where it
// refused it (the window is gone). Only flushed, a send followed at once by the
// end of the connection was now and then never delivered by Xwayland under load.
bool send(xcb_connection_t *connection, xcb_window_t window, const xcb_client_message_event_t &message)
{
    const xcb_void_cookie_t sent = xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                          reinterpret_cast<const char *>(&message));
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(connection, sent), &std::free);
    if (error)
        std::fprintf(stderr, "xclient: the server refused the message to 0x%x (error %d)\n", window, error->error_code);
    return !error && !xcb_connection_has_error(connection);
}

int ping(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window, int seconds)
{
    // The answer goes to the root window with a structure mask; listen for both kinds.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmPing = atom(connection, "_NET_WM_PING");
    const uint32_t stamp = static_cast<uint32_t>(::getpid()) | 0x40000000u; // ours, not a real server time
    if (!send(connection, window, protocolMessage(connection, window, netWmPing, stamp)))
        return 1;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            bool answered = false;
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                answered = message->window == root && message->data.data32[0] == netWmPing
                    && message->data.data32[1] == stamp;
            }
            std::free(event);
            if (answered)
                return 0;
        }
        if (xcb_connection_has_error(connection))
            return 1;
        ::poll(&fd, 1, 100);
    }
    std::fprintf(stderr, "xclient: no answer to _NET_WM_PING from 0x%x in %d s\n", window, seconds);
    return 1;
}

int shown(xcb_connection_t *connection, xcb_window_t window, int seconds)
{
    using Clock = std::chrono::steady_clock;
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    // Asked after listening, so a map in between is not missed.
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr), &std::free);
    if (!attributes) {
        std::fprintf(stderr, "xclient: window 0x%x is gone\n", window);
        return 1;
    }
    std::optional<Clock::time_point> mapped;
    if (attributes->map_state != XCB_MAP_STATE_UNMAPPED)
        mapped = Clock::now();

    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const int type = event->response_type & 0x7f;
            std::free(event);
            if (type == XCB_MAP_NOTIFY && !mapped) {
                mapped = Clock::now();
            } else if (type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) {
                if (!mapped) {
                    std::printf("never mapped\n");
                    return 1;
                }
                const auto shownFor = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *mapped);
                std::printf("%lld\n", static_cast<long long>(shownFor.count()));
                return 0;
            }
        }
        if (xcb_connection_has_error(connection))
            return 1;
        ::poll(&fd, 1, 100);
    }
    std::fprintf(stderr, "xclient: window 0x%x still %s after %d s\n", window, mapped ? "mapped" : "unmapped", seconds);
    return 1;
}

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// The viewable windows, anywhere in the tree, whose property holds the value.
// A window destroyed while the tree is walked answers with an error and is
// left out, as it shows no more; xdotool would end at that error, answering
// nothing.
std::vector<xcb_window_t> viewable(xcb_connection_t *connection, xcb_window_t root, const char *property,
                                   const std::string &value)
{
    const bool byPid = std::strcmp(property, "_NET_WM_PID") == 0;
    const xcb_atom_t name = atom(connection, property);
    const xcb_atom_t type = byPid ? xcb_atom_t(XCB_ATOM_CARDINAL) : atom(connection, "UTF8_STRING");
    const auto holdsValue = [&](const xcb_get_property_reply_t *reply) {
        if (!reply || reply->type != type)
            return false;
        const auto *bytes = static_cast<const char *>(xcb_get_property_value(reply));
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
        if (!byPid)
            return std::string(bytes, length) == value;
        uint32_t pid = 0;
        if (length != sizeof pid)
            return false;
        std::memcpy(&pid, bytes, sizeof pid);
        return std::to_string(pid) == value;
    };

    std::vector<xcb_window_t> found;
    std::vector<xcb_window_t> level{root};
    while (!level.empty()) {
        // All questions about one level go out before the first answer is awaited.
        struct Questions {
            xcb_query_tree_cookie_t children;
            xcb_get_window_attributes_cookie_t attributes;
            xcb_get_property_cookie_t property;
        };
        std::vector<Questions> asked;
        for (const xcb_window_t window : level)
            asked.push_back({xcb_query_tree(connection, window), xcb_get_window_attributes(connection, window),
                             xcb_get_property(connection, 0, window, name, type, 0, 256)});
        std::vector<xcb_window_t> below;
        for (std::size_t i = 0; i < level.size(); ++i) {
            const Owned<xcb_query_tree_reply_t> children(
                xcb_query_tree_reply(connection, asked[i].children, nullptr), &std::free);
            const Owned<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(connection, asked[i].attributes, nullptr), &std::free);
            const Owned<xcb_get_property_reply_t> property(
                xcb_get_property_reply(connection, asked[i].property, nullptr), &std::free);
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && holdsValue(property.get()))
                found.push_back(level[i]);
            if (children) {
                const xcb_window_t *first = xcb_query_tree_children(children.get());
                below.insert(below.end(), first, first + xcb_query_tree_children_length(children.get()));
            }
        }
        level = std::move(below);
    }
    return found;
}

int visible(xcb_connection_t *connection, xcb_window_t root, const char *property, const std::string &value)
{
    for (const xcb_window_t window : viewable(connection, root, property, value))
        std::printf("%u\n", window);
    return xcb_connection_has_error(connection) ? 1 : 0;
}

// Whether the process has ended: gone, or a zombie its parent has not yet
// waited for. Says so; its status is its parent's to read.
bool hasEnded(pid_t pid)
{
    bool ended = ::kill(pid, 0) != 0 && errno == ESRCH;
    if (!ended) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto afterName = line.rfind(") ");
        ended = !stat || (afterName != std::string::npos && line.compare(afterName + 2, 1, "Z") == 0);
    }
    if (ended)
        std::fprintf(stderr, "xclient: process %d has ended\n", static_cast<int>(pid));
    return ended;
}

// Stops the process (SIGSTOP) the moment a window of it shows, before it can
// go again, and prints the window's id; the caller lets it go on (SIGCONT).
int stopAtShown(xcb_connection_t *connection, xcb_window_t root, pid_t pid, int seconds)
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<xcb_window_t> shown = viewable(connection, root, "_NET_WM_PID", std::to_string(pid));
        if (!shown.empty()) {
            if (::kill(pid, SIGSTOP) != 0) {
                std::perror("xclient: kill");
                return 1;
            }
            std::printf("%u\n", shown.front());
            return 0;
        }
        if (xcb_connection_has_error(connection) || hasEnded(pid))
            return 1;
        std::this_thread::sleep_for(2ms); // a window that shows for a second is still caught at once
    }
    std::fprintf(stderr, "xclient: no window of process %d showed in %d s\n", static_cast<int>(pid), seconds);
    return 1;
}

// openbox can set its _NET_SUPPORTING_WM_CHECK and still be on its way to its
// event loop; a map request that comes meanwhile may lie read but unhandled
// in its queue until some further event wakes it, and on an idle X server none
// comes. Each request sent here is such an event: the first answer comes from
// the event loop, with the queue emptied.
int wmAnswers(xcb_connection_t *connection, xcb_screen_t *screen, int seconds)
{
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(connection);
        const auto resend = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (std::chrono::steady_clock::now() < resend) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
                const bool answered = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
                    && reinterpret_cast<xcb_property_notify_event_t *>(event)->atom == extents;
                std::free(event);
                if (answered) {
                    xcb_destroy_window(connection, window);
                    xcb_flush(connection);
                    return 0;
                }
            }
            if (xcb_connection_has_error(connection))
                return 1;
            ::poll(&fd, 1, 10);
        }
    }
    std::fprintf(stderr, "xclient: the window manager did not answer _NET_REQUEST_FRAME_EXTENTS in %d s\n", seconds);
    return 1;
}

// The colour of a pixel of a Z-format image, as 0xRRGGBB, by the visual's masks.
class Pixels
{
public:
    Pixels(const xcb_setup_t *setup, const xcb_visualtype_t &visual, int bitsPerPixel)
        : m_lsbFirst(setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST)
        , m_bytes(bitsPerPixel / 8)
        , m_masks{visual.red_mask, visual.green_mask, visual.blue_mask}
    {
    }

    // The pixel at (x, y) of an image whose rows are `stride` bytes apart.
    uint32_t rgb(const uint8_t *data, int stride, int x, int y) const
    {
        const uint8_t *at = data + y * stride + x * m_bytes;
        uint32_t value = 0;
        for (int i = 0; i < m_bytes; ++i)
            value |= uint32_t(at[m_lsbFirst ? i : m_bytes - 1 - i]) << (8 * i);
        uint32_t rgb = 0;
        for (const uint32_t mask : m_masks) {
            uint32_t channel = value & mask;
            uint32_t top = mask;
            while (top && !(top & 1)) {
                top >>= 1;
                channel >>= 1;
            }
            rgb = (rgb << 8) | (top ? channel * 255 / top : 0);
        }
        return rgb;
    }

    bool usable() const { return m_bytes >= 2 && m_bytes <= 4; }

private:
    bool m_lsbFirst;
    int m_bytes;
    uint32_t m_masks[3];
};

bool near(uint32_t a, uint32_t b)
{
    for (int shift : {16, 8, 0}) {
        const int d = int((a >> shift) & 0xff) - int((b >> shift) & 0xff);
        if (d > 12 || d < -12)
            return false;
    }
    return true;
}

// "#RRGGBB" or "RRGGBB" as 0xRRGGBB.
std::optional<uint32_t> colourOf(const char *text)
{
    if (*text == '#')
        ++text;
    if (std::strlen(text) != 6 || std::strspn(text, "0123456789abcdefABCDEF") != 6)
        return std::nullopt;
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 16));
}

const xcb_visualtype_t *visualType(const xcb_setup_t *setup, xcb_visualid_t id)
{
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == id)
                    return visuals.data;
    return nullptr;
}

int bitsPerPixel(const xcb_setup_t *setup, uint8_t depth)
{
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel;
    return 0;
}

enum class Look { Drawn, NotYet, Gone, Unreadable };

// Whether the window shows the colour at two 3x3 patches two pixels in from its
// top-left and bottom-right corners. A frame goes to the server from the top
// down where it goes in parts, so both corners mean the whole frame is there.
// Read from the window itself: on a composited server (Xwayland) that is what
// the program drew, where the root holds no picture.
Look look(xcb_connection_t *connection, xcb_window_t window, uint32_t colour)
{
    const auto geometryAsked = xcb_get_geometry(connection, window);
    const auto attributesAsked = xcb_get_window_attributes(connection, window);
    const Owned<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryAsked, nullptr),
                                                   &std::free);
    const Owned<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesAsked, nullptr), &std::free);
    if (!geometry || !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return Look::Gone;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_visualtype_t *visual = visualType(setup, attributes->visual);
    const int width = geometry->width, height = geometry->height, patch = 3, inset = 2;
    if (!visual || width < 2 * (inset + patch) || height < 2 * (inset + patch))
        return Look::NotYet;
    const int16_t corners[2][2] = {{int16_t(inset), int16_t(inset)},
                                   {int16_t(width - inset - patch), int16_t(height - inset - patch)}};
    xcb_get_image_cookie_t asked[2];
    for (int i = 0; i < 2; ++i)
        asked[i] = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, corners[i][0], corners[i][1], patch,
                                 patch, ~0u);
    bool drawn = true, gone = false;
    for (const auto &cookie : asked) {
        const Owned<xcb_get_image_reply_t> image(xcb_get_image_reply(connection, cookie, nullptr), &std::free);
        if (!image) {
            gone = true; // unmapped meanwhile: the server refuses a picture of it
            continue;
        }
        const Pixels pixels(setup, *visual, bitsPerPixel(setup, image->depth));
        if (!pixels.usable())
            return Look::Unreadable;
        const int stride = xcb_get_image_data_length(image.get()) / patch;
        for (int y = 0; y < patch; ++y)
            for (int x = 0; x < patch; ++x)
                drawn = drawn && near(pixels.rgb(xcb_get_image_data(image.get()), stride, x, y), colour);
    }
    return gone ? Look::Gone : drawn ? Look::Drawn : Look::NotYet;
}

// Stops the process (SIGSTOP) the moment the first window of it that shows has
// drawn itself in the colour, and prints the window's id; the caller lets it go
// on (SIGCONT). A window timed from its first frame then shows all the while the
// process is held.
int stopAtDrawn(xcb_connection_t *connection, xcb_window_t root, pid_t pid, uint32_t colour, int seconds)
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    xcb_window_t window = XCB_WINDOW_NONE;
    while (std::chrono::steady_clock::now() < deadline) {
        if (window == XCB_WINDOW_NONE) {
            const std::vector<xcb_window_t> shown = viewable(connection, root, "_NET_WM_PID", std::to_string(pid));
            if (!shown.empty())
                window = shown.front();
        }
        if (window != XCB_WINDOW_NONE) {
            const Look seen = look(connection, window, colour);
            if (seen == Look::Unreadable) {
                std::fprintf(stderr, "xclient: the pixels of window 0x%x are in a format not read here\n", window);
                return 1;
            }
            if (seen == Look::Gone) {
                if (hasEnded(pid))
                    return 1;
                std::fprintf(stderr, "xclient: window 0x%x of process %d went before it showed #%06X\n", window,
                             static_cast<int>(pid), colour);
                return 1;
            }
            if (seen == Look::Drawn) {
                if (::kill(pid, SIGSTOP) != 0) {
                    std::perror("xclient: kill");
                    return 1;
                }
                // Held now: a window still drawn was held on the screen.
                if (look(connection, window, colour) != Look::Drawn) {
                    std::fprintf(stderr, "xclient: process %d was stopped only once window 0x%x had gone\n",
                                 static_cast<int>(pid), window);
                    return 1;
                }
                std::printf("%u\n", window);
                return 0;
            }
        }
        if (xcb_connection_has_error(connection) || hasEnded(pid))
            return 1;
        std::this_thread::sleep_for(2ms); // the frame is caught within milliseconds of going up
    }
    if (window == XCB_WINDOW_NONE)
        std::fprintf(stderr, "xclient: no window of process %d showed in %d s\n", static_cast<int>(pid), seconds);
    else
        std::fprintf(stderr, "xclient: window 0x%x of process %d did not show #%06X at its corners in %d s\n", window,
                     static_cast<int>(pid), colour, seconds);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string command = argc > 2 ? argv[1] : "";
    const std::string by = argc > 2 ? argv[2] : "";
    if (!(command == "delete" && argc == 3)
        && !((command == "ping" || command == "shown") && argc == 4)
        && !(command == "visible" && (by == "pid" || by == "name") && argc == 4)
        && !(command == "stop-at-shown" && argc == 4)
        && !(command == "wm-answers" && argc == 3)
        && !(command == "stop-at-drawn" && argc == 5 && colourOf(argv[3]))) {
        std::fprintf(stderr, "usage: xclient delete WINDOW | xclient ping|shown WINDOW SECONDS\n"
                             "       xclient visible pid PID | xclient visible name NAME\n"
                             "       xclient stop-at-shown PID SECONDS | xclient stop-at-drawn PID #RRGGBB SECONDS\n"
                             "       xclient wm-answers SECONDS\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "xclient: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    int status = 0;
    if (command == "delete")
        status = send(connection, window, protocolMessage(connection, window, atom(connection, "WM_DELETE_WINDOW"), XCB_CURRENT_TIME)) ? 0 : 1;
    else if (command == "ping")
        status = ping(connection, root, window, std::atoi(argv[3]));
    else if (command == "visible")
        status = visible(connection, root, by == "pid" ? "_NET_WM_PID" : "_NET_WM_NAME", argv[3]);
    else if (command == "stop-at-shown")
        status = stopAtShown(connection, root, static_cast<pid_t>(std::atoi(argv[2])), std::atoi(argv[3]));
    else if (command == "wm-answers")
        status = wmAnswers(connection, screens.data, std::atoi(argv[2]));
    else if (command == "stop-at-drawn")
        status = stopAtDrawn(connection, root, static_cast<pid_t>(std::atoi(argv[2])), *colourOf(argv[3]),
                             std::atoi(argv[4]));
    else
        status = shown(connection, window, std::atoi(argv[3]));
    xcb_disconnect(connection);
    return status;
}
