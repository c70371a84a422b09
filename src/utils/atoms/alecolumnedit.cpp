// The edits that a column descriptor of the atom list editor applies itself:
// highlights, elements, isotopologue masses and the Freeze and fragment
// groups, on the edited atom and the atoms of the other selected rows.

#include "utils/atoms/alecolumn.h"

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"

#include <cmath>

namespace {

int CountStoredMass(const CAtomList& list, int isotopologue, double mass)
{
    int count = 0;
    for (int i = 0; i < list.Count(); ++i) {
        if (CALEColumn::StoredMass(list.AtomAt(i), isotopologue) == mass)
            ++count;
    }
    return count;
}

// Joins the atoms to the group of the class with that value, in the list and
// in the snapshot of the current undo step, so that an undo and a redo keep
// the membership; the number of atoms that joined in the list.
int JoinGroup(CMolecule& molecule, const QString& className, int value, const std::vector<CAtom*>& atoms)
{
    CAtomList& list = *molecule.GetAtomList();
    CAtomGroupList& groups = list.GetGroups();
    const int index = groups.FindGroupByValue(className, value);
    if (index < 0)
        return 0;
    const bool exclusive = groups.IsClassExclusive(className);
    const CAtomGroup& group = groups[size_t(index)];
    const int before = group.CountAtoms(&list);
    for (CAtom* atom : atoms) {
        if (!group.ContainsAtom(&list, atom))
            group.SetAtomMember(&list, atom, exclusive);
    }
    const int after = group.CountAtoms(&list);

    // The snapshot's group list may differ from the list's (groups made or
    // removed since): only a group of the same class and value at the same
    // index is the same group.
    if (CAtomList* snapshot = molecule.CurrentUndoSnapshotAtoms()) {
        const CAtomGroupList& saved = snapshot->GetGroups();
        if (index < saved.GroupCount() && saved[size_t(index)].GetClassName() == className
            && saved[size_t(index)].m_Value == value) {
            const CAtomGroup& savedGroup = saved[size_t(index)];
            for (const CAtom* atom : atoms) {
                CAtom* twin = snapshot->AtomByTag(atom->Tag());
                if (twin && !savedGroup.ContainsAtom(snapshot, twin))
                    savedGroup.SetAtomMember(snapshot, twin, exclusive);
            }
        }
    }
    return after - before;
}

} // namespace

double CALEColumn::StoredMass(const CAtom* atom, int isotopologue)
{
    return atom->massData.HasMass(isotopologue) ? atom->massData.GetMass(isotopologue, true, true) : HUGE_VAL;
}

int CALEColumn::ApplyEdit(CAtom* atom, const QVariant& value, bool allRows, CAtomListEditor* editor,
                          const std::vector<CAtom*>& rowAtoms, const QVariant& option1, const QVariant& option2,
                          const QVariant& option3)
{
    CMolecule* molecule = editor ? editor->Molecule() : nullptr;
    TTable* table = editor ? editor->Table() : nullptr;
    if (!molecule || !table || m_columnId == 0 || !atom || !value.isValid() || value.isNull()
        || table->numRows() != int(rowAtoms.size()) + 1)
        return 0;
    CAtomList& list = *molecule->GetAtomList();
    const bool massColumn = m_columnId >= 5 && m_columnId <= 10;

    std::vector<CAtom*> atoms{ atom };
    if (m_multiRowEdit) {
        for (int row = 0; row < int(rowAtoms.size()); ++row) {
            CAtom* other = rowAtoms[size_t(row)];
            if (!other || other == atom || !(allRows || table->IsVisibleRowSelected(row)))
                continue;
            if (massColumn && other->AtomicNumber() != atom->AtomicNumber())
                continue;
            atoms.push_back(other);
        }
    }

    switch (m_columnId) {
    case 1: {
        if (value.type() != QVariant::Bool || option1.type() != QVariant::Bool || option2.type() != QVariant::Bool
            || option3.type() != QVariant::Bool)
            return 0;
        const bool on = value.toBool();
        const bool exclusive = option1.toBool();
        const BRUtil_UniqueID& client = editor->MarksClient();
        if (exclusive)
            list.ClearMarkFlags(client);
        // Marks of this editor are drawn only while it shows.
        const bool active = editor->isVisible();
        for (CAtom* target : atoms) {
            CAtomMarkMap marks = target->GetMarks();
            const bool known = marks.HasEntry(client);
            marks.SetHighlighted(on, client);
            if (option2.toBool())
                marks.SetZMatrixHighlight(on, client);
            if (option3.toBool())
                marks.SetLinkHighlight(on, client);
            if (!known)
                marks.SetActive(active, client);
            target->SetMarks(marks);
            if (exclusive)
                break;
        }
        return int(atoms.size());
    }
    case 4: {
        if (value.type() != QVariant::Int)
            return 0;
        const int element = value.toInt();
        const int before = list.CountElement(element);
        for (CAtom* target : atoms) {
            if (target->AtomicNumber() != element)
                molecule->SetElement(target, element);
        }
        return list.CountElement(element) - before;
    }
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: {
        if (value.type() != QVariant::Double)
            return 0;
        const int isotopologue = m_columnId - 5;
        const double mass = value.toDouble();
        const int before = CountStoredMass(list, isotopologue, mass);
        for (CAtom* target : atoms) {
            if (StoredMass(target, isotopologue) != mass)
                molecule->SetIsotopeMass(target, isotopologue, mass);
        }
        return CountStoredMass(list, isotopologue, mass) - before;
    }
    case 20:
    case 43: {
        if (value.type() != QVariant::Int)
            return 0;
        const int group = value.toInt();
        if (m_columnId == 20 ? group > 0 : group < 1)
            return 0;
        return JoinGroup(*molecule, QLatin1String(m_columnId == 20 ? FreezeGroupClass : FragmentGroupClass), group,
                         atoms);
    }
    default:
        return int(atoms.size());
    }
}
