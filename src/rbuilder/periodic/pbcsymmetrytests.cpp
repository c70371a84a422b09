// Space-group tests of a CPBCData cell against a structure: consistency,
// subgroups, detection of the highest group, lookups by number and by
// operations, and the linking of atoms that are symmetry images.

#include "rbuilder/periodic/pbcdata.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/periodic/fractionalindex.h"
#include "rbuilder/periodic/spacegroup.h"
#include "rbuilder/periodic/spacegroupgeneration.h"
#include "utils/math/mathutil.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

namespace {

bool OperationsEqual(const CSpaceGroup& a, int opA, const CSpaceGroup& b, int opB, int dim, double tolerance)
{
    for (int r = 0; r < dim; ++r)
        if (!PosFactorsEqual(a.m_operations[r][size_t(opA)], b.m_operations[r][size_t(opB)], tolerance))
            return false;
    return true;
}


// Whether two fractional points differ by at most limit in each of the
// first n coordinates, modulo whole cells.
bool PbcWithinModuloOne(const double* p, const double* q, int n, double limit)
{
    for (int k = 0; k < n; ++k) {
        double d = std::abs(p[k] - q[k]);
        d -= std::floor(d);
        if (std::min(d, 1 - d) > limit)
            return false;
    }
    return true;
}

// The partner search of the consistency test over every atom, in the order
// of order with atom promoted (when not -1) moved up to follow the first
// leading entries: the result does not depend on the order, since each
// atom's images are matched on their own. failedAtom gets the first atom
// whose images find no partners.
//
// An atom that passes with every image far inside the tolerance of its
// partner (a sixteenth of it), in a cell of three dimensions, passes for
// its partners too: a partner's images are the same places moved by less
// than the tolerance, onto the same atoms. Distinct images closer than
// three times the tolerance, or images taken as one that lie further apart
// than a sixteenth of it, leave the partners to their own test. A symmetric crystal is
// then tested one orbit at a time instead of one atom at a time.
bool PbcAtomsFitGroup(const CPBCData& cell, const CSpaceGroup& group, const CFractionalIndex& index,
                      int atomCount, const double* fractional, const double* homeCell, const int* elements,
                      const QMap<int, int>& elementCounts, double tolerance, const std::vector<int>& order,
                      int leading, int promoted, int* failedAtom)
{
    if (failedAtom)
        *failedAtom = -1;
    const int dim = cell.LatticeDimension();
    const double cartesianTolerance = tolerance * cell.LongestCellLength();
    const double margin = tolerance / 16;
    // markedFor[k] == i: atom k already serves an image of atom i.
    std::vector<int> markedFor(size_t(atomCount), -1);
    std::vector<char> passes(size_t(atomCount), 0);
    std::vector<CSpaceGroup::Point> images;
    std::vector<int> partners;
    auto imagesKeepApart = [&](const double* f) {
        for (size_t a = 0; a < images.size(); ++a)
            for (size_t b = a + 1; b < images.size(); ++b)
                if (PbcWithinModuloOne(images[a].data(), images[b].data(), dim, 3 * tolerance))
                    return false;
        // Every operation's image on one of the distinct ones.
        for (int op = 0; op < group.m_operationCount; ++op) {
            double image[3] = {f[0], f[1], f[2]};
            if (!group.ApplyOperation(op, f, image))
                return false;
            if (std::none_of(images.begin(), images.end(), [&](const CSpaceGroup::Point& distinct) {
                    return PbcWithinModuloOne(image, distinct.data(), dim, margin);
                }))
                return false;
        }
        return true;
    };
    auto fits = [&](int i) {
        const double* f = fractional + 3 * i;
        const int imageCount = group.EquivalentPositions(f, &images, true, nullptr, tolerance, 0);
        if (imageCount == 0 || elementCounts.value(elements[i]) < imageCount)
            return false;
        if (imageCount == 1)
            return true;
        double atomAt[3] = {0, 0, 0};
        cell.FractionalToCartesian(f, atomAt, false);
        bool close = dim == 3;
        partners.clear();
        for (int j = 1; j < imageCount; ++j) {
            double image[3] = {0, 0, 0};
            cell.FractionalToCartesian(images[size_t(j)].data(), image, false);
            for (int k = 0; k < 3; ++k)
                image[k] += homeCell[3 * i + k] - atomAt[k];
            const int partner = index.FindFirst(images[size_t(j)].data(), [&](int k) {
                return k != i && elements[k] == elements[i] && markedFor[size_t(k)] != i
                    && cell.IsPeriodicImageNear(homeCell + 3 * k, image, cartesianTolerance);
            });
            if (partner < 0)
                return false;
            markedFor[size_t(partner)] = i;
            partners.push_back(partner);
            close = close && PbcWithinModuloOne(fractional + 3 * partner, images[size_t(j)].data(), 3, margin)
                && cell.IsPeriodicImageNear(homeCell + 3 * partner, image, cartesianTolerance / 16);
        }
        if (close && imagesKeepApart(f))
            for (int partner : partners)
                passes[size_t(partner)] = 1;
        return true;
    };
    auto holds = [&](int i) { return passes[size_t(i)] || fits(i); };
    const auto leadEnd = order.begin() + std::min<std::ptrdiff_t>(leading, std::ptrdiff_t(order.size()));
    if (promoted >= 0 && std::find(order.begin(), leadEnd, promoted) != leadEnd)
        promoted = -1;
    auto fail = [failedAtom](int i) {
        if (failedAtom)
            *failedAtom = i;
        return false;
    };
    for (auto it = order.begin(); it != leadEnd; ++it)
        if (!holds(*it))
            return fail(*it);
    if (promoted >= 0 && !holds(promoted))
        return fail(promoted);
    for (auto it = leadEnd; it != order.end(); ++it)
        if (*it != promoted && !holds(*it))
            return fail(*it);
    return true;
}

// Whether every operation of small is one of large's. Operations are
// compared exactly: rotation factors are whole numbers and translations
// multiples of 1/24 in every record of the database; a record with any other
// value is taken to contain nothing but itself. The answers are kept per
// pair until the records change.
class CPbcOperationContainment
{
public:
    bool Contains(const CSpaceGroup& large, const CSpaceGroup& small)
    {
        if (&large == &small)
            return true;
        if (m_generation != SpaceGroupDatabaseGeneration()) {
            m_generation = SpaceGroupDatabaseGeneration();
            m_keys.clear();
            m_answers.clear();
        }
        const auto pair = std::make_pair(&large, &small);
        const auto known = m_answers.find(pair);
        if (known != m_answers.end())
            return known->second;
        const std::vector<quint64>& a = KeysOf(large);
        const std::vector<quint64>& b = KeysOf(small);
        const bool contained = !a.empty() && !b.empty() && b.size() <= a.size()
            && std::includes(a.begin(), a.end(), b.begin(), b.end());
        m_answers.emplace(pair, contained);
        return contained;
    }

private:
    const std::vector<quint64>& KeysOf(const CSpaceGroup& group)
    {
        auto it = m_keys.find(&group);
        if (it != m_keys.end())
            return it->second;
        std::vector<quint64> keys;
        const int count = group.m_operationCount;
        bool exact = group.m_loaded && count > 0;
        for (int r = 0; r < 3 && exact; ++r)
            exact = int(group.m_operations[r].size()) >= count;
        for (int op = 0; op < count && exact; ++op) {
            quint64 key = 0;
            for (int r = 0; r < 3 && exact; ++r) {
                const CPosFactors& row = group.m_operations[r][size_t(op)];
                for (int c = 0; c < 3; ++c) {
                    const double factor = row[c];
                    exact = exact && std::abs(factor - std::round(factor)) < 1e-9 && std::abs(factor) <= 3;
                    key = key * 8 + quint64(std::lround(factor) + 3);
                }
                const double shift = 24 * (row[3] - std::floor(row[3]));
                exact = exact && std::abs(shift - std::round(shift)) < 1e-6;
                key = key * 32 + quint64(std::lround(shift) % 24);
            }
            keys.push_back(key);
        }
        if (!exact)
            keys.clear();
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        return m_keys.emplace(&group, std::move(keys)).first->second;
    }

