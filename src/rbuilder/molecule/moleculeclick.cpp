// The molecule's answer to a click in a view, by builder mode.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/atomlist/connectioneditor.h"
#include "dialogs/cell/pbcdialog.h"
#include "dialogs/pdb/pdbeditors.h"
#include "dialogs/plots/nmrspectra.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/pdb/pdbatomdata.h"

#include <memory>
#include <vector>

namespace {
constexpr int PlainRightClick = 3;
constexpr int PointAtAtomClick = 4;

// The click of the atom selection editor's click mode: toggles the atom, or
// with fragmentFlag every atom connected to it, as if one by one.
bool ClickSelectionClick(CMolecule& molecule, double x, double y, double z, int clickKind, CGraphicView* view,
                         bool fragmentFlag)
{
    CAtomSelectionWidget* selection = view ? view->AtomSelectionWidget() : nullptr;
    if (clickKind == PlainRightClick || !selection || !selection->ClickSelectionActive())
        return false;
    CAtom* atom = molecule.PickAtom(x, y, z, view).atom;
    if (!atom)
        return true;
    if (!fragmentFlag) {
        selection->ToggleAtom(atom);
        return true;
    }
    CAtomPointerList atoms;
    molecule.GetAtomList()->CollectConnected(atom, atoms, true, nullptr);
    selection->ToggleAtoms(std::vector<CAtom*>(atoms.begin(), atoms.end()));
    return true;
}
// The group's connection editor takes the click while it is bound to the
// group.
bool ConnectionEditorClick(CMolecule& molecule, double x, double y, double z, int clickKind, CGraphicView* view)
{
    CMolGroup* group = molecule.Group();
    CConnectionEditor* editor = group ? group->ConnectionEditor() : nullptr;
    if (!editor || editor->MolGroup() != group)
        return false;
    return editor->HandleClick(x, y, z, clickKind, view);
}
} // namespace

bool CMolecule::HandleClick(double x, double y, double z, int clickKind, CGraphicView* view, bool fragmentFlag)
{
    if (view && clickKind == PointAtAtomClick) {
        // The click only points the view's atom tables, residue table and
        // spectra at the atom: the open atom list and residue editors toggle
        // the highlight of its row. It is used whether or not an atom was hit.
        CAtom* atom = PickAtom(x, y, z, view).atom;
        auto* editor = qobject_cast<CAtomListEditor*>(view->ToolWindow(CGraphicView::AtomListWindow));
        if (atom && editor && editor->isVisible())
            editor->HighlightAtomRow(atom);
        // The cell editor's list is visible only while its Contents tab is.
        auto* cell = qobject_cast<CPBCDialog*>(view->ToolWindow(CGraphicView::PBCWindow));
        CAtomListEditor* cellAtoms = cell ? cell->AtomListEditor() : nullptr;
        if (atom && cellAtoms && cellAtoms->isVisible())
            cellAtoms->HighlightAtomRow(atom);
        CNmrSpectra* nmr = view->NmrSpectra();
        if (atom && nmr && nmr->isVisible())
            nmr->AtomPicked(atom);
        auto* residues = qobject_cast<CPDBResidueEditor*>(view->ToolWindow(CGraphicView::PDBResidueWindow));
        if (atom && atom->HasPDBData() && residues && residues->isVisible())
            residues->ToggleResidueHighlight(atom->GetPDBData().m_ResidueIndex);
        return true;
    }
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
    case DeleteAtomAction:
        return DeleteAtomClick(x, y, z, clickKind, view);
    case ConnectionEditorAction:
        return ConnectionEditorClick(*this, x, y, z, clickKind, view);
    case RedundantCoordinateAction:
        return ModRedClick(x, y, z, clickKind, view);
    case InvertAction:
        return InvertClick(x, y, z, clickKind, view);
    case SetLayerAction:
        return LayerSelectionClick(x, y, z, clickKind, view);
    case ClickSelectionAction:
        return ClickSelectionClick(*this, x, y, z, clickKind, view, fragmentFlag);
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
