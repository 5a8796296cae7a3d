#ifndef NOTICE_H
#define NOTICE_H

#include <QString>

#include <functional>

// Shows a modal notice owned by the main window, titled with the program's
// name, with the text, no icon and one OK button, and returns at once: the
// window takes no input while it is open. Once the user has dismissed it
// with OK, Esc or the close box, the keyboard is back on the main window's
// first control and then goes on; nothing goes on if the window is gone.
void ShowMessage(const QString &text, const std::function<void()> &then = {});

#endif // NOTICE_H