    int m_generation = -1;
    std::map<const CSpaceGroup*, std::vector<quint64>> m_keys;
    std::map<std::pair<const CSpaceGroup*, const CSpaceGroup*>, bool> m_answers;
};

CPbcOperationContainment& PbcOperationContainment()
{
    static CPbcOperationContainment containment;
    return containment;
}

// The cell as the group tests see it: dimension, lattice vectors, lengths
// and angles.
std::vector<double> PbcSymmetryTestCellKey(const CPBCData& cell)
{
    std::vector<double> key = { double(cell.LatticeDimension()) };
    for (int i = 0; i < 3; ++i) {
        const double* v = cell.LatticeVector(i);
        if (v)
            key.insert(key.end(), v, v + 3);
        key.push_back(cell.CellLength(unsigned(i)));
        key.push_back(cell.CellAngle(unsigned(i)));
    }
    return key;
}

// What the group tests found for the structure tested last, per tolerance:
// the result of every group and the atom that failed each. The results
// depend only on the structure (elements, wrapped fractional and home-cell
// positions), the cell and the group records, which together are the key:
// the repeated searches of one update, and an update that changed nothing,
// look them up instead of testing the atoms again. After an edit the atoms
// that changed are tested first, then the atom that failed a group before:
// a group that the edit broke, or that was broken before, fails at once
// instead of after half the atoms.
struct CPbcGroupTestMemo
{
    struct AtTolerance
    {
        double tolerance = 0;
        // Per id: 1 consistent, 0 not.
        std::vector<char> consistent;
        std::vector<int> failedAtom;
    };

