#ifndef CONTRAST_H
#define CONTRAST_H

#include <QColor>
#include <QtMath>

// Relative luminance and contrast ratio as WCAG 2 defines them, from sRGB.
inline qreal luminance(QColor c)
{
    const auto channel = [](int value) {
        const qreal v = value / 255.0;
        return v <= 0.04045 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline qreal contrast(QColor a, QColor b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

#endif // CONTRAST_H
