/*
 * Implements the bond record between two atoms and the per-atom list that owns such records. A
 * list identifies a record by partner and cell code; both add methods go through AddOrFindRecord,
 * which keeps that pair unique, and the counters and searches walk the list through GetBond.
 * Records sit behind unique pointers, so a CBond pointer survives growth and sorting but not
 * removal or assignment of the list. Changes touch one atom's list only, so the partner's own list
 * must be updated separately. Lengths and distance tests read the atoms' current positions, and
 * ideal lengths and cutoffs share one process-wide factor table.
 */
#include "rbuilder/atoms/bond.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/trace.h"
#include "utils/math/mathutil.h"

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>

namespace {

// Null until the first bond is built or the first caller asks for the factors; afterwards the same
// table serves everyone, read-only.
const CBondDistanceFactors* globalFactors = nullptr;

void EnsureGlobalFactors()
{
    // Made once and kept to the end of the process.
    if (!globalFactors)
        globalFactors = new CBondDistanceFactors();
}

int ElementOf(const CAtom* atom)
{
    // A missing atom counts as element 0, so it cannot match a search for hydrogen, carbon,
    // nitrogen or oxygen.
    return atom ? atom->AtomicNumber() : 0;
}

// Up to this many records a copy looks for a repeated partner by a plain
// search.
constexpr int SmallBondCount = 16;

// The standard library has no hash for std::pair, so the look-up table in Assign needs this one.
struct PartnerKeyHash
{
    size_t operator()(const std::pair<const CAtom*, int>& key) const
    {
        // The multiplication spreads small cell codes over the high bits, so records of one
        // partner in neighbouring cells do not differ in the lowest bits alone.
        return std::hash<const CAtom*>()(key.first) ^ (std::hash<int>()(key.second) * 0x9e3779b97f4a7c15ULL);
    }
};

bool IsDummyPartner(const CBond& bond)
{
    // A record without a partner is not a dummy, so counts that skip dummies still include it.
    return bond.m_SecondAtom && bond.m_SecondAtom->IsDummy();
}

} // namespace

const CBondDistanceFactors& GlobalBondDistanceFactors()
{
    // Static functions can get here before any bond exists, so the table may still have to be
    // made.
    EnsureGlobalFactors();
    return *globalFactors;
}

// CBond ---------------------------------------------------------------------

CBond::CBond()
{
    EnsureGlobalFactors();
}

// The type of the third argument picks the constructor. An int is a bond type and the order is
// derived from it: type 4, Aromatic, gives order 1.5.
CBond::CBond(CAtom* first, CAtom* second, int type, int cellCode)
    : m_FirstAtom(first)
    , m_SecondAtom(second)
    , m_CellCode(cellCode)
    , m_Order(BondOrderForType(type))
    , m_Type(type)
{
    EnsureGlobalFactors();
}

// A double is a bond order, kept exactly while the type is derived from it: order 4.0 gives Triple
// and stays 4.0.
CBond::CBond(CAtom* first, CAtom* second, double order, int cellCode)
    : m_FirstAtom(first)
    , m_SecondAtom(second)
    , m_CellCode(cellCode)
    , m_Order(order)
    , m_Type(TypeForOrder(order))
{
    EnsureGlobalFactors();
}

CBond::CBond(const CBond& other)
{
    EnsureGlobalFactors();
    *this = other;
}

// Copies the atom pointers, not the atoms, so both records refer to the same pair.
CBond& CBond::operator=(const CBond& other)
{
    m_FirstAtom = other.m_FirstAtom;
    m_SecondAtom = other.m_SecondAtom;
    m_Type = other.m_Type;
    m_Order = other.m_Order;
    m_CellCode = other.m_CellCode;
    return *this;
}

bool CBond::operator==(const CBond& other) const
{
    // Direction matters: a bond from A to B differs from one from B to A. Orders are compared
    // exactly, without a tolerance.
    return m_FirstAtom == other.m_FirstAtom && m_SecondAtom == other.m_SecondAtom && m_Type == other.m_Type
           && m_Order == other.m_Order && m_CellCode == other.m_CellCode;
}

double CBond::BondOrderForType(int type)
{
    // Indexed by type, in the same sequence as the names in BondTypeName; a new or moved type must
    // change both tables.
    static const double orders[] = { 0.0, 1.0, 2.0, 3.0, 1.5, 0.5, 1.75, 2.5, 1.25, 1.0 };
    return (type >= NoBond && type <= Any) ? orders[type] : 0.0;
}