    std::vector<double> cell;
    int generation = -1;
    int count = -1;
    std::vector<double> fractional;
    std::vector<double> homeCell;
    std::vector<int> elements;
    // The buffers of the structure last built from atoms, known to hold
    // what the key holds.
    const double* builtFractional = nullptr;
    const double* builtHomeCell = nullptr;
    // The atoms that changed since the structure before, then the others.
    std::vector<int> order;
    int changedCount = 0;
    // The results for the structure before, for their failing atoms.
    std::vector<AtTolerance> previous;
    std::vector<AtTolerance> tolerances;
};

CPbcGroupTestMemo& PbcGroupTestMemo()
{
    static CPbcGroupTestMemo memo;
    return memo;
}

// Makes the memo describe the structure (count, fractional, home-cell and
// element arrays) in the cell; kept results stay when it already does.
void PbcDescribe(CPbcGroupTestMemo& memo, const std::vector<double>& cell, int count,
                 const std::vector<double>& fractional, const std::vector<double>& homeCell,
                 const std::vector<int>& elements)
{
    const bool sameFrame
        = memo.generation == SpaceGroupDatabaseGeneration() && memo.cell == cell && memo.count == count;
    if (sameFrame && memo.elements == elements && memo.fractional == fractional && memo.homeCell == homeCell)
        return;
    std::vector<int> changed, unchanged;
    for (int i = 0; i < count; ++i) {
        const size_t row = 3 * size_t(i);
        const bool same = sameFrame && memo.elements[size_t(i)] == elements[size_t(i)]
            && std::equal(&fractional[row], &fractional[row] + 3, &memo.fractional[row])
            && std::equal(&homeCell[row], &homeCell[row] + 3, &memo.homeCell[row]);
        (same ? unchanged : changed).push_back(i);
    }
    memo.previous.clear();
    if (sameFrame)
        memo.previous.swap(memo.tolerances);
    memo.tolerances.clear();
    memo.changedCount = int(changed.size());
    memo.order = std::move(changed);
    memo.order.insert(memo.order.end(), unchanged.begin(), unchanged.end());
    memo.generation = SpaceGroupDatabaseGeneration();
    memo.cell = cell;
    memo.count = count;
    memo.fractional = fractional;
    memo.homeCell = homeCell;
    memo.elements = elements;
    memo.builtFractional = memo.builtHomeCell = nullptr;
}

// The ids of a dimension, groups with more operations first, higher ids
// first among equals: the order in which a search meets the best group first
// and finds the groups that contain a smaller one before it.
std::vector<int> PbcIdsByOperationCount(int dim)
{
    std::vector<std::pair<int, int>> keyed;
    for (int id = GroupCount(unsigned(dim)); id >= 1; --id) {
        const CSpaceGroup* group = FindSpaceGroup(id, unsigned(dim));
        if (group && group->m_loaded)
            keyed.emplace_back(group->m_operationCount, id);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first > b.first; });
    std::vector<int> ids;
    ids.reserve(keyed.size());
    for (const auto& entry : keyed)
        ids.push_back(entry.second);
    return ids;
}

} // namespace


