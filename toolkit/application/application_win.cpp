#include "application.h"

#include <cstdio>
#include <cstdlib>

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

void Application::cannotStart(const char *programName, const QString &qtMessage)
{
    // Qt's own reason, its first line.
    std::fprintf(stderr, "%s: cannot start: %s\n", programName, qPrintable(qtMessage.section(QLatin1Char('\n'), 0, 0)));
    std::_Exit(EXIT_FAILURE);
}
