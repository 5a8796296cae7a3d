#include "fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

void Fonts::addCarried()
{
    static const bool added = [] {
        const QDir fonts(QStringLiteral(":/tervalo/fonts"));
        for (const QString &file : fonts.entryList(QDir::Files))
            QFontDatabase::addApplicationFont(fonts.filePath(file));
        return true;
    }();
    Q_UNUSED(added);
    // Qt tries a family itself before its substitutes, so an installed
    // Century Gothic (Office brings it to Windows) still wins.
    QFont::insertSubstitution(QStringLiteral("Century Gothic"), QStringLiteral("TeX Gyre Adventor"));
}
