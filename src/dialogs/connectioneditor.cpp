/*
 * Keeps the state of an editor for the connections in a molecule group: the group, the reference
 * atom, the messages and the automatic fixing. Changes of the reference atom end in ApplyRefAtom,
 * which passes the tag on to the group's molecules. Without a group the methods that need one
 * return early.
 */
#include "dialogs/connectioneditor.h"

#include "main/molgroup.h"
#include "rbuilder/atom.h"
#include "rbuilder/atomlist.h"
#include "rbuilder/molecule.h"

CConnectionEditor::CConnectionEditor(QWidget* parent)
    : QDialog(parent)
{
    ResetMatching();
}

CConnectionEditor::~CConnectionEditor() = default;

// The reference atom and the matching belong to the old group, so they are reset along with the
// modified flag.
void CConnectionEditor::SetMolGroup(CMolGroup* group)
{
    m_MolGroup = group;
    m_RefAtom = 0;
    m_Modified = false;
    ResetMatching();
}

void CConnectionEditor::SetAutoFixing(bool on)
{
    m_AutoFixOn = on;
}

void CConnectionEditor::SetGroupMessage(const QString& text, bool bold)
{
    m_GroupMessage = text;
    m_GroupMessageBold = bold;
}

// The duration is ignored: the text stays until the next call replaces it.
void CConnectionEditor::SetStatusMessage(const QString& text, bool bold, int /*milliseconds*/)
{
    m_StatusMessage = text;
    m_StatusBold = bold;
}

void CConnectionEditor::SetAutoFix()
{
    if (!m_MolGroup)
        return;
    // A result of 0 ends the fixing: the matching is reset and the mode switched off. The
    // reference atom is applied again in either case.
    if (CheckConnections(m_AutoFixOn) == 0) {
        ResetMatching();
        m_AutoFixOn = false;
    }
    ApplyRefAtom();
}

void CConnectionEditor::SetRefAtomSlot(int tag)
{
    if (!m_MolGroup)
        return;
    const int count = m_MolGroup->NumAtoms(true);
    // With 12 atoms, tags 0 to 12 are kept; -1 and 13 become 0.
    m_RefAtom = tag < 0 || tag > count ? 0 : tag;
    ApplyRefAtom();
}

void CConnectionEditor::ApplyRefAtom()
{
    if (!m_MolGroup)
        return;
    const std::vector<CMolecule*> molecules = Molecules();
    // Marks and old reference atoms are cleared in all molecules before the second loop sets the
    // new one, so no molecule keeps an outdated reference.
    for (CMolecule* molecule : molecules) {
        CAtomList* atoms = molecule->GetAtomList();
        atoms->ClearMarkFlags(atoms->ClientID());
        molecule->SetRefAtom(0);
        molecule->UpdateViews(false, false);
    }
    for (CMolecule* molecule : molecules) {
        if (molecule->GetAtomList()->IsValidTag(m_RefAtom) && molecule->ReferenceAtom() != m_RefAtom)
            molecule->SetRefAtom(m_RefAtom);
    }
}

std::vector<CMolecule*> CConnectionEditor::Molecules() const
{
    std::vector<CMolecule*> molecules;
    if (!m_MolGroup)
        return molecules;
    const int count = m_MolGroup->MoleculeCount();
    molecules.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        molecules.push_back(m_MolGroup->MoleculeAt(i));
    return molecules;
}

// Returns -1 for a null molecule or an unknown tag, otherwise the atomic number, such as 6 for
// carbon.
int CConnectionEditor::ElementAt(const CMolecule* molecule, int tag)
{
    if (!molecule)
        return -1;
    const CAtom* atom = molecule->GetAtomList()->AtomByTag(tag);
    return atom ? atom->AtomicNumber() : -1;
}
