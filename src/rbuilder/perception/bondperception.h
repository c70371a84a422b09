#ifndef VELORIX_RBUILDER_PERCEPTION_BONDPERCEPTION_H
#define VELORIX_RBUILDER_PERCEPTION_BONDPERCEPTION_H

#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/bondcollector.h"

class CAtom;
class CAtomList;
class CPBCData;

// Finds the bonds of an atom list from the positions of its atoms: which
// pairs are bonded, by which bond type (from the distance against the sum of
// the bonding radii, capped by what each element can carry), and in a
// periodic structure to which image of the partner. Works on the list for
// the length of one update; the molecule's UpdateBonds drives it.
class CBondPerception
{
public:
    CBondPerception(CAtomList& list, const CBondDistanceFactors& factors);

    // The search without a lattice, over the list's spatial partition.
    // replace: every atom is searched and each pair is met once; else only
    // atoms still waiting for bonds. residueBonds: also bond atoms of one
    // PDB residue up to a tenth farther. True when a bond was set.
    bool FindBonds(bool replace, bool residueBonds);

    // The search over the home cell (with inCell) and its neighbour images,
    // for a cell of lattice dimension 1 to 3. True when a bond was set.
    bool FindPeriodicBonds(const CPBCData& cell, bool replace, bool inCell);

    // The bond type that two atoms at a distance get, or NoBond (0).
    int BondTypeFor(const CAtom* first, const CAtom* second, double distance, bool residueBonds) const;

private:
    // Pairs farther apart than this are never bonded, whatever the radii.
    static constexpr double FarthestBond = 7.0;

    // How far apart two atoms of the list may be and still bond.
    double BondReach() const;
    bool IsOuterAtom(const CAtom* atom, bool replace, bool residueBonds) const;
    // The pair rules of open valences.
    bool MayPair(const CAtom* outer, const CAtom* candidate) const;
    // The bonds of an atom as this search has left them so far.
    const CBondList& BondsOf(const CAtom* atom) const { return m_Bonds.BondsOf(atom); }
    bool HasBond(const CAtom* atom) const { return BondsOf(atom).CountBonds() > 0; }
    // Classifies the pair at the partner's image position and bonds it.
    bool TryPair(CAtom* outer, CAtom* candidate, const double* candidatePosition, int cellCode, int oppositeCode,
                 bool residueBonds);

    CAtomList& m_List;
    const CBondDistanceFactors& m_Factors;
    // The lists of the atoms given bonds, stored in the atoms once at the
    // end of a search: storing a copy back for every bond found costs, on
    // atoms lying on top of each other, the fourth power of their number.
    CBondCollector m_Bonds;
};

#endif
