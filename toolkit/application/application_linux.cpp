#include "application.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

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

void Application::cannotStart(const char *programName, const QString &)
{
    // Qt gives up when no windowing platform starts, which here in practice
    // means there is no display to open: said so, not Qt's plug-in advice.
    const char *display = std::getenv("DISPLAY");
    if (display && *display)
        std::fprintf(stderr, "%s: cannot open the display \"%s\"; start it from a graphical session\n", programName,
                     display);
    else
        std::fprintf(stderr, "%s: no display to open (DISPLAY is not set); start it from a graphical session\n",
                     programName);
    std::_Exit(EXIT_FAILURE);
}
