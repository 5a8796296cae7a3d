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

QString Application::cannotStartReason(const QString &)
{
    // Here in practice there is no display to open: said so, not Qt's
    // plug-in advice.
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("no display to open (DISPLAY is not set); start it from a graphical session");
    return QStringLiteral("cannot open the display \"%1\"; start it from a graphical session")
            .arg(QString::fromLocal8Bit(display));
}
