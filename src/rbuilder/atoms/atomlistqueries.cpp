/*
 * Answers read-only questions about an atom list: extents, counts, yes/no tests, searches,
 * weighted centre and second moments. Most answers come from one pass over m_Atoms, while the
 * tests on optimisation flags and reaction coordinates depend on the position in the list, because
 * a Z-matrix gives the first three atoms fewer coordinates. Layer counts feed the layer tests, and
 * the reaction coordinate methods share one ordered collection built anew on each call. Centre and
 * moments share the same weighting codes. Searches return pointers to atoms the list still owns,
 * or null when nothing fits.
 */
#include "rbuilder/atoms/atomlist.h"

#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/periodic/symmetryoperation.h"
#include "utils/math/mathutil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// ---- Geometric measures

void CAtomList::GetMinCoordinates(double* out) const
{
    // With no atoms the output keeps its old contents, so a caller that may hold an empty list
    // must preset it.
    if (!out || m_Atoms.empty())
        return;
    // Starting from the first atom rather than from zero keeps the origin out of the box: atoms at
    // x = 4 and 7 give a minimum of 4, not 0.
    for (int a = 0; a < 3; ++a)
        out[a] = m_Atoms.front()->Position()[a];
    for (const auto& atom : m_Atoms) {
        for (int a = 0; a < 3; ++a)
            out[a] = std::min(out[a], atom->Position()[a]);
    }
}

void CAtomList::GetMaxCoordinates(double* out) const
{
    if (!out || m_Atoms.empty())
        return;
    for (int a = 0; a < 3; ++a)
        out[a] = m_Atoms.front()->Position()[a];
    for (const auto& atom : m_Atoms) {
        for (int a = 0; a < 3; ++a)
            out[a] = std::max(out[a], atom->Position()[a]);
    }
}

// ---- Helpers

namespace {

// Weighting 1 and 2 take the mass of isotopologue 0 and differ only in the last argument to
// GetMass; 3 takes the atomic number, and other values weigh each atom equally.
double Weight(const CAtom* atom, int weighting)
{
    switch (weighting) {
    case 1:
        return atom->massData.GetMass(0, false, false);
    case 2:
        return atom->massData.GetMass(0, false, true);
    case 3:
        // Numbers outside 1 to 109 weigh 0, so such atoms have no pull on a centre weighted by
        // atomic number.
        return atom->AtomicNumber() >= 1 && atom->AtomicNumber() <= 109 ? double(atom->AtomicNumber()) : 0.0;
    default:
        return 1.0;
    }
}

} // namespace

double CAtomList::AtomWeight(const CAtom* atom, int weighting)
{
    return Weight(atom, weighting);
}

namespace {

// Whether a Z-matrix gives the atom at a position this coordinate (0 bond,
// 1 angle, 2 dihedral): the first three atoms lack some.
bool CoordinateCounts(int position, int coordinate, bool allCoordinates)
{
    // Positions count from 0: position 0 has no coordinate, 1 has the bond, 2 the bond and angle,
    // and from 3 on all three exist. With allCoordinates the position does not matter.
    return allCoordinates || coordinate < position;
}

// Gives null unless the atom has exactly one bond, so callers can use the result both as the test
// and as the answer.
CAtom* PartnerOfSingleBond(const CAtom* atom)
{
    const CBondList& bonds = atom->GetBondList();
    return bonds.CountBonds(false) == 1 ? bonds.GetBond(0)->m_SecondAtom : nullptr;
}

} // namespace

int CAtomList::LayerOf(const CAtom* atom)
{
    return atom->GetONIOMData().m_Layer;
}

// ---- Counts and sums

int CAtomList::AtomCount(bool skipDummies) const
{
    if (!skipDummies)
        return Count();
    return int(std::count_if(m_Atoms.begin(), m_Atoms.end(), [](const auto& atom) { return !atom->IsDummy(); }));
}

