// Times a program's window from the X server's side.
//
//   xprobe start TITLE -- COMMAND...
//       Starts COMMAND, waits for its top-level window TITLE to be mapped and
//       prints "map_ms=N" (from launch to MapNotify). Then, with the window
//       shown for a moment, asks it to close and waits for COMMAND to end.
//   xprobe clicks TITLE COUNT X Y -- COMMAND...
//       Starts COMMAND and, COUNT times, clicks at X,Y of window TITLE with
//       XTest, prints "click_ms=N" from the click to the next window being
//       mapped, presses Return to close that window and Space to reset.
//
// Exits with COMMAND's exit code, or 2 on a time-out or bad arguments.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "closerequest.h"

#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

Display *display = nullptr;
pid_t child = -1;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "xprobe: %s\n", what);
    if (child > 0)
        kill(child, SIGTERM);
    std::exit(2);
}

// Waits up to the time-out for an event of the type on a top-level window,
// skipping all others; the window must carry the title unless it is null.
Window waitFor(int type, const char *title, Window only = None, int timeoutMs = 20000)
{
    const Clock::time_point start = Clock::now();
    while (millisecondsSince(start) < timeoutMs) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != type)
                continue;
            const Window window = type == MapNotify ? event.xmap.window : event.xunmap.window;
            if (only != None && window != only)
                continue;
            if (title) {
                char *name = nullptr;
                const bool match = XFetchName(display, window, &name) && std::strcmp(name, title) == 0;
                if (name)
                    XFree(name);
                if (!match)
                    continue;
            }
            return window;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display), &fds);
        timeval tick = { 0, 10000 };
        select(ConnectionNumber(display) + 1, &fds, nullptr, nullptr, &tick);
    }
    fail("timed out waiting for a window");
}

void launch(char **command)
{
    child = fork();
    if (child == 0) {
        execvp(command[0], command);
        std::perror("xprobe: exec");
        _exit(127);
    }
}

void pause(int milliseconds)
{
    usleep(useconds_t(milliseconds) * 1000);
}

void key(KeySym symbol)
{
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

int waitForExit()
{
    int status = 0;
    for (int i = 0; i < 2000; ++i) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pause(5);
    }
    fail("the program did not end after its window was closed");
}

} // namespace

int main(int argc, char *argv[])
{
    int dash = 1;
    while (dash < argc && std::strcmp(argv[dash], "--") != 0)
        ++dash;
    if (dash + 1 >= argc || dash < 3)
        fail("usage: xprobe start TITLE -- COMMAND... | xprobe clicks TITLE COUNT X Y -- COMMAND...");
    const std::string mode = argv[1];
    const char *title = argv[2];

    display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the display");
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    launch(argv + dash + 1);
    const Window main = waitFor(MapNotify, title);
    const double mapped = millisecondsSince(start);

    if (mode == "start") {
        std::printf("map_ms=%.2f\n", mapped);
        std::fflush(stdout);
        pause(300); // shown, and painted, before it closes
    } else if (mode == "clicks" && dash == 6) {
        const int count = std::atoi(argv[3]);
        int x = 0;
        int y = 0;
        Window unused;
        XTranslateCoordinates(display, main, root, std::atoi(argv[4]), std::atoi(argv[5]), &x, &y, &unused);
        pause(300); // let the first frame settle
        for (int i = 0; i < count; ++i) {
            XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
            XSync(display, False);
            const Clock::time_point click = Clock::now();
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XFlush(display);
            const Window notice = waitFor(MapNotify, nullptr);
            std::printf("click_ms=%.2f\n", millisecondsSince(click));
            std::fflush(stdout);
            pause(20);
            key(XK_Return);
            waitFor(UnmapNotify, nullptr, notice);
            pause(20);
            key(XK_space); // back to an empty total: never the tank notice
            pause(20);
        }
    } else {
        fail("unknown mode or arguments");
    }
    requestClose(display, main);
    return waitForExit();
}
