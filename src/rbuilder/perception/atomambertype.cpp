// CAtom: the AMBER atom-type rule, from the element, the bonds, the
// partners' elements and bonds and the small rings through the atom.

#include "rbuilder/atoms/atom.h"

#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/perception/ambertypes.h"
#include "rbuilder/perception/mmtypes.h"

namespace {

// The rule's own ring work space, apart from the one of the ring
// perception: ring rows hold atom tags, position 0 being the atom itself.
constexpr int AmberRingRows = 5;
// FindRings writes its rows through pointers into this block and NeighboursInRing indexes it by
// the reported ring size, so a row must hold at least as many tags as the largest ring that search
// can report.
constexpr int AmberRingColumns = 7;
// Static storage, filled by the FindRings call in AssignAmberType and read by NeighboursInRing.
// The next atom typed overwrites it, so two typings must not overlap, for example on two threads.
int ringStore[AmberRingRows][AmberRingColumns];
int* ringRowPointers[AmberRingRows] = { ringStore[0], ringStore[1], ringStore[2], ringStore[3], ringStore[4] };
// Number of tags in use in the row of the same index; an entry means something only for rings
// below the ring count of the current atom.
int ringSizeStore[AmberRingRows];

// Null counts as "not this element", so callers can pass an unresolved partner or ring neighbour
// without a test of their own.
bool IsElement(const CAtom* atom, int atomicNumber)
{
    return atom && atom->AtomicNumber() == atomicNumber;
}

// Uses the same range, 1 to 109, that AssignAmberType demands of the atom being typed; null fails.
bool IsRealAtom(const CAtom* atom)
{
    return atom && atom->AtomicNumber() >= 1 && atom->AtomicNumber() <= 109;
}

bool IsNonDummy(const CAtom* atom)
{
    return atom && !atom->IsDummy();
}

CAtom* NeighbourAt(const CAtom& atom, int i)
{
    return atom.GetBondList().GetBond(i)->m_SecondAtom;
}

// Includes bonds to dummy atoms, which makes it the bound for loops over NeighbourAt. The
// non-dummy count below could end such a loop before the last real partner.
int PartnerCount(const CAtom& atom)
{
    return atom.GetBondList().CountBonds(false);
}

int NonDummyPartnerCount(const CAtom& atom)
{
    return atom.GetBondList().CountBonds(true);
}

// Counts partners and not bond orders: the carbon of a C=O group adds one, as it would through a
// single bond.
int CountPartners(const CAtom& atom, int atomicNumber)
{
    int count = 0;
    for (int i = 0; i < PartnerCount(atom); ++i) {
        if (IsElement(NeighbourAt(atom, i), atomicNumber))
            ++count;
    }
    return count;
}

// Turns a tag from a ring row back into an atom. It searches direct partners, so it suits ring
// positions 1 and size - 1 but not those further along the ring.
CAtom* PartnerWithTag(const CAtom& atom, int tag)
{
    for (int i = 0; i < PartnerCount(atom); ++i) {
        CAtom* partner = NeighbourAt(atom, i);
        if (partner && partner->Tag() == tag)
            return partner;
    }
    return nullptr;
}

int SigmaCount(const CAtom& atom)
{
    CBondSummary summary;
    atom.BondSummary(summary);
    return summary.sigmaCount;
}

// Aromatic bonds are not double here. The diene and amide tests that use this therefore see
// nothing in a ring whose bonds are marked aromatic.
bool IsDoubleType(int type)
{
    return type == CBond::Double || type == CBond::WeakDouble;
}

bool IsMultipleType(int type)
{
    switch (type) {
    case CBond::Double:
    case CBond::Triple:
    case CBond::Aromatic:
    case CBond::WeakDouble:
    case CBond::WeakTriple:
    case CBond::WeakAromatic:
        return true;
    default:
        return false;
    }
}

// The two neighbours of an atom in one of its rings: positions 1 and the
// last of the ring row.
struct RingNeighbours
{
    CAtom* a = nullptr;
    CAtom* b = nullptr;
    // Together these name the ring atoms one step beyond a and b. In a five-membered ring they are
    // positions 2 and 3, the two atoms not bonded to the typed atom.
    int secondTag = 0; // ring position 2
    int thirdTag = 0;  // ring position size - 2
};

// The callers pass ring 0 after making sure the atom has exactly one ring. A row shorter than
// three leaves both pointers null, and the element tests on them then fail.
RingNeighbours NeighboursInRing(const CAtom& atom, int ring)
{
    RingNeighbours n;
    const int size = ringSizeStore[ring];
    if (size < 3)
        return n;
    n.a = PartnerWithTag(atom, ringStore[ring][1]);
    n.b = PartnerWithTag(atom, ringStore[ring][size - 1]);
    n.secondTag = ringStore[ring][2];
    n.thirdTag = ringStore[ring][size - 2];
    return n;
}

// A hydrogen is typed from its one partner. On nitrogen or sulfur the element settles it, on
// oxygen the oxygen's partners do, and on carbon the number of nitrogen, oxygen and sulfur atoms
// bonded to that carbon.
int HydrogenType(const CAtom& atom, const CBondSummary& summary)
{
    if (summary.sigmaCount != 1)
        return AmberNone;
    CAtom* partner = nullptr;
    for (int i = 0; i < PartnerCount(atom) && !partner; ++i) {
        if (IsNonDummy(NeighbourAt(atom, i)))
            partner = NeighbourAt(atom, i);
    }
    if (!partner)
        return AmberNone;
    switch (partner->AtomicNumber()) {
    case 7:
        return AmberH;
    case 16:
        return AmberHS;
    case 8: {
        // Despite the name this counts every non-dummy partner, hydrogens included: water gives 2
        // with 2 hydrogens, an alcohol 2 with 1 hydrogen and 1 carbon. A hydroxyl on phosphorus
        // has no carbon and gets no type.
        const int heavy = NonDummyPartnerCount(*partner);
        const int hydrogens = CountPartners(*partner, 1);
        const int carbons = CountPartners(*partner, 6);
        if (heavy == 2 && hydrogens == 2)
            return AmberHW;
        if (heavy == 2 && hydrogens == 1 && carbons == 1)
            return AmberHO;
        return AmberNone;
    }
    case 6:
        break;
    default:
        return AmberNone;
    }

    int heteroPartners = 0;
    for (int i = 0; i < PartnerCount(*partner); ++i) {
        const CAtom* next = NeighbourAt(*partner, i);
        // A four-bonded nitrogen on the carbon decides at once, whatever other hetero atoms the
        // carbon has, so this test must stay ahead of the count.
        if (IsElement(next, 7) && SigmaCount(*next) == 4)
            return AmberHP;
        if (IsElement(next, 7) || IsElement(next, 8) || IsElement(next, 16))
            ++heteroPartners;
    }
    CBondSummary carbon;
    partner->BondSummary(carbon);
    int carbonRings = 0;
    // Just the count is wanted here, so no buffers are passed and the shared ring rows are not
    // used.
    partner->FindRings(carbonRings, nullptr, nullptr);
    if (carbonRings > 0 && partner->HasFlag(CAtom::ResonantFlag) && carbon.sigmaCount == 3) {
        // Indexed by the hetero partners of the carbon: a benzene hydrogen has 0 and gets HA, the
        // hydrogen between two ring nitrogens of imidazole has 2 and gets H5. Three would run past
        // the table and gives no type.
        static const int aromatic[] = { AmberHA, AmberH4, AmberH5 };
        return heteroPartners < 3 ? aromatic[heteroPartners] : AmberNone;
    }
    // Also serves trigonal carbons outside resonant rings. A methane hydrogen gets HC, a methanol
    // methyl hydrogen has one oxygen beside it and gets H1, and a chloroform hydrogen gets HC
    // because chlorine is not counted.
    static const int aliphatic[] = { AmberHC, AmberH1, AmberH2, AmberH3 };
    return heteroPartners < 4 ? aliphatic[heteroPartners] : AmberNone;
}

// Sorts a resonant carbon of a single five-membered ring by its two ring neighbours. A substituent
// other than hydrogen beside a ring nitrogen is tested first, since it gives CC whatever the other
// neighbour is. In histidine, CG carries CB and becomes CC.
int FiveRingCarbonType(const CAtom& atom)
{
    const RingNeighbours ring = NeighboursInRing(atom, 0);
    const bool aNitrogen = IsElement(ring.a, 7);
    const bool bNitrogen = IsElement(ring.b, 7);
    if (aNitrogen || bNitrogen) {
        for (int i = 0; i < PartnerCount(atom); ++i) {
            const CAtom* partner = NeighbourAt(atom, i);
            if (IsNonDummy(partner) && partner != ring.a && partner != ring.b && partner->AtomicNumber() > 1)
                return AmberCC;
        }
    }
    if (aNitrogen && bNitrogen) {
        // Between two ring nitrogens without substituents other than hydrogen.
        for (const CAtom* nitrogen : { ring.a, ring.b }) {
            for (int i = 0; i < PartnerCount(*nitrogen); ++i) {
                const CAtom* partner = NeighbourAt(*nitrogen, i);
                // Skips the nitrogen's own ring partners, the typed carbon and one of the two far
                // ring atoms, so that what remains is a real substituent. In a purine nucleoside
                // the sugar carbon on N9 remains and makes C8 a CK; in histidine nothing remains
                // and CE1 becomes CR.
                if (!IsNonDummy(partner) || partner == &atom || partner->AtomicNumber() == 1
                    || partner->Tag() == ring.secondTag || partner->Tag() == ring.thirdTag)
                    continue;
                return AmberCK;
            }
        }
        return AmberCR;
    }
    const bool aCarbon = IsElement(ring.a, 6);
    const bool bCarbon = IsElement(ring.b, 6);
    if ((aCarbon && bNitrogen) || (bCarbon && aNitrogen)) {
        // Two ring nitrogens have returned above, so exactly one neighbour is nitrogen here.
        const CAtom* nitrogen = aNitrogen ? ring.a : ring.b;
        const bool substituted = NonDummyPartnerCount(*nitrogen) >= 3;
        // CW needs a hydrogen on that nitrogen, and CV covers the rest. Histidine CD2 is CW when
        // NE2 is protonated and CV when it is not.
        return substituted && CountPartners(*nitrogen, 1) > 0 ? AmberCW : AmberCV;
    }
    // Tryptophan CG, between CD1 and CD2, ends here. A carbon next to ring oxygen or sulfur, as in
    // furan, falls through to CA.
    if (aCarbon && bCarbon)
        return AmberCStar;
    return AmberCA;
}

// The tests run from specific to general, and the first match wins. Moving the aromatic CA test
// ahead of the fusion, five-ring, CQ or oxygen tests would swallow their carbons.
int TrigonalCarbonType(const CAtom& atom, const CBondSummary& summary, int ringCount)
{
    const bool resonant = atom.HasFlag(CAtom::ResonantFlag);
    const bool fiveRing = atom.HasFlag(CAtom::FiveRingFlag);
    const bool sixRing = atom.HasFlag(CAtom::SixRingFlag);

    // A fusion carbon of a five- and a six-membered ring. Tryptophan CE2 has NE1 and CZ2 beside
    // it, both with hydrogen, and becomes CN; CD2 has no nitrogen partner and becomes CB.
    if (resonant && ringCount == 2 && fiveRing && sixRing) {
        bool carbonWithHydrogen = false;
        bool nitrogenWithHydrogen = false;
        for (int i = 0; i < PartnerCount(atom); ++i) {
            const CAtom* partner = NeighbourAt(atom, i);
            if (!partner || CountPartners(*partner, 1) == 0)
                continue;
            carbonWithHydrogen |= partner->AtomicNumber() == 6;
            nitrogenWithHydrogen |= partner->AtomicNumber() == 7;
        }
        return carbonWithHydrogen && nitrogenWithHydrogen ? AmberCN : AmberCB;
    }
    if (resonant && ringCount == 1 && fiveRing)
        return FiveRingCarbonType(atom);
    if (ringCount == 1 && sixRing) {
        const RingNeighbours ring = NeighboursInRing(atom, 0);
        // Both nitrogens must have two partners, as around C2 of adenine. A hydrogen or
        // substituent on either one sends the carbon on to the later tests.
        if (IsElement(ring.a, 7) && IsElement(ring.b, 7) && NonDummyPartnerCount(*ring.a) == 2
            && NonDummyPartnerCount(*ring.b) == 2)
            return AmberCQ;
    }
    for (int i = 0; i < PartnerCount(atom); ++i) {
        const CAtom* oxygen = NeighbourAt(atom, i);
        if (!IsElement(oxygen, 8))
            continue;
        if (NonDummyPartnerCount(*oxygen) == 1)
            return AmberC;
        // Takes the hydrogen off the oxygen's partners, so a phenol oxygen leaves 2 - 1 = 1 and
        // its carbon, such as tyrosine CZ, becomes C like a carbonyl carbon.
        if (resonant && NonDummyPartnerCount(*oxygen) - CountPartners(*oxygen, 1) == 1)
            return AmberC;
    }
    if (resonant && summary.aromaticCount > 0 && summary.doubleCount == 0)
        return AmberCA;
    if (NonDummyPartnerCount(atom) == 3) {
        // A carbon of a conjugated diene: one double bond to carbon here and
        // one on a singly bound carbon partner.
        int ownDoubles = 0;
        // In 1,3-butadiene the second carbon has one double bond to the first, and its
        // single-bonded neighbour has one to the fourth: 1 and 1 give CD. The end carbon has no
        // single-bonded carbon and stays CM.
        int partnerDoubles = 0;
        const CBondList& bonds = atom.GetBondList();
        for (int i = 0; i < bonds.CountBonds(false); ++i) {
            const CBond* bond = bonds.GetBond(i);
            if (!IsElement(bond->m_SecondAtom, 6))
                continue;
            if (IsDoubleType(bond->m_Type)) {
                ++ownDoubles;
            } else if (bond->m_Type == CBond::Single) {
                const CBondList& next = bond->m_SecondAtom->GetBondList();
                for (int j = 0; j < next.CountBonds(false); ++j) {
                    const CBond* nextBond = next.GetBond(j);
                    if (IsDoubleType(nextBond->m_Type) && IsElement(nextBond->m_SecondAtom, 6))
                        ++partnerDoubles;
                }
            }
        }
        if (ownDoubles == 1 && partnerDoubles == 1)
            return AmberCD;
    }
    return AmberCM;
}

// Four sigma bonds mean CT and three go to the trigonal rules. Anything else must have two
// partners and one triple bond, so the middle carbon of an allene gets no type.
int CarbonType(const CAtom& atom, const CBondSummary& summary, int ringCount)
{
    if (summary.sigmaCount == 4)
        return AmberCT;
    if (summary.sigmaCount == 3)
        return TrigonalCarbonType(atom, summary, ringCount);
    const CBondList& bonds = atom.GetBondList();
    if (bonds.CountBonds(true) != 2 || bonds.CountTripleBonds(true) != 1)
        return AmberNone;
    int carbons = 0;
    int nitrogens = 0;
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        const CBond* bond = bonds.GetBond(i);
        // The partner across the triple bond decides: carbon gives CZ for an alkyne, nitrogen CY
        // for a nitrile.
        if (bond->m_Type != CBond::Triple && bond->m_Type != CBond::WeakTriple)
            continue;
        if (!IsRealAtom(bond->m_SecondAtom))
            continue;
        carbons += bond->m_SecondAtom->AtomicNumber() == 6;
        nitrogens += bond->m_SecondAtom->AtomicNumber() == 7;
    }
    if (carbons == 1 && nitrogens == 0)
        return AmberCZ;
    if (carbons == 0 && nitrogens == 1)
        return AmberCY;
    return AmberNone;
}

