#ifndef PICTURES_H
#define PICTURES_H

#include <QImage>
#include <QStringList>

// The program's pictures, decoded on a worker thread that starts first thing
// in main, so that decoding runs while the program connects to the display
// and builds its window; the window takes them finished before it paints.
namespace Pictures {

// Starts decoding these pictures (resource paths). Call once, before the
// application object exists. On Windows, where Qt's JPEG plug-in can only be
// found once that object exists, the window decodes them when it asks.
void preload(const QStringList &paths);

// The decoded picture: waits for the worker if it is still at it, and
// decodes here if the path was never preloaded.
QImage image(const QString &path);

} // namespace Pictures

#endif // PICTURES_H
