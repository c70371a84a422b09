// Building the clean-up force field: which bond, 1-3 distance, angle and
// dihedral terms a run gets from the atoms, their bonds, their lone pairs
// and the clean-up settings.

#include "rbuilder/cleanup/cleanforcefield.h"

#include "dialogs/builder/cleandata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/cleanup/cleanminimiser.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/math/mathutil.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Counts bonds rather than distinct atoms, so a partner bonded through two different cell faces
// counts twice.
int Degree(const CAtom* atom)
{
    return atom->GetBondList().CountBonds();
}

CAtom* BondedPartner(const CAtom* atom, int position)
{
    return atom->GetBondList().GetBond(position)->m_SecondAtom;
}

int LonePairs(const CAtom* atom)
{
    // Integer division drops an unpaired electron: three lone electrons make one pair.
    return atom->LoneElectrons() / 2;
}

bool HasMultipleBond(const CAtom* atom)
{
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(); ++i)
        if (bonds.GetBond(i)->m_Type > CBond::Single)
            return true;
    return false;
}

// Sizes an array of the run through the allocation check.
template <typename T> void Reserve(std::vector<T>& values, std::size_t count)
{
    // The check takes the size in bytes and comes before the vector asks for its memory. Reserving
    // leaves the vector's length unchanged, so callers still fill it with push_back, insert or
    // assign.
    CheckCleanAllocation(count * sizeof(T));
    values.reserve(count);
}

// The atoms of a build around a few: set apart for the lookups, in list order
// for the passes.
using AtomSet = std::unordered_set<const CAtom*>;

// Fills one CleanInfo, first the table of movable atoms and then the terms, which look their atom
// indices up in that table. It owns neither the info, the list nor the chosen set, so all of them
// must outlive the build.
class TermBuilder
{
public:
    // chosen, when given, names the movable atoms in place of the marks.
    TermBuilder(CleanInfo& info, const CAtomList& list, const AtomSet* chosen = nullptr)
        : m_info(info)
        , m_list(list)
        , m_record(info.cleanData->record)
        , m_chosen(chosen)
    {
    }

    // Over every atom of the list.
    void Build();
    // Over visit alone: the movable atoms and their bonded neighbours, each
    // in list order. Every term of a whole-list pass has its central atom
    // there, save the one-centre slots, which the caller rules out.
    void BuildAround(const std::vector<CAtom*>& movable, std::vector<CAtom*> visit);

private:
    // Answers from the finished index, so it holds only after CollectMovableAtoms has run;
    // IsChosen is the test that decides what goes into that index.
    bool IsMovable(const CAtom* atom) const { return m_info.IsMovable(atom); }
    bool AnyMovable(std::initializer_list<const CAtom*> atoms) const
    {
        // With allAtoms the index is not consulted, so a term is kept even if an atom's negative
        // tag leaves it without an index.
        if (m_info.allAtoms)
            return true;
        for (const CAtom* atom : atoms)
            if (IsMovable(atom))
                return true;
        return false;
    }
    int IndexOf(const CAtom* atom) const { return m_info.IndexOf(atom); }

    bool IsChosen(const CAtom* atom) const
    {
        // Whatever its name suggests, the flag marks an atom that may move: CollectMovableAtoms
        // takes the atoms that carry it and leaves the others fixed.
        return m_chosen ? m_chosen->count(atom) > 0 : atom->HasFlag(CAtom::CleanFixedFlag);
    }

    // visit(x, first bond, second bond) for each pair of bonds of every
    // atom x, atoms in list order and bonds in bond-list order.
    template <typename Visit> void ForEachBondPair(Visit visit) const
    {
        for (CAtom* x : m_visit) {
            const CBondList& bonds = x->GetBondList();
            const int degree = bonds.CountBonds();
            // Starting k after j yields each unordered pair once: an atom with four bonds gives
            // six visits.
            for (int j = 0; j < degree; ++j)
                for (int k = j + 1; k < degree; ++k)
                    visit(x, bonds.GetBond(j), bonds.GetBond(k));
        }
    }

