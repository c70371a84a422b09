/*
 * Looks up the window's current GL view at each call, so callers may pass a null window and test
 * only the returned image.
 */
#include "dialogs/images/viewwindowcapture.h"

#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"

QImage GrabCurrentViewImage(CGraphicView* window, int scale, bool colour, bool transparentBackground,
                            bool showProgress)
{
    CGLViewWidget* view = window ? window->CurrentGLView() : nullptr;
    if (!view)
        return QImage();
    return view->GrabImage(scale, colour, transparentBackground, showProgress);
}
