#include "pictures.h"
#include "toolkit/widgets/pageshared_wasm.h"

#include <QFileInfo>

#include <emscripten/val.h>

// In a web page the browser decodes the pictures, off its main thread,
// while the program downloads; the page keeps their pixels in
// tervalo.pictures, by name without the file's kind (the page may carry the
// same pixels in a smaller format).

void Pictures::preload(const QStringList &)
{
    // Decoded already.
}

QImage Pictures::image(const QString &path)
{
    const emscripten::val pictures = pageShared("pictures");
    if (pictures.isUndefined() || pictures.isNull())
        return {};
    const std::string name = QFileInfo(path).completeBaseName().toStdString();
    const emscripten::val found = pictures[name];
    if (found.isUndefined() || found.isNull())
        return {};
    // A canvas's pixels: RGBA, a byte each, row after row.
    QImage image(found["width"].as<int>(), found["height"].as<int>(), QImage::Format_RGBA8888);
    const emscripten::val data = found["data"];
    if (image.isNull() || data["length"].as<double>() != double(image.sizeInBytes()))
        return {};
    emscripten::val(emscripten::typed_memory_view(size_t(image.sizeInBytes()), image.bits())).call<void>("set", data);
    // Taken, not copied: the window keeps the only copy it needs.
    pictures.delete_(name);

    // In the formats the desktop's decoders give, to be drawn the same way.
    const uchar *bits = image.constBits();
    bool opaque = true;
    for (qsizetype alpha = 3; opaque && alpha < image.sizeInBytes(); alpha += 4)
        opaque = bits[alpha] == 0xff;
    return image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}