// Each atom contributes the bonds in its own list, so a bond between two atoms is met twice, once
// from either end, and the sum is halved. With skipDummies the dummies' own lists are left out as
// well, which keeps both ends in step.
int CAtomList::BondCount(bool skipDummies) const
{
    int sum = 0;
    for (const auto& atom : m_Atoms) {
        if (!skipDummies || !atom->IsDummy())
            sum += atom->GetBondList().CountBonds(skipDummies);
    }
    return sum / 2;
}

int CAtomList::CountElement(int element) const
{
    return int(std::count_if(m_Atoms.begin(), m_Atoms.end(),
                             [element](const auto& atom) { return atom->AtomicNumber() == element; }));
}

void CAtomList::CountElements(QMap<int, int>& counts) const
{
    // Old entries go first, so afterwards the keys are just the elements present, in ascending
    // order, each with a count of at least 1.
    counts.clear();
    for (const auto& atom : m_Atoms)
        ++counts[atom->AtomicNumber()];
}

int CAtomList::CountAtomsInLayer(int layer) const
{
    return int(std::count_if(m_Atoms.begin(), m_Atoms.end(),
                             [layer](const auto& atom) { return LayerOf(atom.get()) == layer; }));
}

void CAtomList::CountLayers(int& low, int& medium, int& high) const
{
    low = CountAtomsInLayer(CONIOMData::Low);
    medium = CountAtomsInLayer(CONIOMData::Medium);
    high = CountAtomsInLayer(CONIOMData::High);
}

int CAtomList::CountAtomsWithMass(int isotopologue, double mass) const
{
    return int(std::count_if(m_Atoms.begin(), m_Atoms.end(), [&](const auto& atom) {
        // The comparison is exact, without a tolerance, so the mass passed in must be the very
        // value that GetMass returns.
        return atom->massData.GetMass(isotopologue, true, true) == mass;
    }));
}

double CAtomList::TotalNuclearCharge() const
{
    double sum = 0;
    for (const auto& atom : m_Atoms)
        sum += atom->NuclearCharge();
    return sum;
}

int CAtomList::RealNuclearCharge() const
{
    int sum = 0;
    for (const auto& atom : m_Atoms)
        sum += atom->RealElementNumber();
    return sum;
}

int CAtomList::CoreElectronCount() const
{
    int sum = 0;
    for (const auto& atom : m_Atoms)
        sum += atom->CoreElectronCount();
    return sum;
}

int CAtomList::CountNegativeOptFlags() const
{
    int sum = 0;
    for (const auto& atom : m_Atoms)
        sum += atom->NegativeOptFlagCount();
    return sum;
}

// Counts flags other than 1 on the coordinates a Z-matrix really has. Dummies are skipped but
// still hold their position. With four real atoms and every flag 0 the atoms add 0, 1, 1 and 3,
// giving 5; with allCoordinates each adds 3, giving 12.
int CAtomList::CountNonDefaultOptFlags(bool allCoordinates) const
{
    int count = 0;
    for (int position = 0; position < Count(); ++position) {
        const CAtom* atom = AtomAt(position);
        if (atom->IsDummy())
            continue;
        if (!allCoordinates && position == 2) {
            // The third atom counts once at most.
            if (atom->GetOptFlag(0) != 1 || atom->GetOptFlag(1) != 1)
                ++count;
            // The general loop below would count this atom's bond and angle separately.
            continue;
        }
        for (int coordinate = 0; coordinate < 3; ++coordinate) {
            if (CoordinateCounts(position, coordinate, allCoordinates) && atom->GetOptFlag(coordinate) != 1)
                ++count;
        }
    }
    return count;
}

int CAtomList::MaxAtomicNumber() const
{
    // An empty list returns this starting value, the lowest int, so callers must check for atoms
    // or clamp the result before using it as a size or index.
    int largest = std::numeric_limits<int>::min();
    for (const auto& atom : m_Atoms)
        largest = std::max(largest, atom->AtomicNumber());
    return largest;
}

