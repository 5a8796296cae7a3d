// Times a program's window from the X server's side.
//
//   xprobe start TITLE -- COMMAND...
//       Starts COMMAND, waits for its top-level window TITLE to be mapped and
//       prints "map_ms=N" (from launch to MapNotify) and "frame_ms=N" (from
//       launch to the first complete frame: the window's pixels as they stay
//       once it has settled). Then asks it to close and waits for COMMAND to end.
//   xprobe clicks TITLE COUNT X Y -- COMMAND...
//       Starts COMMAND and, COUNT times, clicks at X,Y of window TITLE with
//       XTest, prints "click_ms=N" from the click to the next window being
//       mapped and "text_ms=N" to that window's complete frame (its text on
//       screen), presses Return to close that window and Space to reset.
//   xprobe look TITLE T -- COMMAND...
//       Starts COMMAND, leaves it alone for T ms, then looks once: prints
//       "look_ms=N mapped=0|1 complete=0|1", whether window TITLE was mapped
//       then and its pixels were already those of its complete frame. Over
//       many starts and a sweep of T this times start-up a second way, with
//       nothing watching the program while it starts.
//
// A frame is complete when every pixel of the window equals the window's
// pixels SETTLE_MS later: a picture or a text that comes late holds it back.
//
// Exits with COMMAND's exit code, or 2 on a time-out or bad arguments.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "closerequest.h"

#include <sys/ipc.h>
#include <sys/select.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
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
        kill(-child, SIGTERM); // the command and whatever it started

    std::exit(2);
}

// Waits up to the time-out for an event of the type on a top-level window,
// skipping all others; the window must carry the title unless it is null.
// With no time-out it takes only the events already queued, and may return None.
Window waitFor(int type, const char *title, Window only = None, int timeoutMs = 20000)
{
    const Clock::time_point start = Clock::now();
    for (;;) {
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
        if (timeoutMs == 0)
            return None;
        if (millisecondsSince(start) >= timeoutMs)
            fail("timed out waiting for a window");
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display), &fds);
        timeval tick = { 0, 10000 };
        select(ConnectionNumber(display) + 1, &fds, nullptr, nullptr, &tick);
    }
}

constexpr int SETTLE_MS = 400;

// Windows' pixels, read through one shared-memory segment as large as the
// screen, made and filled once by both sides before the program starts: a
// segment made per look, or first touched while the program draws, would
// cost the X server page faults taken from the program being timed.
class ScreenPixels
{
public:
    ScreenPixels()
    {
        const Window root = DefaultRootWindow(display);
        XWindowAttributes a;
        XGetWindowAttributes(display, root, &a);
        XImage *image = XShmCreateImage(display, a.visual, a.depth, ZPixmap, nullptr, &m_shm, a.width, a.height);
        m_capacity = size_t(image->bytes_per_line) * image->height;
        m_shm.shmid = shmget(IPC_PRIVATE, m_capacity, IPC_CREAT | 0600);
        m_shm.shmaddr = image->data = static_cast<char *>(shmat(m_shm.shmid, nullptr, 0));
        m_shm.readOnly = False;
        std::memset(m_shm.shmaddr, 0, m_capacity);
        XShmAttach(display, &m_shm);
        XShmGetImage(display, root, image, 0, 0, AllPlanes);
        image->data = nullptr;
        XDestroyImage(image);
        // Attached on both sides: it goes when they detach, however the probe ends.
        shmctl(m_shm.shmid, IPC_RMID, nullptr);
    }
    ~ScreenPixels()
    {
        XShmDetach(display, &m_shm);
        shmdt(m_shm.shmaddr);
    }
    ScreenPixels(const ScreenPixels &) = delete;
    ScreenPixels &operator=(const ScreenPixels &) = delete;

