#include "graphics/graphicview.h"

CRepAtom CGraphicView::PickAtom(int, int)
{
    return CRepAtom();
}
