/*
 * Decides which atoms of a list are bonded, and by which type, from their distances and the radii
 * of their elements. FindBonds takes the atoms that IsOuterAtom admits, draws candidates from the
 * list's spatial cells and hands each pair to TryPair, which applies the open-valence rules, the
 * distance limit and BondTypeFor. New bonds gather in m_Bonds, and the open-valence checks read
 * them back during the search, so a bond found early can rule out later pairs. The closing Store
 * hands them over to the atoms.
 */
#include "rbuilder/perception/bondperception.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "utils/math/mathutil.h"

#include <cmath>

namespace {

// A bond inside one PDB residue may be this much longer than a single bond.
const double ResidueBondStretch = 1.1;

QString ResidueLabelOf(const CAtom* atom)
{
    return atom->HasPDBData() ? atom->GetPDBData().ResidueLabel(false) : QString();
}

bool EitherIsElement(const CAtom* a, const CAtom* b, int element)
{
    return a->AtomicNumber() == element || b->AtomicNumber() == element;
}

} // namespace

CBondPerception::CBondPerception(CAtomList& list, const CBondDistanceFactors& factors)
    : m_List(list)
    , m_Factors(factors)
{
}

int CBondPerception::BondTypeFor(const CAtom* first, const CAtom* second, double distance, bool residueBonds) const
{
    const double s = ElementBondRadius(first->AtomicNumber()) + ElementBondRadius(second->AtomicNumber());
    // The bands are tested from the shortest up and the first that holds the distance wins, so the
    // factors have to ascend from TripleBand to Cutoff. With s = 1.5 and a Cutoff factor of 1.2,
    // pairs bond up to 1.8, or up to 1.98 inside one residue.
    int type = CBond::NoBond;
    if (distance <= m_Factors[CBondDistanceFactors::TripleBand] * s)
        type = CBond::Triple;
    else if (distance <= m_Factors[CBondDistanceFactors::DoubleBand] * s)
        type = CBond::Double;
    else if (distance <= m_Factors[CBondDistanceFactors::AromaticBand] * s)
        type = CBond::Aromatic;
    else if (distance <= m_Factors[CBondDistanceFactors::Cutoff] * s)
        type = CBond::Single;
    else if (residueBonds && distance <= ResidueBondStretch * m_Factors[CBondDistanceFactors::Cutoff] * s) {
        const QString label = ResidueLabelOf(first);
        if (!label.isEmpty() && label == ResidueLabelOf(second))
            type = CBond::Single;
    }
    // Has to come before the open-valence rules at the end, which set a type whatever the distance
    // and would bond a pair out of range.
    if (type == CBond::NoBond)
        return type;

    // The lesser of the two elements' highest bond types caps the type.
    const int firstMax = first->MaxBondType();
    const int secondMax = second->MaxBondType();
    const int cap = CBond::BondOrderForType(secondMax) > CBond::BondOrderForType(firstMax) ? firstMax : secondMax;
    // An aromatic bond drops to single under a single cap and otherwise stays aromatic; a triple
    // bond under a double cap becomes double.
    if (type == CBond::Aromatic)
        type = cap == CBond::Single ? CBond::Single : CBond::Aromatic;
    else if (CBond::BondOrderForType(type) > CBond::BondOrderForType(cap))
        type = cap;

    // An open valence says what it bonds by.
    if (EitherIsElement(first, second, 112))
        type = CBond::Single;
    else if (EitherIsElement(first, second, 113))
        type = CBond::Double;
    else if (EitherIsElement(first, second, 114))
        type = CBond::Triple;
    else if (EitherIsElement(first, second, 115))
        type = CBond::Aromatic;
    return type;
}

bool CBondPerception::IsOuterAtom(const CAtom* atom, bool replace, bool residueBonds) const
{
    if (atom->IsOpenValence() && HasBond(atom))
        return false;
    if (replace || residueBonds)
        return true;
    // Atoms already bonded are passed over here, but a waiting atom can still meet them as
    // candidates.
    if (BondsOf(atom).BondingState() != CBondList::Bonded)
        return true;
    return atom->AtomicNumber() == DummyAtomElement && !HasBond(atom);
}

bool CBondPerception::MayPair(const CAtom* outer, const CAtom* candidate) const
{
    if (outer->IsOpenValence() && candidate->IsOpenValence())
        return false;
    // Each open valence bonds to the first suitable partner met.
    if (outer->IsOpenValence() && HasBond(outer))
        return false;
    return !(candidate->IsOpenValence() && HasBond(candidate));
}

bool CBondPerception::TryPair(CAtom* outer, CAtom* candidate, const double* candidatePosition, int cellCode,
                              int oppositeCode, bool residueBonds)
{
    if (!MayPair(outer, candidate))
        return false;
    const double squared = CMathUtil::DistanceSquared(outer->Position(), candidatePosition, 3);
    if (squared > FarthestBond * FarthestBond)
        return false;
    const int type = BondTypeFor(outer, candidate, std::sqrt(squared), residueBonds);
    if (type == CBond::NoBond)
        return false;
    // Each atom gets its own record of the bond. Seen from the partner, the image lies in the
    // opposite direction, hence the second code.
    m_Bonds.AddBond(outer, candidate, type, cellCode);
    m_Bonds.AddBond(candidate, outer, type, oppositeCode);
    return true;
}

bool CBondPerception::FindBonds(bool replace, bool residueBonds)
{
    m_List.RebuildPartitions();
    const CALPartitionVector& cells = m_List.Partitions();
    m_Bonds.Reserve(std::size_t(m_List.Count())); // most atoms get a bond
    bool changed = false;
    for (int i = 0; i < m_List.Count(); ++i) {
        CAtom* outer = m_List.AtomAt(i);
        if (!IsOuterAtom(outer, replace, residueBonds))
            continue;
        // With replace each pair is met once, from its atom of higher tag.
        auto consider = [&](CAtom* candidate) {
            if (candidate == outer || (replace && candidate->Tag() >= outer->Tag()))
                return;
            // The |= runs TryPair for each candidate; a short-circuiting || would stop setting
            // bonds after the first success.
            changed |= TryPair(outer, candidate, candidate->Position(), 0, 0, residueBonds);
        };
        // Without any filled cell the search falls back to testing the whole list.
        if (cells.NonEmptyCount() == 0) {
            for (int j = 0; j < m_List.Count(); ++j)
                consider(m_List.AtomAt(j));
            continue;
        }
        // The atom's own cell and the adjacent ones, in ascending cell order.
        for (const CALPartition* cell : cells.NeighbourCells(cells.CellOfAtom(outer))) {
            // No atom in such a cell could pass the tag test in consider: with an outer tag of 5,
            // a cell whose lowest tag is 7 is skipped whole.
            if (replace && cell->m_MinTag >= outer->Tag())
                continue;
            for (CAtom* candidate : cell->Atoms())
                consider(candidate);
        }
    }
    m_List.ClearPartitions();
    m_Bonds.Store();
    return changed;
}