    void CollectMovableAtoms();
    void ReserveScratch();
    void CollectMovableAtoms(const std::vector<CAtom*>& movable);
    void AddTerms();
    void AddBondTerms();
    void AddNonBondTerms();
    void AddAngleTerms();
    void AddOneCentreSlots();
    void AddTwoCentreTerms();

    CleanInfo& m_info;
    const CAtomList& m_list;
    // Bound from cleanData on construction, so the settings must not be null; Build and
    // BuildAround return before this point when they are.
    const CCleanRecord& m_record;
    const AtomSet* m_chosen;
    std::vector<CAtom*> m_visit; // the central atoms of the terms, in list order
};

void TermBuilder::Build()
{
    m_visit.reserve(std::size_t(m_list.Count()));
    for (int i = 0; i < m_list.Count(); ++i)
        m_visit.push_back(m_list.AtomAt(i));
    CollectMovableAtoms();
    AddTerms();
}

void TermBuilder::BuildAround(const std::vector<CAtom*>& movable, std::vector<CAtom*> visit)
{
    m_visit = std::move(visit);
    CollectMovableAtoms(movable);
    AddTerms();
}

void TermBuilder::AddTerms()
{
    AddBondTerms();
    // Without bond terms the force field stays empty, whatever the other weights are. The torsions
    // need them in any case, since each one refers to its central bond by position in that array.
    if (m_info.bondTerms.empty())
        return;
    AddNonBondTerms();
    AddAngleTerms();
    AddOneCentreSlots();
    AddTwoCentreTerms();
}

void TermBuilder::CollectMovableAtoms()
{
    int count = 0;
    int maxTag = 0;
    for (int i = 0; i < m_list.Count(); ++i) {
        const CAtom* atom = m_list.AtomAt(i);
        if (m_info.allAtoms || IsChosen(atom))
            ++count;
        m_info.maxDegree = std::max(m_info.maxDegree, Degree(atom));
        // Starting from 0 gives the tables at least one entry. Tags 1 to 5 make tables of six
        // entries, with entry 0 left unused.
        maxTag = std::max(maxTag, atom->Tag());
    }
    Reserve(m_info.movableAtoms, std::size_t(count));
    Reserve(m_info.coordinates, std::size_t(count) * 3);
    Reserve(m_info.atomOfTag, std::size_t(maxTag) + 1);
    Reserve(m_info.movableIndexOfTag, std::size_t(maxTag) + 1);
    m_info.atomOfTag.assign(std::size_t(maxTag) + 1, nullptr);
    // An entry stays at -1 for a fixed atom or an unused tag, which IndexOf reports as not
    // movable.
    m_info.movableIndexOfTag.assign(std::size_t(maxTag) + 1, -1);
    // Tags are the atoms' 1-based positions in the list.
    for (int i = 0; i < m_list.Count(); ++i) {
        CAtom* atom = m_list.AtomAt(i);
        const bool tagged = atom->Tag() >= 0;
        if (tagged)
            m_info.atomOfTag[std::size_t(atom->Tag())] = atom;
        if (!m_info.allAtoms && !IsChosen(atom))
            continue;
        // The index is read before the push_back below, so it equals the place the atom is about
        // to take; the first movable atom gets 0.
        if (tagged)
            m_info.movableIndexOfTag[std::size_t(atom->Tag())] = m_info.MovableCount();
        m_info.movableAtoms.push_back(atom);
        const double* p = atom->Position();
        // Appended in step with movableAtoms, so the values of atom i start at 3 * i, the layout
        // that MoveAtoms and AddGradient rely on.
        m_info.coordinates.insert(m_info.coordinates.end(), p, p + 3);
    }
    ReserveScratch();
}

