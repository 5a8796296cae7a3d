#include "notice.h"

#include "application.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>

void ShowMessage(const QString &text)
{
    QWidget *owner = Application::mainForm();
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, owner);
    // The text is shown as it stands, never read as markup.
    box.setTextFormat(Qt::PlainText);
    // A plain OK, as the text is the whole message.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
    // Hand the keyboard back to the main window and its focused control.
    if (owner)
        owner->activateWindow();
}
