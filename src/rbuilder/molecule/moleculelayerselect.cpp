// The molecule's side of the layer selection tool: the selection it keeps on
// the atoms while the tool runs (the layer-selected flag, the layer mark and
// the builder pick the views draw), the Set Layer click, the growth around a
// centre atom, and applying, keeping or cancelling the layers chosen.
//
// An atom is in the selection while its layer-selected flag is set or its
// layer mark is not 0; its builder pick follows, so an operation that takes
// an atom out through one route leaves the pick while the other still holds.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/pdb/selectdialog.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/oniomdata.h"

#include <cmath>
#include <limits>

namespace {

constexpr int PlainClick = 1;
constexpr int ToggleClick = 2;
// Mode for growth along bonds; ExpandLayerSelection takes a value other than this one as growth by
// distance.
constexpr int BondMode = 0;

bool IsLayerSelected(const CAtom* atom)
{
    return atom->HasFlag(CAtom::LayerSelectedFlag);
}

bool InLayerSelection(const CAtom* atom)
{
    return IsLayerSelected(atom) || atom->m_LayerMark != 0;
}

// Writes the marks back only when the pick really changes. The mark map is edited as a copy, so
// the atom's other marks survive.
void SetPick(CAtom* atom, bool on, const BRUtil_UniqueID& client)
{
    if (atom->GetMarks().IsBuilderPick(client) == on)
        return;
    CAtomMarkMap marks = atom->GetMarks();
    marks.SetBuilderPick(on, client);
    atom->SetMarks(marks);
}

// Replaces m_Layer alone. m_SecondLayer must stay as BeginLayerSelection left it, since
// CancelLayerSelection restores from it and HasPendingLayerChanges compares with it.
void AssignLayer(CAtom* atom, int layer)
{
    CONIOMData data = atom->GetONIOMData();
    data.m_Layer = layer;
    atom->SetONIOMData(data);
}

double DistanceBetween(const CAtom* a, const CAtom* b)
{
    const double* p = a->Position();
    const double* q = b->Position();
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

} // namespace

// Gives null when no dialog is set or the object is of another class, so callers test the result
// before use.
CSelectDialog* CMolecule::SelectDialog() const
{
    return qobject_cast<CSelectDialog*>(m_SelectDialog.data());
}

// Starts a session by copying the layer of each atom to m_SecondLayer. ApplyLayer then writes
// m_Layer straight away, and this copy is the only way back for a cancel.
void CMolecule::BeginLayerSelection()
{
    m_AtomList->SetAllBuilderPicks(false);
    m_LayerCentreAtom = nullptr;
    // Layer marks count shells from the centre, which itself has mark 1, so 1 means that nothing
    // has grown yet.
    m_LayerExpansion = 1;
    m_LayersChanged = false;
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        CONIOMData data = atom->GetONIOMData();
        data.m_SecondLayer = data.m_Layer;
        atom->SetONIOMData(data);
    }
    // Forced: the tool starts on this molecule even while another one is
    // active, and an open slider of this molecule gives way to it.
    SetAction(SetLayerAction, true);
    UpdateViews(false, false);
}

// A plain click makes the picked atom the new centre and drops the growth around the old one; a
// toggle click adds or removes a single atom. Returns whether an atom was hit. A miss leaves the
// selection as it was.
bool CMolecule::LayerSelectionClick(double x, double y, double z, int clickKind, CGraphicView* view)
{
    CAtom* picked = nullptr;
    if (clickKind == PlainClick || clickKind == ToggleClick)
        picked = PickAtom(x, y, z, view).atom;
    const BRUtil_UniqueID& client = m_AtomList->ClientID();
    if (picked && clickKind == PlainClick) {
        if (CSelectDialog* dialog = SelectDialog())
            dialog->ResetRadius();
        for (int i = 0; i < m_AtomList->Count(); ++i) {
            CAtom* atom = m_AtomList->AtomAt(i);
            // Tested before the mark is cleared below, since the mark tells which atoms came in by
            // growth. Atoms that also have the flag keep their pick.
            if (atom->m_LayerMark != 0 && !IsLayerSelected(atom))
                SetPick(atom, false, client);
            atom->m_LayerMark = 0;
        }
        // The centre is held by mark 1 instead of the flag: growth along bonds starts at atoms
        // whose mark equals m_LayerExpansion, which is set to 1 here as well.
        picked->SetFlag(CAtom::LayerSelectedFlag, false);
        picked->m_LayerMark = 1;
        SetPick(picked, true, client);
        m_LayerCentreAtom = picked;
        m_LayerExpansion = 1;
    } else if (picked) {
        // Only flagged atoms and those with mark 1 are toggled off. An atom with mark 3 takes the
        // other branch: it gets the flag and mark 0, and so stays selected when the growth shrinks
        // again.
        if (IsLayerSelected(picked) || picked->m_LayerMark == 1) {
            picked->SetFlag(CAtom::LayerSelectedFlag, false);
            picked->m_LayerMark = 0;
            SetPick(picked, false, client);
        } else {
            picked->SetFlag(CAtom::LayerSelectedFlag, true);
            picked->m_LayerMark = 0;
            // Without a centre the first toggled atom becomes it, so that a later growth has a
            // start. It then has both the flag and mark 1.
            if (!m_LayerCentreAtom) {
                m_LayerCentreAtom = picked;
                picked->m_LayerMark = 1;
            }
            SetPick(picked, true, client);
        }
    }
    UpdateViews(false, false);
    return picked != nullptr;
}

