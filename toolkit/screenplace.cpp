#include "screenplace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(TERVALO_X11)
#include <X11/Xlib.h>
#endif

namespace {

// Moves the native window right after it is first shown, once Qt has
// applied its own geometry to it.
class NativePlacer : public QObject
{
public:
    NativePlacer(QWidget *window, QPoint place)
        : QObject(window)
        , m_place(place)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // Qt applies its own geometry while showing: move after it.
            const WId id = static_cast<QWidget *>(watched)->winId();
            QMetaObject::invokeMethod(this, [this, id] { place(id); deleteLater(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void place(WId id) const
    {
#if defined(Q_OS_WIN)
        if (QGuiApplication::platformName() == QLatin1String("windows")) {
            SetWindowPos(reinterpret_cast<HWND>(id), nullptr, m_place.x(), m_place.y(), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
#elif defined(TERVALO_X11)
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        Display *display = x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->display() : nullptr;
        if (display) {
            XMoveWindow(display, id, m_place.x(), m_place.y());
            XFlush(display);
        }
#else
        Q_UNUSED(id);
#endif
    }

    QPoint m_place;
};

} // namespace

void placeOnScreen(QWidget *window, QPoint screenPixels)
{
    // The nearest place in layout pixels, for Qt's own bookkeeping and for
    // platforms that have no native call.
    const qreal ratio = window->devicePixelRatioF();
    window->move(qRound(screenPixels.x() / ratio), qRound(screenPixels.y() / ratio));
    new NativePlacer(window, screenPixels);
}
