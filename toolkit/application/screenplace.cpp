#include "screenplace.h"

#include <QEvent>
#include <QWidget>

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
            QMetaObject::invokeMethod(
                    this,
                    [this, id] {
                        moveNativeWindow(id, m_place);
                        deleteLater();
                    },
                    Qt::QueuedConnection);
        }
        return false;
    }

private:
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
