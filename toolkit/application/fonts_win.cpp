#include "fonts.h"

void Fonts::warmUp()
{
    // Windows' own font list needs no making ready.
}

void Fonts::install()
{
    addCarried();
}
