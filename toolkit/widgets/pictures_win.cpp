#include "pictures.h"

void Pictures::preload(const QStringList &)
{
    // Not measured on Windows: the window decodes the pictures itself.
}

QImage Pictures::image(const QString &path)
{
    return decode(path);
}
