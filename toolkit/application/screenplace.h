#ifndef SCREENPLACE_H
#define SCREENPLACE_H

#include <QPoint>
#include <qwindowdefs.h>

class QWidget;

// Puts a top-level window's top-left corner at a place given in the screen's
// own pixels, whatever the screen's scale: as Windows places windows, by the
// outer frame; on X11 by the window itself. Qt's own move() takes layout
// pixels and would round 325 / 1.5 to a neighbouring pixel.
void placeOnScreen(QWidget *window, QPoint screenPixels);

// Moves a shown native window there, where the platform has a call for it
// (screenplace_linux.cpp, screenplace_win.cpp, screenplace_wasm.cpp).
void moveNativeWindow(WId window, QPoint screenPixels);

#endif // SCREENPLACE_H
