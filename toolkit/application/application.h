#ifndef APPLICATION_H
#define APPLICATION_H

#include <QWidget>

// The program's lifecycle around QApplication: the start-up guard, the one
// main window and the event loop. What differs by platform is defined in
// application_linux.cpp, application_win.cpp and application_wasm.cpp.
class Application
{
public:
    // Call before QApplication: if no display can be opened, the program says
    // so in one line and exits with code 1 instead of aborting. Messages of
    // the start-up are held back until initialize() and then passed on.
    static void guardStartup(const char *programPath);

    // Chooses the windowing system where the platform offers more than one.
    // Call before QApplication.
    static void chooseDisplay();

    // Ends the start-up guard, readies the fonts the window asks for and what
    // screen readers get of the toolkit. Call before building the window.
    static void initialize();

    // Builds the window, stores it in the reference and makes it the main window.
    template<class Form>
    static void createForm(Form *&reference)
    {
        reference = new Form;
        setMainForm(reference);
    }

    // Shows the main window and runs the event loop until it is closed.
    static int run();

    static QWidget *mainForm();

    // The control that has the keyboard when the main window opens (the one
    // its constructor gave it to); every notice hands the keyboard back to it.
    static QWidget *firstControl();

    // Whether screen readers are told of headings: where the platform's
    // accessibility bridge has them.
    static bool saysHeadings();

private:
    // The start-up guard's message handler: holds messages back, and on a
    // fatal one has the platform say why the program cannot start.
    static void startupMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);
    // Why the program cannot start, in one line, as the platform's user
    // would understand it, from Qt's fatal message.
    static QString cannotStartReason(const QString &qtMessage);
    static void setMainForm(QWidget *form);
    // Shows the main window as the platform shows a program's window.
    static void showMainForm(QWidget *form);
};

#endif // APPLICATION_H
