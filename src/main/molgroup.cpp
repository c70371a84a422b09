/*
 * Keeps an ordered list of molecules with one of them current, and handles their creation, removal
 * and final deletion. New molecules go in behind the current one. Removed ones are detached from
 * the group first and then asked to delete themselves when idle, so a molecule can outlive its
 * group.
 */
#include "main/molgroup.h"

#include "rbuilder/molecule.h"

CMolGroup::CMolGroup(int number)
    : m_Number(number)
{
}

CMolGroup::~CMolGroup()
{
    // The list is emptied before the loop, so code that looks at the group while a molecule is
    // detached finds no members. Detaching comes before the delayed deletion, which could
    // otherwise leave a molecule pointing to a destroyed group.
    const std::vector<CMolecule*> molecules = m_Molecules;
    m_Molecules.clear();
    for (CMolecule* molecule : molecules) {
        molecule->SetGroup(nullptr);
        molecule->DeleteWhenIdle();
    }
}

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

CMolecule* CMolGroup::NewMolecule()
{
    auto* molecule = new CMolecule();
    molecule->SaveUndo(CMolecule::UndoCopyFlags);
    // With current index 1 of 4 the new molecule goes to index 2 and the later ones move up.
    // Without a current molecule it goes to the end.
    const int position = m_Current >= 0 ? m_Current + 1 : MoleculeCount();
    m_Molecules.insert(m_Molecules.begin() + position, molecule);
    m_Current = position;
    molecule->SetGroup(this);
    emit SigNewMolCreated(molecule);
    return molecule;
}

void CMolGroup::RemoveMolecule(CMolecule* molecule)
{
    const int index = IndexOf(molecule);
    if (index < 0)
        return;
    // Emitted while the molecule is still in the list, so receivers can still ask for its index.
    emit MolClosing(molecule);
    m_Molecules.erase(m_Molecules.begin() + index);
    // Removing the last of three while it is current moves the current index from 2 to 1; removing
    // the only molecule gives -1, so CurrentMolecule returns null.
    if (m_Current >= MoleculeCount())
        m_Current = MoleculeCount() - 1;
    molecule->SetGroup(nullptr);
    molecule->DeleteWhenIdle();
    for (CMolecule* other : m_Molecules)
        other->SetGroup(this); // renews the captions
}

QPixmap CMolGroup::Icon(int) const
{
    return QPixmap();
}
