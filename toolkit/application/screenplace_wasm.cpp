#include "screenplace.h"

void moveNativeWindow(WId, QPoint)
{
    // A page's window fills its canvas: there is nowhere else to put it.
}
