#include "application.h"

void Application::chooseDisplay()
{
    // Windows has one.
}

bool Application::saysHeadings()
{
    // Qt's UI Automation bridge has no heading: it would make it a custom
    // control, and a text is more to Narrator.
    return false;
}

void Application::showMainForm(QWidget *form)
{
    form->show();
}

QString Application::cannotStartReason(const QString &qtMessage)
{
    // Qt's own reason, its first line.
    return QStringLiteral("cannot start: ") + qtMessage.section(QLatin1Char('\n'), 0, 0);
}