// The nitrogen class: 3 saturated, 2 with a double or aromatic bond, 1
// cumulated, 0 anything else.
int NitrogenClass(const CBondSummary& s)
{
    if (s.sigmaCount >= 3 && s.doubleCount == 0 && s.aromaticCount == 0)
        return 3;
    if (s.sigmaCount >= 2 && (s.doubleCount > 0 || s.aromaticCount > 0))
        return 2;
    if (s.sigmaCount >= 1 && s.doubleCount >= 2)
        return 1;
    return 0;
}

// A nitrogen beside a carbonyl (amide) or a trigonal carbon.
int NitrogenBesideCarbonType(const CAtom& atom)
{
    // All partners are searched for a carbonyl before any trigonal carbon is considered, so an
    // amide nitrogen becomes N even if another carbon partner would give N2.
    for (int i = 0; i < PartnerCount(atom); ++i) {
        const CAtom* carbon = NeighbourAt(atom, i);
        if (!IsElement(carbon, 6))
            continue;
        const CBondList& bonds = carbon->GetBondList();
        for (int j = 0; j < bonds.CountBonds(false); ++j) {
            const CBond* bond = bonds.GetBond(j);
            if (IsDoubleType(bond->m_Type) && IsElement(bond->m_SecondAtom, 8)
                && NonDummyPartnerCount(*bond->m_SecondAtom) == 1)
                return AmberN;
        }
    }
    bool ringSeen = false;
    for (int i = 0; i < PartnerCount(atom); ++i) {
        const CAtom* carbon = NeighbourAt(atom, i);
        if (!IsElement(carbon, 6))
            continue;
        ringSeen |= carbon->HasFlag(CAtom::FiveRingFlag | CAtom::SixRingFlag);
        if (SigmaCount(*carbon) == 3 && (carbon->HasFlag(CAtom::ResonantFlag) || ringSeen))
            return AmberN2;
    }
    return AmberNone;
}

