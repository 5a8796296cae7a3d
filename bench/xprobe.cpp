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
//
// A frame is complete when every pixel of the window equals the window's
// pixels SETTLE_MS later: a picture or a text that comes late holds it back.
// The probe looks at the pixels only when the X server reports the window
// drawn (DAMAGE), so it takes no processor time from the program meanwhile.
//
// Exits with COMMAND's exit code, or 2 on a time-out or bad arguments.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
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
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

Display *display = nullptr;
int damageEventBase = 0;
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

constexpr int SETTLE_MS = 400;

// The window's pixels, read through one shared-memory segment made for it:
// a fresh segment per look would cost the probe hundreds of page faults each
// time, taken from the program it is timing.
class WindowPixels
{
public:
    explicit WindowPixels(Window window)
        : m_window(window)
    {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, window, &a))
            fail("the window went away");
        m_image = XShmCreateImage(display, a.visual, a.depth, ZPixmap, nullptr, &m_shm, a.width, a.height);
        m_size = size_t(m_image->bytes_per_line) * m_image->height;
        m_shm.shmid = shmget(IPC_PRIVATE, m_size, IPC_CREAT | 0600);
        m_shm.shmaddr = m_image->data = static_cast<char *>(shmat(m_shm.shmid, nullptr, 0));
        m_shm.readOnly = False;
        XShmAttach(display, &m_shm);
    }
    ~WindowPixels()
    {
        XShmDetach(display, &m_shm);
        XDestroyImage(m_image);
        shmdt(m_shm.shmaddr);
        shmctl(m_shm.shmid, IPC_RMID, nullptr);
    }
    WindowPixels(const WindowPixels &) = delete;
    WindowPixels &operator=(const WindowPixels &) = delete;

    // FNV-1a over the pixels, a 64-bit word at a time.
    std::uint64_t hash()
    {
        std::uint64_t hash = 1469598103934665603ull;
        if (!XShmGetImage(display, m_window, m_image, 0, 0, AllPlanes))
            fail("the window went away");
        const size_t whole = m_size / sizeof(std::uint64_t);
        const auto *words = reinterpret_cast<const std::uint64_t *>(m_image->data);
        for (size_t i = 0; i < whole; ++i)
            hash = (hash ^ words[i]) * 1099511628211ull;
        for (size_t i = whole * sizeof(std::uint64_t); i < m_size; ++i)
            hash = (hash ^ static_cast<unsigned char>(m_image->data[i])) * 1099511628211ull;
        return hash;
    }

private:
    Window m_window;
    XShmSegmentInfo m_shm {};
    XImage *m_image = nullptr;
    size_t m_size = 0;
};

// Waits up to the time-out for the next report of the damage; other events
// stay queued for waitFor().
bool nextDamage(Damage damage, double timeoutMs)
{
    const Clock::time_point start = Clock::now();
    for (;;) {
        XEvent event;
        if (XCheckIfEvent(display, &event, [](Display *, XEvent *e, XPointer d) -> Bool {
                return e->type == damageEventBase + XDamageNotify
                    && reinterpret_cast<XDamageNotifyEvent *>(e)->damage == *reinterpret_cast<Damage *>(d);
            }, reinterpret_cast<XPointer>(&damage)))
            return true;
        const double left = timeoutMs - millisecondsSince(start);
        if (left <= 0)
            return false;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display), &fds);
        timeval tick = { 0, long(left * 1000) % 1000000 };
        tick.tv_sec = long(left) / 1000;
        select(ConnectionNumber(display) + 1, &fds, nullptr, nullptr, &tick);
    }
}

// Watches the window's pixels until they have held still for SETTLE_MS and
// returns when, measured from the start, they first took their final value.
double completeFrame(Window window, Clock::time_point start)
{
    WindowPixels pixels(window);
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    XSync(display, False);
    double changed = millisecondsSince(start);
    std::uint64_t last = pixels.hash();
    for (;;) {
        const double quiet = millisecondsSince(start) - changed;
        if (quiet >= SETTLE_MS)
            break;
        if (!nextDamage(damage, SETTLE_MS - quiet))
            continue;
        const double now = millisecondsSince(start);
        // Cleared before looking: whatever is drawn after the look is reported anew.
        XDamageSubtract(display, damage, None, None);
        const std::uint64_t hash = pixels.hash();
        if (hash != last) {
            last = hash;
            changed = now;
        }
        if (now > 20000)
            fail("the window never settled");
    }
    XDamageDestroy(display, damage);
    return changed;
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
        fail("usage: xprobe start TITLE -- COMMAND... | xprobe clicks TITLE COUNT X Y -- COMMAND...");
    const std::string mode = argv[1];
    const char *title = argv[2];

    display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the display");
    int damageErrorBase = 0;
    if (!XDamageQueryExtension(display, &damageEventBase, &damageErrorBase))
        fail("the X server has no DAMAGE extension");
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    launch(argv + dash + 1);
    const Window main = waitFor(MapNotify, title);
    const double mapped = millisecondsSince(start);

    if (mode == "start") {
        const double frame = completeFrame(main, start);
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
            const double text = completeFrame(notice, click);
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
