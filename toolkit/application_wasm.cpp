#include "application.h"

#include "pagelayer.h"
#include "pictures.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMessageBox>

#include <emscripten/val.h>

#include <cmath>

// In a browser page the page's canvas is the window's screen, exactly the
// window's size; the page draws it larger or smaller as one piece to fit the
// browser's window, and tells the program its scale as the global
// tervaloScale.

namespace {

// The least height of a notice's text on the page, in CSS pixels.
constexpr qreal readablePixels = 12;

// How much larger than designed the page draws the window.
qreal pageScale()
{
    const emscripten::val scale = emscripten::val::global("tervaloScale");
    return scale.isNumber() && scale.as<double>() > 0 ? scale.as<double>() : 1.0;
}

// Keeps every notice's text at least readablePixels high however small the
// page draws it.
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

void Application::chooseDisplay()
{
    // The page's canvas is the only display. The program takes no text, so
    // it asks for no input method: on a touch screen Qt would otherwise make
    // a hidden text box in the page, which screen readers find unnamed, and
    // under Android it takes each key a second time from the browser's
    // window, and a third when the page hands a key on to the canvas. A name
    // that no input method has gives none.
    qputenv("QT_IM_MODULE", "none");
}

bool Application::saysHeadings()
{
    // The page makes the heading its own.
    return true;
}

void Application::showMainForm(QWidget *form)
{
    // A page has no executable file; the program's name is what a desktop
    // shows for tervalo.exe, the notices' title.
    QCoreApplication::setApplicationName(QStringLiteral("tervalo"));
    // Qt draws the notices' title bars itself in a page, with Qt's logo
    // where the window has no icon: the site's own icon instead.
    const QImage icon = Pictures::image(QStringLiteral("icon-192.png"));
    if (!icon.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    qApp->installEventFilter(new NoticeFont(form));
    // Fills the canvas, without a frame.
    form->showFullScreen();
    // What a screen reader finds on the page, over the canvas.
    PageLayer::attach(form);
}
