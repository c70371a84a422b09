// The window's openers of its vibration display and of its atom list editor
// at a chosen column view. Neither window exists yet, so both open nothing;
// their callers (the reanalysis dialog among them) already go through here.

#include "graphics/graphicview.h"

void CGraphicView::ShowVibDialog() { }

void CGraphicView::ShowAtomListEditor(int columnView)
{
    Q_UNUSED(columnView);
}
