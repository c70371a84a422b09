#ifndef VELORIX_MAIN_APP_APPICON_H
#define VELORIX_MAIN_APP_APPICON_H

#include <QPixmap>

// The application icon at size 0 (16 pixels), 1 (32) or 2 (48); 3 counts as
// 0 and any other size gives an empty pixmap. Each size is made once.
QPixmap AppIcon(int size);
// Drops the made icons (at shutdown).
void FreeAppIcons();

#endif
