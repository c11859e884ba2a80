// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

/* One look at a program's window for bench/count, taken while the program is
 * stopped under the debugger, so nothing the look costs is counted.
 *
 *   countprobe shows PID title|baseline|clover|result [TITLE_POINTS]
 *       status 0 once the window of that view shows its points (read back
 *       from the X server), 1 if it does not within a second
 *   countprobe point PID clover X Y     moves the pointer over the window
 *   countprobe press                    presses and releases button 1 there
 */
#include "xwatch.h"

#include <X11/extensions/XTest.h>

#include <string.h>

static int view_named(const char *name, const char *points, struct view *v)
{
    if (strcmp(name, "title") == 0 || strcmp(name, "baseline") == 0) {
        *v = (struct view){ 200, strcmp(name, "title") == 0 ? 199 : 200, 0, {{0}} };
        return points && parse_points(v, points) > 0;
    }
    if (strcmp(name, "clover") == 0 || strcmp(name, "result") == 0) {
        *v = strcmp(name, "clover") == 0 ? CLOVER_VIEW : RESULT_VIEW;
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "countprobe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignore_x_errors);
    struct view v;
    if (argc >= 4 && (strcmp(argv[1], "shows") == 0 || strcmp(argv[1], "point") == 0)) {
        child = (pid_t)atol(argv[2]);
        if (!view_named(argv[3], argc > 4 ? argv[4] : NULL, &v)) {
            fprintf(stderr, "countprobe: no view %s\n", argv[3]);
            return 2;
        }
    }
    if (argc >= 4 && strcmp(argv[1], "shows") == 0) {
        /* The server may still be taking in what the program sent. */
        Window seen = 0;
        for (const double start = now_ms(); now_ms() - start < 1000; pause_ms(5)) {
            if (shown_now(&v, &seen))
                return 0;
        }
        return 1;
    }
    if (argc == 6 && strcmp(argv[1], "point") == 0) {
        const Window w = find_window(DefaultRootWindow(display), v.width, v.height);
        Window ignored; int x, y;
        if (!w || !XTranslateCoordinates(display, w, DefaultRootWindow(display), atoi(argv[4]), atoi(argv[5]), &x, &y, &ignored))
            return 1;
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XSync(display, False);
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "press") == 0) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        return 0;
    }
    fprintf(stderr, "usage: countprobe shows PID VIEW [POINTS] | point PID VIEW X Y | press\n");
    return 2;
}