void TermBuilder::CollectMovableAtoms(const std::vector<CAtom*>& movable)
{
    // Switches IndexOf to the map, since the tables by tag stay empty on this path. It must be set
    // before the terms are added, or all their indices would come out as -1.
    m_info.indexedByAtom = true;
    Reserve(m_info.movableAtoms, movable.size());
    Reserve(m_info.coordinates, movable.size() * 3);
    m_info.movableIndexOfAtom.reserve(movable.size());
    for (CAtom* atom : movable) {
        m_info.movableIndexOfAtom.emplace(atom, m_info.MovableCount());
        m_info.movableAtoms.push_back(atom);
        const double* p = atom->Position();
        m_info.coordinates.insert(m_info.coordinates.end(), p, p + 3);
    }
    for (const CAtom* atom : m_visit)
        m_info.maxDegree = std::max(m_info.maxDegree, Degree(atom));
    ReserveScratch();
}

// Gives the work arrays their full length now, because the evaluations write into them by position
// and never enlarge them.
void TermBuilder::ReserveScratch()
{
    Reserve(m_info.neighbourScratch, std::size_t(m_info.maxDegree));
    m_info.neighbourScratch.assign(std::size_t(m_info.maxDegree), nullptr);
    Reserve(m_info.imageScratch, std::size_t(m_info.maxDegree));
    m_info.imageScratch.assign(std::size_t(m_info.maxDegree), CleanImage());
}

void TermBuilder::AddBondTerms()
{
    // The negated test also turns away a NaN weight, which a plain comparison with <= 0.0 would
    // let through.
    if (!(m_record.bondWeight > 0.0))
        return;
    for (CAtom* x : m_visit) {
        const CBondList& bonds = x->GetBondList();
        for (int k = 0; k < bonds.CountBonds(); ++k) {
            const CBond* bond = bonds.GetBond(k);
            CAtom* y = bond->m_SecondAtom;
            // A bond stands in the lists of both partners, and comparing tags keeps one of the
            // two: a bond between tags 2 and 5 is taken at 2 and passed over at 5. An atom bonded
            // to its own periodic image has equal tags and gets no term.
            if (x->Tag() >= y->Tag() || !AnyMovable({ x, y }))
                continue;
            CleanBondTerm term;
            term.weight = m_record.bondWeight;
            term.idealLength = CBond::IdealLength(x->AtomicNumber(), y->AtomicNumber(), bond->m_Type);
            term.bondType = bond->m_Type;
            term.x = x;
            term.y = y;
            term.imageY = m_info.ImageAcross(bond);
            term.indexX = IndexOf(x);
            term.indexY = IndexOf(y);
            m_info.bondTerms.push_back(term);
        }
    }
}

void TermBuilder::AddNonBondTerms()
{
    if (!(m_record.nonBondWeight > 0.0))
        return;
    // A pair with two common neighbours, as across a four-membered ring, is met once from each of
    // them and so gets two terms.
    ForEachBondPair([this](CAtom*, const CBond* toA, const CBond* toB) {
        CAtom* a = toA->m_SecondAtom;
        CAtom* b = toB->m_SecondAtom;
        if (!AnyMovable({ a, b }))
            return; // the common neighbour's own state does not count
        CleanNonBondTerm term;
        term.weight = m_record.nonBondWeight;
        // The single-bond length serves as a lower limit whatever bonds lead to the common atom.
        // The energy treats the term as one-sided, so a pair further apart than this adds nothing.
        term.minimumDistance = CBond::IdealLength(a->AtomicNumber(), b->AtomicNumber(), CBond::Single);
        term.a = a;
        term.b = b;
        term.imageA = m_info.ImageAcross(toA);
        term.imageB = m_info.ImageAcross(toB);
        term.indexA = IndexOf(a);
        term.indexB = IndexOf(b);
        m_info.nonBondTerms.push_back(term);
    });
}

