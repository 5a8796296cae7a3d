#include "clicklabel.h"

#include "focusring.h"

#include <QApplication>
#include <QPainter>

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
    // QLabel lays a focusable label's text out in a text document of its own
    // (one for each mark, and the default face loaded for them, about 1 MiB at
    // start): set as a label that takes no focus, the text is drawn plainly,
    // as any label draws it.
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
    QLabel::setText(text);
    setFocusPolicy(policy);
    adjustSize();
}

void ClickLabel::setPressable(bool pressable)
{
    m_pressable = pressable;
    setFocusPolicy(pressable ? Qt::TabFocus : Qt::NoFocus);
}

void ClickLabel::setLinePitch(int pixels)
{
    m_linePitch = pixels;
    adjustSize();
    update();
}

void ClickLabel::clickLater()
{
    QMetaObject::invokeMethod(
            this,
            [this] {
                // As a mouse click is: nothing while a notice holds the window.
                QWidget *modal = QApplication::activeModalWidget();
                if (!modal || modal == window())
                    emit clicked(this);
            },
            Qt::QueuedConnection);
}

void ClickLabel::setFontPixelSize(int pixels)
{
    QFont f = font();
    f.setPixelSize(pixels);
    setFont(f);
}

QSize ClickLabel::sizeHint() const
{
    if (m_linePitch <= 0)
        return QLabel::sizeHint();
    const QStringList lines = text().split(QLatin1Char('\n'));
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, fontMetrics().horizontalAdvance(line));
    return QSize(width, int(lines.size()) * m_linePitch);
}

QSize ClickLabel::minimumSizeHint() const
{
    return m_linePitch > 0 ? sizeHint() : QLabel::minimumSizeHint();
}

void ClickLabel::paintEvent(QPaintEvent *event)
{
    if (m_linePitch <= 0) {
        QLabel::paintEvent(event);
        return;
    }
    // Each line sits on the bottom of its pitch, descenders included.
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const int baseline = m_linePitch - fontMetrics().descent();
    const QStringList lines = text().split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(0, i * m_linePitch + baseline, lines[i]);
}

void ClickLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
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

void ClickLabel::keyPressEvent(QKeyEvent *event)
{
    if (!m_pressable || event->modifiers() & ~Qt::KeypadModifier) {
        QLabel::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // One press, one use: a held key does not repeat it.
        if (!event->isAutoRepeat())
            emit clicked(this);
        break;
    // The arrows go round the same order as Tab.
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextPrevChild(true);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusNextPrevChild(false);
        break;
    default:
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ClickLabel::focusInEvent(QFocusEvent *event)
{
    // Past QLabel's, which would make the text document here.
    QFrame::focusInEvent(event);
    FocusRing::showAround(this);
}

void ClickLabel::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    FocusRing::hideFrom(this);
}