int CBond::TypeForOrder(double order)
{
    // Each limit belongs to the higher type: 1.25 is Aromatic, 1.75 Double and 2.5 Triple. The
    // standard orders of the weak double, triple and aromatic types therefore map to their plain
    // counterparts, so a type does not always survive a trip through its order.
    if (order < 0.5)
        return NoBond;
    if (order < 0.75)
        return WeakSingle;
    if (order < 1.25)
        return Single;
    if (order < 1.75)
        return Aromatic;
    if (order < 2.5)
        return Double;
    return Triple;
}

QString CBond::BondTypeName(int type)
{
    static const char* const names[] = { "None",        "Single",      "Double",      "Triple",        "Aromatic",
                                         "Weak Single", "Weak Double", "Weak Triple", "Weak Aromatic", "Any" };
    return QString::fromLatin1((type >= Single && type <= Any) ? names[type] : names[NoBond]);
}

double CBond::IdealLength(int atomicNumber1, int atomicNumber2, int type)
{
    // Must be asked before the range test below, whose upper end includes the open valence
    // numbers; otherwise they would get a length from radii.
    auto isOpenValence = [](int z) { return z >= FirstOpenValenceElement && z <= LastOpenValenceElement; };
    if (isOpenValence(atomicNumber1) || isOpenValence(atomicNumber2))
        return 1.0;
    // An atomic number outside the known range has no radius to look up, so a fixed length stands
    // in.
    if (atomicNumber1 < 1 || atomicNumber1 > LastOpenValenceElement || atomicNumber2 < 1
        || atomicNumber2 > LastOpenValenceElement)
        return 2.0;
    const CBondDistanceFactors& factors = GlobalBondDistanceFactors();
    // The length is the sum of both radii times a factor for the bond type; weak double, triple
    // and aromatic bonds share the factor of the plain type, while weak single has its own.
    const double radii = ElementBondRadius(atomicNumber1) + ElementBondRadius(atomicNumber2);
    switch (type) {
    case Single:
        return radii * factors[CBondDistanceFactors::SingleLength];
    case Double:
    case WeakDouble:
        return radii * factors[CBondDistanceFactors::DoubleLength];
    case Triple:
    case WeakTriple:
        return radii * factors[CBondDistanceFactors::TripleLength];
    case Aromatic:
    case WeakAromatic:
        return radii * factors[CBondDistanceFactors::AromaticLength];
    case WeakSingle:
        return radii * factors[CBondDistanceFactors::WeakSingleLength];
    // Covers no bond, the Any type and values outside the enumeration.
    default:
        return 1.0;
    }
}

bool CBond::IsMultiple() const
{
    switch (m_Type) {
    case Double:
    case Triple:
    case Aromatic:
    case WeakDouble:
    case WeakTriple:
    case WeakAromatic:
        return true;
    default:
        return false;
    }
}

// CBondList -----------------------------------------------------------------

CBondList::CBondList() = default;

CBondList::CBondList(CAtom* owner)
    : m_Owner(owner)
{
}

// The copy takes the source's owner too, so its records still start at that atom; Assign with
// keepOwner is the way to copy bonds onto another atom.
CBondList::CBondList(const CBondList& other)
{
    Assign(other, false);
}

CBondList& CBondList::operator=(const CBondList& other)
{
    Assign(other, false);
    return *this;
}

CBondList::~CBondList() = default;

bool CBondList::IsEmpty() const
{
    // Asks for an untouched list, not for one without bonds. Removing the last bond leaves the
    // vector in place, so this stays false; CountBonds answers the other question.
    return !m_Bonds && !m_Owner && m_BondingState == Bonded;
}

bool CBondList::operator==(const CBondList& other) const
{
    // Compares position by position, so the same bonds in another order are unequal. Owners count
    // only through the records' first atoms: two lists without bonds are equal whoever owns them,
    // if their states match.
    const int count = CountBonds(false);
    if (count != other.CountBonds(false) || m_BondingState != other.m_BondingState)
        return false;
    for (int i = 0; i < count; ++i) {
        if (*GetBond(i) != *other.GetBond(i))
            return false;
    }
    return true;
}