// Expects a nitrogen with one ring. The caller supplies the type for two partners, NB in a
// five-membered and NC in a six-membered ring; with more partners, a hydrogen gives NA and a
// carbon outside the ring N*.
int RingNitrogenType(const CAtom& atom, int twoConnectedType)
{
    const RingNeighbours ring = NeighboursInRing(atom, 0);
    const int partners = NonDummyPartnerCount(atom);
    if (partners == 2)
        return twoConnectedType;
    if (partners < 2)
        return AmberNone;
    if (CountPartners(atom, 1) > 0 && atom.HasFlag(CAtom::ResonantFlag))
        return AmberNA;
    for (int i = 0; i < PartnerCount(atom); ++i) {
        const CAtom* partner = NeighbourAt(atom, i);
        if (IsElement(partner, 6) && partner != ring.a && partner != ring.b)
            return AmberNStar;
    }
    return AmberNone;
}

// Surveys the carbon partners first, because amides and ring NH groups are recognised by what
// those carbons carry. Saturated nitrogens are settled next, then ring and trigonal ones, and a
// nitrile nitrogen last.
int NitrogenType(const CAtom& atom, const CBondSummary& summary, int ringCount)
{
    const int nitrogenClass = NitrogenClass(summary);
    const int bondCount = NonDummyPartnerCount(atom);
    int hydrogens = 0;
    int hydrogensOrCarbons = 0;
    int multiplyBoundCarbons = 0;
    int carbonyls = 0;
    bool secondNitrogen = false;
    if (nitrogenClass == 2 || nitrogenClass == 3) {
        for (int i = 0; i < PartnerCount(atom); ++i) {
            const CAtom* partner = NeighbourAt(atom, i);
            if (IsElement(partner, 1))
                ++hydrogens;
            if (IsElement(partner, 1) || IsElement(partner, 6))
                ++hydrogensOrCarbons;
            if (!IsElement(partner, 6))
                continue;
            bool multiple = false;
            const CBondList& bonds = partner->GetBondList();
            for (int j = 0; j < bonds.CountBonds(false); ++j) {
                const CAtom* next = bonds.GetBond(j)->m_SecondAtom;
                multiple |= IsMultipleType(bonds.GetBond(j)->m_Type);
                // The typed atom is itself a partner of this carbon and must be left out, or every
                // amide would seem to have a second nitrogen.
                if (IsElement(next, 7) && next != &atom)
                    secondNitrogen = true;
                if (IsElement(next, 8) && NonDummyPartnerCount(*next) == 1)
                    ++carbonyls;
            }
            if (multiple)
                ++multiplyBoundCarbons;
        }
        // A peptide nitrogen sees one carbonyl and no other nitrogen and becomes N. Uracil N3 sees
        // two carbonyls, and N1 on C2 as second nitrogen; with its hydrogen it becomes NA.
        if (carbonyls == 1 && !secondNitrogen)
            return AmberN;
        if (carbonyls >= 1 && secondNitrogen && hydrogens > 0)
            return AmberNA;
    }
    if (nitrogenClass == 3) {
        if (bondCount >= 4)
            return AmberN3;
        // Must precede the next test: a pyrrole NH drawn with localised double bonds has one
        // hydrogen and two carbons, which also makes three hydrogens or carbons and would give N3.
        if (bondCount == 3 && hydrogens == 1 && multiplyBoundCarbons == 2
            && atom.HasFlag(CAtom::FiveRingFlag | CAtom::SixRingFlag))
            return AmberNA;
        if ((bondCount == 3 && hydrogensOrCarbons == 3) || multiplyBoundCarbons < 2)
            return AmberN3;
    }

    int type = AmberNone;
    const bool fiveRing = atom.HasFlag(CAtom::FiveRingFlag);
    const bool sixRing = atom.HasFlag(CAtom::SixRingFlag);
    // The second half admits a two-connected five-ring nitrogen whose own bonds show no double or
    // aromatic mark, and which therefore has class 0.
    if ((nitrogenClass == 2 && ringCount == 1) || (nitrogenClass == 0 && bondCount == 2 && ringCount == 1 && fiveRing)) {
        if (fiveRing)
            type = RingNitrogenType(atom, AmberNB);
        else if (sixRing)
            type = RingNitrogenType(atom, AmberNC);
        else
            type = NitrogenBesideCarbonType(atom);
    } else if (nitrogenClass == 2) {
        type = NitrogenBesideCarbonType(atom);
    }
    if (type != AmberNone)
        return type;

    const CBondList& bonds = atom.GetBondList();
    // The nitrile nitrogen has one sigma bond and no double bond, hence class 0, and passes the
    // blocks above untouched. A triple bond to another nitrogen gives no type.
    if (bondCount == 1 && bonds.CountTripleBonds(true) == 1) {
        for (int i = 0; i < bonds.CountBonds(false); ++i) {
            const CBond* bond = bonds.GetBond(i);
            if ((bond->m_Type == CBond::Triple || bond->m_Type == CBond::WeakTriple)
                && IsRealAtom(bond->m_SecondAtom))
                return bond->m_SecondAtom->AtomicNumber() == 6 ? AmberNY : AmberNone;
        }
    }
    return AmberNone;
}

