#include "application.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPointer>

namespace {

QPointer<QWidget> s_mainForm;

// Families the window asks for, and an installed design of the same lineage
// to use where they are missing.
struct Substitute
{
    const char *family;
    const char *substitute;
};

const Substitute substitutes[] = {
    { "Century Gothic", "URW Gothic" },
};

} // namespace

void Application::initialize()
{
    for (const Substitute &s : substitutes) {
        if (!QFontDatabase::hasFamily(QString::fromLatin1(s.family)))
            QFont::insertSubstitution(QString::fromLatin1(s.family), QString::fromLatin1(s.substitute));
    }
}

void Application::setMainForm(QWidget *form)
{
    s_mainForm = form;
}

QWidget *Application::mainForm()
{
    return s_mainForm;
}

int Application::run()
{
    if (!s_mainForm)
        return 0;
    s_mainForm->setAttribute(Qt::WA_DeleteOnClose);
    s_mainForm->show();
    return QApplication::exec();
}