int CAtomList::MinAtomicNumber() const
{
    // As with the maximum, an empty list returns the starting value, here the largest int.
    int smallest = std::numeric_limits<int>::max();
    for (const auto& atom : m_Atoms)
        smallest = std::min(smallest, atom->AtomicNumber());
    return smallest;
}

int CAtomList::MaxBondCount() const
{
    int largest = 0;
    for (const auto& atom : m_Atoms)
        largest = std::max(largest, atom->GetBondList().CountBonds(false));
    return largest;
}

// ---- Tests

bool CAtomList::HasBonds() const
{
    return std::any_of(m_Atoms.begin(), m_Atoms.end(), [](const auto& atom) { return atom->HasBondList(); });
}

bool CAtomList::HasMMData() const
{
    return std::any_of(m_Atoms.begin(), m_Atoms.end(), [](const auto& atom) { return atom->HasMMData(); });
}

bool CAtomList::HasMasses() const
{
    return std::any_of(m_Atoms.begin(), m_Atoms.end(), [](const auto& atom) { return atom->HasMassData(); });
}

bool CAtomList::HasIsotopologueMass(int isotopologue) const
{
    return std::any_of(m_Atoms.begin(), m_Atoms.end(), [isotopologue](const auto& atom) {
        // Mass data is tested first, so HasMass is asked only of atoms that have some.
        return atom->HasMassData() && atom->massData.HasMass(isotopologue);
    });
}

bool CAtomList::HasONIOMData() const
{
    return std::any_of(m_Atoms.begin(), m_Atoms.end(), [](const auto& atom) { return atom->HasONIOMData(); });
}

bool CAtomList::HasMMTyping() const
{
    return std::any_of(m_Atoms.begin(), m_Atoms.end(), [](const auto& atom) { return atom->HasMMInfo(); });
}

bool CAtomList::HasInternalCoordinates() const
{
    return std::any_of(m_Atoms.begin(), m_Atoms.end(), [](const auto& atom) { return atom->HasInternalCoord(); });
}

bool CAtomList::HasHighLayerAtoms() const
{
    return CountAtomsInLayer(CONIOMData::High) > 0;
}

bool CAtomList::HasMediumLayerAtoms() const
{
    return CountAtomsInLayer(CONIOMData::Medium) > 0;
}

bool CAtomList::HasLowLayerAtoms() const
{
    return CountAtomsInLayer(CONIOMData::Low) > 0;
}

// Compares against the whole list, not just the atom's neighbours. An atom in the high layer has
// nothing above it and gets false, as does a null atom.
bool CAtomList::HasHigherLayerThan(const CAtom* atom) const
{
    if (!atom)
        return false;
    switch (LayerOf(atom)) {
    case CONIOMData::Medium:
        return HasHighLayerAtoms();
    case CONIOMData::Low:
        return HasHighLayerAtoms() || HasMediumLayerAtoms();
    default:
        return false;
    }
}

bool CAtomList::HasHiddenGroups() const
{
    // A list without any groups also answers true; otherwise one group in display state 2 is
    // enough.
    return m_Groups.empty()
           || std::any_of(m_Groups.begin(), m_Groups.end(),
                          [](const CAtomGroup& group) { return group.m_DisplayState == 2; });
}

// Compares position by position, so the same elements in a different order do not match. Two empty
// lists do.
bool CAtomList::HasSameElements(const CAtomList& other) const
{
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        if (AtomAt(i)->AtomicNumber() != other.AtomAt(i)->AtomicNumber())
            return false;
    }
    return true;
}

bool CAtomList::HasSameGeometry(const CAtomList& other, double tolerance) const
{
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        // Squared values are compared to save the root. The test is per atom, without any
        // alignment: a molecule shifted as a whole by more than the tolerance fails, and a
        // distance equal to the tolerance passes.
        if (CMathUtil::DistanceSquared(AtomAt(i)->Position(), other.AtomAt(i)->Position(), 3)
            > tolerance * tolerance)
            return false;
    }
    return true;
}

