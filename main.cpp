#include "toolkit/application.h"
#include "toolkit/pictures.h"
#include "window/unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Application::guardStartup(argv[0]);
    // Fonts and pictures made ready while Qt connects to the display and
    // builds the window.
    Application::warmUpFonts();
    Pictures::preload({ QStringLiteral(":/assets/house.jpg"), QStringLiteral(":/assets/globe.png") });
    QApplication app(argc, argv);
    Application::initialize();
    Application::createForm(Form1);
    return Application::run();
}
