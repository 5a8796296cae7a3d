// Asks a top-level window to close, as a window manager does when its close
// box is pressed: a WM_DELETE_WINDOW message. Usage: wmdelete WINDOW-ID
#include "closerequest.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wmdelete WINDOW-ID\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "wmdelete: cannot open the display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);

    requestClose(display, window);
    XCloseDisplay(display);
    return 0;
}
