#include "pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QThread>

#include <future>
#include <mutex>

#ifdef TERVALO_LIBJPEG
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#endif


namespace {

#ifdef TERVALO_LIBJPEG
struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

// libjpeg itself, straight from memory: no image plug-in to look up and load.
// A picture it cannot read comes back null. Between setjmp and a longjmp only
// plain C data lives here, so the jump skips no destructor.
QImage decodeJpeg(const QByteArray &data)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    // libjpeg's own reaction to bad data is to end the process.
    error.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegError *>(common->err)->escape, 1);
    };
    unsigned char *volatile pixels = nullptr;
    jpeg_create_decompress(&info);
    if (setjmp(error.escape)) {
        jpeg_destroy_decompress(&info);
        std::free(pixels);
        return {};
    }
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX; // the byte order of QImage::Format_RGB32
    jpeg_start_decompress(&info);
    const int width = int(info.output_width);
    const int height = int(info.output_height);
    const size_t stride = size_t(width) * 4;
    pixels = static_cast<unsigned char *>(std::malloc(stride * size_t(height)));
    if (!pixels)
        error.manager.error_exit(reinterpret_cast<j_common_ptr>(&info));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return QImage(pixels, width, height, qsizetype(stride), QImage::Format_RGB32, std::free, pixels);
}
#endif

QImage decode(const QString &path)
{
#ifdef TERVALO_LIBJPEG
    if (path.endsWith(QLatin1String(".jpg"))) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QImage image = decodeJpeg(file.readAll());
            if (!image.isNull())
                return image;
        }
    }
#endif
    return QImage(path);
}

// What the worker has decoded and nobody has taken yet.
std::mutex s_mutex;
QHash<QString, QImage> s_decoded;
std::shared_future<void> s_worker;

} // namespace

void Pictures::preload(const QStringList &paths)
{
    // Qt takes the first thread that asks for one as its main thread: that
    // must be this one, not the worker.
    QThread::currentThread();
#ifdef Q_OS_WIN
    // Qt finds its JPEG plug-in beside the program only once the application
    // object exists; there the window decodes the pictures itself.
    Q_UNUSED(paths);
#else
    s_worker = std::async(std::launch::async, [paths] {
        for (const QString &path : paths) {
            QImage image = decode(path);
            std::lock_guard<std::mutex> lock(s_mutex);
            s_decoded.insert(path, std::move(image));
        }
    }).share();
#endif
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
