#ifndef PICTURES_H
#define PICTURES_H

#include <QImage>
#include <QStringList>

// The program's pictures, decoded on a worker thread that starts as soon as
// the application object exists, so that decoding runs while the window is
// built; the window takes them finished before it paints. In a browser,
// which gives Qt no threads, the page decodes them while the program
// downloads (pagepictures.cpp), and the program carries none of its own. In a browser the
// page has decoded them, and the program carries none of its own.
namespace Pictures {

// Starts decoding these pictures (resource paths). Call once, right after
// the application object is made: Qt's image plug-ins cannot be looked up
// safely while it is being made. On Windows, where this has not been
// measured, the window decodes them when it asks.
void preload(const QStringList &paths);

// The decoded picture: waits for the worker if it is still at it, and
// decodes here if the path was never preloaded.
QImage image(const QString &path);

} // namespace Pictures

#endif // PICTURES_H
