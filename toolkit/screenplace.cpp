#include "screenplace.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(TERVALO_X11)
#include <X11/Xlib.h>
#endif

void placeOnScreen(QWidget *window, QPoint screenPixels)
{
    // The nearest place in layout pixels, for Qt's own bookkeeping and for
    // platforms that have no native call below.
    const qreal ratio = window->devicePixelRatioF();
    window->move(qRound(screenPixels.x() / ratio), qRound(screenPixels.y() / ratio));

#if defined(Q_OS_WIN)
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        SetWindowPos(reinterpret_cast<HWND>(window->winId()), nullptr, screenPixels.x(), screenPixels.y(), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
#elif defined(TERVALO_X11)
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        XMoveWindow(x11->display(), window->winId(), screenPixels.x(), screenPixels.y());
        XFlush(x11->display());
    }
#endif
}