// Uses the same positions and the same skipping of dummies as CountNonDefaultOptFlags, so it is
// true exactly when that count is 0, but it stops at the first deviating flag. An empty list gives
// true.
bool CAtomList::AllOptFlagsSet(bool allCoordinates) const
{
    for (int position = 0; position < Count(); ++position) {
        const CAtom* atom = AtomAt(position);
        if (atom->IsDummy())
            continue;
        for (int coordinate = 0; coordinate < 3; ++coordinate) {
            if (CoordinateCounts(position, coordinate, allCoordinates) && atom->GetOptFlag(coordinate) != 1)
                return false;
        }
    }
    return true;
}

bool CAtomList::HasFragmentMoveMarks(bool all) const
{
    // On an empty list the answer follows the standard algorithms: true when all are asked for,
    // false when any is.
    auto marked = [](const auto& atom) { return atom->HasFlag(CAtom::FragmentMoveFlag); };
    return all ? std::all_of(m_Atoms.begin(), m_Atoms.end(), marked)
               : std::any_of(m_Atoms.begin(), m_Atoms.end(), marked);
}

bool CAtomList::IsFromSymmetryOperation(const CAtom* atom, int operation) const
{
    if (!atom)
        return false;
    const CSymmetryOrigin& origin = atom->GetSymmetryOrigin();
    // An atom without a recorded source counts as belonging to operation 0, so each original atom
    // matches 0 and no other operation.
    return origin.m_FirstSource ? origin.m_FirstOperation == operation : operation == 0;
}

bool CAtomList::MatchesResidue(const CAtom* atom, const QString& residueName, const QString& chainID,
                               int residueNumber) const
{
    // An empty name, an empty chain ID or a number below 1 means that the criterion is not
    // applied. With none of the three given the answer is false, so a blank query does not match
    // every atom.
    if (!atom || (residueName.isEmpty() && chainID.isEmpty() && residueNumber < 1))
        return false;
    const CPDBAtomData& pdb = atom->GetPDBData();
    return (residueName.isEmpty() || residueName == pdb.m_ResidueName)
           // By code, not toLatin1(): that gives 0 for any character beyond
           // Latin-1, which would match every atom without a chain ID.
           && (chainID.isEmpty() || chainID.at(0).unicode() == static_cast<unsigned char>(pdb.m_ChainID))
           && (residueNumber < 1 || residueNumber == pdb.m_ResidueNumber);
}

// ---- Searches

CAtom* CAtomList::FindHotAtom() const
{
    for (const auto& atom : m_Atoms) {
        if (atom->HasFlag(CAtom::HotAtomFlag))
            return atom.get();
    }
    return nullptr;
}

// Tries ever weaker choices in list order: the neighbour of a singly bonded open valence, then of
// a singly bonded hydrogen, then of any singly bonded atom, and last the first atom. Each pass
// covers the whole list, so a late open valence still beats an early hydrogen. Null comes back
// only for an empty list or an empty bond partner slot.
CAtom* CAtomList::FindDefaultHotAtom() const
{
    if (m_Atoms.empty())
        return nullptr;
    for (const auto& atom : m_Atoms) {
        if (atom->IsOpenValence() && PartnerOfSingleBond(atom.get()))
            return PartnerOfSingleBond(atom.get());
    }
    for (const auto& atom : m_Atoms) {
        if (atom->AtomicNumber() == 1 && PartnerOfSingleBond(atom.get()))
            return PartnerOfSingleBond(atom.get());
    }
    for (const auto& atom : m_Atoms) {
        if (PartnerOfSingleBond(atom.get()))
            return PartnerOfSingleBond(atom.get());
    }
    return AtomAt(0);
}

CAtom* CAtomList::FindAtomNear(const double* point, double tolerance, bool perAxis) const
{
    // Passes the wildcard element, so both searches share one definition of nearness.
    return FindAtomOfElementNear(-1, point, tolerance, perAxis);
}

