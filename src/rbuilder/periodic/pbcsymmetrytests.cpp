// Space-group tests of a CPBCData cell against a structure: consistency,
// subgroups, detection of the highest group, lookups by number and by
// operations, and the linking of atoms that are symmetry images.

#include "rbuilder/periodic/pbcdata.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/periodic/fractionalindex.h"
#include "rbuilder/periodic/spacegroup.h"
#include "utils/math/mathutil.h"

#include <algorithm>
#include <vector>

namespace {

bool OperationsEqual(const CSpaceGroup& a, int opA, const CSpaceGroup& b, int opB, int dim, double tolerance)
{
    for (int r = 0; r < dim; ++r)
        if (!PosFactorsEqual(a.m_operations[r][size_t(opA)], b.m_operations[r][size_t(opB)], tolerance))
            return false;
    return true;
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
    const double cartesianTolerance = tolerance * LongestCellLength();
    // markedFor[k] == i: atom k already serves an image of atom i.
    std::vector<int> markedFor(size_t(atomCount), -1);
    std::vector<CSpaceGroup::Point> images;
    for (int i = 0; i < atomCount; ++i) {
        const double* f = fractional + 3 * i;
        const int imageCount = group->EquivalentPositions(f, &images, true, nullptr, tolerance, 0);
        if (imageCount == 0)
            return false;
        if (elementCounts.value(elements[i]) < imageCount)
            return false;
        if (imageCount == 1)
            continue;
        double atomAt[3] = {0, 0, 0};
        FractionalToCartesian(f, atomAt, false);
        for (int j = 1; j < imageCount; ++j) {
            double image[3] = {0, 0, 0};
            FractionalToCartesian(images[size_t(j)].data(), image, false);
            for (int k = 0; k < 3; ++k)
                image[k] += homeCell[3 * i + k] - atomAt[k];
            const int partner = index.FindFirst(images[size_t(j)].data(), [&](int k) {
                return k != i && elements[k] == elements[i] && markedFor[size_t(k)] != i
                    && IsPeriodicImageNear(homeCell + 3 * k, image, cartesianTolerance);
            });
            if (partner < 0)
                return false;
            markedFor[size_t(partner)] = i;
        }
    }
    return true;
}

bool CPBCData::IsStructureConsistent(int id, const Structure& structure, double tolerance) const
{
    return IsStructureConsistent(id, structure.count, structure.fractional.data(), structure.homeCell.data(),
                                 structure.elements.data(), structure.elementCounts, tolerance);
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
    for (int id = GroupCount(unsigned(dim)); id >= 1; --id) {
        const CSpaceGroup* group = FindSpaceGroup(id, unsigned(dim));
        if (!group || !group->m_loaded)
            continue;
        if (IsStructureConsistent(id, structure, tolerance))
            return id;
    }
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
