// The least a Qt Widgets program costs: an empty window of the same client
// size and place as Tervalo's. Start-up is measured against it.
// With "text", the window shows one line of bold 19-pixel text in the marks'
// font: what drawing any text at all costs.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
#ifdef Q_OS_WASM
    // A page passes no arguments: there it is always the one-line window.
    const bool text = true;
#else
    const bool text = argc > 1 && qstrcmp(argv[1], "text") == 0;
#endif
    QWidget window;
    window.setWindowTitle(text ? QStringLiteral("One Line Qt Window") : QStringLiteral("Empty Qt Window"));
    window.resize(1108, 829);
    window.move(325, 81);
    if (text) {
        QFont::insertSubstitution(QStringLiteral("Century Gothic"), QStringLiteral("URW Gothic"));
        auto *line = new QLabel(QStringLiteral("Total de Agua que llevamos gastado:"), &window);
        QFont font(QStringLiteral("Century Gothic"));
        font.setPixelSize(19);
        font.setBold(true);
        line->setFont(font);
        line->move(8, 344);
    }
#ifdef Q_OS_WASM
    // In a page, as Tervalo's window is there: filling its canvas.
    window.showFullScreen();
#else
    window.show();
#endif
    return app.exec();
}