void CBondList::Assign(const CBondList& other, bool keepOwner)
{
    // Without this test the reset below would destroy the records about to be copied.
    if (&other == this)
        return;
    m_Bonds.reset();
    CAtom* const ownOwner = m_Owner;
    // The source's owner is taken first, and new records are built with it; SetOwner rewrites them
    // at the end if the old owner is to stay.
    m_Owner = other.m_Owner;
    const int count = other.CountBonds(false);
    // A partner and cell code met twice merges into the first record as
    // AddBond would; past a few records a look-up table finds it, so an atom
    // with thousands of bonds copies in linear time.
    std::unordered_map<std::pair<const CAtom*, int>, CBond*, PartnerKeyHash> records;
    // Sixteen records are still searched plainly, seventeen use the table.
    const bool useTable = count > SmallBondCount;
    // A source without an owner yields no bonds, since a record needs its first atom.
    for (int i = 0; m_Owner && i < count; ++i) {
        const CBond* source = other.GetBond(i);
        // Records without a partner are dropped, so the copy can be shorter than the source.
        if (!source->m_SecondAtom)
            continue;
        const std::pair<const CAtom*, int> key(source->m_SecondAtom, source->m_CellCode);
        CBond* copy = nullptr;
        if (useTable) {
            const auto found = records.find(key);
            copy = found == records.end() ? nullptr : found->second;
        } else {
            // Searches the records copied so far into this list, not the source.
            copy = FindBond(key.first, key.second);
        }
        if (copy) {
            // Only the type of the repeat is taken; the order of the first record stays.
            copy->m_Type = source->m_Type;
            continue;
        }
        // Made at the first record actually kept, so a source with nothing to copy leaves the
        // vector null.
        if (!m_Bonds) {
            m_Bonds = std::make_unique<BondVector>();
            const int valence = ElementValenceElectrons(m_Owner->AtomicNumber());
            m_Bonds->reserve(size_t(std::max({ 1, valence, count })));
        }
        // An order set by order (or the standard one) maps to its type and
        // is kept; one left behind by a change of type becomes the new
        // type's standard order.
        const double order = CBond::TypeForOrder(source->m_Order) == source->m_Type
                                 ? source->m_Order
                                 : CBond::BondOrderForType(source->m_Type);
        m_Bonds->push_back(
            std::make_unique<CBond>(m_Owner, source->m_SecondAtom, source->m_Type, source->m_CellCode));
        // The constructor has just set the standard order, so the chosen one must overwrite it. An
        // Aromatic bond of order 1.6 keeps 1.6; a bond of order 1.5 later retyped as Double gets
        // 2.0.
        m_Bonds->back()->m_Order = order;
        if (useTable)
            records.emplace(key, m_Bonds->back().get());
    }
    // If this list had no owner, SetOwner ignores the null and the source's owner remains.
    if (keepOwner)
        SetOwner(ownOwner);
    m_BondingState = other.m_BondingState;
}

void CBondList::SetOwner(CAtom* owner)
{
    // A null never clears the owner. Past this point each record's first atom is moved along,
    // which keeps it equal to the list's owner.
    if (!owner || owner == m_Owner)
        return;
    m_Owner = owner;
    if (m_Bonds) {
        for (auto& bond : *m_Bonds)
            bond->m_FirstAtom = owner;
    }
}

int CBondList::SetBondingState(int state)
{
    // Derived is resolved from the bond count at this moment and is not stored; bonds added or
    // removed later do not update the state, so it has to be requested again.
    if (state == Derived)
        state = CountBonds(false) == 0 ? Unbonded : Bonded;
    m_BondingState = state;
    return m_BondingState;
}

// Returns the one record for this partner and cell code, or null when either atom is missing. A
// new record has only its atoms and cell code filled in; the flag added tells the caller that type
// and order are still to be set.
CBond* CBondList::AddOrFindRecord(CAtom* owner, CAtom* partner, int cellCode, bool& added)
{
    added = false;
    // Runs before the null test, so the list adopts the owner even when no partner is given.
    SetOwner(owner);
    if (!owner || !partner)
        return nullptr;
    if (CBond* existing = FindBond(partner, cellCode))
        return existing;
    if (!m_Bonds) {
        // Room for the owner's usual number of bonds.
        m_Bonds = std::make_unique<BondVector>();
        // At least one place is reserved, also for elements with no valence electrons.
        m_Bonds->reserve(size_t(std::max(1, ElementValenceElectrons(owner->AtomicNumber()))));
    }
    m_Bonds->push_back(std::make_unique<CBond>());
    CBond* bond = m_Bonds->back().get();
    bond->m_FirstAtom = owner;
    bond->m_SecondAtom = partner;
    bond->m_CellCode = cellCode;
    added = true;
    return bond;
}

