#include "fonts.h"

#include <QFont>

void Fonts::warmUp()
{
    // Windows' own font list needs no making ready.
}

void Fonts::install()
{
    // Windows has no design of Century Gothic's lineage unless Office brought
    // it: TeX Gyre Adventor is carried instead. Qt tries a family itself
    // before its substitutes, so an installed Century Gothic still wins.
    addCarried();
    QFont::insertSubstitution(QStringLiteral("Century Gothic"), QStringLiteral("TeX Gyre Adventor"));
}
