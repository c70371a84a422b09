// The view window's part in picking: the builder's clicks ask the window,
// which asks its current GL view.

#include "graphics/windows/graphicview.h"

#include "graphics/view/glviewwidget.h"

CRepAtom CGraphicView::PickAtom(int x, int y)
{
    CGLViewWidget* view = CurrentGLView();
    if (!view)
        return CRepAtom();
    double scratch[3];
    return view->PickPoint(x, y, scratch);
}
