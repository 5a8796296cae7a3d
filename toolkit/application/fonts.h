#ifndef FONTS_H
#define FONTS_H

// The faces the window asks for, made ready as each platform allows: on
// Linux the program's own view of the system's fonts (fonts_linux.cpp), on
// Windows and in a page faces carried inside the program (fonts_win.cpp,
// fonts_wasm.cpp).
namespace Fonts {

// Starts whatever can be made ready while Qt connects to the display.
// Call first thing.
void warmUp();

// Makes the faces usable and maps the families that may be missing to the
// closest design at hand. Call once the application object exists, before
// the window is built; again is harmless.
void install();

// Registers the faces carried in the program's resources, for this program
// alone (nothing is installed on the computer), and uses TeX Gyre Adventor,
// carried among them, where Century Gothic is missing. For Windows and a
// page, which have no design of that lineage of their own.
void addCarried();

} // namespace Fonts

#endif // FONTS_H
