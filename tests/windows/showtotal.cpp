// Shows the main window with the running total set to a text, as a model of
// what the real program must show on screen after real clicks: the same
// code, fonts and screen draw both. Prints, in screen pixels from the client
// area's corner, the box of the total, of the welcome text and of Reiniciar
// (a line each: name x y width height), then the family the marks' font resolved to, and
// runs until closed.
// Usage: showtotal TEXT

#include "toolkit/application/application.h"
#include "window/unit1.h"

#include <QApplication>
#include <QLabel>

#include <cstdio>

namespace {

void printBox(const QWidget *w)
{
    const qreal ratio = w->devicePixelRatioF();
    std::printf("%s %d %d %d %d\n", qPrintable(w->objectName()), qRound(w->x() * ratio), qRound(w->y() * ratio),
                qRound(w->width() * ratio), qRound(w->height() * ratio));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    Application::initialize();
    Application::createForm(Form1);
    auto *total = Form1->findChild<QLabel *>(QStringLiteral("lblTotal"));
    total->setText(QString::fromUtf8(argv[1]));
    printBox(total);
    printBox(Form1->findChild<QLabel *>(QStringLiteral("Label1")));
    printBox(Form1->findChild<QWidget *>(QStringLiteral("btnReiniciar")));
    std::printf("font %s\n", qPrintable(QFontInfo(total->font()).family()));
    std::fflush(stdout);
    return Application::run();
}
