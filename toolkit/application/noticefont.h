#ifndef NOTICEFONT_H
#define NOTICEFONT_H

class QMessageBox;

// Readies a notice's font for where it opens, before it is first laid out:
// in a page its text is kept readable however small the page draws the
// window (noticefont_wasm.cpp); on the desktop Qt's own stands
// (noticefont_linux.cpp, noticefont_win.cpp).
void readyNoticeFont(QMessageBox *box);

#endif // NOTICEFONT_H
