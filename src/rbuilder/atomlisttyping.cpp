// CAtomList: conjugation and ring marks, the free-valence test, force-field
// typing with residue charges, and the queries these rest on.

#include "rbuilder/atomlist.h"

#include "rbuilder/oniomdata.h"
#include "rbuilder/pdbdata.h"
#include "rbuilder/residuecharges.h"
#include "rbuilder/ringperception.h"

// The pointers are in list order and not owned; they hold only until an atom is removed, so the
// callers here use the vector at once and drop it.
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
    // Charges come after typing and do not depend on how many atoms it reported.
    if (assignCharges)
        AssignResidueCharges();
    // Residue kinds are refreshed only when typing reports a positive count and there are PDB data
    // to update. The stored data are reachable only as const, so a copy is changed and set back.
    if (typed > 0 && HasPDBData()) {
        CPDBData data = GetPDBData();
        data.UpdateResidueKinds(*this);
        SetPDBData(data);
    }
}

void CAtomList::AssignResidueCharges()
{
    AssignResidueTemplateCharges(AtomsInOrder());
}

// Stops at the first atom with a bond list; an empty list of atoms answers false.
bool CAtomList::HasBonds() const
{
    for (const auto& atom : m_Atoms) {
        if (atom->HasBondList())
            return true;
    }
    return false;
}

bool CAtomList::HasHighLayerAtoms() const
{
    // One High atom is enough, and the scan ends there.
    for (const auto& atom : m_Atoms) {
        if (atom->GetONIOMData().m_Layer == CONIOMData::High)
            return true;
    }
    return false;
}

bool CAtomList::HasMediumLayerAtoms() const
{
    // Tests for Medium alone: a list with only High atoms answers false here.
    for (const auto& atom : m_Atoms) {
        if (atom->GetONIOMData().m_Layer == CONIOMData::Medium)
            return true;
    }
    return false;
}
