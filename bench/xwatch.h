// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

/* What the X probes of bench/ share: the clock, the child's windows found by
 * _NET_WM_PID and their pixels read back from the X server. The including
 * file starts the child and opens the display. */
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>
#include <time.h>

#define TOLERANCE 24 /* per channel: JPEG decoders round differently */

struct point { int x, y; unsigned long rgb; };
struct view { int width, height; int count; struct point points[8]; };

/* The clover window: the light-blue background right of the clovers, the
 * white face of clover 2. The result window: two points of the plain pink
 * that every rank picture has inside the box. */
#define CLOVER_VIEW ((struct view){ 305, 278, 2, {{300, 110, 0xA7CAF0}, {110, 20, 0xFFFFFF}} })
#define RESULT_VIEW ((struct view){ 306, 280, 2, {{24, 72, 0xFFB9FF}, {280, 196, 0xFFB9FF}} })

static Display *display;
static pid_t child;

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void pause_ms(double ms)
{
    struct timespec t = { (time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6) };
    nanosleep(&t, NULL);
}

static int ignore_x_errors(Display *d, XErrorEvent *e) { (void)d; (void)e; return 0; }

/* A viewable window of the child with the given size, searched depth first. */
static Window find_window(Window w, int width, int height)
{
    static Atom pid_atom;
    if (!pid_atom)
        pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type; int format; unsigned long n, after; unsigned char *data = NULL;
    if (XGetWindowProperty(display, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success
        && data && n == 1 && *(unsigned long *)data == (unsigned long)child) {
        XFree(data);
        XWindowAttributes a;
        if (XGetWindowAttributes(display, w, &a) && a.map_state == IsViewable && a.width == width && a.height == height)
            return w;
    } else if (data) {
        XFree(data);
    }
    Window root, parent, *children = NULL; unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, w, &root, &parent, &children, &count)) {
        for (unsigned int i = count; i-- > 0 && !found;)
            found = find_window(children[i], width, height);
        if (children)
            XFree(children);
    }
    return found;
}

static int shows(Window w, const struct view *v)
{
    for (int i = 0; i < v->count; ++i) {
        XImage *image = XGetImage(display, w, v->points[i].x, v->points[i].y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        const unsigned long want = v->points[i].rgb;
        for (int shift = 0; shift <= 16; shift += 8) {
            if (labs((long)((pixel >> shift) & 0xff) - (long)((want >> shift) & 0xff)) > TOLERANCE)
                return 0;
        }
    }
    return 1;
}

/* One look for the child's window of the view's size with its points showing:
 * the window once they show, else 0; *seen keeps the window found meanwhile,
 * until it is unmapped. */
static Window shown_now(const struct view *v, Window *seen)
{
    if (!*seen)
        *seen = find_window(DefaultRootWindow(display), v->width, v->height);
    if (*seen && shows(*seen, v))
        return *seen;
    XWindowAttributes a;
    if (*seen && (!XGetWindowAttributes(display, *seen, &a) || a.map_state != IsViewable))
        *seen = 0;
    return 0;
}

/* "x,y,RRGGBB x,y,RRGGBB ..." into the view's points; how many were read. */
static int parse_points(struct view *v, const char *text)
{
    const char *p = text;
    int used;
    while (v->count < 8 && sscanf(p, " %d,%d,%lx%n", &v->points[v->count].x, &v->points[v->count].y,
                                  &v->points[v->count].rgb, &used) == 3) {
        ++v->count;
        p += used;
    }
    return v->count;
}
