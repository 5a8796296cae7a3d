#include "noticefont.h"

void readyNoticeFont(QMessageBox *)
{
    // The desktop's font, as every program's notices have it.
}
