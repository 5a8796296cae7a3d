#ifndef APPLICATION_H
#define APPLICATION_H

#include <QWidget>

// Start-up of the program around QApplication: the one main window,
// the fonts it asks for, and the event loop.
class Application
{
public:
    // Maps font families that may be missing to the closest installed design.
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

private:
    static void setMainForm(QWidget *form);
};

#endif // APPLICATION_H
