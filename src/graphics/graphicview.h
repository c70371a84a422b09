#ifndef VELORIX_GRAPHICS_GRAPHICVIEW_H
#define VELORIX_GRAPHICS_GRAPHICVIEW_H

#include "rbuilder/atomlist.h"

// A view window of a molecule: the builder's click handlers ask it for the
// atom under a window point. For now it has no GL view, so a pick finds
// nothing; a subclass (such as a test's stand-in) answers picks itself.
class CGraphicView
{
public:
    virtual ~CGraphicView() = default;

    // The atom under the window point (x, y), with the replica cell it was
    // seen in; an empty record when nothing is hit or there is no GL view.
    virtual CRepAtom PickAtom(int x, int y);

    // The leading part of the window's caption that names its group,
    // molecule and view; empty for now.
    QString CaptionPrefix() const { return QString(); }
};

#endif