void TermBuilder::AddAngleTerms()
{
    ForEachBondPair([this](CAtom* x, const CBond* toY, const CBond* toW) {
        CAtom* y = toY->m_SecondAtom;
        CAtom* w = toW->m_SecondAtom;
        const int degree = Degree(x);
        double weight = 0.0;
        // Up to four bonds use the hard weight and five or more the soft one, with no fallback
        // between them: a zero hard weight leaves a four-bonded atom without angle terms even if
        // the soft weight is set.
        if (degree <= 4 && m_record.hardAngleWeight > 0.0)
            weight = m_record.hardAngleWeight;
        else if (degree >= 5 && m_record.softAngleWeight > 0.0)
            weight = m_record.softAngleWeight;
        // Unlike the 1-3 distances, an angle also depends on its apex, so a movable X is enough to
        // keep it.
        if (weight == 0.0 || !AnyMovable({ x, y, w }))
            return;
        const int stericNumber = LonePairs(x) + degree;
        CleanAngleTerm term;
        // Steric number 3 gives 120 degrees and 4 gives about 109.5, so two bonds with four lone
        // electrons (2 + 2) aim at 109.5. Other numbers keep Pi: a straight line for 2, and for 5
        // or more a pull that spreads the neighbours apart.
        term.idealAngle = Pi;
        if (stericNumber == 3)
            term.idealAngle = CMathUtil::ArcCos(-0.5);
        else if (stericNumber == 4)
            term.idealAngle = CMathUtil::ArcCos(-1.0 / 3.0);
        term.weight = weight;
        term.imageY = m_info.ImageAcross(toY);
        term.imageW = m_info.ImageAcross(toW);
        // Decided once, from the starting geometry.
        double atY[3], atW[3];
        // Place fills the buffer only for an image away from home and otherwise returns the atom's
        // own position, so its result must be used, not the buffer. A doubled weight stays for the
        // whole run, even if the angle bends later.
        if (m_record.doubleLinearAngles
            && CMathUtil::AreCollinear(term.imageY.Place(y, atY), x->Position(), term.imageW.Place(w, atW), 3))
            term.weight *= 2.0;
        term.x = x;
        term.y = y;
        term.w = w;
        term.indexX = IndexOf(x);
        term.indexY = IndexOf(y);
        term.indexW = IndexOf(w);
        m_info.angleTerms.push_back(term);
    });
}

void TermBuilder::AddOneCentreSlots()
{
    if (!(m_record.oneCentreDihedralWeight > 0.0))
        return;
    for (CAtom* x : m_visit) {
        const int degree = Degree(x);
        // Lets through three bonds with at most one lone pair, or four bonds with none.
        if (degree < 3 || degree > 4 || LonePairs(x) + degree > 4)
            continue;
        for (int k = 0; k < degree; ++k) {
            CleanOneCentreTerm slot;
            slot.weight = m_record.oneCentreDihedralWeight;
            slot.x = x;
            slot.y = BondedPartner(x, k);
            slot.imageY = m_info.ImageAcross(x->GetBondList().GetBond(k));
            slot.indexX = IndexOf(x);
            slot.indexY = IndexOf(slot.y);
            // The other degree - 1 neighbours form a closed chain around the axis with as many
            // consecutive pairs, so an atom with four bonds gets 4 * 3 = 12 slots. The slots of
            // one axis must stay adjacent, because PairOneCentreNeighbours finds them as a run and
            // fills in N1 and N2. Movability is tested there too, once the pairs are known.
            m_info.oneCentreTerms.insert(m_info.oneCentreTerms.end(), std::size_t(degree - 1), slot);
        }
    }
}

