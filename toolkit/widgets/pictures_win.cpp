#include "pictures.h"

void Pictures::preload(const QStringList &)
{
    // Not measured on Windows: the window decodes the pictures itself.
}
