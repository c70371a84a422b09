// The click handlers of the Modify Bond, Modify Angle and Modify Dihedral
// modes: two, three or four picks, then the slider opens on the measured
// value.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/builder/flexnudgerdialog.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/beep.h"
#include "utils/core/messagebox.h"
#include "utils/math/mathutil.h"

#include <cmath>

namespace {

// Modify Bond, Modify Angle and Modify Dihedral states.
constexpr int BondAtom1 = 3, BondAtom2 = 4, BondAdjusting = 5;
// The three pick states are consecutive, so state + 1 moves to the next step and state -
// AngleAtom1 + 1 gives the pick number: state 7 is pick 2. The step after AngleAtom3 is
// AngleAdjusting.
constexpr int AngleAtom1 = 6, AngleAtom2 = 7, AngleAtom3 = 8, AngleAdjusting = 9;
// States 11 and 12, for the second and third atoms, have no names here; the handler reaches them
// by adding 1 to the state.
constexpr int DihedralAtom1 = 10, DihedralAtom4 = 13, DihedralAdjusting = 14;
// Slider kinds of OpenFlexnudger.
constexpr int BondSliderKind = 3, AngleSliderKind = 4, DihedralSliderKind = 5;

const char* const IntercellAngleText = "Direct modification of intercell bond angles is currently disabled";
const char* const IntercellDihedralText = "Direct modification of intercell dihedral angles is currently disabled";

// A hit that is none of the earlier picks (atom, replica cell or third field).
bool Differs(const CAtomList& list, const CRepAtom& pick)
{
    // A click that hits nothing counts as not different, so the handlers answer it with the same
    // beep as a repeated atom and stay at the same step.
    if (!pick.atom)
        return false;
    for (const CRepAtom& earlier : list.RepAtoms())
        if (earlier == pick)
            return false;
    return true;
}

// True when the pick lies in the replica cell of each earlier pick; with an empty list it is true
// as well.
bool InSameCell(const CAtomList& list, const CRepAtom& pick)
{
    for (const CRepAtom& earlier : list.RepAtoms())
        if (earlier.replica != pick.replica)
            return false;
    return true;
}

// Records the pick and shows its 1-based number on the atom. It dereferences pick.atom, so it must
// run after Differs has turned away a null hit.
void AcceptPick(CAtomList& list, const CRepAtom& pick, int number)
{
    list.AddRepAtom(pick);
    // The marks are changed in a local copy, so nothing shows on the atom until SetMarks writes
    // them back. They are keyed by the list's client ID.
    CAtomMarkMap marks = pick.atom->GetMarks();
    marks.SetPickNumberShown(true, list.ClientID());
    marks.SetPickNumber(number, list.ClientID());
    pick.atom->SetMarks(marks);
}

// Writes the unit vector that points from the second argument towards the first: to (0, 0, 3) and
// from (0, 0, 1) give (0, 0, 1).
void UnitDifference(const double* to, const double* from, double* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = to[i] - from[i];
    CMathUtil::VectorNormalize(out, 3);
}
} // namespace

// False means the click was not a plain left click and was left alone; true means it was used up
// here, even when it hit nothing or restarted the mode.
bool CMolecule::ModifyBondClick(double x, double y, double z, int clickKind, CGraphicView* view)
{
    if (clickKind != PlainLeftClick)
        return false;
    CAtomList& list = *m_AtomList;
    const int state = CurrentActionState();
    if (state == BondAtom1 || state == BondAtom2) {
        const CRepAtom pick = PickAtom(x, y, z, view);
        if (!Differs(list, pick)) {
            Beep();
        } else if (state == BondAtom1) {
            AcceptPick(list, pick, 1);
            SetActionState(BondAtom2);
        } else {
            // Intercell bonds are allowed here.
            AcceptPick(list, pick, 2);
            const CRepAtom first = list.GetRepAtom(0);
            // The length is measured between the picked replicas, since the two atoms may lie in
            // different cells.
            const double length = ReplicaDistance(first, pick);
            m_PBCData->SaveCellLengths();
            m_WorkAtomList->CopyFrom(list);
            const int offset = m_PBCData->CellOffsetFlags(first.replica, pick.replica);
            // A negative offset is looked up as 0. Without a bond between the two atoms the type
            // passed to the slider is 0.
            const CBond* bond = first.atom->GetBondList().FindBond(pick.atom, offset < 0 ? 0 : offset);
            const int bondType = bond ? bond->m_Type : 0;
            double low = 0.0, high = 0.0;
            CFlexnudgerDialog::BondSliderRange(first.atom->AtomicNumber(), pick.atom->AtomicNumber(), length, &low,
                                               &high);
            // The state changes before the slider opens, so code that runs during the opening
            // already finds the mode adjusting.
            SetActionState(BondAdjusting);
            OpenFlexnudger(BondSliderKind, bondType, 0, low, high, length, view);
        }
    } else {
        // A click in a state that takes no pick, such as BondAdjusting, restarts the mode from its
        // first step.
        Beep();
        SetAction(CurrentActionMode(), false);
    }
    UpdateViews(false, false);
    return true;
}

