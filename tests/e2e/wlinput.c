// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// A keyboard and a mouse on a Wayland compositor's seat, driven by the test
// scripts as a user drives real ones: through the compositor, which sends
// the keys and clicks on to whichever window it gives them. Both devices are
// made at the start and kept for the whole life of this client, as a real
// keyboard is there before any program starts (a keyboard made for one key
// reaches no window: the seat had none when the window was focused).
//
// It writes "ready WIDTH HEIGHT" (the first output's logical size) once the
// devices are on the seat, then reads commands on standard input, one a line,
// and answers each with a line once the compositor has taken it in (a round
// trip after the events went out):
//   key NAME       press and release the key of the keysym NAME (space, Return, Escape, a)
//   motion X Y     move the pointer to X Y of the output, in its logical coordinates
//   click BUTTON   press and release left, right or middle
// An unknown command is answered "error ..."; the end of input ends it.
//
// usage: wlinput (at WAYLAND_DISPLAY)
//
// The two protocols, wlroots' virtual pointer and the virtual keyboard, come
// in no Debian package, so wayland-scanner has no file to read: their
// interfaces and requests are declared here by hand, in wire order (an
// opcode is a request's place), and sent with wl_proxy_marshal_flags. They
// have no events, and this client sends a handful of their requests: a table
// says that as plainly as generated code would, with no protocol file to carry.
#define _GNU_SOURCE
#include <linux/input-event-codes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

// virtual-keyboard-unstable-v1, version 1.
static const struct wl_interface zwp_virtual_keyboard_v1_interface;
static const struct wl_interface *const create_keyboard_types[] = {&wl_seat_interface,
                                                                   &zwp_virtual_keyboard_v1_interface};
static const struct wl_interface *const no_types[5] = {NULL};
static const struct wl_message keyboard_manager_requests[] = {
    {"create_virtual_keyboard", "on", (const struct wl_interface **)create_keyboard_types},
};
static const struct wl_interface zwp_virtual_keyboard_manager_v1_interface = {
    "zwp_virtual_keyboard_manager_v1", 1, 1, keyboard_manager_requests, 0, NULL};
enum { KEYBOARD_KEYMAP, KEYBOARD_KEY, KEYBOARD_MODIFIERS, KEYBOARD_DESTROY };
static const struct wl_message keyboard_requests[] = {
    {"keymap", "uhu", (const struct wl_interface **)no_types},
    {"key", "uuu", (const struct wl_interface **)no_types},
    {"modifiers", "uuuu", (const struct wl_interface **)no_types},
    {"destroy", "", (const struct wl_interface **)no_types},
};
static const struct wl_interface zwp_virtual_keyboard_v1_interface = {"zwp_virtual_keyboard_v1", 1, 4,
                                                                      keyboard_requests, 0, NULL};

// wlr-virtual-pointer-unstable-v1, version 1 (the seat may be null: the default seat).
static const struct wl_interface zwlr_virtual_pointer_v1_interface;
static const struct wl_interface *const create_pointer_types[] = {&wl_seat_interface,
                                                                  &zwlr_virtual_pointer_v1_interface};
static const struct wl_message pointer_manager_requests[] = {
    {"create_virtual_pointer", "?on", (const struct wl_interface **)create_pointer_types},
    {"destroy", "", (const struct wl_interface **)no_types},
};
static const struct wl_interface zwlr_virtual_pointer_manager_v1_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, pointer_manager_requests, 0, NULL};
enum {
    POINTER_MOTION,
    POINTER_MOTION_ABSOLUTE,
    POINTER_BUTTON,
    POINTER_AXIS,
    POINTER_FRAME,
    POINTER_AXIS_SOURCE,
    POINTER_AXIS_STOP,
    POINTER_AXIS_DISCRETE,
    POINTER_DESTROY,
};
static const struct wl_message pointer_requests[] = {
    {"motion", "uff", (const struct wl_interface **)no_types},
    {"motion_absolute", "uuuuu", (const struct wl_interface **)no_types},
    {"button", "uuu", (const struct wl_interface **)no_types},
    {"axis", "uuf", (const struct wl_interface **)no_types},
    {"frame", "", (const struct wl_interface **)no_types},
    {"axis_source", "u", (const struct wl_interface **)no_types},
    {"axis_stop", "uu", (const struct wl_interface **)no_types},
    {"axis_discrete", "uufi", (const struct wl_interface **)no_types},
    {"destroy", "", (const struct wl_interface **)no_types},
};
static const struct wl_interface zwlr_virtual_pointer_v1_interface = {"zwlr_virtual_pointer_v1", 1, 9,
                                                                      pointer_requests, 0, NULL};

