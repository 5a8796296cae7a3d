#ifndef FOCUSRING_H
#define FOCUSRING_H

#include <QFocusFrame>

class QPainter;

// The outline round a control that the keyboard has reached, for controls
// too small or too plain to show it themselves: a dark ring between two
// light halos, drawn just outside the control so that its letters stay
// uncovered, and readable on any colour beneath. One per window, made when
// first needed; clicks pass through it and screen readers do not see it.
class FocusRing : public QFocusFrame
{
    Q_OBJECT

public:
    // Widths in layout pixels; they scale with the layout.
    static constexpr int HaloWidth = 1;
    static constexpr int RingWidth = 2;
    static constexpr int Margin = HaloWidth + RingWidth + HaloWidth;

    static QColor ringColour() { return QColor(0x00, 0x00, 0x00); }
    static QColor haloColour() { return QColor(0xff, 0xff, 0xff); }

    // Shows the window's ring round the control, over its neighbours.
    static void showAround(QWidget *control);
    // Hides the window's ring if it is round the control.
    static void hideFrom(QWidget *control);
    // Draws the ring's bands inside the rectangle, leaving its middle alone.
    static void paint(QPainter &painter, const QRect &outside);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit FocusRing(QWidget *parent);
    static FocusRing *of(QWidget *control, bool make);

    QWidget *m_control = nullptr;
};

#endif // FOCUSRING_H
