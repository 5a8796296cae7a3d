#ifndef BUTTON_H
#define BUTTON_H

#include <QPushButton>

// A push button that reports its clicks with the sender, like the labels
// and pictures do, and that Enter activates as well as Space.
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
};

#endif // BUTTON_H