void TermBuilder::AddTwoCentreTerms()
{
    if (!(m_record.twoCentreDihedralWeight > 0.0))
        return;
    // Only bonds that have a term serve as axes, so a torsion whose two central atoms are both
    // fixed is left out even if an outer atom moves. Going bond by bond also keeps the torsions of
    // one bond together, as RefreshTwoCentreTerms expects.
    for (int t = 0; t < int(m_info.bondTerms.size()); ++t) {
        CAtom* x = m_info.bondTerms[std::size_t(t)].x;
        CAtom* y = m_info.bondTerms[std::size_t(t)].y;
        const CleanImage imageY = m_info.bondTerms[std::size_t(t)].imageY;
        const int degreeX = Degree(x);
        const int degreeY = Degree(y);
        if (degreeX < 2 || degreeY < 2)
            continue;
        // Asks whether both ends carry some multiple bond, not whether this bond is one, so the
        // central single bond of butadiene counts as well.
        const bool multiple = HasMultipleBond(x) && HasMultipleBond(y);
        bool taken = false;
        for (int j = 0; j < degreeX && !taken; ++j) {
            CAtom* n1 = BondedPartner(x, j);
            const CleanImage imageN1 = m_info.ImageAcross(x->GetBondList().GetBond(j));
            // Skips the central bond itself. The same atom Y at another image is a different
            // neighbour and stays.
            if (n1 == y && imageN1.SameAs(imageY))
                continue;
            for (int k = 0; k < degreeY && !taken; ++k) {
                CAtom* n2 = BondedPartner(y, k);
                // Starts from Y's image so that N2 is placed as seen from X: one step forward
                // along a to Y and one step back to N2 ends in the home cell.
                const CleanImage imageN2 = m_info.ImageAcross(y->GetBondList().GetBond(k), imageY);
                // Leaves out the central bond seen from Y's side, and the case where N1 and N2 are
                // the same atom in the same place, as in a three-membered ring, which has no
                // torsion.
                if ((n2 == x && !imageN2.away) || (n2 == n1 && imageN2.SameAs(imageN1))
                    || !AnyMovable({ x, y, n1, n2 }))
                    continue;
                CleanTwoCentreTerm term;
                term.weight = m_record.twoCentreDihedralWeight;
                // Starting values without lone pairs; RefreshTwoCentreTerms replaces both counts
                // in each evaluation before the torsion energy reads them.
                term.domainsX = degreeX - 1;
                term.domainsY = degreeY - 1;
                term.multipleBond = multiple;
                term.bondTerm = t;
                term.n1 = n1;
                term.n2 = n2;
                term.imageN1 = imageN1;
                term.imageN2 = imageN2;
                term.indexN1 = IndexOf(n1);
                term.indexN2 = IndexOf(n2);
                m_info.twoCentreTerms.push_back(term);
                // With the setting on, the first accepted pair ends both loops, while rejected
                // pairs do not count. With it off, a bond between two four-bonded atoms can give 3
                // * 3 = 9 torsions.
                taken = m_record.oneDihedralPerBond != 0;
            }
        }
    }
}

// The cell's lattice for the images of the bonds across its faces.
void TakeLattice(CleanInfo& info, const CPBCData* cell)
{
    if (!cell)
        return;
    for (int k = 0; k < cell->LatticeDimension() && k < 3; ++k) {
        const double* vector = cell->LatticeVector(k);
        // A missing vector ends the lattice there, and the dimension counts just the vectors
        // copied before it.
        if (!vector)
            break;
        std::copy(vector, vector + 3, info.latticeVectors[k]);
        info.latticeDimension = k + 1;
    }
}

} // namespace

