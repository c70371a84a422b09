// CAtom: the bonding summary, the remaining valence and the small-ring search.

#include "rbuilder/atoms/atom.h"

#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "utils/math/mathutil.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The ring search's work space: at most five walk paths and five distinct
// rings of up to six atoms (tags; position 0 is the start atom). Process-wide,
// cleared at the start of every search, so a search allocates nothing.
constexpr int RingRows = 5;
constexpr int RingColumns = 7;
constexpr int LargestRing = 6;

struct RingWorkSpace
{
    int pathRows[RingRows][RingColumns];
    int pathLengths[RingRows];
    int ringRows[RingRows][RingColumns];
    int ringLengths[RingRows];
    int ringCount;

    void Clear() { std::memset(this, 0, sizeof *this); }
};

RingWorkSpace ringWork;

} // namespace

// What one search of an atom left in the work space for FindRings to read.
struct CRingSearchMemo::Record
{
    int smallest = 0;
    int ringCount = 0;
    int ringRows[RingRows][RingColumns] = {};
    int ringLengths[RingRows] = {};
};

namespace {

// The memo in force, or null.
std::unordered_map<const CAtom*, CRingSearchMemo::Record>* activeRingMemo = nullptr;

// The same ring, walked either way round, holds the same atoms. (Comparing
// only the end atoms would take the second ring of a fused pair, which
// shares the first step, for the first one walked backwards.)
bool SameRingAtoms(const int* stored, const int* ring, int size)
{
    for (int i = 0; i < size; ++i) {
        if (std::find(stored, stored + size, ring[i]) == stored + size)
            return false;
    }
    return true;
}

// The bond electrons an atom keeps of a bond of a given number of electron
// pairs: all of them from a less electronegative partner, half from an equal.
int KeptElectrons(int electronegativityOrder, int partnerOrder, int pairs)
{
    if (electronegativityOrder < partnerOrder)
        return 2 * pairs;
    if (electronegativityOrder == partnerOrder)
        return pairs;
    return 0;
}

} // namespace

void CAtom::BondSummary(CBondSummary& summary) const
{
    const CElementData& element = ElementRecord(m_atomicNumber);
    const int order = element.electronegativityOrder;
    summary = CBondSummary();
    summary.oxidationNumber = element.valenceElectrons;

    const CBondList& bonds = GetBondList();
    const int bondCount = bonds.CountBonds(false);
    int dummyPartners = 0;
    for (int i = 0; i < bondCount; ++i) {
        const CBond* bond = bonds.GetBond(i);
        const CAtom* partner = bond->m_SecondAtom;
        if (partner && partner->IsDummy()) {
            ++dummyPartners;
            continue;
        }
        const int partnerOrder = ElementRecord(partner ? partner->m_atomicNumber : 0).electronegativityOrder;
        switch (bond->m_Type) {
        case CBond::Single:
        case CBond::Any:
            ++summary.singleCount;
            summary.oxidationNumber -= KeptElectrons(order, partnerOrder, 1);
            break;
        case CBond::Double:
        case CBond::WeakDouble:
            ++summary.doubleCount;
            summary.oxidationNumber -= KeptElectrons(order, partnerOrder, 2);
            break;
        case CBond::Triple:
        case CBond::WeakTriple:
            ++summary.tripleCount;
            summary.oxidationNumber -= KeptElectrons(order, partnerOrder, 3);
            break;
        case CBond::Aromatic:
        case CBond::WeakAromatic:
            ++summary.aromaticCount;
            summary.oxidationNumber -= KeptElectrons(order, partnerOrder, 1);
            break;
        default:
            break;
        }
    }

    summary.sigmaCount = bondCount - dummyPartners;
    int pi = summary.doubleCount + 2 * summary.tripleCount;
    if (summary.aromaticCount > 0) {
        pi += 1;
        summary.oxidationNumber -= 1;
    }
    const int cap = summary.tripleCount > 0 ? 2 : 1;
    summary.piCount = std::min(pi, cap);
    summary.excessPi = pi - summary.piCount;
    summary.loneElectrons = element.valenceElectrons - summary.sigmaCount - summary.piCount;
}

int CAtom::RemainingValence(int usedBonds) const
{
    int valence = 0;
    switch (m_atomicNumber) {
    case 6:
        valence = 4;
        break;
    case 8:
    case 16:
        valence = 2;
        break;
    case 7: {
        valence = 3;
        const CBondList& bonds = GetBondList();
        if (!HasFlag(ResonantFlag) || usedBonds != 3 || bonds.CountBonds(false) != 2)
            break;
        if (HasFlag(FiveRingFlag)) {
            // A resonant ring nitrogen between two alike bonds carries a
            // fourth bond (pyrrole-like).
            double excess[2];
            for (int i = 0; i < 2; ++i) {
                const CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
                excess[i] = CMathUtil::Distance(m_Position, partner->m_Position, 3)
                            - ElementBondRadius(partner->m_atomicNumber);
            }
            if (std::fabs(excess[0] - excess[1]) <= 0.03)
                valence = 4;
        } else if (HasPDBData() && GetPDBData().m_ResidueName.toLower() == QLatin1String("nme")) {
            valence = 4;
        }
        break;
    }
    default:
        break;
    }
    return std::max(0, valence - usedBonds);
}

CRingSearchMemo::CRingSearchMemo()
    : m_Records(std::make_unique<std::unordered_map<const CAtom*, Record>>())
{
    if (!activeRingMemo)
        activeRingMemo = m_Records.get();
}