void CBondList::AddBond(CAtom* owner, CAtom* partner, int type, int cellCode)
{
    bool added = false;
    CBond* bond = AddOrFindRecord(owner, partner, cellCode, added);
    if (!bond)
        return;
    bond->m_Type = type;
    // On an existing record only the type changes: a bond of order 1.5 retyped as Double keeps 1.5
    // here until the list is copied.
    if (added)
        bond->m_Order = CBond::BondOrderForType(type);
}

void CBondList::AddBondByOrder(CAtom* owner, CAtom* partner, double order, int cellCode)
{
    bool added = false;
    CBond* bond = AddOrFindRecord(owner, partner, cellCode, added);
    if (!bond)
        return;
    // Unlike AddBond, this sets both values on an existing record as well, so type and order agree
    // afterwards.
    bond->m_Order = order;
    bond->m_Type = CBond::TypeForOrder(order);
}

int CBondList::IndexOfBond(const CAtom* partner, int cellCode) const
{
    for (int i = 0; i < CountBonds(false); ++i) {
        const CBond* bond = GetBond(i);
        // Both parts must match, because one atom can be bonded to the same partner through
        // several periodic images.
        if (bond->m_SecondAtom == partner && bond->m_CellCode == cellCode)
            return i;
    }
    return -1;
}

CBond* CBondList::FindBond(const CAtom* partner, int cellCode) const
{
    const int i = IndexOfBond(partner, cellCode);
    return i < 0 ? nullptr : GetBond(i);
}

bool CBondList::HasPartner(const CAtom* atom) const
{
    for (int i = 0; i < CountBonds(false); ++i) {
        // The cell code is ignored, so a bond to any image of the atom counts.
        if (GetBond(i)->m_SecondAtom == atom)
            return true;
    }
    return false;
}

CBond* CBondList::GetBond(int position) const
{
    // A position outside the list gives null. The pointer returned otherwise stays owned by the
    // list and must not be deleted.
    if (!m_Bonds || position < 0 || position >= int(m_Bonds->size()))
        return nullptr;
    return (*m_Bonds)[size_t(position)].get();
}

int CBondList::CountBonds(bool skipDummies) const
{
    if (!m_Bonds)
        return 0;
    if (!skipDummies)
        return int(m_Bonds->size());
    int count = 0;
    for (const auto& bond : *m_Bonds) {
        if (!IsDummyPartner(*bond))
            ++count;
    }
    return count;
}

int CBondList::CountPartnersOfElement(int atomicNumber) const
{
    int count = 0;
    for (int i = 0; i < CountBonds(false); ++i) {
        if (ElementOf(GetBond(i)->m_SecondAtom) == atomicNumber)
            ++count;
    }
    return count;
}

int CBondList::CountCarbons() const
{
    return CountPartnersOfElement(6);
}

int CBondList::CountHydrogens() const
{
    return CountPartnersOfElement(1);
}

int CBondList::CountNitrogens() const
{
    return CountPartnersOfElement(7);
}

int CBondList::CountOxygens() const
{
    return CountPartnersOfElement(8);
}

int CBondList::CountInCellBonds() const
{
    int count = 0;
    for (int i = 0; i < CountBonds(false); ++i) {
        // Code 0 marks a partner in the same cell, the case in which SecondPosition applies no
        // lattice shift.
        if (GetBond(i)->m_CellCode == 0)
            ++count;
    }
    return count;
}

int CBondList::CountMultipleBonds() const
{
    int count = 0;
    for (int i = 0; i < CountBonds(false); ++i) {
        if (GetBond(i)->IsMultiple())
            ++count;
    }
    return count;
}

int CBondList::CountAromaticBonds() const
{
    int count = 0;
    for (int i = 0; i < CountBonds(false); ++i) {
        if (GetBond(i)->IsAromatic())
            ++count;
    }
    return count;
}

int CBondList::CountTripleBonds(bool skipDummies) const
{
    int count = 0;
    for (int i = 0; i < CountBonds(false); ++i) {
        const CBond* bond = GetBond(i);
        if (skipDummies && IsDummyPartner(*bond))
            continue;
        if (bond->m_Type == CBond::Triple || bond->m_Type == CBond::WeakTriple)
            ++count;
    }
    return count;
}

int CBondList::CountResonantPartners() const
{
    int count = 0;
    for (int i = 0; i < CountBonds(false); ++i) {
        const CAtom* partner = GetBond(i)->m_SecondAtom;
        if (partner && partner->HasFlag(CAtom::ResonantFlag))
            ++count;
    }
    return count;
}

