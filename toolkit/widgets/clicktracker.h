#ifndef CLICKTRACKER_H
#define CLICKTRACKER_H

#include <QMouseEvent>
#include <QWidget>

// A click is a left press and a left release both on the same widget,
// as with push buttons: pressing on a mark and letting go elsewhere does nothing.
class ClickTracker
{
public:
    void press(QMouseEvent *event)
    {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }

    // True when this release completes a click on the widget.
    bool release(const QWidget *widget, QMouseEvent *event)
    {
        const bool click =
                m_pressed && event->button() == Qt::LeftButton && widget->rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        return click;
    }

private:
    bool m_pressed = false;
};

#endif // CLICKTRACKER_H
