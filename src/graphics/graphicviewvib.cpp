// The window's opener of its vibration display. The window does not exist
// yet, so it opens nothing; its callers (the reanalysis dialog among them)
// already go through here.

#include "graphics/graphicview.h"

void CGraphicView::ShowVibDialog() { }
