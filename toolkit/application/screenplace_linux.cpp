#include "screenplace.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

void moveNativeWindow(WId window, QPoint screenPixels)
{
    // On X11 (and XWayland) by the window itself; a Wayland client cannot
    // place its window.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->display() : nullptr;
    if (display) {
        XMoveWindow(display, window, screenPixels.x(), screenPixels.y());
        XFlush(display);
    }
}