// An element of -1 takes atoms of any element.
CAtom* CAtomList::FindAtomOfElementNear(int element, const double* point, double tolerance, bool perAxis) const
{
    if (!point)
        return nullptr;
    for (const auto& atom : m_Atoms) {
        if (element != -1 && atom->AtomicNumber() != element)
            continue;
        const double* p = atom->Position();
        // Per axis, each coordinate must agree on its own through IsEqualModuloOne. Otherwise the
        // straight distance must be strictly below the tolerance, so a tolerance of 0 finds
        // nothing, not even an atom exactly at the point. The first match in list order is
        // returned, not the nearest.
        const bool near = perAxis ? IsEqualModuloOne(p[0], point[0], tolerance)
                                        && IsEqualModuloOne(p[1], point[1], tolerance)
                                        && IsEqualModuloOne(p[2], point[2], tolerance)
                                  : CMathUtil::Distance(p, point, 3) < tolerance;
        if (near)
            return atom.get();
    }
    return nullptr;
}

// Returns the first of the sets 0 to 5 in which each atom's mass agrees with the given one within
// 1e-6, or -1. The masses must be in list order, one for each atom; a different length is rejected
// before any indexing.
int CAtomList::FindIsotopologueByMasses(const std::vector<double>& masses, bool isotopic) const
{
    if (masses.size() != size_t(Count()))
        return -1;
    for (int k = 0; k < 6; ++k) {
        bool all = true;
        // The loop condition ends the set at its first mismatch.
        for (int i = 0; i < Count() && all; ++i)
            all = CMathUtil::IsEqual(AtomAt(i)->massData.GetMass(k, true, isotopic), masses[size_t(i)], 1e-6);
        if (all)
            return k;
    }
    return -1;
}

namespace {

// The reaction coordinates (flag -1) in order: atom, then bond, angle, dihedral.
std::vector<std::pair<CAtom*, int>> ReactionCoordinates(const CAtomList& list)
{
    std::vector<std::pair<CAtom*, int>> found;
    for (int i = 0; i < list.Count(); ++i) {
        for (int coordinate = 0; coordinate < 3; ++coordinate) {
            if (list.AtomAt(i)->GetOptFlag(coordinate) == -1)
                found.emplace_back(list.AtomAt(i), coordinate);
        }
    }
    return found;
}

} // namespace

// Counts coordinates, not atoms: if one atom has both angle and dihedral flagged and nothing
// precedes it, n = 0 and n = 1 both return that atom.
CAtom* CAtomList::ReactionCoordinateAtom(int n) const
{
    if (n < 0)
        return nullptr;
    const auto found = ReactionCoordinates(*this);
    return n < int(found.size()) ? found[size_t(n)].first : nullptr;
}

void CAtomList::ReactionCoordinateValues(double* first, double* second) const
{
    double* outputs[2] = { first, second };
    for (double* out : outputs) {
        // HUGE_VAL marks a reaction coordinate that does not exist, so it must be tested for
        // before the value is used. Either pointer may be null when that value is not wanted.
        if (out)
            *out = HUGE_VAL;
    }
    const auto found = ReactionCoordinates(*this);
    for (size_t i = 0; i < 2 && i < found.size(); ++i) {
        if (outputs[i])
            *outputs[i] = found[i].first->GetInternalCoord().MeasuredValue(found[i].second);
    }
}

// True stands for an angle or dihedral, false for a bond. A coordinate that does not exist also
// reports true, so this alone does not show that there is one.
void CAtomList::ReactionCoordinateKinds(bool* first, bool* second) const
{
    bool* outputs[2] = { first, second };
    for (bool* out : outputs) {
        if (out)
            *out = true;
    }
    const auto found = ReactionCoordinates(*this);
    for (size_t i = 0; i < 2 && i < found.size(); ++i) {
        if (outputs[i])
            *outputs[i] = found[i].second != 0;
    }
}

