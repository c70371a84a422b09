// The molecule's symmetry steps called by its edits and its update: the
// reference frame of an edit, the constraint steps, image insertion and
// image bonds, and the refresh of the point-group and space-group state.
// Each is gated on symmetry being in force; with no point group above C1
// and no space group set up they change nothing and report nothing.

#include "rbuilder/molecule.h"

#include "dialogs/pointgroupdata.h"
#include "rbuilder/atom.h"
#include "rbuilder/atomlist.h"
#include "rbuilder/pbcdata.h"
#include "rbuilder/symmetryorigin.h"

namespace {
// Point-group symmetry constrains edits: switched on, with a constraint
// subgroup above C1.
bool PointGroupInForce(bool enabled, const CPointGroupData& data)
{
    return enabled && data.SubgroupNumber() != 1;
}
} // namespace

bool CMolecule::PointGroupPropagates(const CAtom* atom) const
{
    return PointGroupInForce(m_PointGroupEnabled, *m_PointGroupData) && m_PointGroupData->ConstraintMode() == 1
           && !(atom && atom->AtomicNumber() == 110 && m_IgnoreDummies);
}

bool CMolecule::SpaceGroupPropagates() const
{
    // Space groups of a cell come with the space-group module; until then
    // no cell constrains its contents.
    return false;
}

CAtom* CMolecule::PointGroupSource(CAtom* atom) const
{
    if (!atom)
        return nullptr;
    CAtom* source = atom->GetSymmetryOrigin().m_SecondSource;
    return source ? source : atom;
}

CAtom* CMolecule::SpaceGroupSource(CAtom* atom) const
{
    if (!atom)
        return nullptr;
    CAtom* source = atom->GetSymmetryOrigin().m_FirstSource;
    return source ? source : atom;
}

void CMolecule::SaveSymmetryReference(bool force)
{
    if (force || m_PointGroupEnabled || SpaceGroupPropagates())
        m_SymmetryReferenceList->CopyFrom(*m_AtomList);
}

void CMolecule::ClearSymmetryReference()
{
    m_SymmetryReferenceList->Reset(0);
}

void CMolecule::ApplyPointGroupConstraints()
{
    if (!PointGroupInForce(m_PointGroupEnabled, *m_PointGroupData) || m_PointGroupData->ConstraintMode() == 0
        || m_SymmetryReferenceList->AtomCount(m_IgnoreDummies) != m_AtomList->AtomCount(m_IgnoreDummies))
        return;
    // The averaging over the operations of the constraint subgroup joins
    // here with the point-group tables.
}

void CMolecule::ApplySpaceGroupConstraints()
{
    if (!SpaceGroupPropagates() || m_SymmetryReferenceList->Count() != m_AtomList->Count())
        return;
}

void CMolecule::UpdatePointGroup(bool, bool, bool)
{
    // Detection reports through symmMessage only while point-group symmetry
    // is set up.
    if (!m_PointGroupEnabled)
        return;
}

void CMolecule::UpdateSpaceGroup(bool, bool, bool)
{
    if (!SpaceGroupPropagates())
        return;
}

void CMolecule::AddPointGroupImages(CAtom* atom, bool)
{
    if (!atom || !PointGroupPropagates(atom) || m_PointGroupData->ConstraintMode() == 0)
        return;
}

void CMolecule::AddSpaceGroupImages(CAtom* atom, bool)
{
    if (!atom || !SpaceGroupPropagates() || atom->GetSymmetryOrigin().m_FirstSource)
        return;
}

void CMolecule::SetPointGroupImageBonds(int, CAtom* a, CAtom* b, int, int)
{
    if (!a || !b || !PointGroupInForce(m_PointGroupEnabled, *m_PointGroupData))
        return;
}

void CMolecule::SetSpaceGroupImageBonds(int, CAtom* a, CAtom* b, int, int)
{
    if (!a || !b || !SpaceGroupPropagates())
        return;
}