bool CMolecule::ModifyAngleClick(double x, double y, double z, int clickKind, CGraphicView* view)
{
    if (clickKind != PlainLeftClick)
        return false;
    CAtomList& list = *m_AtomList;
    const int state = CurrentActionState();
    if (state >= AngleAtom1 && state <= AngleAtom3) {
        const CRepAtom pick = PickAtom(x, y, z, view);
        if (!Differs(list, pick)) {
            Beep();
        } else if (state != AngleAtom1 && !InSameCell(list, pick)) {
            // The refused pick is not recorded and the state stays, so the user can pick another
            // atom for the same step.
            report_warning_mb(QStringLiteral("Modify Bond Angle"), QString::fromLatin1(IntercellAngleText), 1);
        } else if (state != AngleAtom3) {
            AcceptPick(list, pick, state - AngleAtom1 + 1);
            SetActionState(state + 1);
        } else {
            AcceptPick(list, pick, 3);
            // The second pick is the vertex. Plain positions are enough without the cell
            // translation, because all three atoms share a cell and a common shift cancels in the
            // differences.
            const double* p1 = list.GetRepAtom(0).atom->Position();
            const double* p2 = list.GetRepAtom(1).atom->Position();
            const double* p3 = pick.atom->Position();
            double u[3], w[3], normal[3];
            CMathUtil::VectorSubtract(p1, p2, u, 3);
            CMathUtil::VectorSubtract(p3, p2, w, 3);
            double angle = CMathUtil::VectorAngleDegrees(u, w, 3);
            // HUGE_VAL stands for an angle that could not be computed; 0 keeps the start value
            // inside the slider's 0 to 180 range.
            if (angle == HUGE_VAL)
                angle = 0.0;
            m_WorkAtomList->CopyFrom(list);
            SetActionState(AngleAdjusting);
            OpenFlexnudger(AngleSliderKind, 0, 0, 0.0, 180.0, angle, view);
            CFlexnudgerDialog* dialog = Flexnudger();
            // Opening the slider may leave no dialog or another state, so both are checked again.
            // The normal u x w does not exist when the three atoms are in line, and then none is
            // set.
            if (dialog && CurrentActionState() == AngleAdjusting && CMathUtil::UnitCrossProduct(u, w, normal))
                dialog->SetReferenceNormal(normal);
        }
    } else {
        SetAction(CurrentActionMode(), false);
    }
    UpdateViews(false, false);
    return true;
}

bool CMolecule::ModifyDihedralClick(double x, double y, double z, int clickKind, CGraphicView* view)
{
    if (clickKind != PlainLeftClick)
        return false;
    CAtomList& list = *m_AtomList;
    const int state = CurrentActionState();
    if (state < DihedralAtom1 || state > DihedralAtom4) {
        Beep();
        SetAction(CurrentActionMode(), false);
        UpdateViews(false, false);
        return true;
    }
    const CRepAtom pick = PickAtom(x, y, z, view);
    if (!Differs(list, pick)) {
        Beep();
    } else if (state != DihedralAtom1 && !InSameCell(list, pick)) {
        const char* caption = state == DihedralAtom1 + 1 ? "Modify Dihedral Angle" : "Modify Dihedral";
        report_warning_mb(QString::fromLatin1(caption), QString::fromLatin1(IntercellDihedralText), 1);
    } else if (state != DihedralAtom4) {
        // The pick number follows from the state: in state 12 it is 12 - 10 + 1 = 3.
        AcceptPick(list, pick, state - DihedralAtom1 + 1);
        SetActionState(state + 1);
    } else {
        AcceptPick(list, pick, 4);
        const double* p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = list.GetRepAtom(k).atom->Position();
        double e1[3], e2[3], e3[3], e4[3], pn[3], qn[3];
        // e1 and e2 point away from atom 2, e3 and e4 away from atom 3, so each pair spans one of
        // the two planes whose angle is wanted.
        UnitDifference(p[0], p[1], e1);
        UnitDifference(p[2], p[1], e2);
        UnitDifference(p[1], p[2], e3);
        UnitDifference(p[3], p[2], e4);
        // Without a plane through three atoms the dihedral is undefined. As the inputs are unit
        // vectors, the product's length is the sine of the angle between them, whatever the bond
        // lengths.
        const bool linear123 = !CMathUtil::CrossProduct(e1, e2, pn);
        const bool linear234 = !CMathUtil::CrossProduct(e3, e4, qn);
        if (linear123 || linear234) {
            Beep();
            SetAction(CurrentActionMode(), false);
            // Posted after the restart, whose empty prompt would clear it.
            if (linear123)
                PostStatusMessage(QStringLiteral("Atoms 1, 2, and 3 are linear"), 2000);
            if (linear234)
                PostStatusMessage(QStringLiteral("Atoms 2, 3, and 4 are linear"), 2000);
        } else {
            // The normals still have the length of that sine; they must be unit vectors for their
            // dot product to be a cosine.
            CMathUtil::VectorNormalize(pn, 3);
            CMathUtil::VectorNormalize(qn, 3);
            // The clamp keeps a rounded cosine such as 1.0000000002 within the arc cosine's
            // domain. The result runs from 0 to 180 and carries no sign yet.
            double dihedral = CMathUtil::ArcCosDegrees(CMathUtil::Clamp(CMathUtil::DotProduct(pn, qn, 3), -1.0, 1.0));
            double m[3];
            // The sign comes from the side on which atom 4 lies. With atoms at (1,0,0), (0,0,0),
            // (0,0,1) and (0,1,1), pn and m are both (0,-1,0) and the dihedral is +90; with atom 4
            // at (0,-1,1), m is (0,1,0) and it becomes -90.
            CMathUtil::UnitCrossProduct(qn, e2, m);
            if (CMathUtil::DotProduct(pn, m, 3) < 0.0)
                dihedral = -dihedral;
            if (dihedral < -180.0)
                dihedral += 360.0;
            else if (dihedral > 180.0)
                dihedral -= 360.0;
            m_WorkAtomList->CopyFrom(list);
            SetActionState(DihedralAdjusting);
            OpenFlexnudger(DihedralSliderKind, 0, 0, -180.0, 180.0, dihedral, view);
        }
    }
    UpdateViews(false, false);
    return true;
}
