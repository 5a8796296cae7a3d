#ifndef WATERUSES_H
#define WATERUSES_H

#include <QString>

// The eight uses as a visitor sees them: the letter, the control under it,
// the litres it counts and what its notice says.
struct Use
{
    const char *mark;
    const char *control;
    int litres;
    const char *notice;
};

inline const Use uses[] = {
    { "D", "lblDucha", 65, "En un baño corto se gasta al menos unos 65 L de Agua aprox." },
    { "I", "lblInodoro", 6, "Inodoro 6 L x vez = 30 aprox." },
    { "L", "lblLavamanos", 5, "En el lavado de manos y en el cepillado de dientes gastamos 5 L x vez = 20 aprox." },
    { "BAC", "lblBacha", 30, "Lavado de platos 30 L x vez = 60 aprox." },
    { "P", "lblPreparacion", 35, "En la preparacion de alimentos y bebida se gasta al menos 35 L aprox." },
    { "LH", "lblLimpieza", 25, "Limpieza de la casa se gasta al menos 25 L/d aprox." },
    { "LA", "lblLavarropa", 75, "En cada lavado de ropa  se gasta 75 L x lavado aprox." },
    { "A", "lblAuto", 350, "El gasto de agua para un lavado de auto es de unos 350 L aprox" },
};

inline const QString tankNotice
        = QStringLiteral("Tanque Vacio: ya se consumieron los 650 L de Agua Potable disponible");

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
