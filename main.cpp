#include "toolkit/application.h"
#include "window/unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Application::guardStartup(argv[0]);
    QApplication app(argc, argv);
    Application::initialize();
    Application::createForm(Form1);
    return Application::run();
}