CPBCData::Structure CPBCData::BuildStructure(const CAtomList* atoms) const
{
    Structure structure;
    if (!atoms)
        return structure;
    const int dim = m_latticeDim;
    const int count = atoms->Count();
    structure.count = count;
    structure.fractional.assign(3 * size_t(count), 0.0);
    structure.homeCell.assign(3 * size_t(count), 0.0);
    structure.elements.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const CAtom* atom = atoms->AtomAt(i);
        const double* p = atom->Position();
        double f[3] = {0, 0, 0};
        CartesianToFractional(p, f, false);
        double* wrapped = &structure.fractional[3 * size_t(i)];
        std::copy(f, f + 3, wrapped);
        WrapFractionalCoordinates(wrapped, dim, false, PBCTolerance);
        double atWrapped[3] = {0, 0, 0}, atUnwrapped[3] = {0, 0, 0};
        FractionalToCartesian(wrapped, atWrapped, false);
        FractionalToCartesian(f, atUnwrapped, false);
        for (int k = 0; k < 3; ++k)
            structure.homeCell[3 * size_t(i) + size_t(k)] = p[k] + atWrapped[k] - atUnwrapped[k];
        structure.elements[size_t(i)] = atom->AtomicNumber();
    }
    atoms->CountElements(structure.elementCounts);
    // The memo of the group tests takes the new structure in and trusts its
    // buffers from now on: a search asks about it once per group.
    CPbcGroupTestMemo& memo = PbcGroupTestMemo();
    PbcDescribe(memo, PbcSymmetryTestCellKey(*this), count, structure.fractional, structure.homeCell,
                structure.elements);
    memo.builtFractional = structure.fractional.data();
    memo.builtHomeCell = structure.homeCell.data();
    return structure;
}

bool CPBCData::IsStructureConsistent(int id, int atomCount, const double* fractional, const double* homeCell,
                                     const int* elements, const QMap<int, int>& elementCounts,
                                     double tolerance) const
{
    const int dim = m_latticeDim;
    if (!IsValidLatticeDim(unsigned(dim)) || !IsValidGroupNumber(id, unsigned(dim)))
        return false;
    if (dim == 0)
        return id == 1;
    const CSpaceGroup* group = FindSpaceGroup(id, unsigned(dim));
    if (!group || !group->m_loaded || !CellFitsLatticeType(group->m_latticeType, group->m_uniqueAxis, tolerance))
        return false;
    if (atomCount <= 0)
        return true;
    if (!fractional || !homeCell || !elements)
        return false;

    // Partners are looked up by their fractional position; the first that
    // qualifies in list order is taken, as a scan of the list would.
    const CFractionalIndex index(fractional, atomCount, dim, tolerance);
    std::vector<int> order(static_cast<size_t>(atomCount));
    std::iota(order.begin(), order.end(), 0);
    return PbcAtomsFitGroup(*this, *group, index, atomCount, fractional, homeCell, elements, elementCounts,
                            tolerance, order, 0, -1, nullptr);
}

