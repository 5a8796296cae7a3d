/*
 * Registers each font file in the program's resources with Qt, once per process however often it
 * is called.
 */
#include "fonts.h"

#include <QDir>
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
}
