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