struct client {
    struct wl_display *display;
    struct wl_seat *seat;
    struct wl_output *output;
    struct wl_proxy *keyboard_manager, *pointer_manager, *keyboard, *pointer;
    int32_t mode_width, mode_height, scale;
    struct xkb_keymap *keymap;
};

static void fail(const char *what)
{
    fprintf(stderr, "wlinput: %s\n", what);
    exit(1);
}

static void output_geometry(void *data, struct wl_output *output, int32_t x, int32_t y, int32_t width_mm,
                            int32_t height_mm, int32_t subpixel, const char *make, const char *model,
                            int32_t transform)
{
}
static void output_mode(void *data, struct wl_output *output, uint32_t flags, int32_t width, int32_t height,
                        int32_t refresh)
{
    struct client *client = data;
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        client->mode_width = width;
        client->mode_height = height;
    }
}
static void output_done(void *data, struct wl_output *output) {}
static void output_scale(void *data, struct wl_output *output, int32_t factor)
{
    ((struct client *)data)->scale = factor;
}
static const struct wl_output_listener output_listener = {
    .geometry = output_geometry, .mode = output_mode, .done = output_done, .scale = output_scale};

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    struct client *client = data;
    if (!strcmp(interface, wl_seat_interface.name) && !client->seat)
        client->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (!strcmp(interface, wl_output_interface.name) && !client->output && version >= 2) {
        client->output = wl_registry_bind(registry, name, &wl_output_interface, 2);
        wl_output_add_listener(client->output, &output_listener, client);
    }
    else if (!strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name))
        client->keyboard_manager = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    else if (!strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name))
        client->pointer_manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}
static void global_remove(void *data, struct wl_registry *registry, uint32_t name) {}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// The round trip that tells the script the compositor has what was sent; a
// protocol error (the compositor refused a request) ends the client.
static void round_trip(struct client *client)
{
    if (wl_display_roundtrip(client->display) < 0) {
        fprintf(stderr, "wlinput: the compositor ended the connection (error %d)\n",
                wl_display_get_error(client->display));
        exit(1);
    }
}

