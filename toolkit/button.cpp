#include "button.h"

#include "focusring.h"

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

void Button::focusInEvent(QFocusEvent *event)
{
    QPushButton::focusInEvent(event);
    FocusRing::showAround(this);
}

void Button::focusOutEvent(QFocusEvent *event)
{
    QPushButton::focusOutEvent(event);
    FocusRing::hideFrom(this);
}
