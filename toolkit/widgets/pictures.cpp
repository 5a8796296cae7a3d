#include "pictures.h"

#include <QFileInfo>
#include <QImageReader>

QImage Pictures::decode(const QString &path)
{
    // Read as the name's suffix says. Left to guess, Qt loads every image
    // plug-in to ask it about a PNG that it then decodes itself.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
