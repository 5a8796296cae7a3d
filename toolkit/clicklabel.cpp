/*
 * Keeps the label as large as its text, refitting it after each text, font or style change, and
 * emits clicked() when m_click accepts a release.
 */
#include "clicklabel.h"

ClickLabel::ClickLabel(QWidget *parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setMargin(0);
    setIndent(0);
}

void ClickLabel::setText(const QString &text)
{
    QLabel::setText(text);
    adjustSize();
}

void ClickLabel::changeEvent(QEvent *event)
{
    // The base class takes in the new font first, so adjustSize() measures with it.
    QLabel::changeEvent(event);
    // Style sheets apply their font late, at polish time.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        adjustSize();
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(this, event))
        emit clicked(this);
}
