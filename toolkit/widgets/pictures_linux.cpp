/*
 * Hands the paths to a worker thread without waiting for the decoding.
 */
#include "pictures.h"

void Pictures::preload(const QStringList &paths)
{
    decodeOnWorker(paths);
}
