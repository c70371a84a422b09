/*
 * Binds a window to a molecule and its group; stepping by number uses the same binding, so the
 * group's current molecule follows the window.
 */
#include "graphics/graphicview.h"

#include "graphics/viewctrl.h"
#include "main/molgroup.h"
#include "rbuilder/molecule.h"

CRepAtom CGraphicView::PickAtom(int, int)
{
    return CRepAtom();
}

void CGraphicView::SetMolecule(CMolecule* molecule)
{
    m_Molecule = molecule;
    // A null molecule leaves the group bound, so SetMolNum can still choose another one.
    if (!molecule)
        return;
    if (CMolGroup* group = molecule->Group()) {
        group->SetCurrentMolecule(molecule);
        SetMolGroup(group);
    }
}

void CGraphicView::SetMolNum(int n)
{
    if (!m_Group)
        return;
    const int count = m_Group->MoleculeCount();
    // In a group of 5, number 6 becomes 1 and number 0 becomes 5.
    if (n > count)
        n = 1;
    if (n < 1)
        n = count;
    SetMolecule(m_Group->MoleculeAt(n - 1));
    GlobalViewCtrl()->UpdateCaptions(m_Group);
}