// The US layout as the compositor's default keyboard has it, handed over in a
// memory file, as compositors hand keymaps to their clients.
static void send_keymap(struct client *client)
{
    struct xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!context)
        fail("libxkbcommon made no context");
    const struct xkb_rule_names us = {"evdev", "pc105", "us", "", ""};
    client->keymap = xkb_keymap_new_from_names(context, &us, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!client->keymap)
        fail("libxkbcommon could not compile the US keymap (is xkb-data installed?)");
    char *text = xkb_keymap_get_as_string(client->keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    size_t size = strlen(text) + 1;
    int fd = memfd_create("wlinput-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != (ssize_t)size)
        fail("could not write the keymap to a memory file");
    wl_proxy_marshal_flags(client->keyboard, KEYBOARD_KEYMAP, NULL, 1, 0, (uint32_t)XKB_KEYMAP_FORMAT_TEXT_V1, fd,
                           (uint32_t)size);
    close(fd);
    free(text);
    xkb_context_unref(context);
}

// The evdev code of the key that gives SYM without modifiers, or -1.
static int key_of(struct client *client, xkb_keysym_t sym)
{
    for (xkb_keycode_t code = xkb_keymap_min_keycode(client->keymap); code <= xkb_keymap_max_keycode(client->keymap);
         ++code) {
        const xkb_keysym_t *syms;
        int count = xkb_keymap_key_get_syms_by_level(client->keymap, code, 0, 0, &syms);
        for (int i = 0; i < count; ++i)
            if (syms[i] == sym)
                return (int)code - 8; // xkb numbers the keys 8 above evdev
    }
    return -1;
}

static void send_key(struct client *client, int key)
{
    const uint32_t states[] = {WL_KEYBOARD_KEY_STATE_PRESSED, WL_KEYBOARD_KEY_STATE_RELEASED};
    for (size_t i = 0; i < 2; ++i) {
        wl_proxy_marshal_flags(client->keyboard, KEYBOARD_KEY, NULL, 1, 0, now_ms(), (uint32_t)key, states[i]);
        round_trip(client);
    }
}

static void send_click(struct client *client, uint32_t button)
{
    const uint32_t states[] = {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED};
    for (size_t i = 0; i < 2; ++i) {
        wl_proxy_marshal_flags(client->pointer, POINTER_BUTTON, NULL, 1, 0, now_ms(), button, states[i]);
        wl_proxy_marshal_flags(client->pointer, POINTER_FRAME, NULL, 1, 0);
        round_trip(client);
    }
}

// One command line; the answer goes to standard output.
static void run(struct client *client, const char *line, int width, int height)
{
    char name[64];
    unsigned x, y;
    if (sscanf(line, "key %63s", name) == 1) {
        xkb_keysym_t sym = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
        int key = sym == XKB_KEY_NoSymbol ? -1 : key_of(client, sym);
        if (key < 0) {
            printf("error no key gives %s\n", name);
            return;
        }
        send_key(client, key);
        printf("key %s sent (evdev %d)\n", name, key);
    } else if (sscanf(line, "motion %u %u", &x, &y) == 2) {
        if (x >= (unsigned)width || y >= (unsigned)height) {
            printf("error %u %u lies outside the output's %dx%d\n", x, y, width, height);
            return;
        }
        wl_proxy_marshal_flags(client->pointer, POINTER_MOTION_ABSOLUTE, NULL, 1, 0, now_ms(), x, y,
                               (uint32_t)width, (uint32_t)height);
        wl_proxy_marshal_flags(client->pointer, POINTER_FRAME, NULL, 1, 0);
        round_trip(client);
        printf("motion %u %u sent\n", x, y);
    } else if (sscanf(line, "click %63s", name) == 1) {
        const struct {
            const char *name;
            uint32_t code;
        } buttons[] = {{"left", BTN_LEFT}, {"right", BTN_RIGHT}, {"middle", BTN_MIDDLE}};
        for (size_t i = 0; i < sizeof buttons / sizeof *buttons; ++i) {
            if (!strcmp(name, buttons[i].name)) {
                send_click(client, buttons[i].code);
                printf("click %s sent\n", name);
                return;
            }
        }
        printf("error no button %s\n", name);
    } else {
        printf("error unknown command: %s\n", line);
    }
}

int main(void)
{
    struct client client = {.scale = 1};
    client.display = wl_display_connect(NULL);
    if (!client.display)
        fail("cannot connect to the compositor at WAYLAND_DISPLAY");
    struct wl_registry *registry = wl_display_get_registry(client.display);
    wl_registry_add_listener(registry, &registry_listener, &client);
    round_trip(&client);
    if (!client.seat)
        fail("the compositor offers no wl_seat");
    if (!client.output)
        fail("the compositor offers no wl_output of version 2");
    if (!client.keyboard_manager)
        fail("the compositor offers no zwp_virtual_keyboard_manager_v1");
    if (!client.pointer_manager)
        fail("the compositor offers no zwlr_virtual_pointer_manager_v1");

    client.keyboard = wl_proxy_marshal_flags(client.keyboard_manager, 0, &zwp_virtual_keyboard_v1_interface, 1, 0,
                                             client.seat, NULL);
    send_keymap(&client);
    client.pointer = wl_proxy_marshal_flags(client.pointer_manager, 0, &zwlr_virtual_pointer_v1_interface, 1, 0,
                                            client.seat, NULL);
    round_trip(&client); // the output's mode and scale come in too
    if (client.mode_width <= 0 || client.mode_height <= 0 || client.scale <= 0)
        fail("the output told no current mode");
    const int width = client.mode_width / client.scale, height = client.mode_height / client.scale;
    printf("ready %d %d\n", width, height);
    fflush(stdout);

    char *line = NULL;
    size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, stdin)) > 0) {
        if (line[length - 1] == '\n')
            line[length - 1] = '\0';
        run(&client, line, width, height);
        fflush(stdout);
    }
    free(line);
    wl_proxy_marshal_flags(client.pointer, POINTER_DESTROY, NULL, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_proxy_marshal_flags(client.keyboard, KEYBOARD_DESTROY, NULL, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_display_roundtrip(client.display);
    wl_display_disconnect(client.display);
    return 0;
}