int OxygenType(const CAtom& atom, const CBondSummary& summary)
{
    const int sigma = summary.sigmaCount;
    // Class 0 has no sigma bond, 2 has a double or aromatic bond and 3 has single bonds alone.
    // Water is the one case that needs class 3.
    const int oxygenClass = sigma < 1 ? 0 : (summary.doubleCount > 0 || summary.aromaticCount > 0) ? 2 : 3;
    const int hydrogens = CountPartners(atom, 1);
    const int carbons = CountPartners(atom, 6);
    const int phosphorus = CountPartners(atom, 15);

    if (oxygenClass == 3 && sigma == 2 && hydrogens == 2)
        return AmberOW;
    if (oxygenClass != 0) {
        if (sigma == 2 && hydrogens == 1 && carbons == 1)
            return AmberOH;
        // Takes in ethers, esters and the C-O-P bridges of a nucleic-acid backbone, since carbon
        // and phosphorus are counted together.
        if (sigma == 2 && phosphorus + carbons == 2)
            return AmberOS;
        if (sigma == 1 && carbons == 1) {
            const CAtom* carbon = nullptr;
            for (int i = 0; i < PartnerCount(atom) && !carbon; ++i) {
                if (IsElement(NeighbourAt(atom, i), 6))
                    carbon = NeighbourAt(atom, i);
            }
            // The carbon was found, because the count above is 1. Its first nitrogen or other
            // oxygen decides: an amide gives O, the C=O oxygen of an acid or ester O because the
            // other oxygen has two partners, and a carboxylate O2.
            for (int i = 0; i < PartnerCount(*carbon); ++i) {
                const CAtom* next = NeighbourAt(*carbon, i);
                if (IsElement(next, 7))
                    return AmberO;
                if (IsElement(next, 8) && next != &atom && SigmaCount(*next) >= 1)
                    return NonDummyPartnerCount(*next) == 2 ? AmberO : AmberO2;
            }
            if (PartnerCount(atom) == 1)
                return AmberOM;
        }
    }
    // The terminal oxygens of a phosphate have one sigma bond and no carbon, miss every case above
    // and get O2 here.
    return phosphorus > 0 ? AmberO2 : AmberNone;
}