// Sets the growth to a value, up or down, and can be called again for each slider step. The value
// is a radius around the centre, or a number of bond steps in BondMode. Flagged atoms are left
// alone, so shrinking never takes out what was chosen by flag.
void CMolecule::ExpandLayerSelection(int value, int mode)
{
    const BRUtil_UniqueID& client = m_AtomList->ClientID();
    // A centre removed from the list meanwhile is gone: only its address is
    // compared, never followed.
    if (m_LayerCentreAtom && !m_AtomList->Contains(m_LayerCentreAtom))
        m_LayerCentreAtom = nullptr;
    if (mode != BondMode) {
        const double radius = value;
        for (int i = 0; m_LayerCentreAtom && i < m_AtomList->Count(); ++i) {
            CAtom* atom = m_AtomList->AtomAt(i);
            // The centre is accepted without measuring, so it stays in even for a negative radius.
            if (atom == m_LayerCentreAtom || DistanceBetween(atom, m_LayerCentreAtom) <= radius) {
                atom->SetFlag(CAtom::LayerInRangeFlag, true);
                if (!IsLayerSelected(atom)) {
                    atom->m_LayerMark = 1;
                    SetPick(atom, true, client);
                }
            } else {
                atom->SetFlag(CAtom::LayerInRangeFlag, false);
                // Undoes an earlier, larger radius: going from 5 to 3 clears the mark of an atom
                // at distance 4, and its pick goes too unless the flag still holds it.
                if (atom->m_LayerMark == 1) {
                    atom->m_LayerMark = 0;
                    if (!IsLayerSelected(atom))
                        SetPick(atom, false, client);
                }
            }
        }
    } else {
        // The slider's range has no upper bound: the last value stays in int.
        const int target = value < std::numeric_limits<int>::max() ? value + 1 : value;
        // The target is one above the value because the centre is shell 1. Value 2 gives target 3:
        // from expansion 1 the first pass marks the bonded neighbours 2, the second marks theirs
        // 3. A further call continues from the shell reached.
        for (; m_LayerExpansion < target; ++m_LayerExpansion) {
            // Once a shell adds nothing no later one can: stop rather than
            // walk the list once for every step of a far slider.
            bool grown = false;
            for (int i = 0; i < m_AtomList->Count(); ++i) {
                CAtom* atom = m_AtomList->AtomAt(i);
                if (atom->m_LayerMark != m_LayerExpansion)
                    continue;
                const CBondList& bonds = atom->GetBondList();
                for (int k = 0; k < bonds.CountBonds(false); ++k) {
                    CAtom* partner = bonds.GetBond(k)->m_SecondAtom;
                    // Skipping atoms already marked keeps their lower shell number and stops the
                    // growth from running round a ring. Flagged atoms are skipped too, so growth
                    // does not pass through them.
                    if (!partner || partner->m_LayerMark != 0 || IsLayerSelected(partner))
                        continue;
                    // One above the mark this pass looks for, so a partner further down the list
                    // is not itself expanded in the same pass.
                    partner->m_LayerMark = m_LayerExpansion + 1;
                    SetPick(partner, true, client);
                    grown = true;
                }
            }
            if (!grown)
                break;
        }
        // Shrinking needs no walk along bonds, as the marks tell the shells apart. From expansion
        // 3, value 1 gives target 2 and clears the atoms with mark 3.
        if (target < m_LayerExpansion) {
            for (int i = 0; i < m_AtomList->Count(); ++i) {
                CAtom* atom = m_AtomList->AtomAt(i);
                if (atom->m_LayerMark <= target)
                    continue;
                atom->m_LayerMark = 0;
                if (!IsLayerSelected(atom))
                    SetPick(atom, false, client);
            }
        }
        // Set even after an early stop, so it can lie beyond the last marked shell. A larger value
        // then finds no atom to start from and stops after one pass.
        m_LayerExpansion = target;
    }
    UpdateViews(false, false);
}

