#include "rbuilder/atomlist.h"

#include "rbuilder/bond.h"
#include "rbuilder/internalcoord.h"
#include "rbuilder/oniomdata.h"
#include "rbuilder/pbcdata.h"
#include "rbuilder/symmetryoperation.h"
#include "rbuilder/symmetryorigin.h"
#include "utils/error.h"
#include "utils/mathutil.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>

// ---- Adding atoms

void CAtomList::AddAtom(CAtom* atom, bool connect, bool updatePending)
{
    if (!atom)
        return;
    m_Atoms.emplace_back(atom);
    atom->SetTag(Count());
    AddToIndex(atom);
    if (connect)
        ConnectInternalCoordinate(atom, m_AngleLimit, m_UseBonds);
    if (updatePending)
        ConnectPendingAtom();
}

void CAtomList::AddAtomCopy(const CAtom& atom, bool connect, bool updatePending)
{
    AddAtom(new CAtom(atom), connect, updatePending);
}

// ---- Removing atoms

namespace {

// Every atom that a record of the atom names: bond partners, symmetry
// sources, the link partner and the Z-matrix references.
QVector<const CAtom*> NamedAtoms(const CAtom* atom)
{
    QVector<const CAtom*> named;
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i)
        named.append(bonds.GetBond(i)->m_SecondAtom);
    const CSymmetryOrigin& origin = atom->GetSymmetryOrigin();
    named.append(origin.m_FirstSource);
    named.append(origin.m_SecondSource);
    named.append(atom->GetONIOMData().m_LinkPartner);
    const CInternalCoord& row = atom->GetInternalCoord();
    named.append(row.m_NA);
    named.append(row.m_NB);
    named.append(row.m_NC);
    return named;
}

} // namespace

void CAtomList::RemoveAtomsInOrder(const CAtomPointerList& atoms)
{
    // Position of each atom in the removal order; pointers are compared only,
    // never followed, since an atom outside the list may be gone already.
    QHash<const CAtom*, int> order;
    for (int i = 0; i < atoms.size(); ++i) {
        if (!order.contains(atoms[i]))
            order.insert(atoms[i], i);
    }

    // Each atom drops its references in the removal order, as if every
    // removed atom in turn were looked for in every atom; only the atoms it
    // names are visited.
    auto dropReferences = [&](CAtom* atom) {
        QVector<int> named;
        for (const CAtom* other : NamedAtoms(atom)) {
            const auto found = order.constFind(other);
            if (found != order.constEnd())
                named.append(found.value());
        }
        std::sort(named.begin(), named.end());
        named.erase(std::unique(named.begin(), named.end()), named.end());
        for (int i : named)
            RemoveReferencesTo(atom, atoms[i]);
    };
    for (const auto& atom : m_Atoms)
        dropReferences(atom.get());
    dropReferences(m_PendingAtom.get());
    // A pick of a removed atom would point at freed memory.
    m_RepAtoms.erase(std::remove_if(m_RepAtoms.begin(), m_RepAtoms.end(),
                                    [&](const CRepAtom& pick) { return order.contains(pick.atom); }),
                     m_RepAtoms.end());

    m_Atoms.erase(std::remove_if(m_Atoms.begin(), m_Atoms.end(),
                                 [&](const std::unique_ptr<CAtom>& atom) { return order.contains(atom.get()); }),
                  m_Atoms.end());
}

void CAtomList::FinishRemoval(bool emitTagsChanged)
{
    RenumberTags();
    RebuildIndex();
    // A warning about an awkward row is no reason to refuse a removal.
    UpdateInternalCoordinateData(false, 0, -1, m_AngleLimit, m_UseBonds);
    if (emitTagsChanged)
        emit TagsChanged();
}

void CAtomList::RemoveAtom(CAtom* atom, bool emitTagsChanged)
{
    if (!atom)
        return;
    RemoveAtoms(CAtomPointerList { atom }, emitTagsChanged, false);
}

void CAtomList::RemoveAtomAt(int position, bool emitTagsChanged)
{
    RemoveAtom(AtomAt(position), emitTagsChanged);
}

void CAtomList::RemoveAtoms(const CAtomPointerList& atoms, bool emitTagsChanged, bool onlyContained)
{
    if (atoms.isEmpty())
        return;
    if (onlyContained) {
        // One set of the list's atoms, so a long request stays linear.
        QSet<const CAtom*> own;
        own.reserve(Count());
        for (const auto& atom : m_Atoms)
            own.insert(atom.get());
        CAtomPointerList contained;
        for (CAtom* atom : atoms) {
            if (atom && own.contains(atom))
                contained.append(atom);
        }
        RemoveAtomsInOrder(contained);
    } else {
        RemoveAtomsInOrder(atoms);
    }
    FinishRemoval(emitTagsChanged);
}

void CAtomList::RemoveAtomsAt(const QList<int>& positions, bool emitTagsChanged, bool onlyContained)
{
    if (positions.isEmpty())
        return;
    CAtomPointerList atoms;
    for (int position : positions) {
        if (CAtom* atom = AtomAt(position))
            atoms.append(atom);
    }
    RemoveAtoms(atoms, emitTagsChanged, onlyContained);
}

void CAtomList::RemoveElement(int atomicNumber, bool emitTagsChanged)
{
    CAtomPointerList atoms;
    CollectAtomsOfElement(atoms, atomicNumber);
    if (!atoms.isEmpty())
        RemoveAtoms(atoms, emitTagsChanged, false);
}

