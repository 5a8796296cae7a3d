#include "picturebox.h"

#include "pictures.h"

#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::setSource(const QString &path)
{
    m_source = path;
    m_picture = QPixmap();
    m_pending = true;
    update();
}

const QPixmap &PictureBox::loaded() const
{
    if (m_pending) {
        m_pending = false;
        m_picture = QPixmap::fromImage(Pictures::image(m_source), Qt::NoFormatConversion);
    }
    return m_picture;
}

void PictureBox::setProportional(bool proportional)
{
    m_proportional = proportional;
    update();
}

QRect PictureBox::pictureRect() const
{
    // Layout pixels, whatever the density the pixmap was made for.
    const QSize own = loaded().deviceIndependentSize().toSize();
    if (!m_proportional || (own.width() <= width() && own.height() <= height()))
        return QRect(QPoint(0, 0), own);

    // Shrink to the box's width first; if that is still too high, to its height.
    // 64-bit products: the integer division is the rounding down.
    qint64 w = width();
    qint64 h = qint64(own.height()) * width() / own.width();
    if (h > height()) {
        h = height();
        w = qint64(own.width()) * height() / own.height();
    }
    return QRect(0, 0, int(w), int(h));
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (loaded().isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter clips what does not fit in the box.
    painter.drawPixmap(pictureRect(), m_picture);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(this, event))
        emit clicked(this);
}
