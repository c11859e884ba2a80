// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

/* Starts a Qt program on a Wayland compositor and times its first frame, for bench/run.
 *
 *   wlprobe SECONDS -- program [args]
 *
 * The program reaches the compositor of WAYLAND_DISPLAY through a socket of
 * the probe's own, which passes every byte and file descriptor on as it came
 * and reads the requests off the wire: the first wl_surface.commit after a
 * wl_surface.attach of a real buffer is the first frame, timed as the probe
 * passes it on. The wire is the protocol's and stays; libwayland's log
 * (WAYLAND_DEBUG) changes its layout between releases, and writing it cost the
 * program a formatted write per message, about what one more hop through a
 * socket costs here. After SECONDS the program gets SIGTERM. Prints:
 *   first_frame_ms  exec -> first frame committed
 *   maxrss_kb       peak resident memory of the run
 */
#define _GNU_SOURCE
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MAX_CONNECTIONS = 8, MAX_FDS = 64, MAX_IDS = 1 << 16 };
/* What a client-made object id stands for, as far as the first frame needs. */
enum { OTHER, REGISTRY, COMPOSITOR, SURFACE, SURFACE_WITH_BUFFER };

struct connection {
    int client, compositor; /* -1 once closed */
    unsigned char kind[MAX_IDS];
    unsigned char held[8192]; /* the start of a request not yet all read */
    size_t held_bytes;
};

static struct connection connections[MAX_CONNECTIONS];
static double first_frame = -1;

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static uint32_t word(const unsigned char *message, size_t index)
{
    uint32_t value;
    memcpy(&value, message + 4 * index, 4);
    return value;
}

static void set_kind(struct connection *c, uint32_t id, unsigned char kind)
{
    if (id < MAX_IDS)
        c->kind[id] = kind;
}

/* One request (header: object id, then size << 16 | opcode; 32-bit words). */
static void read_request(struct connection *c, const unsigned char *message, size_t size, double arrived)
{
    const uint32_t id = word(message, 0), opcode = word(message, 1) & 0xffff, words = (uint32_t)size / 4;
    const unsigned char kind = id < MAX_IDS ? c->kind[id] : OTHER;
    if (id == 1 && opcode == 1 && words >= 3) { /* wl_display.get_registry(new_id) */
        set_kind(c, word(message, 2), REGISTRY);
    } else if (kind == REGISTRY && opcode == 0 && words >= 4) {
        /* wl_registry.bind(name, new_id untyped: string interface, version, id) */
        const uint32_t length = word(message, 3), padded = (length + 3) & ~3u;
        if (4 + padded / 4 + 2 <= words) {
            const int compositor = length == sizeof "wl_compositor" && memcmp(message + 16, "wl_compositor", length) == 0;
            set_kind(c, word(message, 4 + padded / 4 + 1), compositor ? COMPOSITOR : OTHER);
        }
    } else if (kind == COMPOSITOR && opcode == 0 && words >= 3) { /* wl_compositor.create_surface */
        set_kind(c, word(message, 2), SURFACE);
    } else if (kind == SURFACE || kind == SURFACE_WITH_BUFFER) {
        if (opcode == 0) /* destroy: the id is free for another object */
            set_kind(c, id, OTHER);
        else if (opcode == 1 && words >= 3) /* attach(buffer, x, y) */
            set_kind(c, id, word(message, 2) != 0 ? SURFACE_WITH_BUFFER : SURFACE);
        else if (opcode == 6 && kind == SURFACE_WITH_BUFFER && first_frame < 0) /* commit */
            first_frame = arrived;
    }
}

static void close_connection(struct connection *c)
{
    close(c->client);
    close(c->compositor);
    c->client = c->compositor = -1;
}