void CAtomList::KeepOnlyAtoms(const CAtomPointerList& keep, bool emitTagsChanged)
{
    if (keep.isEmpty()) {
        Clear(emitTagsChanged);
        return;
    }
    const QSet<CAtom*> kept(keep.begin(), keep.end());
    CAtomPointerList removed;
    for (const auto& atom : m_Atoms) {
        if (!kept.contains(atom.get()))
            removed.append(atom.get());
    }
    RemoveAtomsInOrder(removed);
    FinishRemoval(emitTagsChanged);
}

// ---- Duplicates

namespace {

// The lattice translations that may carry one atom onto a copy of another:
// the cell's directions that are longer than the tolerance.
class LatticeImages
{
public:
    LatticeImages(const CPBCData* cell, double tolerance)
    {
        if (!cell)
            return;
        for (int k = 0; k < 3; ++k) {
            const double* vector = cell->LatticeVector(k);
            if (!vector)
                break;
            CMathUtil::VectorCopy(vector, m_Vectors[k], 3);
            m_Used[k] = tolerance < CMathUtil::VectorLength(vector, 3);
            ++m_Dimension;
        }
        if (m_Dimension == 0 || (!m_Used[0] && !m_Used[1] && !m_Used[2]))
            return;
        // The inverse Gram matrix turns the projections of a difference on
        // the lattice vectors into its fractional coordinates.
        double gram[3][3];
        double* rows[3] = { gram[0], gram[1], gram[2] };
        double unused[3] = { 0, 0, 0 };
        for (int i = 0; i < m_Dimension; ++i)
            for (int j = 0; j < m_Dimension; ++j)
                gram[i][j] = CMathUtil::DotProduct(m_Vectors[i], m_Vectors[j], 3);
        if (!CMathUtil::SolveLinearSystem(m_Dimension, rows, unused, 1e-12))
            return;
        for (int i = 0; i < m_Dimension; ++i)
            for (int j = 0; j < m_Dimension; ++j)
                m_InverseGram[i][j] = gram[i][j];
        m_Usable = true;
    }

    // True when some translation along the used directions carries p to
    // within the tolerance of q. The translation tried is the nearest image:
    // the whole numbers nearest to the fractional coordinates of q - p. When
    // the tolerance is small against the cell, no other translation can come
    // that close.
    bool IsImageNear(const double* p, const double* q, double tolerance) const
    {
        if (!m_Usable)
            return false;
        double difference[3];
        CMathUtil::VectorSubtract(q, p, difference, 3);
        double projection[3] = { 0, 0, 0 };
        for (int i = 0; i < m_Dimension; ++i)
            projection[i] = CMathUtil::DotProduct(m_Vectors[i], difference, 3);
        double image[3] = { p[0], p[1], p[2] };
        for (int i = 0; i < m_Dimension; ++i) {
            if (!m_Used[i])
                continue;
            double fraction = 0.0;
            for (int j = 0; j < m_Dimension; ++j)
                fraction += m_InverseGram[i][j] * projection[j];
            const double whole = std::round(fraction);
            if (!std::isfinite(whole))
                return false;
            for (int a = 0; a < 3; ++a)
                image[a] += whole * m_Vectors[i][a];
        }
        return CMathUtil::Distance(image, q, 3) <= tolerance;
    }

private:
    int m_Dimension = 0;
    bool m_Usable = false;
    std::array<bool, 3> m_Used { { false, false, false } };
    double m_Vectors[3][3] = { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } };
    double m_InverseGram[3][3] = { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } };
};

} // namespace

bool CAtomList::RemoveDuplicateAtoms(double tolerance, const CPBCData* cell, const CAtomPointerList* restrictTo,
                                     bool emitTagsChanged)
{
    const int count = Count();
    if (count < 2 || tolerance < 0)
        return false;

    // An atom on a lower face of the cell is the copy that stays.
    std::vector<char> onBoundary(size_t(count), 1);
    if (cell) {
        for (int i = 0; i < count; ++i) {
            const double* p = AtomAt(i)->Position();
            onBoundary[size_t(i)] = cell->IsInsideCell(p[0], p[1], p[2]) && cell->IsOnLowerFaceOnly(p[0], p[1], p[2]);
        }
    }
    const LatticeImages images(cell, tolerance);
    const bool fractional = m_CoordinateSource == 6;
    QSet<const CAtom*> restricted;
    if (restrictTo)
        restricted = QSet<const CAtom*>(restrictTo->begin(), restrictTo->end());
    auto allowed = [&](const CAtom* atom) { return !restrictTo || restricted.contains(atom); };

    std::vector<char> marked(size_t(count), 0);
    CAtomPointerList removed;
    for (int m = 0; m < count; ++m) {
        CAtom* first = AtomAt(m);
        if (marked[size_t(m)] || !allowed(first))
            continue;
        const double* p = first->Position();
        for (int t = m + 1; t < count; ++t) {
            CAtom* second = AtomAt(t);
            if (marked[size_t(t)] || !allowed(second) || second->AtomicNumber() != first->AtomicNumber())
                continue;
            const double* q = second->Position();
            bool duplicate = false;
            if (fractional)
                duplicate = IsEqualModuloOne(p[0], q[0], tolerance) && IsEqualModuloOne(p[1], q[1], tolerance)
                            && IsEqualModuloOne(p[2], q[2], tolerance);
            else
                duplicate = CMathUtil::Distance(p, q, 3) <= tolerance || images.IsImageNear(p, q, tolerance);
            if (!duplicate)
                continue;
            if (onBoundary[size_t(t)] && !onBoundary[size_t(m)] && !marked[size_t(m)]) {
                marked[size_t(m)] = 1;
                removed.append(first);
            } else {
                marked[size_t(t)] = 1;
                removed.append(second);
            }
        }
    }
    if (removed.isEmpty())
        return false;
    RemoveAtoms(removed, emitTagsChanged, false);
    return true;
}
