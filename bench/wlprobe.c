// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

/* Starts a Qt program on a Wayland compositor and times its first frame, for bench/run.
 *
 *   wlprobe SECONDS -- program [args]
 *
 * The program runs with WAYLAND_DEBUG=client; its protocol log comes through a
 * pipe, and the first wl_surface.commit after a wl_surface.attach of a real
 * buffer is its first frame. After SECONDS the program gets SIGTERM. Prints:
 *   first_frame_ms  exec -> first frame committed
 *   maxrss_kb       peak resident memory of the run
 */
#define _GNU_SOURCE
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    if (argc < 4 || strcmp(argv[2], "--") != 0) {
        fprintf(stderr, "usage: wlprobe SECONDS -- program [args]\n");
        return 2;
    }
    const double run_ms = atof(argv[1]) * 1000;
    int log[2];
    if (pipe(log) != 0)
        return 1;
    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        dup2(log[1], STDERR_FILENO);
        close(log[0]);
        close(log[1]);
        setenv("WAYLAND_DEBUG", "client", 1);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    close(log[1]);

    char buffer[65536];
    size_t held = 0;
    char attached[32] = ""; /* "wl_surface@N." of the last attach of a buffer */
    double first_frame = -1;
    struct pollfd fd = { log[0], POLLIN, 0 };
    while (now_ms() - start < run_ms) {
        if (poll(&fd, 1, 10) <= 0)
            continue;
        const ssize_t n = read(log[0], buffer + held, sizeof buffer - 1 - held);
        if (n <= 0)
            break;
        const double arrived = now_ms();
        held += (size_t)n;
        buffer[held] = 0;
        char *line = buffer, *end;
        while ((end = strchr(line, '\n'))) {
            *end = 0;
            const char *surface = strstr(line, " -> wl_surface@");
            if (first_frame < 0 && surface) {
                surface += 4;
                const char *call = strchr(surface, '.');
                if (call && call - surface < (long)sizeof attached - 1) {
                    if (strncmp(call, ".attach(wl_buffer@", 18) == 0)
                        snprintf(attached, sizeof attached, "%.*s", (int)(call - surface + 1), surface);
                    else if (*attached && strncmp(surface, attached, strlen(attached)) == 0
                             && strncmp(call, ".commit()", 9) == 0)
                        first_frame = arrived;
                }
            }
            line = end + 1;
        }
        held = strlen(line);
        memmove(buffer, line, held);
        if (held == sizeof buffer - 1)
            held = 0; /* a line longer than the buffer: not one we look for */
    }
    kill(child, SIGTERM);
    /* Drain the log so the program never blocks on a full pipe while it ends. */
    int status;
    struct rusage usage;
    pid_t done;
    while ((done = wait4(child, &status, WNOHANG, &usage)) == 0) {
        if (poll(&fd, 1, 10) > 0 && read(log[0], buffer, sizeof buffer) <= 0)
            fd.fd = -1;
    }
    if (first_frame < 0) {
        fprintf(stderr, "wlprobe: no frame was committed\n");
        return 1;
    }
    printf("first_frame_ms=%.1f\n", first_frame - start);
    printf("maxrss_kb=%ld\n", usage.ru_maxrss);
    return 0;
}