int CBondList::CountNonTerminalPartners(bool skipDummies) const
{
    // A partner of a dummy owner does not count its bond to the owner when
    // dummies are skipped, so one further bond already makes it non-terminal.
    const int terminalLimit = (skipDummies && m_Owner && m_Owner->IsDummy()) ? 0 : 1;
    int count = 0;
    for (int i = 0; i < CountBonds(false); ++i) {
        const CBond* bond = GetBond(i);
        if (!bond->m_SecondAtom || (skipDummies && IsDummyPartner(*bond)))
            continue;
        // Looks into the partner's own list, which includes the bond back to this owner. A partner
        // with one more neighbour counts 2, above the limit 1; under a skipped dummy owner it
        // counts 1, above the limit 0.
        if (bond->m_SecondAtom->GetBondList().CountBonds(skipDummies) > terminalLimit)
            ++count;
    }
    return count;
}

CBond* CBondList::NthBondToElement(int atomicNumber, int n) const
{
    for (int i = 0; i < CountBonds(false); ++i) {
        CBond* bond = GetBond(i);
        // Position n starts at 0 and drops only on an element match, as the element test comes
        // first. For partners C, H, C and n = 1, the first carbon lowers n to 0, hydrogen is
        // passed over and the second carbon is returned.
        if (ElementOf(bond->m_SecondAtom) == atomicNumber && n-- == 0)
            return bond;
    }
    return nullptr;
}

CBond* CBondList::FirstOxygenBond() const
{
    return NthBondToElement(8, 0);
}

CBond* CBondList::FirstCarbonBond() const
{
    return NthBondToElement(6, 0);
}

CBond* CBondList::FirstHydrogenBond() const
{
    return NthBondToElement(1, 0);
}

CBond* CBondList::SecondCarbonBond() const
{
    return NthBondToElement(6, 1);
}

double CBondList::TotalBondOrder() const
{
    double total = 0.0;
    // Sums the standard order of each type, not the stored order: two aromatic bonds and a single
    // one give 4.0 even if a record holds order 1.6.
    for (int i = 0; i < CountBonds(false); ++i)
        total += CBond::BondOrderForType(GetBond(i)->m_Type);
    return total;
}

void CBondList::RemoveBond(const CAtom* partner, int cellCode)
{
    if (!m_Bonds)
        return;
    m_Bonds->erase(std::remove_if(m_Bonds->begin(), m_Bonds->end(),
                                  [&](const std::unique_ptr<CBond>& bond) {
                                      // Matches one image of the partner only; RemovePartner drops
                                      // the bonds to all of them.
                                      return bond->m_SecondAtom == partner && bond->m_CellCode == cellCode;
                                  }),
                   m_Bonds->end());
}

void CBondList::RemovePartner(const CAtom* atom)
{
    if (!m_Bonds)
        return;
    m_Bonds->erase(std::remove_if(m_Bonds->begin(), m_Bonds->end(),
                                  [&](const std::unique_ptr<CBond>& bond) { return bond->m_SecondAtom == atom; }),
                   m_Bonds->end());
}

void CBondList::RemoveBondAt(int position)
{
    if (!m_Bonds || position < 0 || position >= int(m_Bonds->size()))
        return;
    // Later bonds move down one place, so a loop that removes by position should run from the
    // back.
    m_Bonds->erase(m_Bonds->begin() + position);
}

// Compares each position with all later ones and swaps when exchange(earlier, later) says so. Only
// the owning pointers move, never the records. Ties can change places: lengths 2a, 2b, 1 become 1,
// 2b, 2a, so a stable sort would give a different order.
template <typename Exchange> void CBondList::ExchangeSort(Exchange exchange)
{
    if (!m_Bonds)
        return;
    BondVector& bonds = *m_Bonds;
    for (size_t i = 0; i < bonds.size(); ++i) {
        for (size_t j = i + 1; j < bonds.size(); ++j) {
            if (exchange(*bonds[i], *bonds[j]))
                std::swap(bonds[i], bonds[j]);
        }
    }
}

void CBondList::SortTerminalHydrogens(bool toBack)
{
    auto terminal = [](const CBond& bond) {
        const CAtom* partner = bond.m_SecondAtom;
        if (!partner)
            return false;
        const CBondList& bonds = partner->GetBondList();
        const CAtom* owner = bonds.Owner();
        // Terminal means hydrogen or an open valence with at most one bond. The atom tested is the
        // owner recorded in the partner's bond list, so a partner whose list has no owner is not
        // terminal.
        return owner && bonds.CountBonds(false) <= 1 && (owner->AtomicNumber() == 1 || owner->IsOpenValence());
    };
    ExchangeSort([&](const CBond& i, const CBond& j) {
        return toBack ? (terminal(i) && !terminal(j)) : (terminal(j) && !terminal(i));
    });
}

