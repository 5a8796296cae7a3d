#ifndef ACCESSIBILITY_H
#define ACCESSIBILITY_H

#include <QWidget>

// What screen readers and switch devices get of the toolkit's controls:
// a pressable label is a push button with one action, press, that clicks it;
// a label that names another is a heading, where the platform's bridge has
// headings (withHeadings); a picture box is an image with its name and
// description; a plain widget made a window is a frame; a notice's button
// is labelled by the notice's text. Everything else is left to Qt.
// Installed by Application::initialize().
void installToolkitAccessibility(bool withHeadings);

// Makes screen readers say the new description of the control that has the
// keyboard, as Qt 6.8 and later do by themselves; with an older Qt the
// description is told as a notification of the window. Call after changing it.
void sayNewDescription(QWidget *focused);

#endif // ACCESSIBILITY_H
