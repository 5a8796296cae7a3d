#include "webpage.h"

#include "pictures.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMessageBox>
#include <QWidget>

#include <emscripten/val.h>

#include <cmath>

namespace {

// The least height of a notice's text on the page, in CSS pixels.
constexpr qreal readablePixels = 12;

// How much larger than designed the page draws the window.
qreal pageScale()
{
    const emscripten::val scale = emscripten::val::global("tervaloScale");
    return scale.isNumber() && scale.as<double>() > 0 ? scale.as<double>() : 1.0;
}

class NoticeFont : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Before a notice is first laid out.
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

void WebPage::showFitted(QWidget *window)
{
    // Qt draws the notices' title bars itself in a page, with Qt's logo
    // where the window has no icon: the site's own icon instead.
    const QImage icon = Pictures::image(QStringLiteral("icon-192.png"));
    if (!icon.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    qApp->installEventFilter(new NoticeFont(window));
    window->showFullScreen();
}
