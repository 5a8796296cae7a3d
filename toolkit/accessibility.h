#ifndef ACCESSIBILITY_H
#define ACCESSIBILITY_H

#include <QAccessibleInterface>

// What screen readers and switch devices get of the toolkit's controls:
// a pressable label is a push button with one action, press, that clicks it;
// a picture box is an image with its name and description. Everything else
// is left to Qt. Installed by Application::initialize().
QAccessibleInterface *toolkitAccessible(const QString &className, QObject *object);

#endif // ACCESSIBILITY_H