// Takes back the growth but keeps the centre and the flagged atoms. The expansion returns to 1 so
// that the next growth starts at the centre again.
void CMolecule::ClearExpandedSelection()
{
    const BRUtil_UniqueID& client = m_AtomList->ClientID();
    m_LayerExpansion = 1;
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        if (atom == m_LayerCentreAtom || atom->m_LayerMark == 0)
            continue;
        atom->m_LayerMark = 0;
        if (!IsLayerSelected(atom))
            SetPick(atom, false, client);
    }
    UpdateViews(false, false);
}

// Adds to the selection instead of replacing it, and goes by the current layer, including one
// applied during this session. The flag is used, so the atoms outlast a shrinking growth.
void CMolecule::SelectLayerAtoms(int layer)
{
    const BRUtil_UniqueID& client = m_AtomList->ClientID();
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        if (atom->GetONIOMData().m_Layer != layer)
            continue;
        atom->SetFlag(CAtom::LayerSelectedFlag, true);
        SetPick(atom, true, client);
    }
    UpdateViews(false, false);
}

void CMolecule::SelectAllAtoms()
{
    const BRUtil_UniqueID& client = m_AtomList->ClientID();
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        atom->SetFlag(CAtom::LayerSelectedFlag, true);
        SetPick(atom, true, client);
    }
    UpdateViews(false, false);
}

// Empties the selection through all its routes, flag, mark and pick, and leaves the layers as they
// are.
void CMolecule::ClearLayerSelection()
{
    m_AtomList->SetAllBuilderPicks(false);
    m_LayerCentreAtom = nullptr;
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        atom->SetFlag(CAtom::LayerSelectedFlag, false);
        atom->m_LayerMark = 0;
    }
    UpdateViews(false, false);
}

// Does nothing without result data or when no criterion is given: both names empty and the number
// 0 or less. Matches are added to the selection.
void CMolecule::SelectResidueAtoms(const QString& residue, const QString& chain, int number)
{
    if ((residue.isEmpty() && chain.isEmpty() && number <= 0) || !m_ResultData)
        return;
    const BRUtil_UniqueID& client = m_AtomList->ClientID();
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        if (!m_AtomList->MatchesResidue(atom, residue, chain, number))
            continue;
        atom->SetFlag(CAtom::LayerSelectedFlag, true);
        SetPick(atom, true, client);
    }
    UpdateViews(false, false);
}

// Gives the selected atoms the layer and empties the selection. Dropping the picks before the loop
// is harmless, because InLayerSelection reads only the flag and the mark. m_LayersChanged makes
// EndLayerSelection save an undo step.
void CMolecule::ApplyLayer(int layer)
{
    m_LayersChanged = true;
    m_AtomList->SetAllBuilderPicks(false);
    m_LayerCentreAtom = nullptr;
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        if (!InLayerSelection(atom))
            continue;
        atom->SetFlag(CAtom::LayerSelectedFlag, false);
        atom->m_LayerMark = 0;
        AssignLayer(atom, layer);
    }
    Update(false);
}

// Ends the tool and keeps the layers applied. The selection is cleared before SaveUndo, so the
// undo step is taken without it.
void CMolecule::EndLayerSelection()
{
    // Forced, as at the start: the tool's own end always leaves Set Layer.
    SetAction(DefaultAction, true);
    ClearLayerSelection();
    m_LayerExpansion = 1;
    if (m_LayersChanged)
        SaveUndo(UndoCopyFlags);
}

// Ends the tool and puts each atom back in the layer it had at BeginLayerSelection, however many
// times ApplyLayer ran in between.
void CMolecule::CancelLayerSelection()
{
    SetAction(DefaultAction, true);
    m_LayerCentreAtom = nullptr;
    m_AtomList->SetAllBuilderPicks(false);
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        atom->SetFlag(CAtom::LayerSelectedFlag, false);
        atom->m_LayerMark = 0;
        AssignLayer(atom, atom->GetONIOMData().m_SecondLayer);
    }
    Update(false);
    m_LayerExpansion = 1;
}

// True if applying the layer would change a selected atom, or if an earlier apply already moved an
// atom. An atom that began in layer 0 and is now in 1 counts even when nothing is selected.
bool CMolecule::HasPendingLayerChanges(int layer) const
{
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        const CAtom* atom = m_AtomList->AtomAt(i);
        const CONIOMData& data = atom->GetONIOMData();
        if ((InLayerSelection(atom) && data.m_Layer != layer) || data.m_Layer != data.m_SecondLayer)
            return true;
    }
    return false;
}
