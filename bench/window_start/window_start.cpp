// How soon a program's window is on the screen: the program is started on the X display of
// $DISPLAY, its window is caught as it is mapped, and pixels across the window are read until the
// program has drawn on it. Prints, per run, the milliseconds from the start to the window being
// mapped and to its first frame, then the medians.
//   bench_window_start [--runs N] PROGRAM [ARGUMENTS...]
// Run it on an X server with no window manager (Xvfb), where a top-level window is mapped as it
// is; bench/side_by_side.sh shows how one is started.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Whether any of a grid of pixels across the window shows something other than black (what an
// X window holds before its program draws).
bool drawn(Display* dpy, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a) || a.width < 1 || a.height < 1) return false;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            XImage* img = XGetImage(dpy, w, a.width * i / 4, a.height * j / 4, 1, 1, AllPlanes, ZPixmap);
            if (!img) return false;
            const unsigned long p = XGetPixel(img, 0, 0);
            XDestroyImage(img);
            if (p & 0xFFFFFFu) return true;
        }
    return false;
}

struct Run {
    double mapped = -1, firstFrame = -1;
};

int gXErrors = 0;
int countXError(Display*, XErrorEvent*) {  // a window gone while it was read: the run goes on
    ++gXErrors;
    return 0;
}

Run once(Display* dpy, char** argv) {
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, True);  // nothing from earlier runs
    Run r;
    const Clock::time_point t0 = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(argv[0], argv);
        _exit(127);
    }
    if (child < 0) {
        std::perror("bench_window_start: fork");
        return r;
    }
    Window win = 0;
    while (msSince(t0) < 10000) {
        while (!win && XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && e.xmap.event == root) {
                win = e.xmap.window;
                r.mapped = msSince(t0);
            }
        }
        if (win && drawn(dpy, win)) {
            r.firstFrame = msSince(t0);
            break;
        }
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "bench_window_start: %s ended before showing a frame\n", argv[0]);
            XSelectInput(dpy, root, NoEventMask);
            return r;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    XSelectInput(dpy, root, NoEventMask);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return r;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5, first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc || runs < 1) {
        std::fprintf(stderr, "usage: bench_window_start [--runs N] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "bench_window_start: no X display (set DISPLAY)\n");
        return 1;
    }
    XSetErrorHandler(countXError);
    std::vector<double> mapped, frames;
    for (int i = 0; i < runs; ++i) {
        Run r = once(dpy, argv + first);
        std::printf("run %d: mapped %.1f ms, first frame %.1f ms\n", i + 1, r.mapped, r.firstFrame);
        if (r.mapped >= 0) mapped.push_back(r.mapped);
        if (r.firstFrame >= 0) frames.push_back(r.firstFrame);
    }
    std::printf("median of %d: mapped %.1f ms, first frame %.1f ms\n", runs, median(mapped), median(frames));
    XCloseDisplay(dpy);
    return frames.size() == std::size_t(runs) ? 0 : 1;
}
