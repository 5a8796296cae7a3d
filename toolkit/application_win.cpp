#include "application.h"

void Application::chooseDisplay()
{
    // Windows has one.
}

void Application::showMainForm(QWidget *form)
{
    form->show();
}
