/* Starts a program and reports, in milliseconds after the exec, when its
 * window with the given title was mapped and when it was first painted
 * (the first damage of that window). Watching X events directly: polling
 * tools look only every half second.
 *
 *   map_watcher TITLE PROGRAM [ARGS...]
 *
 * Prints "PID MAP_MS PAINT_MS" and exits; the program keeps running. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int HasTitle(Display* display, Window window, const char* title) {
    char* name = NULL;
    int match = 0;
    if (XFetchName(display, window, &name) && name != NULL) {
        match = strcmp(name, title) == 0;
        XFree(name);
    }
    return match;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: map_watcher TITLE PROGRAM [ARGS...]\n");
        return 1;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "map_watcher: no display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "map_watcher: the X server has no DAMAGE extension\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    const double start = NowMs();
    pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        /* The program outlives the watcher: it must not hold the watcher's
         * output open, or whoever reads that output would wait for it. */
        if (freopen("/dev/null", "w", stdout) == NULL) _exit(127);
        if (freopen("/dev/null", "w", stderr) == NULL) _exit(127);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    Window target = 0;
    double mapMs = -1, paintMs = -1;
    const int fd = ConnectionNumber(display);
    while (paintMs < 0 && NowMs() - start < 20000) {
        if (!XPending(display)) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fd, &set);
            struct timeval tv = {0, 100000};
            select(fd + 1, &set, NULL, NULL, &tv);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const double at = NowMs() - start;
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            /* Watch every new top-level window for damage from its birth, and
             * for its own map: a window manager maps it inside its frame. */
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
            XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask);
        } else if (event.type == MapNotify && target == 0 && HasTitle(display, event.xmap.window, argv[1])) {
            target = event.xmap.window;
            mapMs = at;
        } else if (event.type == damageEvent + XDamageNotify) {
            const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
            if (target != 0 && damage->drawable == target) paintMs = at;
            XDamageSubtract(display, damage->damage, None, None);
        }
    }
    printf("%d %.1f %.1f\n", (int)pid, mapMs, paintMs);
    return mapMs < 0 ? 3 : 0;
}
