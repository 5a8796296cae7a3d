#include "notice.h"

#include "application.h"

#include <QCoreApplication>
#include <QMessageBox>

void ShowMessage(const QString &text)
{
    QWidget *owner = Application::mainForm();
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text,
                    QMessageBox::NoButton, owner);
    // The text is shown as it stands, never read as markup.
    box.setTextFormat(Qt::PlainText);
    // A plain OK, as the text is the whole message. Made by hand: Qt's
    // standard OK button looks up a themed icon on disk for every notice.
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.exec();
    // Hand the keyboard back to the main window, on the control that had
    // it when the window opened, wherever it was before the notice.
    if (owner) {
        if (QWidget *first = Application::firstControl())
            first->setFocus(Qt::OtherFocusReason);
        owner->activateWindow();
    }
}
