#include "fonts.h"

#include <QApplication>
#include <QFont>

void Fonts::warmUp()
{
    // A page's fonts come with the program.
}

void Fonts::install()
{
    // A browser lends Qt none of its fonts.
    addCarried();
    // Qt's own default face in a browser is Bitstream Vera, regular only,
    // at 12 points; DejaVu Sans, which Qt also brings, has its bold among our
    // fonts, and 9 points is what Debian's desktop gives the texts that take
    // the default.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}
