#include "screenplace.h"

#include <QGuiApplication>

#include <windows.h>

void moveNativeWindow(WId window, QPoint screenPixels)
{
    // By the outer frame, as Windows places windows; not on Qt's offscreen
    // platform, whose windows are not Windows' own.
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        SetWindowPos(reinterpret_cast<HWND>(window), nullptr, screenPixels.x(), screenPixels.y(), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