int SulfurType(const CAtom& atom, const CBondSummary& summary)
{
    const int hydrogens = CountPartners(atom, 1);
    const int carbons = CountPartners(atom, 6);
    const int sulfurs = CountPartners(atom, 16);
    // An open valence beside one carbon counts like the second sulfur of a disulfide, so such a
    // sulfur becomes S and not SH.
    const int openValences = CountPartners(atom, FirstOpenValenceElement);
    if (summary.sigmaCount == 2) {
        if (carbons == 2 || (carbons == 1 && (sulfurs == 1 || openValences == 1)))
            return AmberS;
        if (hydrogens == 1 && carbons == 1)
            return AmberSH;
        return AmberNone;
    }
    // Covers a sulfur whose one bond goes to carbon, such as a thiolate or a thiol without its
    // hydrogen. Dummy partners count here.
    if (PartnerCount(atom) == 1 && carbons == 1)
        return AmberSH;
    return AmberNone;
}

// Elements whose atoms always get the same type.
int FixedElementType(int atomicNumber)
{
    switch (atomicNumber) {
    case 3: return AmberLI;
    case 9: return AmberF;
    case 11: return AmberIP;
    case 12: return AmberMG;
    case 17: return AmberIM;
    case 19: return AmberK;
    case 20: return AmberCALCIUM;
    case 26: return AmberFE;
    case 29: return AmberCOPPER;
    case 30: return AmberZN;
    case 35: return AmberBR;
    case 37: return AmberRB;
    case 53: return AmberI;
    case 55: return AmberCESIUM;
    default: return AmberNone;
    }
}

} // namespace

