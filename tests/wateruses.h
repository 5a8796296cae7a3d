#ifndef WATERUSES_H
#define WATERUSES_H

#include <QString>

// The eight uses as a visitor sees them: the letter, the control under it,
// the litres it counts and what its notice says (tests/wateruses.json).
struct Use
{
    const char *mark;
    const char *control;
    int litres;
    const char *notice;
};

// The table itself, from wateruses.json.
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
