#include "button.h"

#include "focusring.h"

#include <QPainter>

Button::Button(QWidget *parent)
    : QPushButton(parent)
{
    // Outside a dialog Qt ignores Enter on a push button unless it is auto-default.
    setAutoDefault(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { emit clicked(this); });
}

void Button::setFontPixelSize(int pixels)
{
    QFont f = font();
    f.setPixelSize(pixels);
    setFont(f);
}

void Button::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    // Inside the button, over the style's border, so that nothing round it
    // is drawn over.
    if (hasFocus()) {
        QPainter painter(this);
        FocusRing::paint(painter, rect());
    }
}