// Gathers the bond summary and rings, then hands over to the rule of the element. The ring search
// has to come first, since the carbon and nitrogen rules read the shared ring rows it fills.
void CAtom::AssignAmberType()
{
    if (m_atomicNumber < 1 || m_atomicNumber > 109) {
        // Marked as typed by the rules although the type is none, unlike a real element that
        // matches no rule, which ends as unassigned.
        SetMMType(AmberNone, AMBERForceField, TypeByRules);
        return;
    }
    CBondSummary summary;
    BondSummary(summary);
    SetMMType(AmberNone, AMBERForceField, TypeUnassigned);
    int ringCount = 0;
    // A result of -1 is treated as no rings. With a count of 0 the rules that read ring rows are
    // not entered, so rows left from an earlier atom go unused.
    if (FindRings(ringCount, ringSizeStore, ringRowPointers) == -1)
        ringCount = 0;

    // Elements without a case below keep this value; the six cases replace it.
    int type = FixedElementType(m_atomicNumber);
    switch (m_atomicNumber) {
    case 1:
        type = HydrogenType(*this, summary);
        break;
    case 6:
        type = CarbonType(*this, summary, ringCount);
        break;
    case 7:
        type = NitrogenType(*this, summary, ringCount);
        break;
    case 8:
        type = OxygenType(*this, summary);
        break;
    case 15:
        type = CountPartners(*this, 8) >= 3 ? AmberP : AmberNone;
        break;
    case 16:
        type = SulfurType(*this, summary);
        break;
    default:
        break;
    }
    SetMMType(type, AMBERForceField, type == AmberNone ? TypeUnassigned : TypeByRules);
}
