#ifndef BUTTON_H
#define BUTTON_H

#include <QPushButton>

// A push button that reports its clicks with the sender, like the labels
// and pictures do, that Enter activates as well as Space, and that shows
// the keyboard with the marks' ring, drawn along its own edge: the style's
// own hint of it is too faint to find.
class Button : public QPushButton
{
    Q_OBJECT
    // The font's height in layout pixels, as the layout gives it.
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)

public:
    explicit Button(QWidget *parent = nullptr);

    int fontPixelSize() const { return font().pixelSize(); }
    void setFontPixelSize(int pixels);

signals:
    void clicked(QObject *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // BUTTON_H
