#include "notice.h"

#include "application.h"

#include <QCoreApplication>
#include <QMessageBox>

void ShowMessage(const QString &text)
{
    QWidget *owner = Application::mainForm();
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, owner);
    // The text is shown as it stands, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // Hand the keyboard back to the main window and its focused control.
    if (owner)
        owner->activateWindow();
}
