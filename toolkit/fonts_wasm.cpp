#include "fonts.h"

#include <QApplication>
#include <QFont>

void Fonts::warmUp()
{
    // A page's fonts come with the program.
}

void Fonts::install()
{
    // A browser lends Qt none of its fonts: TeX Gyre Adventor is carried for
    // Century Gothic.
    addCarried();
    QFont::insertSubstitution(QStringLiteral("Century Gothic"), QStringLiteral("TeX Gyre Adventor"));
    // Qt's own default face in a browser is Bitstream Vera, regular only,
    // at 12 points; DejaVu Sans, which Qt also brings, has its bold among our
    // fonts, and 9 points is what Debian's desktop gives the texts that take
    // the default.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}
