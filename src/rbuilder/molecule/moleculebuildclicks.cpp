// Picking the atom under a click, and the click handlers of the Add Valence
// and Invert About Atom modes.

#include "rbuilder/molecule/molecule.h"

#include "graphics/windows/graphicview.h"
#include "utils/core/beep.h"

namespace {
constexpr int AddValenceReadyState = 19;
} // namespace

CRepAtom CMolecule::PickAtom(double x, double y, double, CGraphicView* view)
{
    if (!view)
        return CRepAtom();
    return view->PickAtom(int(x), int(y));
}

bool CMolecule::AddValenceClick(double x, double y, double z, int clickKind, CGraphicView* view)
{
    if (clickKind != PlainLeftClick)
        return false;
    // While a long edit holds atom pointers the click is consumed unused.
    if (CurrentActionState() != AddValenceReadyState || IsBusy())
        return true;
    const CRepAtom pick = PickAtom(x, y, z, view);
    if (pick.atom) {
        AddValenceAtom(pick.atom, false, true);
        SetModified(true, false);
        Update(true);
    }
    return true;
}

bool CMolecule::InvertClick(double x, double y, double z, int clickKind, CGraphicView* view)
{
    const CRepAtom pick = PickAtom(x, y, z, view);
    if (!pick.atom) {
        Beep();
        return false;
    }
    if (clickKind != PlainLeftClick)
        return false;
    if (!IsBusy()) // as for Add Valence
        InvertAboutAtom(pick.atom);
    return true;
}