bool CPBCData::IsStructureConsistent(int id, const Structure& structure, double tolerance) const
{
    const int dim = m_latticeDim;
    if (!IsValidLatticeDim(unsigned(dim)) || !IsValidGroupNumber(id, unsigned(dim)))
        return false;
    if (dim == 0)
        return id == 1;
    const CSpaceGroup* group = FindSpaceGroup(id, unsigned(dim));
    if (!group || !group->m_loaded || !CellFitsLatticeType(group->m_latticeType, group->m_uniqueAxis, tolerance))
        return false;
    if (structure.count <= 0)
        return true;

    // The full database first: loading records makes kept results stale.
    for (int other = 1; other <= GroupCount(unsigned(dim)); ++other)
        FindSpaceGroup(other, unsigned(dim));
    CPbcGroupTestMemo& memo = PbcGroupTestMemo();
    const std::vector<double> cell = PbcSymmetryTestCellKey(*this);
    const bool built = structure.fractional.data() == memo.builtFractional
        && structure.homeCell.data() == memo.builtHomeCell && structure.count == memo.count
        && memo.generation == SpaceGroupDatabaseGeneration() && memo.cell == cell;
    if (!built)
        PbcDescribe(memo, cell, structure.count, structure.fractional, structure.homeCell, structure.elements);
    for (const CPbcGroupTestMemo::AtTolerance& entry : memo.tolerances)
        if (entry.tolerance == tolerance)
            return entry.consistent[size_t(id)] != 0;

    // Every group at once, largest first: a group whose operations all
    // belong to a group found consistent in the same setting maps every atom
    // onto atoms as that group does, and needs no atom test.
    CPbcGroupTestMemo::AtTolerance entry;
    entry.tolerance = tolerance;
    entry.consistent.assign(size_t(GroupCount(unsigned(dim))) + 1, 0);
    entry.failedAtom.assign(entry.consistent.size(), -1);
    const std::vector<int>* failedBefore = nullptr;
    for (const CPbcGroupTestMemo::AtTolerance& before : memo.previous)
        if (before.tolerance == tolerance && before.failedAtom.size() == entry.failedAtom.size())
            failedBefore = &before.failedAtom;
    const CFractionalIndex index(structure.fractional.data(), structure.count, dim, tolerance);
    std::vector<const CSpaceGroup*> tested;
    for (int other : PbcIdsByOperationCount(dim)) {
        const CSpaceGroup* candidate = FindSpaceGroup(other, unsigned(dim));
        if (!CellFitsLatticeType(candidate->m_latticeType, candidate->m_uniqueAxis, tolerance))
            continue;
        bool consistent = std::any_of(tested.begin(), tested.end(), [candidate](const CSpaceGroup* larger) {
            return PbcOperationContainment().Contains(*larger, *candidate);
        });
        if (!consistent) {
            const int promoted = failedBefore ? (*failedBefore)[size_t(other)] : -1;
            consistent = PbcAtomsFitGroup(*this, *candidate, index, structure.count, structure.fractional.data(),
                                          structure.homeCell.data(), structure.elements.data(),
                                          structure.elementCounts, tolerance, memo.order, memo.changedCount,
                                          promoted < structure.count ? promoted : -1,
                                          &entry.failedAtom[size_t(other)]);
            if (consistent)
                tested.push_back(candidate);
        }
        entry.consistent[size_t(other)] = consistent;
    }
    memo.tolerances.push_back(std::move(entry));
    return memo.tolerances.back().consistent[size_t(id)] != 0;
}

