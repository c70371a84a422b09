// The order of the molecule's atoms, which is the order of the engine input
// and of its Z-matrix: renumbering along the bonds, hydrogens last, a
// standard Z-matrix, swaps, and the connection editor's reference atom.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "utils/core/messagebox.h"

namespace {

// The atoms at the first three places before a reorder.
struct LeadingAtoms
{
    CAtom* atoms[3];
};

LeadingAtoms NoteLeadingAtoms(const CAtomList* list)
{
    return { { list->AtomAt(0), list->AtomAt(1), list->AtomAt(2) } };
}

// Atoms that leave the first three places get back the optimisation flags of
// the coordinates they gain.
void RepairOptFlags(const CAtomList* list, const LeadingAtoms& before)
{
    if (before.atoms[0] && list->AtomAt(0) != before.atoms[0])
        before.atoms[0]->SetOptFlags(1, 1, 1);
    if (before.atoms[1] && list->AtomAt(1) != before.atoms[1]) {
        before.atoms[1]->SetAngleOptFlag(1);
        before.atoms[1]->SetDihedralOptFlag(1);
    }
    if (before.atoms[2] && list->AtomAt(2) != before.atoms[2])
        before.atoms[2]->SetDihedralOptFlag(1);
}

// Asks before a reorder of a large molecule; true to go on.
bool ConfirmLongReorder(const QString& caption, const QString& what, int atomCount)
{
    const QString text = what + QStringLiteral(" may take a long time to complete\nfor a molecule of this size (")
                         + QString::number(atomCount) + QStringLiteral(" atoms).\n\nDo you wish to continue?");
    return report_warning_mb(caption, text, 2) == MessageBoxYes;
}

constexpr int LargeMolecule = 1000;

} // namespace

bool CMolecule::ReorderAtomsByBonding(int keepCount)
{
    CAtomList* list = GetAtomList();
    if (list->Count() > LargeMolecule && keepCount < 1
        && !ConfirmLongReorder(QStringLiteral("Reorder Atoms By Bonding"),
                               QStringLiteral("Reordering the atoms by bonding"), list->Count()))
        return false;
    const LeadingAtoms before = NoteLeadingAtoms(list);
    if (!list->ReorderForZMatrix(keepCount, true))
        return false;
    RepairOptFlags(list, before);
    MarkModified();
    return true;
}

bool CMolecule::ReorderHydrogensLast()
{
    CAtomList* list = GetAtomList();
    const LeadingAtoms before = NoteLeadingAtoms(list);
    if (!list->MoveHydrogensToEnd(true))
        return false;
    RepairOptFlags(list, before);
    MarkModified();
    Update(true);
    return true;
}

void CMolecule::StandardizeZMatrix()
{
    CAtomList* list = GetAtomList();
    if (list->Count() > LargeMolecule
        && !ConfirmLongReorder(QStringLiteral("Standardize Z-Matrix"), QStringLiteral("Standardizing the Z-Matrix"),
                               list->Count()))
        return;
    const LeadingAtoms before = NoteLeadingAtoms(list);
    const double angleLimit = list->AngleLimit();
    const bool useBonds = list->UseBonds();
    list->SetAngleLimit(160.0);
    list->SetUseBonds(true);
    if (list->ReorderForZMatrix(-1, true)) {
        RepairOptFlags(list, before);
        MarkModified();
        Update(true);
    }
    list->SetAngleLimit(angleLimit);
    list->SetUseBonds(useBonds);
}

void CMolecule::SwapAtoms(int first, int second, bool update)
{
    CAtomList* list = GetAtomList();
    const LeadingAtoms before = NoteLeadingAtoms(list);
    if (!list->SwapAtoms(first, second, true))
        return;
    RepairOptFlags(list, before);
    MarkModified();
    if (update)
        Update(true);
}

void CMolecule::SetRefAtom(int number)
{
    CAtomList* list = GetAtomList();
    auto highlight = [list](int tag, bool on) {
        CAtom* atom = list->AtomByTag(tag);
        CAtomMarkMap marks = atom->GetMarks();
        marks.SetHighlighted(on, list->ClientID());
        atom->SetMarks(marks);
    };
    if (m_ReferenceAtom > 0 && list->IsValidTag(m_ReferenceAtom))
        highlight(m_ReferenceAtom, false);
    if (list->IsValidTag(number)) {
        highlight(number, true);
        m_ReferenceAtom = number;
    } else {
        m_ReferenceAtom = 0;
    }
    UpdateViews(true, false);
}
