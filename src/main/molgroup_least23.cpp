/*
 * Removes one molecule in the same steps as RemoveMolecule and then also emits Updated.
 */
#include "main/molgroup.h"

#include "rbuilder/molecule.h"

void CMolGroup::DeleteMolecule(CMolecule* molecule)
{
    const int index = IndexOf(molecule);
    if (index < 0)
        return;
    emit MolClosing(molecule);
    m_Molecules.erase(m_Molecules.begin() + index);
    if (m_Current >= MoleculeCount())
        m_Current = MoleculeCount() - 1;
    molecule->SetGroup(nullptr);
    molecule->DeleteWhenIdle();
    for (CMolecule* other : m_Molecules)
        other->SetGroup(this); // renews the captions
    // Comes last, when the list, the current index and the captions are settled. A molecule
    // outside the group returns early and emits nothing.
    emit Updated();
}