    // FNV-1a over the window's pixels, a 64-bit word at a time.
    std::uint64_t hash(Window window)
    {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, window, &a))
            fail("the window went away");
        XImage *image = XShmCreateImage(display, a.visual, a.depth, ZPixmap, m_shm.shmaddr, &m_shm, a.width, a.height);
        const size_t size = size_t(image->bytes_per_line) * image->height;
        if (size > m_capacity || !XShmGetImage(display, window, image, 0, 0, AllPlanes))
            fail("the window cannot be read");
        image->data = nullptr; // the segment's, not the image's
        XDestroyImage(image);

        std::uint64_t hash = 1469598103934665603ull;
        const size_t whole = size / sizeof(std::uint64_t);
        const auto *words = reinterpret_cast<const std::uint64_t *>(m_shm.shmaddr);
        for (size_t i = 0; i < whole; ++i)
            hash = (hash ^ words[i]) * 1099511628211ull;
        for (size_t i = whole * sizeof(std::uint64_t); i < size; ++i)
            hash = (hash ^ static_cast<unsigned char>(m_shm.shmaddr[i])) * 1099511628211ull;
        return hash;
    }

private:
    XShmSegmentInfo m_shm{};
    size_t m_capacity = 0;
};

// Watches the window's pixels until they have held still for SETTLE_MS and
// returns when, measured from the start, they first took their final value.
// It looks every millisecond or so: the X server's DAMAGE reports were seen
// to arrive some 30 ms after the pixels they report, so they cannot time a frame.
double completeFrame(ScreenPixels &pixels, Window window, Clock::time_point start)
{
    double changed = millisecondsSince(start);
    std::uint64_t last = pixels.hash(window);
    for (;;) {
        usleep(1000);
        const double now = millisecondsSince(start);
        const std::uint64_t hash = pixels.hash(window);
        if (hash != last) {
            last = hash;
            changed = now;
        }
        if (now - changed >= SETTLE_MS)
            return changed;
        if (now > 20000)
            fail("the window never settled");
    }
}

void launch(char **command)
{
    child = fork();
    if (child == 0) {
        setpgid(0, 0);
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
        fail("usage: xprobe start TITLE -- COMMAND... | xprobe clicks TITLE COUNT X Y -- COMMAND... | "
             "xprobe look TITLE T -- COMMAND...");
    const std::string mode = argv[1];
    const char *title = argv[2];

    display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the display");
    // A window that is gone by the time its map event is read (Wine maps
    // short-lived helpers) only fails the name check.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    ScreenPixels pixels;
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    launch(argv + dash + 1);
    if (mode == "look" && dash == 4) {
        pause(std::atoi(argv[3]));
        // The map events the server sent before this round trip are queued.
        XSync(display, False);
        const double look = millisecondsSince(start);
        const Window early = waitFor(MapNotify, title, None, 0);
        const std::uint64_t seen = early != None ? pixels.hash(early) : 0;
        const Window main = early != None ? early : waitFor(MapNotify, title);
        completeFrame(pixels, main, start);
        // Under Windows' style the focused button pulses between two frames:
        // the look was complete if it matches what the window shows in the
        // next 1.5 s, once settled.
        bool complete = early != None && pixels.hash(main) == seen;
        const Clock::time_point settled = Clock::now();
        while (early != None && !complete && millisecondsSince(settled) < 1500) {
            pause(5);
            complete = pixels.hash(main) == seen;
        }
        std::printf("look_ms=%.2f mapped=%d complete=%d\n", look, early != None, complete);
        std::fflush(stdout);
        requestClose(display, main);
        return waitForExit();
    }
    const Window main = waitFor(MapNotify, title);
    const double mapped = millisecondsSince(start);

    if (mode == "start") {
        const double frame = completeFrame(pixels, main, start);
        std::printf("map_ms=%.2f frame_ms=%.2f\n", mapped, frame);
        std::fflush(stdout);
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
            const double mappedAfter = millisecondsSince(click);
            const double text = completeFrame(pixels, notice, click);
            std::printf("click_ms=%.2f text_ms=%.2f\n", mappedAfter, text);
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
