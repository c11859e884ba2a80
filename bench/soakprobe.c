// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

/* One start of the program for bench/soak, watched on the X server.
 *
 *   soakprobe SECONDS "x,y,RRGGBB ..." -- program [args]
 *
 * Starts the program, waits at most SECONDS from the exec for its clover
 * window drawn, then chooses the focused clover with Return and ends the run
 * with Return on 終了, as a person at the keyboard would. Prints key=value lines:
 *   pid=N            the program's process id, at once
 *   title_ms         exec -> the title picture on the screen (its points read back)
 *   clover_ms        exec -> the clover window drawn
 *   status=N         how the program ended: its exit status, or 128 + signal
 *   stuck=WHAT       what did not come in time: window (no clover window in
 *                    SECONDS), result, end; then ended=N where the program had
 *                    ended (so its status), or ended=no where it still runs,
 *                    left running for the caller to look at
 * Exits 0 for a whole run, 3 where something did not come.
 */
#define _GNU_SOURCE
#include "xwatch.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static int child_status = -1; /* once reaped */

/* Whether the child has ended; reaps it and keeps its status. */
static int child_ended(void)
{
    if (child_status >= 0)
        return 1;
    int status;
    if (waitpid(child, &status, WNOHANG) != child)
        return 0;
    child_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return 1;
}

/* Says what did not come and whether the program still runs; leaves it running. */
static void stuck(const char *what)
{
    printf("stuck=%s\n", what);
    if (child_ended())
        printf("ended=%d\n", child_status);
    else
        printf("ended=no\n");
    exit(3);
}

/* Polls every millisecond until the window shows or the deadline passes; 0 then. */
static Window wait_shown(const struct view *v, double deadline, double *when)
{
    Window seen = 0;
    while (now_ms() < deadline && !child_ended()) {
        const Window w = shown_now(v, &seen);
        if (w) {
            *when = now_ms();
            return w;
        }
        pause_ms(1);
    }
    return 0;
}

/* Waits for the keyboard focus on the window, then presses and lets go Return. */
static int press_return_on(Window w, double deadline)
{
    for (;;) {
        Window focus; int revert;
        XGetInputFocus(display, &focus, &revert);
        if (focus == w)
            break;
        if (now_ms() >= deadline || child_ended())
            return 0;
        pause_ms(5);
    }
    const KeyCode key = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XSync(display, False);
    return 1;
}

int main(int argc, char **argv)
{
    if (argc < 5 || strcmp(argv[3], "--") != 0) {
        fprintf(stderr, "usage: soakprobe SECONDS \"x,y,RRGGBB ...\" -- program [args]\n");
        return 2;
    }
    const double window_ms = atof(argv[1]) * 1000;
    struct view title = { 200, 199, 0, {{0}} };
    parse_points(&title, argv[2]);
    if (!title.count) {
        fprintf(stderr, "soakprobe: no title points\n");
        return 2;
    }
    const struct view clover = CLOVER_VIEW, result = RESULT_VIEW;

    display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "soakprobe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignore_x_errors);
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        fprintf(stderr, "soakprobe: the X server has no XTEST\n");
        return 2;
    }

    const double start = now_ms();
    child = fork();
    if (child == 0) {
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    printf("pid=%d\n", (int)child);
    fflush(stdout);

    const double deadline = start + window_ms;
    double shown;
    if (wait_shown(&title, deadline, &shown))
        printf("title_ms=%.1f\n", shown - start);
    Window w = wait_shown(&clover, deadline, &shown);
    if (!w)
        stuck("window");
    printf("clover_ms=%.1f\n", shown - start);
    fflush(stdout);

    /* From here each step has the same bound again. */
    if (!press_return_on(w, now_ms() + window_ms))
        stuck("focus");
    w = wait_shown(&result, now_ms() + window_ms, &shown);
    if (!w)
        stuck("result");
    if (!press_return_on(w, now_ms() + window_ms)) /* 終了 has the focus */
        stuck("end");
    const double end_deadline = now_ms() + window_ms;
    while (!child_ended() && now_ms() < end_deadline)
        pause_ms(5);
    if (!child_ended())
        stuck("end");
    printf("status=%d\n", child_status);
    XCloseDisplay(display);
    return 0;
}
