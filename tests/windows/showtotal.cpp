// Shows the main window with the running total set to a text, as a model of
// what the real program must show on screen after real clicks: the same
// code, fonts and screen draw both. Prints the total's box in screen pixels
// from the client area's corner (x y width height), then runs until closed.
// Usage: showtotal TEXT

#include "toolkit/application.h"
#include "window/unit1.h"

#include <QApplication>
#include <QLabel>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    Application::initialize();
    Application::createForm(Form1);
    auto *total = Form1->findChild<QLabel *>(QStringLiteral("lblTotal"));
    total->setText(QString::fromUtf8(argv[1]));
    const qreal ratio = Form1->devicePixelRatioF();
    std::printf("%d %d %d %d\n", qRound(total->x() * ratio), qRound(total->y() * ratio),
                qRound(total->width() * ratio), qRound(total->height() * ratio));
    std::fflush(stdout);
    return Application::run();
}