CleanImage CleanInfo::ImageAcross(const CBond* bond, const CleanImage& from) const
{
    CleanImage image = from;
    const int code = bond->m_CellCode;
    // No face is crossed, so the partner lies in the same image as the bond's owner.
    if (code <= 0)
        return image;
    // Shifting the flag for a by k reaches the flags for b and c. A code may name several axes at
    // once, and axes beyond the lattice dimension are ignored.
    for (int k = 0; k < latticeDimension; ++k) {
        if (code & (CPBCData::PlusA << k))
            ++image.steps[k];
        if (code & (CPBCData::MinusA << k))
            --image.steps[k];
    }
    // Worked out from the step totals, so a path that leaves the cell and returns counts as home
    // again. The shift is likewise rebuilt from the steps instead of added up along the path:
    // steps of 1, -1, 0 give a - b.
    image.away = image.steps[0] != 0 || image.steps[1] != 0 || image.steps[2] != 0;
    for (int x = 0; x < 3; ++x) {
        image.shift[x] = 0.0;
        for (int k = 0; k < latticeDimension; ++k)
            image.shift[x] += image.steps[k] * latticeVectors[k][x];
    }
    return image;
}

std::unique_ptr<CleanInfo> CleanInfo::Build(const CAtomList& list, bool allAtoms, const CCleanData* data,
                                            const CPBCData* cell)
{
    CheckCleanAllocation(sizeof(CleanInfo));
    auto info = std::make_unique<CleanInfo>();
    info->allAtoms = allAtoms;
    info->cleanData = data;
    TakeLattice(*info, cell);
    // The result is still a valid object, but with no movable atoms and no terms, so callers must
    // look at the bond terms rather than test for null.
    if (!data || !list.HasBonds())
        return info;
    TermBuilder(*info, list).Build();
    return info;
}

std::unique_ptr<CleanInfo> CleanInfo::BuildAround(const CAtomList& list, const std::vector<CAtom*>& movable,
                                                  const CCleanData* data, const CPBCData* cell)
{
    CheckCleanAllocation(sizeof(CleanInfo));
    auto info = std::make_unique<CleanInfo>();
    info->allAtoms = false;
    info->cleanData = data;
    TakeLattice(*info, cell);
    if (!data || !list.HasBonds())
        return info;

    // Null entries and repeats in movable are dropped here, so each atom gets one index and one
    // set of coordinates.
    AtomSet chosen;
    std::vector<CAtom*> movableAtoms;
    for (CAtom* atom : movable)
        if (atom && chosen.insert(atom).second)
            movableAtoms.push_back(atom);
    // An atom can be a partner of several movable atoms, and visiting it twice would duplicate its
    // terms.
    AtomSet seen;
    std::vector<CAtom*> visit;
    for (CAtom* atom : movableAtoms) {
        if (seen.insert(atom).second)
            visit.push_back(atom);
        for (int k = 0; k < Degree(atom); ++k)
            if (seen.insert(BondedPartner(atom, k)).second)
                visit.push_back(BondedPartner(atom, k));
    }

    // The list order of the passes is tag order where every atom a term can
    // name (the visited atoms and their neighbours) sits at its tag.
    auto atItsTag = [&list](const CAtom* atom) { return list.AtomByTag(atom->Tag()) == atom; };
    // A positive one-centre weight calls for slots on atoms far from the movable ones, which the
    // short visit would miss.
    bool local = !(data->record.oneCentreDihedralWeight > 0.0);
    for (std::size_t i = 0; local && i < visit.size(); ++i) {
        local = atItsTag(visit[i]);
        for (int k = 0; local && k < Degree(visit[i]); ++k)
            local = atItsTag(BondedPartner(visit[i], k));
    }
    if (!local) {
        // The chosen set stands in for the marks, so the full pass frees the same atoms without
        // reading or changing any flag.
        TermBuilder(*info, list, &chosen).Build();
        return info;
    }
    const auto byTag = [](const CAtom* a, const CAtom* b) { return a->Tag() < b->Tag(); };
    // Both arrays need the same order as a full pass: this one sets the movable indices and the
    // coordinate layout, the next the order of the terms.
    std::sort(movableAtoms.begin(), movableAtoms.end(), byTag);
    std::sort(visit.begin(), visit.end(), byTag);
    TermBuilder(*info, list).BuildAround(movableAtoms, std::move(visit));
    return info;
}
