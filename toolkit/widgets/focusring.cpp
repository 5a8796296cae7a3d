/*
 * Draws a keyboard-focus outline, either as a widget laid round a control or straight into a
 * caller's painter. Sibling controls share one ring, a child of their parent found by object name:
 * showAround() claims and moves it, hideFrom() releases it.
 */
#include "focusring.h"

#include <QPainter>

namespace {
const char ringName[] = "focusRing";
}

FocusRing::FocusRing(QWidget *parent)
    : QFocusFrame(parent)
{
    setObjectName(QLatin1String(ringName));
    hide();
}

FocusRing *FocusRing::of(QWidget *control, bool make)
{
    QWidget *holder = control->parentWidget();
    if (!holder)
        return nullptr;
    // Direct children only, so that a nested container's ring is not taken for this one.
    auto *ring = holder->findChild<FocusRing *>(QLatin1String(ringName), Qt::FindDirectChildrenOnly);
    if (!ring && make)
        ring = new FocusRing(holder);
    return ring;
}

void FocusRing::showAround(QWidget *control)
{
    FocusRing *ring = of(control, true);
    if (!ring)
        return;
    ring->m_control = control;
    // In the parent's coordinates: a 20 by 20 control at 10,10 gets a 28 by 28 ring at 6,6.
    ring->setGeometry(control->geometry().adjusted(-Margin, -Margin, Margin, Margin));
    ring->raise();
    ring->show();
}

void FocusRing::hideFrom(QWidget *control)
{
    FocusRing *ring = of(control, false);
    // A sibling may have claimed the ring since; then it stays shown.
    if (ring && ring->m_control == control) {
        ring->m_control = nullptr;
        ring->hide();
    }
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, rect());
}

void FocusRing::paint(QPainter &painter, const QRect &outside)
{
    // Nested frames, outside in: halo, ring, halo. The middle is left alone,
    // so the control shows through.
    painter.save();
    const QRect ring = outside.adjusted(HaloWidth, HaloWidth, -HaloWidth, -HaloWidth);
    const QRect innerHalo = ring.adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth);
    const QRect control = innerHalo.adjusted(HaloWidth, HaloWidth, -HaloWidth, -HaloWidth);
    const auto frame = [&painter](const QRect &outer, const QRect &inner, const QColor &colour) {
        // Replaces the previous band's clip; restore() brings back the caller's.
        painter.setClipRegion(QRegion(outer).subtracted(QRegion(inner)));
        painter.fillRect(outer, colour);
    };
    frame(outside, ring, haloColour());
    frame(ring, innerHalo, ringColour());
    frame(innerHalo, control, haloColour());
    painter.restore();
}
