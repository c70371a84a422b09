// The molecule's answer to a click in a view, by builder mode.
//
// For now only the modes whose handlers exist take clicks (Build, Inquire,
// Add Valence, Invert About Atom, the redundant-coordinate editor, layer
// selection and the cell-vertex modes).

#include "rbuilder/molecule.h"

#include "graphics/glviewwidget.h"
#include "graphics/graphicview.h"
#include "rbuilder/atom.h"
#include "rbuilder/atomlist.h"

#include <memory>

bool CMolecule::HandleClick(double x, double y, double z, int clickKind, CGraphicView* view, bool)
{
    switch (CurrentActionMode()) {
    case BuildAction:
        return PlaceFragment(x, y, z, clickKind, view, nullptr);
    case ModifyBondAction:
        return ModifyBondClick(x, y, z, clickKind, view);
    case ModifyAngleAction:
        return ModifyAngleClick(x, y, z, clickKind, view);
    case ModifyDihedralAction:
        return ModifyDihedralClick(x, y, z, clickKind, view);
    case InquireAction:
        return Inquire(x, y, z, clickKind, view);
    case AddValenceAction:
        return AddValenceClick(x, y, z, clickKind, view);
    case InvertAction:
        return InvertClick(x, y, z, clickKind, view);
    case RedundantCoordinateAction:
        return ModRedClick(x, y, z, clickKind, view);
    case SetLayerAction:
        return LayerSelectionClick(x, y, z, clickKind, view);
    case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24:
        return PlaceCellVertexOnAtom(x, y, z, clickKind, view);
    case 25: case 26: case 27: case 28: case 29: case 30: case 31: case 32:
        return PlaceCellVertexBetweenAtoms(x, y, z, clickKind, view);
    case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40:
        return PlaceCellVertexAtPoint(x, y, z, clickKind, view);
    default:
        return false;
    }
}
