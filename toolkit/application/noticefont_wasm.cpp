#include "noticefont.h"
#include "toolkit/widgets/pageshared_wasm.h"

#include <QEvent>
#include <QMessageBox>

#include <emscripten/val.h>

#include <cmath>

// The page draws the window larger or smaller as one piece to fit the
// browser's window, and tells the program its scale as tervalo.scale.

namespace {

// The least height of a notice's text on the page, in CSS pixels.
constexpr qreal readablePixels = 12;

// How much larger than designed the page draws the window.
qreal pageScale()
{
    const emscripten::val scale = pageShared("scale");
    return scale.isNumber() && scale.as<double>() > 0 ? scale.as<double>() : 1.0;
}

// Keeps a notice's text at least readablePixels high however small the
// page draws it.
class NoticeFont : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Before the notice is first laid out.
        if (event->type() == QEvent::Polish) {
            if (auto *box = qobject_cast<QMessageBox *>(watched))
                makeReadable(box);
        }
        return false;
    }

private:
    static void makeReadable(QMessageBox *box)
    {
        QFont font = box->font();
        const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        const qreal scale = pageScale();
        if (pixels * scale < readablePixels) {
            font.setPixelSize(int(std::ceil(readablePixels / scale)));
            box->setFont(font);
        }
    }
};

} // namespace

void readyNoticeFont(QMessageBox *box)
{
    box->installEventFilter(new NoticeFont(box));
}
