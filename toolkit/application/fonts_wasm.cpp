#include "fonts.h"

#include <QApplication>
#include <QFont>

void Fonts::warmUp()
{
    // A page's fonts come with the program.
}

void Fonts::install()
{
    // A browser lends Qt none of its fonts, and the program is linked
    // without Qt's own: DejaVu Sans, the face Qt falls back on in a page, is
    // among ours, regular and bold.
    addCarried();
    // At 9 points, what Debian's desktop gives the texts that take the
    // default (Qt's own default in a page is 12).
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}
