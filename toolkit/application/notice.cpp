#include "notice.h"

#include "application.h"
#include "noticefont.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

void ShowMessage(const QString &text, const std::function<void()> &then)
{
    // The window owns the notice: gone with it, the notice goes too, and
    // what follows it never runs.
    QWidget *owner = Application::mainForm();
    auto *box = new QMessageBox(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::NoButton,
                                owner);
    // The text is shown as it stands, never read as markup.
    box->setTextFormat(Qt::PlainText);
    // A plain OK, as the text is the whole message. Made by hand: Qt's
    // standard OK button looks up a themed icon on disk for every notice.
    // Made in the box, so that screen readers are told of it as the notice's.
    auto *ok = new QPushButton(QStringLiteral("OK"), box);
    box->addButton(ok, QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    // The text labels the button that has the keyboard, so that a screen
    // reader says it with the button even when it missed the notice opening
    // (Orca takes a click it hears late for the notice's activation).
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        label->setBuddy(ok);
    // Modal to the whole program, as a notice that waited would be; it does
    // not wait, so that no event loop of its own is needed (a browser has
    // none to give it).
    box->setWindowModality(Qt::ApplicationModal);
    readyNoticeFont(box);
    QObject::connect(box, &QDialog::finished, box, [box, owner, then] {
        box->deleteLater();
        // Hand the keyboard back to the main window, on the control that
        // had it when the window opened, wherever it was before the notice.
        if (owner) {
            if (QWidget *first = Application::firstControl())
                first->setFocus(Qt::OtherFocusReason);
            owner->activateWindow();
        }
        if (then)
            then();
    });
    box->show();
}
