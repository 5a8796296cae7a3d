#ifndef BUTTON_H
#define BUTTON_H

#include <QPushButton>

// A push button that reports its clicks with the sender, like the labels
// and pictures do, and that Enter activates as well as Space.
class Button : public QPushButton
{
    Q_OBJECT

public:
    explicit Button(QWidget *parent = nullptr);

signals:
    void clicked(QObject *sender);
};

#endif // BUTTON_H
