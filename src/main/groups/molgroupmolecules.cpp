/*
 * Keeps the group's ordered molecules, the current one and the active view in step. The list
 * changes through Insert and TakeOut, which also set the current molecule and the molecule's link
 * to its group. After a change, Updated goes out first, then the active view gets its number, then
 * the captions are renewed. Positions count from 0 in the list but from 1 in the views, so
 * conversions by one appear throughout. The last two methods only compare the atoms of the
 * molecules.
 */
#include "main/groups/molgroup.h"

#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/error.h"

CMolecule* CMolGroup::MoleculeAt(int index) const
{
    return index >= 0 && index < MoleculeCount() ? m_Molecules[size_t(index)] : nullptr;
}

int CMolGroup::IndexOf(const CMolecule* molecule) const
{
    for (int i = 0; i < MoleculeCount(); ++i) {
        if (m_Molecules[size_t(i)] == molecule)
            return i;
    }
    return -1;
}

bool CMolGroup::SetCurrentMolecule(CMolecule* molecule)
{
    if (!molecule)
        return false;
    if (molecule == m_Current)
        return true;
    if (!Contains(molecule))
        return false;
    // No signal is sent and no view is told.
    m_Current = molecule;
    return true;
}

void CMolGroup::Insert(CMolecule* molecule, int position)
{
    // The position must lie between 0 and MoleculeCount(); it is not checked here.
    m_Molecules.insert(m_Molecules.begin() + position, molecule);
    m_Current = molecule;
    // Renews the molecule's captions; those of the molecules behind it
    // follow with the view captions.
    molecule->SetGroup(this);
}

void CMolGroup::ShowInActiveView(int number)
{
    CGraphicView* view = GlobalViewCtrl()->ActiveView();
    // The number counts from 1. Other views of the group, and an active view of another group, are
    // left as they are.
    if (view && view->MolGroup() == this)
        view->SetMolNum(number);
}

CMolecule* CMolGroup::NewMolecule(bool insertAfterCurrent, bool announce, CResultData* result)
{
    ++m_MoleculesAdded;
    auto* molecule = new CMolecule();
    // A result record replaces the undo history with its own first snapshot,
    // so the snapshot of the empty molecule would only be thrown away: a
    // whole molecule copy for each geometry of a long log.
    if (!result)
        molecule->SaveUndo(CMolecule::UndoCopyFlags);
    // Read before Insert, which makes the new molecule current. With the current one at 0 the new
    // one goes to 1; in an empty group IndexOf gives -1 and it goes to the end, 0.
    const int current = IndexOf(m_Current);
    Insert(molecule, insertAfterCurrent && current >= 0 ? current + 1 : MoleculeCount());
    // Receivers see the molecule in its group, but before it takes the result record.
    emit SigNewMolCreated(molecule);
    if (result)
        molecule->SetResultData(result, false, true);
    if (announce) {
        emit Updated();
        ShowInActiveView(IndexOf(molecule) + 1);
        GlobalViewCtrl()->UpdateCaptions(this);
    }
    return molecule;
}

bool CMolGroup::AddMolecule(CMolecule* molecule, bool afterActiveViewMolecule)
{
    if (!molecule || Contains(molecule))
        return false;
    // A molecule has one group: one that comes from another group leaves it,
    // or both would delete it.
    if (CMolGroup* previous = molecule->Group())
        previous->RemoveMolecule(molecule);
    ++m_MoleculesAdded;
    int position = MoleculeCount();
    CGraphicView* view = GlobalViewCtrl()->ActiveView();
    // Contains also turns down a view without a molecule. If the view shows index 2, the new
    // molecule goes to index 3 and the view gets number 4.
    if (afterActiveViewMolecule && view && view->MolGroup() == this && Contains(view->Molecule()))
        position = IndexOf(view->Molecule()) + 1;
    Insert(molecule, position);
    emit Updated();
    ShowInActiveView(position + 1);
    GlobalViewCtrl()->UpdateCaptions(this);
    return true;
}