/* Passes on what one side sent, as it came; reads the requests in it. */
static void pass_on(struct connection *c, int from_client)
{
    const int source = from_client ? c->client : c->compositor, target = from_client ? c->compositor : c->client;
    unsigned char data[65536];
    union {
        char buffer[CMSG_SPACE(MAX_FDS * sizeof(int))];
        struct cmsghdr align;
    } control;
    struct iovec io = { data, sizeof data };
    struct msghdr message = { .msg_iov = &io, .msg_iovlen = 1, .msg_control = control.buffer,
                              .msg_controllen = sizeof control.buffer };
    const ssize_t n = recvmsg(source, &message, MSG_CMSG_CLOEXEC);
    if (n <= 0) {
        close_connection(c);
        return;
    }
    const double arrived = now_ms();
    int fds[MAX_FDS], nfds = 0;
    for (struct cmsghdr *cmsg = CMSG_FIRSTHDR(&message); cmsg; cmsg = CMSG_NXTHDR(&message, cmsg)) {
        if (cmsg->cmsg_level == SOL_SOCKET && cmsg->cmsg_type == SCM_RIGHTS) {
            nfds = (int)((cmsg->cmsg_len - CMSG_LEN(0)) / sizeof(int));
            memcpy(fds, CMSG_DATA(cmsg), nfds * sizeof(int));
        }
    }
    if (from_client) {
        size_t at = 0;
        while (at < (size_t)n) {
            size_t take = sizeof c->held - c->held_bytes;
            if (take > (size_t)n - at)
                take = (size_t)n - at;
            memcpy(c->held + c->held_bytes, data + at, take);
            c->held_bytes += take;
            at += take;
            size_t used = 0;
            while (c->held_bytes - used >= 8) {
                const size_t size = word(c->held + used, 1) >> 16;
                if (size < 8 || c->held_bytes - used < size)
                    break;
                read_request(c, c->held + used, size, arrived);
                used += size;
            }
            memmove(c->held, c->held + used, c->held_bytes - used);
            c->held_bytes -= used;
            if (c->held_bytes == sizeof c->held)
                c->held_bytes = 0; /* no request is that long: the stream is not one we can read */
        }
    }
    /* The descriptors go with the first bytes, as they came. */
    union {
        char buffer[CMSG_SPACE(MAX_FDS * sizeof(int))];
        struct cmsghdr align;
    } out;
    ssize_t sent = 0;
    while (sent < n) {
        struct iovec rest = { data + sent, (size_t)(n - sent) };
        struct msghdr forward = { .msg_iov = &rest, .msg_iovlen = 1 };
        if (sent == 0 && nfds > 0) {
            forward.msg_control = out.buffer;
            forward.msg_controllen = CMSG_SPACE(nfds * sizeof(int));
            struct cmsghdr *cmsg = CMSG_FIRSTHDR(&forward);
            cmsg->cmsg_level = SOL_SOCKET;
            cmsg->cmsg_type = SCM_RIGHTS;
            cmsg->cmsg_len = CMSG_LEN(nfds * sizeof(int));
            memcpy(CMSG_DATA(cmsg), fds, nfds * sizeof(int));
        }
        const ssize_t m = sendmsg(target, &forward, MSG_NOSIGNAL);
        if (m < 0 && errno == EINTR)
            continue;
        if (m <= 0) {
            close_connection(c);
            break;
        }
        sent += m;
    }
    for (int i = 0; i < nfds; i++)
        close(fds[i]);
}

static void accept_client(int listener, const struct sockaddr_un *compositor)
{
    const int client = accept4(listener, NULL, NULL, SOCK_CLOEXEC);
    if (client < 0)
        return;
    for (int i = 0; i < MAX_CONNECTIONS; i++) {
        struct connection *c = &connections[i];
        if (c->client >= 0)
            continue;
        c->compositor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (c->compositor < 0 || connect(c->compositor, (const struct sockaddr *)compositor, sizeof *compositor) != 0) {
            fprintf(stderr, "wlprobe: cannot reach the compositor at %s\n", compositor->sun_path);
            if (c->compositor >= 0)
                close(c->compositor);
            c->compositor = -1;
            break;
        }
        c->client = client;
        memset(c->kind, OTHER, sizeof c->kind);
        c->held_bytes = 0;
        return;
    }
    close(client);
}

