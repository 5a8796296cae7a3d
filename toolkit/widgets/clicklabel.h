#ifndef CLICKLABEL_H
#define CLICKLABEL_H

#include "clicktracker.h"

#include <QLabel>

// A label that reports clicks on its text and always fits its text:
// it keeps its left and top and grows or shrinks to the right and down.
// It paints no background. Only a pressable label takes the keyboard, and
// only from Tab or the arrow keys, never from a click; Space or Enter then
// press it as a click does, and a ring shows where the keyboard is.
class ClickLabel : public QLabel
{
    Q_OBJECT
    // Distance between the tops of two lines in pixels; 0 keeps the font's own.
    // Lets a text designed for one font's line height keep it in another.
    Q_PROPERTY(int linePitch READ linePitch WRITE setLinePitch)
    // The font's height in layout pixels, as the layout gives it.
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)
    // Offered to screen readers, switch devices and the keyboard as a button
    // to press.
    Q_PROPERTY(bool pressable READ isPressable WRITE setPressable)

public:
    explicit ClickLabel(QWidget *parent = nullptr);

    int linePitch() const { return m_linePitch; }
    void setLinePitch(int pixels);

    int fontPixelSize() const { return font().pixelSize(); }
    void setFontPixelSize(int pixels);

    bool isPressable() const { return m_pressable; }
    void setPressable(bool pressable);

    // Clicks the label from the event loop, as if by the mouse: not while
    // a modal window blocks the label's own.
    void clickLater();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Hides QLabel::setText so that every change of text refits the label.
    void setText(const QString &text);

signals:
    void clicked(QObject *sender);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    ClickTracker m_click;
    int m_linePitch = 0;
    bool m_pressable = false;
};

#endif // CLICKLABEL_H
