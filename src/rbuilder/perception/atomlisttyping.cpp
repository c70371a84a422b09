// CAtomList: conjugation and ring marks, the free-valence test, force-field
// typing with residue charges.

#include "rbuilder/atoms/atomlist.h"

#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/pdb/residuecharges.h"
#include "rbuilder/perception/ringperception.h"

// The pointers are borrowed: the list keeps ownership, and they are valid only as long as its
// atoms are.
std::vector<CAtom*> CAtomList::AtomsInOrder() const
{
    std::vector<CAtom*> atoms;
    atoms.reserve(m_Atoms.size());
    for (const auto& atom : m_Atoms)
        atoms.push_back(atom.get());
    return atoms;
}

void CAtomList::PerceiveConjugation()
{
    MarkConjugation(AtomsInOrder());
}

void CAtomList::PerceiveRings()
{
    MarkSmallRings(AtomsInOrder());
}

bool CAtomList::HasFreeValence() const
{
    return AnyFreeValence(AtomsInOrder());
}

void CAtomList::UpdateMMTypes(bool assignCharges)
{
    const int typed = AssignForceFieldTypes(AtomsInOrder());
    if (assignCharges)
        AssignResidueCharges();
    // The PDB data is changed in a local copy, so the new residue kinds take effect through
    // SetPDBData. This is skipped when typed is 0, whereas the charges above are assigned
    // regardless of that count.
    if (typed > 0 && HasPDBData()) {
        CPDBData data = GetPDBData();
        data.UpdateResidueKinds(this);
        SetPDBData(data);
    }
}

void CAtomList::AssignResidueCharges()
{
    AssignResidueTemplateCharges(AtomsInOrder());
}
