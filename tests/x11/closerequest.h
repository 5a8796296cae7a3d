#ifndef CLOSEREQUEST_H
#define CLOSEREQUEST_H

#include <X11/Xlib.h>

// Asks a top-level window to close, as a window manager does when its close
// box is pressed: a WM_DELETE_WINDOW message.
inline void requestClose(Display *display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

#endif // CLOSEREQUEST_H
