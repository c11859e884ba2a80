// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

/* Starts a program and watches its windows on the X server, for bench/run.
 *
 *   probe morvelle IDLE_SECONDS TITLE_POINTS -- program [args]
 *   probe baseline 0 TITLE_POINTS -- program [args]
 *   probe naive IDLE_SECONDS TITLE_POINTS -- program [args]   (as morvelle)
 *   probe ticker IDLE_SECONDS - -- program [args]             (idle_cpu_pct only)
 *
 * TITLE_POINTS: "x,y,RRGGBB x,y,RRGGBB ..." in the title picture. A window
 * counts as on the screen once all its points show the expected colour, read
 * back from the X server, so it is what the user sees. Prints key=value lines:
 *   title_ms        process start -> title picture on the screen
 *   title_rss_kb    peak resident memory while the title shows, 800 ms after it came
 *   title_stay_ms   title on the screen -> title gone (morvelle)
 *   idle_cpu_pct    CPU of all threads while the clover window waits (morvelle)
 *   click_ms        click on a clover -> result picture on the screen (morvelle)
 *   maxrss_kb       peak resident memory of the whole run
 */
#define _GNU_SOURCE
#include "xwatch.h"

#include <X11/extensions/XTest.h>

#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define TIMEOUT_MS 20000.0

static int scale = 1; /* PROBE_SCALE: the program runs with QT_SCALE_FACTOR of the same whole number */

static void die(const char *what)
{
    fprintf(stderr, "probe: %s\n", what);
    if (child > 0)
        kill(child, SIGKILL);
    exit(1);
}

/* Polls every millisecond until the window shows; returns it and the time. */
static Window wait_shown(const struct view *v, double *when)
{
    const double start = now_ms();
    Window seen = 0;
    while (now_ms() - start < TIMEOUT_MS) {
        const Window w = shown_now(v, &seen);
        if (w) {
            *when = now_ms();
            return w;
        }
        pause_ms(1);
    }
    die("a window did not show in time");
    return 0;
}

static double wait_gone(Window w)
{
    const double start = now_ms();
    while (now_ms() - start < TIMEOUT_MS) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable)
            return now_ms();
        pause_ms(1);
    }
    die("the title did not go");
    return 0;
}

/* The child's peak resident memory so far, from the kernel's own count. */
static long peak_rss_kb(void)
{
    char path[64], line[256];
    long kb = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)child);
    FILE *status = fopen(path, "r");
    if (!status)
        die("cannot read the program's status");
    while (fgets(line, sizeof line, status))
        if (sscanf(line, "VmHWM: %ld", &kb) == 1)
            break;
    fclose(status);
    return kb;
}

/* CPU time of all the child's threads, in ms, from the scheduler's own count. */
static double cpu_ms(void)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", child);
    DIR *tasks = opendir(path);
    if (!tasks)
        die("cannot read /proc/PID/task");
    double total = 0;
    struct dirent *entry;
    while ((entry = readdir(tasks))) {
        if (entry->d_name[0] == '.')
            continue;
        char file[128];
        snprintf(file, sizeof file, "/proc/%d/task/%s/schedstat", child, entry->d_name);
        FILE *f = fopen(file, "r");
        unsigned long long ns = 0;
        if (f) {
            if (fscanf(f, "%llu", &ns) != 1)
                ns = 0;
            fclose(f);
        }
        total += ns / 1e6;
    }
    closedir(tasks);
    return total;
}

static void click(Window w, int x, int y, double *when)
{
    Window ignored; int rx, ry;
    XTranslateCoordinates(display, w, DefaultRootWindow(display), x, y, &rx, &ry, &ignored);
    XTestFakeMotionEvent(display, -1, rx, ry, CurrentTime);
    XSync(display, False);
    pause_ms(300); /* the hover repaint is not part of the click */
    *when = now_ms();
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

static void parse_title_points(struct view *v, const char *text)
{
    if (!parse_points(v, text))
        die("no title points");
}

static struct view scaled(struct view v)
{
    v.width *= scale;
    v.height *= scale;
    for (int i = 0; i < v.count; ++i) {
        v.points[i].x *= scale;
        v.points[i].y *= scale;
    }
    return v;
}

int main(int argc, char **argv)
{
    if (argc < 6 || strcmp(argv[4], "--") != 0) {
        fprintf(stderr, "usage: probe morvelle|baseline IDLE_SECONDS \"x,y,RRGGBB ...\" -- program [args]\n");
        return 2;
    }
    const int full_run = strcmp(argv[1], "morvelle") == 0 || strcmp(argv[1], "naive") == 0;
    const int ticker = strcmp(argv[1], "ticker") == 0;
    if (getenv("PROBE_SCALE") && atoi(getenv("PROBE_SCALE")) > 1)
        scale = atoi(getenv("PROBE_SCALE"));
    const double idle_seconds = atof(argv[2]);
    struct view title = { 200, 199, 0, {{0}} };
    if (!ticker)
        parse_title_points(&title, argv[3]);
    if (!full_run)
        title.height = 200; /* the baseline shows the whole picture */
    title = scaled(title);
    const struct view clover = scaled(CLOVER_VIEW);
    const struct view result = scaled(RESULT_VIEW);

    display = XOpenDisplay(NULL);
    if (!display)
        die("cannot open the display");
    XSetErrorHandler(ignore_x_errors);
    int event, error, major, minor;
    if (full_run && !XTestQueryExtension(display, &event, &error, &major, &minor))
        die("the X server has no XTEST");

    const double start = now_ms();
    child = fork();
    if (child == 0) {
        execvp(argv[5], argv + 5);
        _exit(127);
    }
    if (ticker) {
        pause_ms(1000); /* start-up done; from here only the timer runs */
        const double cpu_before = cpu_ms(), wall_before = now_ms();
        pause_ms(idle_seconds * 1000);
        printf("idle_cpu_pct=%.3f\n", 100.0 * (cpu_ms() - cpu_before) / (now_ms() - wall_before));
        kill(child, SIGTERM);
    }
    double shown, gone, clicked, result_shown;
    Window w = ticker ? 0 : wait_shown(&title, &shown);
    if (!ticker) {
        printf("title_ms=%.1f\n", shown - start);
        pause_ms(shown + 800 - now_ms()); /* the title shows for 1000 ms */
        printf("title_rss_kb=%ld\n", peak_rss_kb());
    }

    if (full_run) {
        gone = wait_gone(w);
        printf("title_stay_ms=%.1f\n", gone - shown);
        w = wait_shown(&clover, &shown);
        pause_ms(500); /* let start-up settle; then only the roll timer runs */
        const double cpu_before = cpu_ms(), wall_before = now_ms();
        pause_ms(idle_seconds * 1000);
        const double cpu = cpu_ms() - cpu_before, wall = now_ms() - wall_before;
        printf("idle_cpu_pct=%.3f\n", 100.0 * cpu / wall);
        click(w, 52 * scale, 56 * scale, &clicked);
        w = wait_shown(&result, &result_shown);
        printf("click_ms=%.1f\n", result_shown - clicked);
        click(w, 156 * scale, 256 * scale, &clicked); /* 終了 */
    } else if (!ticker) {
        kill(child, SIGTERM);
    }

    int status;
    struct rusage usage;
    const double deadline = now_ms() + TIMEOUT_MS;
    pid_t done;
    while ((done = wait4(child, &status, WNOHANG, &usage)) == 0 && now_ms() < deadline)
        pause_ms(5);
    if (done != child)
        die("the program did not end");
    printf("maxrss_kb=%ld\n", usage.ru_maxrss);
    XCloseDisplay(display);
    return 0;
}