bool CAtomList::LastReactionCoordinateIsAngular() const
{
    const auto found = ReactionCoordinates(*this);
    // The empty test must come first, because back() on an empty vector is undefined. No reaction
    // coordinate at all counts as angular, as in ReactionCoordinateKinds.
    return found.empty() || found.back().second != 0;
}

// The pointers are borrowed: the list keeps ownership, so they dangle once their atoms are
// removed.
void CAtomList::GetAtoms(CAtomPointerList& out) const
{
    out.clear();
    for (const auto& atom : m_Atoms)
        out.append(atom.get());
}

void CAtomList::CollectAtomsOfElement(CAtomPointerList& out, int element) const
{
    out.clear();
    for (const auto& atom : m_Atoms) {
        if (atom->AtomicNumber() == element)
            out.append(atom.get());
    }
}

// ---- Centre, moments, radius

void CAtomList::GetCenter(double* out, int weighting, bool normalise) const
{
    if (!out)
        return;
    CMathUtil::VectorZero(out, 3);
    if (m_Atoms.empty())
        return;
    double total = 0;
    for (const auto& atom : m_Atoms) {
        const double w = Weight(atom.get(), weighting);
        total += w;
        CMathUtil::VectorAddScaled(out, w, atom->Position(), out, 3);
    }
    // Without normalisation the caller gets the plain weighted sum. A total weight near 0 also
    // leaves the sum undivided. With atomic number weights, an 8 at x = 0 and a 1 at x = 0.9 sum
    // to 0.9, and dividing by 9 gives 0.1.
    if (normalise && std::fabs(total) >= 1e-11)
        CMathUtil::VectorScale(1.0 / total, out, 3);
}

// Fills a 3 by 3 matrix of weighted products of the offsets from the centre, divided by the total
// weight. The caller supplies three rows of three doubles; with no atoms they stay untouched. Two
// atoms of equal weight at x = -1 and x = 1 give 1 in the first diagonal element.
void CAtomList::GetSecondMoments(double* const* rows, int weighting, bool absolute) const
{
    if (!rows || m_Atoms.empty())
        return;
    double centre[3];
    // The centre must use the same weighting and be normalised, or the offsets would not be taken
    // from the weighted mean.
    GetCenter(centre, weighting, true);
    for (int i = 0; i < 3; ++i)
        CMathUtil::VectorZero(rows[i], 3);
    double total = 0;
    for (const auto& atom : m_Atoms) {
        const double w = Weight(atom.get(), weighting);
        total += w;
        double r[3];
        CMathUtil::VectorSubtract(atom->Position(), centre, r, 3);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const double term = w * r[i] * r[j];
                // The absolute value is taken per term, so contributions of opposite sign to an
                // off-diagonal element add up rather than cancel.
                rows[i][j] += absolute ? std::fabs(term) : term;
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (std::fabs(total) >= 1e-11)
                rows[i][j] /= total;
            else
                rows[i][j] = i == j ? 1.0 : 0.0;
        }
    }
}

// Takes the largest squared distance plus squared bond radius over the atoms, then the root. An
// atom at distance 3 with radius 4 thus gives 5, not 7. A null centre means the origin, and an
// empty list gives 0.
double CAtomList::BoundingRadius(const double* centre) const
{
    static const double origin[3] = { 0, 0, 0 };
    if (!centre)
        centre = origin;
    double largest = 0;
    for (const auto& atom : m_Atoms) {
        const int element = atom->AtomicNumber();
        // Open valences and numbers outside 1 to 116 borrow the radius of hydrogen, which keeps
        // the lookup to elements within that range.
        const bool useHydrogen = atom->IsOpenValence() || element < 1 || element > 116;
        const double radius = ElementBondRadius(useHydrogen ? 1 : element);
        largest = std::max(largest, CMathUtil::DistanceSquared(atom->Position(), centre, 3) + radius * radius);
    }
    return largest > 0 ? std::sqrt(largest) : 0.0;
}
