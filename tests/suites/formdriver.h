#ifndef FORMDRIVER_H
#define FORMDRIVER_H

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>

class QMessageBox;
class QWidget;
class TForm1;

// What a test saw of one notice while it was open.
struct SeenNotice
{
    QString title;
    QString text;
    QString totalWhileOpen;
    int buttonCount = 0;
    bool okButton = false;
    bool noIcon = false;
    bool ownedByMainWindow = false;
    bool modal = false;
};

// How a test dismisses a notice, each as a person would.
enum class Dismiss { OkButton, Enter, Escape, CloseBox };

// Starts the main window as the program does and drives it with real input
// through the window system: clicks land on whatever control lies on top.
class FormDriver : public QObject
{
    Q_OBJECT

public:
    FormDriver();
    ~FormDriver() override;

    TForm1 *form() const { return m_form; }
    QWidget *control(const char *name) const;
    QString total() const;

    // Clicks at a point of the window; returns the notices the click opened,
    // each dismissed as asked once it has been read.
    QList<SeenNotice> clickAt(QPoint windowPos, Dismiss how = Dismiss::OkButton);
    QList<SeenNotice> click(const char *name, Dismiss how = Dismiss::OkButton);
    QList<SeenNotice> pressKey(int key, Dismiss how = Dismiss::OkButton);
    // Presses a control through its accessible press action, as a screen
    // reader or a switch device does.
    QList<SeenNotice> pressAction(const char *name, Dismiss how = Dismiss::OkButton);

    // Opens a notice with a click, then lets a test do what it wants with it
    // (the notice stays open until the callback has dismissed it).
    void clickAndHandle(const char *name, const std::function<void(QMessageBox *)> &handle);

    // From now on each notice is dismissed as the chooser says, whatever a
    // click or key asks for.
    void setDismissal(const std::function<Dismiss()> &choose) { m_choose = choose; }

private:
    void watch(const std::function<void()> &act);
    void poll();

    TForm1 *m_form = nullptr;
    QTimer m_poll;
    QList<SeenNotice> m_seen;
    Dismiss m_how = Dismiss::OkButton;
    std::function<void(QMessageBox *)> m_handle;
    std::function<Dismiss()> m_choose;
};

// Sends a dismissal to an open notice.
void dismissNotice(QMessageBox *box, Dismiss how);

// A widget as the screen shows it, in device pixels.
QImage grabbed(QWidget *widget);

// A control's rectangle in its window's device pixels.
QRect onScreen(const QWidget *control, qreal ratio);

#endif // FORMDRIVER_H