bool CPBCData::IsGroupConsistent(int id, const CAtomList* atoms) const
{
    const int dim = m_latticeDim;
    if (!IsValidLatticeDim(unsigned(dim)) || !IsValidGroupNumber(id, unsigned(dim)))
        return false;
    if (dim == 0)
        return id == 1;
    const CSpaceGroup* group = FindSpaceGroup(id, unsigned(dim));
    if (!group || !group->m_loaded || !CellFitsLatticeType(group->m_latticeType, group->m_uniqueAxis, PBCTolerance))
        return false;
    if (!atoms || atoms->Count() == 0)
        return true;
    return IsStructureConsistent(id, BuildStructure(atoms), PBCTolerance);
}

bool CPBCData::IsSubgroup(int idA, int idB, double tolerance, int dim) const
{
    const int d = DimensionIndex(dim);
    if (!IsValidGroupNumber(idA, unsigned(d)) || !IsValidGroupNumber(idB, unsigned(d)))
        return false;
    const CSpaceGroup* a = FindSpaceGroup(idA, unsigned(d));
    const CSpaceGroup* b = FindSpaceGroup(idB, unsigned(d));
    if (!a || !b)
        return false;
    if (a == b)
        return true;
    if (d == 0 || !CellFitsLatticeType(b->m_latticeType, b->m_uniqueAxis, tolerance))
        return false;
    if (m_emptyContents)
        return true;
    if (b->m_operationCount > a->m_operationCount)
        return false;
    const int countA = std::min<int>(a->m_operationCount, int(a->m_operations[0].size()));
    const int countB = std::min<int>(b->m_operationCount, int(b->m_operations[0].size()));
    for (int opB = 0; opB < countB; ++opB) {
        bool found = false;
        for (int opA = 0; opA < countA && !found; ++opA)
            found = OperationsEqual(*a, opA, *b, opB, d, tolerance);
        if (!found)
            return false;
    }
    return true;
}

int CPBCData::HighestConsistentGroup(const Structure& structure, double tolerance) const
{
    const int dim = m_latticeDim;
    // Without atoms every group that fits the cell passes and there is no
    // symmetry to use: the highest id, as ever. A supercell of a symmetric
    // structure fits groups of several sizes; the largest uses all of its
    // symmetry, and the highest id decides only among equals.
    if (structure.count == 0) {
        for (int id = GroupCount(unsigned(dim)); id >= 1; --id)
            if (IsStructureConsistent(id, structure, tolerance))
                return id;
        return 1;
    }
    for (int id : PbcIdsByOperationCount(dim))
        if (IsStructureConsistent(id, structure, tolerance))
            return id;
    return 1;
}

void CPBCData::DetectSpaceGroup(const CAtomList* atoms)
{
    m_emptyContents = !atoms || atoms->Count() == 0;
    if (m_latticeDim < 1 || m_latticeDim > 3 || !atoms) {
        SetActiveSpaceGroup(1, true, atoms);
        return;
    }
    const int id = HighestConsistentGroup(BuildStructure(atoms), PBCTolerance);
    SetActiveSpaceGroup(id, true, atoms);
}

void CPBCData::FindApproximateGroups(const CAtomList* atoms)
{
    m_emptyContents = !atoms || atoms->Count() == 0;
    if (m_latticeDim < 1 || m_latticeDim > 3 || !atoms)
        return;
    const int id = HighestConsistentGroup(BuildStructure(atoms), m_symmTolerance);
    SetApproximateBaseGroup(id, true, atoms);
}

int CPBCData::SpaceGroupIdForNumber(int dim, int number) const
{
    if (dim < 0 || dim > 3)
        return 0;
    if (dim == 3)
        SpaceGroupDatabase(true);
    for (int id = 1; id <= GroupCount(unsigned(dim)); ++id) {
        const CSpaceGroup* group = FindSpaceGroup(id, unsigned(dim));
        if (group && group->m_number == number)
            return id;
    }
    return 0;
}

