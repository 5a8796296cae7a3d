#ifndef PICTURES_H
#define PICTURES_H

#include <QImage>
#include <QStringList>

// The program's pictures, decoded ahead where that pays, so that decoding
// runs while the window is built; the window takes them finished before it
// paints. On Linux a worker thread decodes them (pictures_linux.cpp); on
// Windows, where that has not been measured, the window decodes them when
// it asks (pictures_win.cpp); in a page the browser has decoded them while
// the program downloaded, and the program carries none of its own
// (pictures_wasm.cpp, in place of pictures.cpp).
namespace Pictures {

// Starts decoding these pictures (resource paths). Call once, right after
// the application object is made: Qt's image plug-ins cannot be looked up
// safely while it is being made.
void preload(const QStringList &paths);

// The decoded picture: waits for the worker if it is still at it, and
// decodes here if the path was never preloaded.
QImage image(const QString &path);

// On the desktop: decodes the picture here and now (pictures.cpp).
QImage decode(const QString &path);

} // namespace Pictures

#endif // PICTURES_H
