#include "toolkit/application.h"
#include "toolkit/pictures.h"
#include "window/unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Application::guardStartup(argv[0]);
    Application::preferXWayland();
    // The fonts made ready while Qt connects to the display, the pictures
    // while it builds the window.
    Application::warmUpFonts();
    QApplication app(argc, argv);
    Pictures::preload({ QStringLiteral(":/assets/house.jpg"), QStringLiteral(":/assets/globe.png") });
    Application::initialize();
    Application::createForm(Form1);
    return Application::run();
}
