#ifndef CLICKLABEL_H
#define CLICKLABEL_H

#include "clicktracker.h"

#include <QLabel>

// A label that reports clicks on its text and always fits its text:
// it keeps its left and top and grows or shrinks to the right and down.
// It never takes focus and paints no background.
class ClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(QWidget *parent = nullptr);

    // Hides QLabel::setText so that every change of text refits the label.
    void setText(const QString &text);

signals:
    void clicked(QObject *sender);

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ClickTracker m_click;
};

#endif // CLICKLABEL_H