/* Passes on whatever is waiting, for at most timeout_ms. */
static void serve(int listener, const struct sockaddr_un *compositor, int timeout_ms)
{
    struct pollfd fds[1 + 2 * MAX_CONNECTIONS];
    int owner[1 + 2 * MAX_CONNECTIONS], n = 0;
    fds[n++] = (struct pollfd){ listener, POLLIN, 0 };
    for (int i = 0; i < MAX_CONNECTIONS; i++) {
        if (connections[i].client < 0)
            continue;
        owner[n] = i;
        fds[n++] = (struct pollfd){ connections[i].client, POLLIN, 0 };
        owner[n] = i;
        fds[n++] = (struct pollfd){ connections[i].compositor, POLLIN, 0 };
    }
    if (poll(fds, n, timeout_ms) <= 0)
        return;
    for (int k = 1; k < n; k++) {
        struct connection *c = &connections[owner[k]];
        if ((fds[k].revents & (POLLIN | POLLHUP | POLLERR)) && fds[k].fd == (k % 2 ? c->client : c->compositor))
            pass_on(c, k % 2);
    }
    if (fds[0].revents & POLLIN)
        accept_client(listener, compositor);
}

static int socket_address(struct sockaddr_un *address, const char *folder, const char *name)
{
    memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    const int length = name[0] == '/' ? snprintf(address->sun_path, sizeof address->sun_path, "%s", name)
                                      : snprintf(address->sun_path, sizeof address->sun_path, "%s/%s", folder, name);
    return length > 0 && (size_t)length < sizeof address->sun_path;
}

int main(int argc, char **argv)
{
    if (argc < 4 || strcmp(argv[2], "--") != 0) {
        fprintf(stderr, "usage: wlprobe SECONDS -- program [args]\n");
        return 2;
    }
    const double run_ms = atof(argv[1]) * 1000;
    const char *runtime = getenv("XDG_RUNTIME_DIR"), *display = getenv("WAYLAND_DISPLAY");
    if (!display || !*display)
        display = "wayland-0";
    if ((!runtime || runtime[0] != '/') && display[0] != '/') {
        fprintf(stderr, "wlprobe: no XDG_RUNTIME_DIR to find %s in\n", display);
        return 2;
    }
    struct sockaddr_un compositor, own;
    char own_name[32];
    snprintf(own_name, sizeof own_name, "wlprobe-%d", (int)getpid());
    if (!socket_address(&compositor, runtime, display)
        || !socket_address(&own, runtime && runtime[0] == '/' ? runtime : "/tmp", own_name)) {
        fprintf(stderr, "wlprobe: a socket path too long\n");
        return 2;
    }
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    unlink(own.sun_path);
    if (listener < 0 || bind(listener, (struct sockaddr *)&own, sizeof own) != 0 || listen(listener, 8) != 0) {
        perror("wlprobe: its own socket");
        return 1;
    }
    for (int i = 0; i < MAX_CONNECTIONS; i++)
        connections[i].client = connections[i].compositor = -1;

    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        setenv("WAYLAND_DISPLAY", own.sun_path, 1);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    while (now_ms() - start < run_ms)
        serve(listener, &compositor, 10);
    kill(child, SIGTERM);
    /* Passed on until the program has ended, so that it never waits on the probe. */
    int status;
    struct rusage usage;
    while (wait4(child, &status, WNOHANG, &usage) == 0)
        serve(listener, &compositor, 10);
    unlink(own.sun_path);
    if (first_frame < 0) {
        fprintf(stderr, "wlprobe: no frame was committed\n");
        return 1;
    }
    printf("first_frame_ms=%.1f\n", first_frame - start);
    printf("maxrss_kb=%ld\n", usage.ru_maxrss);
    return 0;
}
