#include "application.h"

#include "toolkit/accessibility/pagelayer.h"
#include "toolkit/widgets/pictures.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>

#include <emscripten/val.h>

// In a browser page the page's canvas is the window's screen, exactly the
// window's size; the page draws it larger or smaller as one piece to fit the
// browser's window.

namespace {

// Gives a window's keyboard to its control once the window is shown. In a
// page Qt activates a window as it starts to show it, before its controls
// are shown, and so finds none of them to take the keyboard: the main
// window's went to its first mark instead of the control it opens with,
// and a notice's to none at all (Enter still closed it, but a screen
// reader was told of no button).
class ShownFocus : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window's own Show comes once its controls are shown.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow() && window->isActiveWindow())
                giveKeyboard(window);
        }
        return false;
    }

private:
    static void giveKeyboard(QWidget *window)
    {
        QWidget *control = window == Application::mainForm() ? Application::firstControl() : window->focusWidget();
        if (control && control->window() == window && !control->hasFocus())
            control->setFocus(Qt::ActiveWindowFocusReason);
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
    qApp->installEventFilter(new ShownFocus(form));
    // Fills the page's screen, without a frame or a shadow round it.
    form->setWindowFlag(Qt::FramelessWindowHint);
    form->showFullScreen();
    // What a screen reader finds on the page, over the canvas.
    PageLayer::attach(form);
}

QString Application::cannotStartReason(const QString &qtMessage)
{
    // Qt's own reason, its first line.
    return QStringLiteral("cannot start: ") + qtMessage.section(QLatin1Char('\n'), 0, 0);
}
