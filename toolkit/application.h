#ifndef APPLICATION_H
#define APPLICATION_H

#include <QWidget>

// Start-up of the program around QApplication: the one main window,
// the fonts it asks for, and the event loop.
class Application
{
public:
    // Call before QApplication: if no display can be opened, the program says
    // so in one line and exits with code 1 instead of aborting. Messages of
    // the start-up are held back until initialize() and then passed on.
    static void guardStartup(const char *programPath);

    // In a Wayland session, runs the program through XWayland where the
    // session offers it and the user has chosen no platform: there the
    // window is placed and framed as on X11 and Windows, which a Wayland
    // client's window cannot be. Call before QApplication.
    static void preferXWayland();

    // Starts making the program's own font configuration (the system's, less
    // the Type 1 faces) and matching the window's faces on a worker thread,
    // while Qt connects to the display. Call first thing.
    static void warmUpFonts();

    // Ends the start-up guard, makes sure Qt will see the program's own font
    // configuration, and maps font families that may be missing to the
    // closest installed design.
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

private:
    static void setMainForm(QWidget *form);
};

#endif // APPLICATION_H