void CBondList::SortByPartnerTag(bool ascending)
{
    auto tag = [](const CBond& bond) { return bond.m_SecondAtom ? bond.m_SecondAtom->Tag() : 0; };
    ExchangeSort([&](const CBond& i, const CBond& j) { return ascending ? tag(j) < tag(i) : tag(j) > tag(i); });
}

void CBondList::SortByLength(bool ascending)
{
    ExchangeSort([&](const CBond& i, const CBond& j) {
        // Lengths are measured anew at each comparison. A bond missing an atom has length 0 and
        // goes first when ascending.
        return ascending ? i.Length() > j.Length() : j.Length() > i.Length();
    });
}

void CBondList::SortByPartnerBondCount(bool ascending)
{
    auto count = [](const CBond& bond) {
        return bond.m_SecondAtom ? bond.m_SecondAtom->GetBondList().CountBonds(false) : 0;
    };
    ExchangeSort(
        [&](const CBond& i, const CBond& j) { return ascending ? count(j) < count(i) : count(i) < count(j); });
}

// Distances -------------------------------------------------------------------

const double* CBond::SecondPosition(const CPBCData* cell, double* image) const
{
    // The partner must not be null; Vector checks this before calling.
    const double* p = m_SecondAtom->Position();
    // Without a shift the atom's own coordinates are returned and image stays unwritten, so
    // callers must use the returned pointer rather than the buffer.
    if (!cell || m_CellCode <= 0)
        return p;
    double shift[3];
    cell->LatticeVectorSum(m_CellCode, shift, false);
    CMathUtil::VectorAdd(p, shift, image, 3);
    return image;
}

double CBond::Length() const
{
    if (!m_FirstAtom || !m_SecondAtom)
        return 0.0;
    // Uses the stored positions and ignores the cell code; the vector to a periodic image comes
    // from Vector, given the cell.
    return CMathUtil::Distance(m_FirstAtom->Position(), m_SecondAtom->Position(), 3);
}

void CBond::Vector(double* out, const CPBCData* cell) const
{
    // With an atom missing, out is left as it was, so the caller should set it beforehand.
    if (!m_FirstAtom || !m_SecondAtom || !out)
        return;
    double image[3];
    // Points from the first atom to the second. The buffer image has to outlive the subtraction,
    // since SecondPosition may return a pointer to it.
    CMathUtil::VectorSubtract(SecondPosition(cell, image), m_FirstAtom->Position(), out, 3);
}

bool CBond::BondedByDistance(const CAtom* atom1, const CAtom* atom2, bool loose, double scale, bool report)
{
    if (!atom1 || !atom2)
        return false;
    const CBondDistanceFactors& factors = GlobalBondDistanceFactors();
    const double radii = ElementBondRadius(atom1->AtomicNumber()) + ElementBondRadius(atom2->AtomicNumber());
    // If the radii sum to 1.5 and the factor is 1.2, a scale of 1 gives a limit of 1.8, and a
    // distance of exactly 1.8 still counts as bonded.
    const double limit =
        radii * factors[loose ? CBondDistanceFactors::LooseCutoff : CBondDistanceFactors::Cutoff] * scale;
    // Measured between stored positions, so a partner that is near only through a periodic image
    // is judged by its distance within the cell.
    const double distance = CMathUtil::Distance(atom1->Position(), atom2->Position(), 3);
    if (distance <= limit)
        return true;
    // Only a failed test is reported, and only on request; the result is the same either way.
    if (report) {
        const CPDBAtomData& pdb1 = atom1->GetPDBData();
        const CPDBAtomData& pdb2 = atom2->GetPDBData();
        qCDebug(VelorixTrace, "CBond::BondedByDistance() == false:  %d %d %s %s %s %s %d %d %f %f",
            atom1->Tag(), atom2->Tag(), qPrintable(pdb1.m_AtomName), qPrintable(pdb2.m_AtomName),
            qPrintable(pdb1.m_ResidueName), qPrintable(pdb2.m_ResidueName), pdb1.m_ResidueNumber,
            pdb2.m_ResidueNumber, distance, limit);
    }
    return false;
}
