#include "toolkit/application/application.h"
#include "toolkit/application/fonts.h"
#include "toolkit/widgets/pictures.h"
#include "window/unit1.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    Application::guardStartup(argv[0]);
    Application::chooseDisplay();
    // The fonts made ready while Qt connects to the display, the pictures
    // while it builds the window.
    Fonts::warmUp();
    QApplication app(argc, argv);
    // The program speaks Spanish; screen readers may choose a voice by it.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    Pictures::preload({ QStringLiteral(":/assets/house.jpg"), QStringLiteral(":/assets/globe.png") });
    Application::initialize();
    Application::createForm(Form1);
    return Application::run();
}
