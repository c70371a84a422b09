#ifndef VELORIX_MAIN_APPICON_H
#define VELORIX_MAIN_APPICON_H

#include <QPixmap>

// The application icon at size 0 (small), 1 (medium) or 2 (large); 3 counts
// as 0 and any other size gives an empty pixmap. Each size is fetched from the
// icon store once.
QPixmap AppIcon(int size);

#endif
