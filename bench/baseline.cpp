// The least a Qt Widgets program costs: an empty window of the same client
// size, place and kind of title as Tervalo's. Start-up is measured against it.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty Qt Window"));
    window.resize(1108, 829);
    window.move(325, 81);
    window.show();
    return app.exec();
}
