#include "pictures.h"

#include <QHash>

#include <future>
#include <mutex>

// A worker thread decodes the pictures while the window is built.

namespace {

// What the worker has decoded and nobody has taken yet.
std::mutex s_mutex;
QHash<QString, QImage> s_decoded;
std::shared_future<void> s_worker;

} // namespace

void Pictures::preload(const QStringList &paths)
{
    s_worker = std::async(std::launch::async, [paths] {
                   for (const QString &path : paths) {
                       QImage image = decode(path);
                       std::lock_guard<std::mutex> lock(s_mutex);
                       s_decoded.insert(path, std::move(image));
                   }
               }).share();
}

QImage Pictures::image(const QString &path)
{
    if (s_worker.valid())
        s_worker.wait();
    {
        // Taken, not copied: the window keeps the only copy it needs.
        std::lock_guard<std::mutex> lock(s_mutex);
        const auto found = s_decoded.find(path);
        if (found != s_decoded.end()) {
            QImage image = std::move(*found);
            s_decoded.erase(found);
            return image;
        }
    }
    return decode(path);
}
