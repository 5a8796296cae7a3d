#ifndef PAGESHARED_WASM_H
#define PAGESHARED_WASM_H

#include <emscripten/val.h>

// A member of what the page shares with the program, its one global
// self.tervalo (ARCHITECTURE.md, "The web page and the program"): the
// window's scale, the pictures, the layer. Undefined where the page has
// none.
inline emscripten::val pageShared(const char *member)
{
    const emscripten::val page = emscripten::val::global("tervalo");
    return page.isUndefined() ? page : page[member];
}

#endif // PAGESHARED_WASM_H
