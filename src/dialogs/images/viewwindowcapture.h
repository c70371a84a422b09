#ifndef VELORIX_DIALOGS_IMAGES_VIEWWINDOWCAPTURE_H
#define VELORIX_DIALOGS_IMAGES_VIEWWINDOWCAPTURE_H

#include <QImage>

class CGraphicView;

// A picture of the view window's current GL view (CGLViewWidget::GrabImage
// with the same arguments); a null image without a window or view. Shared
// by the movie exports of molecule groups and of vibrations.
QImage GrabCurrentViewImage(CGraphicView* window, int scale, bool colour, bool transparentBackground,
                            bool showProgress);

#endif
