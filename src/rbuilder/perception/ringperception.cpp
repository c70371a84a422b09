/*
 * Sets conjugation and ring flags on the atoms of a list and tells whether one of them has valence
 * left. Conjugation takes two passes: the first judges each atom alone from its bond summary, the
 * second joins neighbouring candidates into runs of three. Ring marking leaves the search to
 * CAtom::FindRings and lends it one set of tables shared by the whole process, so two runs must
 * not overlap.
 */
#include "rbuilder/perception/ringperception.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"
#include "utils/math/arrayutil.h"
#include "utils/math/mathutil.h"

namespace {

constexpr int SmallRingRows = 5;
constexpr int SmallRingColumns = 7;

// The ring search's result tables, made on first use and kept for the
// process (GUI thread only).
struct RingTables
{
    int** rings = AllocIntMatrix(SmallRingRows, SmallRingColumns, true);
    int sizes[SmallRingRows] = {};
};

RingTables& SharedRingTables()
{
    static RingTables tables;
    return tables;
}

// Reads bonds 0 and 1 without checking the count, so the atom needs at least two bonds;
// AnyFreeValence tests for exactly two before it calls.
bool IsCumulatedCentre(const CAtom& atom)
{
    const CBondList& bonds = atom.GetBondList();
    const CAtom* first = bonds.GetBond(0)->m_SecondAtom;
    const CAtom* second = bonds.GetBond(1)->m_SecondAtom;
    return first && second && CMathUtil::AreCollinear(atom.Position(), first->Position(), second->Position(), 3);
}

} // namespace

void MarkConjugation(const std::vector<CAtom*>& atoms)
{
    for (CAtom* atom : atoms) {
        atom->SetFlag(CAtom::ResonantFlag, false);
        CBondSummary s;
        atom->BondSummary(s);
        int used = s.sigmaCount + s.piCount;
        // A sum of 3 stays 3 whatever the excess, while a sum of 4 with an excess of 1 becomes 5.
        if (s.excessPi != 0 && used > 3)
            used += s.excessPi;
        const int remaining = atom->RemainingValence(used);
        // Lone electrons beyond the remaining valence pair up. With 3 lone electrons, a remaining
        // valence of 1 and 2 sigma bonds, 2 are left over: one lone pair and 1 + 2 + 1 = 4
        // domains, so the atom is a candidate.
        const int unpaired = s.loneElectrons - remaining;
        const int lonePairs = unpaired >= 2 ? unpaired / 2 : 0;
        const int domains = remaining + s.sigmaCount + lonePairs;
        atom->SetFlag(CAtom::ConjugationCandidateFlag,
                      (domains <= 3 && s.piCount > 0) || (domains == 4 && lonePairs > 0));
    }

    // This pass reads the candidate flags of neighbours too, so it cannot be merged into the loop
    // above.
    for (CAtom* atom : atoms) {
        if (!atom->HasFlag(CAtom::ConjugationCandidateFlag) || atom->HasFlag(CAtom::ResonantFlag))
            continue;
        CAtom* second = nullptr;
        CAtom* third = nullptr;
        int count = 0;
        const CBondList& bonds = atom->GetBondList();
        for (int i = 0; i < bonds.CountBonds(false); ++i) {
            CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
            if (!partner || !partner->HasFlag(CAtom::ConjugationCandidateFlag))
                continue;
            if (count == 0)
                second = partner;
            else if (count == 1)
                third = partner;
            ++count;
        }
        if (count == 1) {
            // A chain end: the run goes on through the one candidate partner.
            const CBondList& next = second->GetBondList();
            for (int i = 0; i < next.CountBonds(false); ++i) {
                CAtom* partner = next.GetBond(i)->m_SecondAtom;
                // The tag test stops the walk from turning back and counting the starting atom as
                // its own third member.
                if (partner && partner->Tag() != atom->Tag() && partner->HasFlag(CAtom::ConjugationCandidateFlag)) {
                    third = partner;
                    ++count;
                }
            }
        }
        // A count of at least 2 guarantees that second and third are both set.
        if (count >= 2) {
            atom->SetFlag(CAtom::ResonantFlag, true);
            second->SetFlag(CAtom::ResonantFlag, true);
            third->SetFlag(CAtom::ResonantFlag, true);
        }
    }
}

void MarkSmallRings(const std::vector<CAtom*>& atoms)
{
    RingTables& tables = SharedRingTables();
    ZeroIntMatrix(tables.rings, SmallRingRows, SmallRingColumns);
    ZeroIntArray(tables.sizes, SmallRingRows);
    for (CAtom* atom : atoms) {
        int ringCount = 0;
        if (atom->FindRings(ringCount, tables.sizes, tables.rings) == -1) {
            // Too many rings to hold: marks of an earlier run would be stale.
            atom->SetFlag(CAtom::FiveRingFlag | CAtom::SixRingFlag | CAtom::FusedRingFlag, false);
        }
    }
}

bool AnyFreeValence(const std::vector<CAtom*>& atoms)
{
    for (const CAtom* atom : atoms) {
        CBondSummary s;
        atom->BondSummary(s);
        int used = s.sigmaCount + s.piCount;
        const int bondCount = atom->GetBondList().CountBonds(false);
        if (s.excessPi != 0 && ((bondCount == 2 && IsCumulatedCentre(*atom)) || bondCount > 3))
            used += s.excessPi;
        if (atom->RemainingValence(used) != 0)
            return true;
    }
    return false;
}
