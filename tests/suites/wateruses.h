#ifndef WATERUSES_H
#define WATERUSES_H

#include <QPoint>
#include <QString>

// The eight uses as a visitor sees them: the letter, the control under it,
// the name a screen reader says (UTF-8), the litres it counts, what its
// notice says, and the middle of its letters in the window's own pixels
// (tests/shared/wateruses.json).
struct Use
{
    const char *mark;
    const char *control;
    const char *name;
    int litres;
    const char *notice;
    QPoint at;
};

// The table itself, from wateruses.json: the uses in the window's order,
// the marks in the legend's (Tab's, after Reiniciar), and the middle of
// Reiniciar.
#include "wateruses_table.h"

inline const QString tankNotice = QStringLiteral(WATERUSES_TANK);

// The use whose mark carries this letter or whose control has this name.
inline const Use *findUse(const QString &markOrControl)
{
    for (const Use &u : uses) {
        if (markOrControl == QLatin1String(u.mark) || markOrControl == QLatin1String(u.control))
            return &u;
    }
    return nullptr;
}

#endif // WATERUSES_H
