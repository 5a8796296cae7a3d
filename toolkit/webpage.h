#ifndef WEBPAGE_H
#define WEBPAGE_H

class QWidget;

// The main window in a browser page. The page's canvas is the window's
// screen, exactly the window's size; the page draws it larger or smaller
// as one piece to fit the browser's window, and tells the program its scale
// as the global tervaloScale. The window fills the canvas without a frame,
// and every notice keeps its text at least 12 CSS pixels high however small
// the page draws it, under the site's icon. Call instead of showing the
// window.
namespace WebPage {

void showFitted(QWidget *window);

} // namespace WebPage

#endif // WEBPAGE_H
