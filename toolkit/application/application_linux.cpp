#include "application.h"

#include <QtGlobal>

void Application::chooseDisplay()
{
    // In a Wayland session, through XWayland where the session offers it:
    // there the window is placed and framed as on X11 and Windows, which a
    // Wayland client's window cannot be. DISPLAY is set where the session
    // runs XWayland; QT_QPA_PLATFORM (or -platform, which Qt weighs above
    // it) is the user's own choice.
    const bool wayland = qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

bool Application::saysHeadings()
{
    return true;
}

void Application::showMainForm(QWidget *form)
{
    form->show();
}
