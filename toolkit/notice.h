#ifndef NOTICE_H
#define NOTICE_H

#include <QString>

// Shows a modal notice owned by the main window, titled with the program's
// name, with the text, no icon and one OK button. Returns once the user has
// dismissed it with OK, Esc or the close box; the keyboard is then back on
// the main window's first control.
void ShowMessage(const QString &text);

#endif // NOTICE_H