bool CMolGroup::TakeOut(CMolecule* molecule, bool deleting)
{
    const int position = IndexOf(molecule);
    if (position < 0)
        return false;
    // Announced while the molecule is still in the list and linked to the group.
    if (deleting)
        emit MolClosing(molecule);
    m_Molecules.erase(m_Molecules.begin() + position);
    // The last molecule becomes current, not the neighbour of the one taken out.
    if (m_Current == molecule)
        m_Current = m_Molecules.empty() ? nullptr : m_Molecules.back();
    molecule->SetGroup(nullptr);
    // The molecule may be gone after this call, so nothing below touches it.
    if (deleting)
        molecule->DeleteWhenIdle();
    emit Updated();
    // The old 0-based position is the 1-based number of the molecule before it: taking out index 2
    // shows number 2. For index 0 no number is set here.
    if (position > 0)
        ShowInActiveView(position);
    GlobalViewCtrl()->UpdateCaptions(this);
    return true;
}

bool CMolGroup::DeleteMolecule(CMolecule* molecule)
{
    return TakeOut(molecule, true);
}

bool CMolGroup::RemoveMolecule(CMolecule* molecule)
{
    return TakeOut(molecule, false);
}

bool CMolGroup::ReplaceMolecule(CMolecule* oldMolecule, CMolecule* newMolecule, bool deleteOld)
{
    // AddMolecule stands last so that a failed check changes nothing. It also refuses a new
    // molecule that is already a member, which covers replacing a molecule by itself.
    if (!oldMolecule || !newMolecule || !Contains(oldMolecule) || !AddMolecule(newMolecule, true))
        return false;
    if (deleteOld)
        DeleteMolecule(oldMolecule);
    else
        RemoveMolecule(oldMolecule);
    m_Current = newMolecule;
    emit Updated();
    // Removal shifts the numbers: with the old one at 0 and shown, the new one went in at 1 and is
    // now at 0, so the view gets 1.
    ShowInActiveView(IndexOf(newMolecule) + 1);
    GlobalViewCtrl()->UpdateCaptions(this);
    return true;
}

int CMolGroup::NumAtoms(bool allowDifferent) const
{
    if (m_Molecules.empty())
        return 0;
    const int first = m_Molecules.front()->GetAtomList()->Count();
    int largest = first;
    for (const CMolecule* molecule : m_Molecules) {
        const int count = molecule->GetAtomList()->Count();
        // Counts of 5, 5 and 7 give 7 when they may differ, else -1.
        if (count != first && !allowDifferent)
            return -1;
        largest = std::max(largest, count);
    }
    return largest;
}

bool CMolGroup::CheckGeometries(int expected, bool* coordinateErrorShown, QString* message)
{
    QString problem;
    if (MoleculeCount() != expected) {
        problem = QStringLiteral("Molecule group does not have %1 geometries").arg(expected);
    } else if (expected > 1) {
        // A second comparison of the same atom count, with its own message,
        // would never fail and is left out.
        const CAtomList* first = m_Molecules.front()->GetAtomList();
        // The first geometry is the reference for the others; the first mismatch ends the loop.
        for (size_t i = 1; i < m_Molecules.size(); ++i) {
            const CAtomList* atoms = m_Molecules[i]->GetAtomList();
            if (atoms->Count() != first->Count()) {
                problem = QStringLiteral("Not all molecules of the group have the same number of atoms");
                break;
            }
            if (!atoms->HasSameElements(*first)) {
                problem = QStringLiteral("Not all molecules of the group have the same atom list order");
                break;
            }
            if (coordinateErrorShown && !*coordinateErrorShown) {
                // The test works on a copy, so the molecule's own coordinates stay unchanged. An
                // error is shown but does not make the result false.
                CAtomList copy(*atoms);
                if (std::unique_ptr<CError> error = copy.UpdateInternalCoordinateData(false, 0, -1, 180.0, 0)) {
                    error->Report();
                    *coordinateErrorShown = true;
                }
            }
        }
    }
    if (problem.isEmpty())
        return true;
    if (message)
        *message = problem;
    return false;
}
