// Place Fragment at Centroid of Selected Atoms: the builder's fragment placed
// at a point of the active molecule without a click.

#include "main/actions/builderaction.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/builder/fragment.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"

#include <QPointer>

// Finds a point, places the fragment there, then clears the selection if its editor asks for that.
// Nothing happens without an active molecule, a current palette and a fragment that has a
// molecule.
void CBuilderAction::PlaceFragmentAtCentroidSlot()
{
    CViewCtrl* views = ExistingViewCtrl();
    CMolecule* molecule = views ? views->ActiveMolecule() : nullptr;
    CFragment* fragment = HasPalette() ? Fragment() : nullptr;
    if (!molecule || !fragment || !fragment->GetMolecule())
        return;
    CGraphicView* view = views->ActiveView();
    // The placement's clean-up lets events run, which may close the view.
    const QPointer<CAtomSelectionWidget> editor = view ? view->AtomSelectionWidget() : nullptr;
    double point[3] = {0, 0, 0};
    int selected = 0;
    if (editor && editor->CountSelectedAtoms(false) > 0) {
        const CAtomList* atoms = molecule->GetAtomList();
        for (int i = 0; i < atoms->Count(); ++i) {
            const CAtom* atom = atoms->AtomAt(i);
            // HasMarks is asked before GetMarks because an atom may carry none, and a selection
            // counts only under this molecule's ID.
            if (!atom->HasMarks() || !atom->GetMarks().IsSelected(molecule->ID()))
                continue;
            for (int k = 0; k < 3; ++k)
                point[k] += atom->Position()[k];
            ++selected;
        }
    }
    // The mean of the selected positions: x values of 0, 1 and 5 sum to 6 and give 2. With no atom
    // counted the bounding centre serves instead, which also avoids a division by zero.
    if (selected > 0) {
        for (double& c : point)
            c /= selected;
    } else {
        const double* centre = molecule->BoundingCentre();
        for (int k = 0; k < 3; ++k)
            point[k] = centre[k];
    }
    molecule->PlaceFragment(point[0], point[1], point[2], 1, nullptr, nullptr);
    // The pointer is tested again because the editor may have gone during the placement.
    if (editor && editor->ClearSelectionsAfterUse())
        editor->DeselectAllAtomsSlot();
}
