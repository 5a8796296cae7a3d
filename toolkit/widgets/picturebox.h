#ifndef PICTUREBOX_H
#define PICTUREBOX_H

#include "clicktracker.h"

#include <QPixmap>
#include <QWidget>

// A box that shows a picture at its top-left corner. With "proportional" set
// a picture larger than the box is shrunk by one factor to fit (rounding
// down); otherwise it is drawn at its own size and cut off by the box.
// Either way it is measured in layout pixels, so it scales with the layout
// on high-density screens. Whatever the picture leaves free shows the window.
class PictureBox : public QWidget
{
    Q_OBJECT
    // The picture's resource path; it is decoded ahead by Pictures and taken
    // when first needed, so building the rest of the window need not wait.
    Q_PROPERTY(QString source READ source WRITE setSource)
    Q_PROPERTY(bool proportional READ isProportional WRITE setProportional)

public:
    explicit PictureBox(QWidget *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &path);

    bool isProportional() const { return m_proportional; }
    void setProportional(bool proportional);

    // Where the picture lands inside the box, in layout pixels.
    QRect pictureRect() const;

signals:
    void clicked(QObject *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const QPixmap &loaded() const;

    QString m_source;
    mutable QPixmap m_picture;
    mutable bool m_pending = false;
    bool m_proportional = false;
    ClickTracker m_click;
};

#endif // PICTUREBOX_H
