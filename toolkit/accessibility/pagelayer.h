#ifndef PAGELAYER_H
#define PAGELAYER_H

#include <QList>
#include <QObject>
#include <QPointer>

class QMessageBox;
class QWidget;

// In a browser page, what screen readers and the page's keyboard get of the
// window: the page lays an element of its own over each control, picture and
// text the window offers screen readers, and a dialog over an open notice
// (tervalo-layer.js). The window is described to the page as screen readers
// see it, again whenever something may have changed (a repaint, the
// keyboard, a notice shown or closed); a press or focus on a page element
// comes back as an event, never as a call into the window.
class PageLayer : public QObject
{
public:
    // Starts describing the main window to the page.
    static void attach(QWidget *form);

    // From the page: the element at index was pressed, or took the keyboard.
    // Both wait for the event loop, as a click does.
    static void press(int index);
    static void focus(int index);

    ~PageLayer() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PageLayer(QWidget *form);

    // The window took the keyboard; its next frame makes it whole.
    void activated();
    // The window is whole: it is first described as soon as it is drawn so.
    void shownWhole();
    // Once, soon, however often asked before then.
    void describeLater();
    static void describeAfter(int delay);
    void describe();
    // The window's own element at index, or the open notice's button.
    QWidget *target(int index) const;

    QPointer<QWidget> m_form;
    // Where the window's keyboard began: its first stop for Tab.
    QPointer<QWidget> m_start;
    // The window's elements, in the order the page has them.
    QList<QPointer<QWidget>> m_elements;
    // The notice last described, and how many have been: each new notice
    // is a new dialog to the page, even with the same text as the last.
    QPointer<QMessageBox> m_notice;
    int m_notices = 0;
    bool m_pending = false;
    bool m_active = false;
    bool m_whole = false;
};

#endif // PAGELAYER_H