CSpaceGroup* CPBCData::FindGroupByOperations(const std::vector<std::vector<CPosFactors>>* operations) const
{
    const int dim = m_latticeDim;
    if (dim < 1 || dim > 3 || !operations || int(operations->size()) < dim)
        return nullptr;
    if (dim == 3)
        SpaceGroupDatabase(true);
    size_t length = (*operations)[0].size();
    for (int r = 1; r < dim; ++r)
        length = std::min(length, (*operations)[size_t(r)].size());
    for (int id = 1; id <= GroupCount(unsigned(dim)); ++id) {
        CSpaceGroup* group = FindSpaceGroup(id, unsigned(dim));
        if (!group || !group->m_loaded || group->m_operationCount != int(length))
            continue;
        if (dim >= 2 && !CellFitsLatticeType(group->m_latticeType, group->m_uniqueAxis, PBCTolerance))
            continue;
        bool all = int(group->m_operations[0].size()) >= group->m_operationCount;
        for (int op = 0; op < group->m_operationCount && all; ++op) {
            bool found = false;
            for (size_t l = 0; l < length && !found; ++l) {
                found = true;
                for (int r = 0; r < dim && found; ++r)
                    found = PosFactorsEqual(group->m_operations[r][size_t(op)], (*operations)[size_t(r)][l],
                                            PBCTolerance);
            }
            all = found;
        }
        if (all)
            return group;
    }
    return nullptr;
}

void CPBCData::DetectSymmetryImages(CAtomList* atoms)
{
    DetectSpaceGroup(atoms);
    const int active = ActiveSpaceGroup(-1);
    if (IsValidGroupNumber(active, unsigned(m_latticeDim)))
        SetActivePossibleSpaceGroup(m_possibleGroups[m_latticeDim].indexOf(active), true, -1);

    const CSpaceGroup* group = ActivePossibleSpaceGroupRecord(-1);
    if (!atoms || atoms->Count() == 0 || !group || !group->m_loaded)
        return;

    const int count = atoms->Count();
    for (int i = 0; i < count; ++i) {
        CAtom* atom = atoms->AtomAt(i);
        CSymmetryOrigin origin = atom->GetSymmetryOrigin();
        origin.ClearFirstSource();
        atom->SetSymmetryOrigin(origin);
    }

    const Structure structure = BuildStructure(atoms);
    const CFractionalIndex index(structure.fractional.data(), count, m_latticeDim, PBCTolerance);
    const double cartesianTolerance = PBCTolerance * LongestCellLength();
    std::vector<CSpaceGroup::Point> images;
    std::vector<int> operationOfImage;
    for (int s = 0; s < count; ++s) {
        CAtom* source = atoms->AtomAt(s);
        if (source->GetSymmetryOrigin().m_FirstSource)
            continue;
        const double* f = &structure.fractional[3 * size_t(s)];
        const double* home = &structure.homeCell[3 * size_t(s)];
        const int imageCount = group->EquivalentPositions(f, &images, true, &operationOfImage, PBCTolerance, 0);
        double sourceAt[3] = {0, 0, 0};
        FractionalToCartesian(f, sourceAt, false);
        int imageNumber = 0;
        for (int j = 0; j < imageCount; ++j) {
            double image[3] = {0, 0, 0};
            FractionalToCartesian(images[size_t(j)].data(), image, false);
            for (int k = 0; k < 3; ++k)
                image[k] += home[k] - sourceAt[k];
            // An image is an atom of the source's element: two different
            // atoms sharing a site are not images of each other.
            const int linked = index.FindFirst(images[size_t(j)].data(), [&](int k) {
                return k != s && structure.elements[size_t(k)] == structure.elements[size_t(s)]
                    && !atoms->AtomAt(k)->GetSymmetryOrigin().m_FirstSource
                    && IsPeriodicImageNear(&structure.homeCell[3 * size_t(k)], image, cartesianTolerance);
            });
            if (linked < 0)
                continue;
            CAtom* target = atoms->AtomAt(linked);
            CSymmetryOrigin origin = target->GetSymmetryOrigin();
            origin.m_FirstSource = source;
            origin.m_FirstImage = ++imageNumber;
            origin.m_FirstOperation = operationOfImage[size_t(j)];
            target->SetSymmetryOrigin(origin);
        }
    }
}