CRingSearchMemo::~CRingSearchMemo()
{
    if (activeRingMemo == m_Records.get())
        activeRingMemo = nullptr;
}

int CAtom::FindRings(int& ringCount, int* ringSizes, int** rings)
{
    ringCount = 0;
    if (IsDummy())
        return 0;
    const CRingSearchMemo::Record* known = nullptr;
    if (activeRingMemo) {
        const auto found = activeRingMemo->find(this);
        if (found != activeRingMemo->end())
            known = &found->second;
    }
    int smallest = 0;
    if (known) {
        const CRingSearchMemo::Record& record = *known;
        smallest = record.smallest;
        ringWork.ringCount = record.ringCount;
        std::memcpy(ringWork.ringRows, record.ringRows, sizeof ringWork.ringRows);
        std::memcpy(ringWork.ringLengths, record.ringLengths, sizeof ringWork.ringLengths);
    } else {
        ringWork.Clear();
        smallest = CollectRings();
        if (activeRingMemo) {
            CRingSearchMemo::Record& record = (*activeRingMemo)[this];
            record.smallest = smallest;
            record.ringCount = ringWork.ringCount;
            std::memcpy(record.ringRows, ringWork.ringRows, sizeof record.ringRows);
            std::memcpy(record.ringLengths, ringWork.ringLengths, sizeof record.ringLengths);
        }
    }
    if (smallest == -1)
        return -1;

    ringCount = ringWork.ringCount;
    for (int k = 0; k < ringCount; ++k) {
        if (ringSizes)
            ringSizes[k] = ringWork.ringLengths[k];
        if (rings) {
            for (int i = 0; i < ringWork.ringLengths[k]; ++i)
                rings[k][i] = ringWork.ringRows[k][i];
        }
    }

    m_Flags &= ~(FiveRingFlag | SixRingFlag | FusedRingFlag);
    // An atom whose smallest ring has three or four atoms keeps no ring mark.
    if (smallest < 5)
        return 0;
    if (smallest <= LargestRing && ringCount > 1)
        m_Flags |= FusedRingFlag;
    for (int k = 0; k < ringCount; ++k) {
        if (ringWork.ringLengths[k] == 5)
            m_Flags |= FiveRingFlag;
        else if (ringWork.ringLengths[k] == 6)
            m_Flags |= SixRingFlag;
    }
    return 0;
}

int CAtom::CollectRings()
{
    ringWork.ringCount = 0;
    int smallest = LargestRing + 1;
    const CBondList& bonds = GetBondList();
    if (IsDummy() || bonds.CountBonds(false) == 0)
        return 0;

    for (int b = 0; b < bonds.CountBonds(false); ++b) {
        CAtom* partner = bonds.GetBond(b)->m_SecondAtom;
        if (!partner || partner->IsDummy())
            continue;
        ringWork.pathRows[0][0] = m_Tag;
        ringWork.pathLengths[0] = 0;
        int row = 0;
        ExtendRingWalk(partner, row);

        // Rows 0 to row - 1 now hold the rings closed through this partner.
        for (int j = 0; j < row; ++j) {
            const int size = ringWork.pathLengths[j];
            const int* ring = ringWork.pathRows[j];
            bool repeat = false;
            for (int k = 0; k < ringWork.ringCount && !repeat; ++k)
                repeat = ringWork.ringLengths[k] == size && SameRingAtoms(ringWork.ringRows[k], ring, size);
            if (repeat)
                continue;
            const int k = ringWork.ringCount++;
            std::memcpy(ringWork.ringRows[k], ring, sizeof ringWork.ringRows[k]);
            ringWork.ringLengths[k] = size;
            if (ringWork.ringCount == RingRows)
                return -1;
            smallest = std::min(smallest, size);
        }
    }
    return smallest > LargestRing ? 0 : smallest;
}

bool CAtom::ExtendRingWalk(CAtom* atom, int& row)
{
    const int length = ringWork.pathLengths[row];
    if (row + 1 >= RingRows || length >= LargestRing || atom->HasFewerThanTwoBonds() || atom->IsDummy())
        return false;
    int* path = ringWork.pathRows[row];
    for (int i = 1; i <= length; ++i) {
        if (path[i] == atom->m_Tag)
            return false; // the path does not cross itself
    }
    const bool closesRing = path[0] == atom->m_Tag;
    if (closesRing && length + 1 < 3)
        return false;

    ringWork.pathLengths[row] = length + 1;
    path[length + 1] = atom->m_Tag;
    if (closesRing) {
        // Keep the ring in this row; the walk goes on from a copy without
        // the closing atom.
        ++row;
        std::memcpy(ringWork.pathRows[row], path, sizeof ringWork.pathRows[row]);
        ringWork.pathLengths[row] = length;
        return true;
    }

    // One atom short of the largest ring only a partner with the start's tag
    // can still close one; a step to any other ends the path with nothing
    // found. Skipping those steps, and all steps once the rows are full,
    // leaves out most of the walk and none of its rings.
    const bool lastStep = length + 2 >= LargestRing;
    const int startTag = path[0];
    const CBondList& bonds = atom->GetBondList();
    const int bondCount = bonds.CountBonds(false);
    for (int b = 0; b < bondCount && row + 1 < RingRows; ++b) {
        CAtom* partner = bonds.GetBond(b)->m_SecondAtom;
        if (partner && (!lastStep || partner->m_Tag == startTag) && !partner->IsDummy())
            ExtendRingWalk(partner, row);
    }
    --ringWork.pathLengths[row];
    return false;
}
