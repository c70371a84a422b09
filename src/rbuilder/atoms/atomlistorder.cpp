#include "rbuilder/atoms/atomlist.h"

#include "rbuilder/atoms/bond.h"
#include "utils/math/mathutil.h"

#include <QSet>
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

// ---- Moving, swapping and permuting atoms

namespace {

// Tags and index after a change of order, and the rows when asked. A
// warning about an awkward row does not undo a new order.
void RefreshOrder(CAtomList& list, bool updateRows)
{
    list.RenumberTags();
    list.RebuildIndex();
    if (updateRows)
        list.UpdateInternalCoordinateData(false, 0, -1, list.AngleLimit(), list.UseBonds());
}

} // namespace

bool CAtomList::MoveAtom(int from, int to, bool updateRows, bool emitTagsChanged)
{
    if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count())
        return false;
    CAtom* leading[3] = { AtomAt(0), AtomAt(1), AtomAt(2) };

    std::unique_ptr<CAtom> atom = std::move(m_Atoms[size_t(from)]);
    m_Atoms.erase(m_Atoms.begin() + from);
    m_Atoms.insert(m_Atoms.begin() + to, std::move(atom));
    RefreshOrder(*this, updateRows);

    // An atom that leaves one of the first three places gains the Z-matrix
    // coordinates that place had none of; they are optimised by default.
    if (leading[0] && AtomAt(0) != leading[0])
        leading[0]->SetOptFlags(1, 1, 1);
    if (leading[1] && AtomAt(1) != leading[1]) {
        leading[1]->SetAngleOptFlag(1);
        leading[1]->SetDihedralOptFlag(1);
    }
    if (leading[2] && AtomAt(2) != leading[2])
        leading[2]->SetDihedralOptFlag(1);

    if (emitTagsChanged)
        emit TagsChanged();
    return true;
}

bool CAtomList::SwapAtoms(int a, int b, bool emitTagsChanged)
{
    if (a == b || a < 0 || b < 0 || a >= Count() || b >= Count())
        return false;
    std::swap(m_Atoms[size_t(a)], m_Atoms[size_t(b)]);
    RefreshOrder(*this, true);
    if (emitTagsChanged)
        emit TagsChanged();
    return true;
}

bool CAtomList::SetAtomOrder(const std::vector<CAtom*>& order, bool emitTagsChanged)
{
    if (m_Atoms.empty() || order.size() != m_Atoms.size())
        return false;
    // Anything but a permutation of the own atoms would delete one atom
    // twice and lose another.
    QSet<const CAtom*> own;
    for (const auto& atom : m_Atoms)
        own.insert(atom.get());
    QSet<const CAtom*> seen;
    for (const CAtom* atom : order) {
        if (!own.contains(atom) || seen.contains(atom))
            return false;
        seen.insert(atom);
    }

    for (auto& atom : m_Atoms)
        (void)atom.release();
    for (size_t i = 0; i < order.size(); ++i)
        m_Atoms[i].reset(order[i]);
    RefreshOrder(*this, true);
    if (emitTagsChanged)
        emit TagsChanged();
    return true;
}

bool CAtomList::MoveHydrogensToEnd(bool emitTagsChanged)
{
    const auto firstHydrogen = std::stable_partition(
        m_Atoms.begin(), m_Atoms.end(), [](const std::unique_ptr<CAtom>& atom) { return atom->AtomicNumber() != 1; });
    if (firstHydrogen == m_Atoms.end())
        return false;
    RefreshOrder(*this, true);
    if (emitTagsChanged)
        emit TagsChanged();
    return true;
}

// ---- Fragments

int CAtomList::LargestFragmentCentre(double* out, int weighting) const
{
    if (out)
        CMathUtil::VectorZero(out, 3);
    CAtomPointerList largest;
    QSet<const CAtom*> seen;
    for (const auto& atom : m_Atoms) {
        if (seen.contains(atom.get()))
            continue;
        CAtomPointerList fragment;
        CollectConnected(atom.get(), fragment, true, nullptr);
        // Every atom of a walked fragment counts as seen: walking from it
        // again would find the same fragment, which is not larger (bonds are
        // stored in both atoms). Two equal halves of a large structure thus
        // cost two walks, not one per atom.
        for (const CAtom* member : fragment)
            seen.insert(member);
        if (fragment.size() > largest.size())
            largest = fragment;
    }
    if (!out)
        return largest.size();
    double total = 0.0;
    for (const CAtom* atom : largest) {
        const double w = AtomWeight(atom, weighting);
        total += w;
        CMathUtil::VectorAddScaled(out, w, atom->Position(), out, 3);
    }
    if (std::abs(total) >= 1e-11)
        CMathUtil::VectorScale(1.0 / total, out, 3);
    return largest.size();
}

// ---- Reordering along the bond network

namespace {

bool IsPlaced(const CAtom* atom)
{
    return atom->HasFlag(CAtom::WalkMarkFlag);
}

// Partners that are not dummy atoms and have more than one such bond
// themselves.
int BranchingNeighbours(const CAtom* atom)
{
    int count = 0;
    const CBondList& bonds = atom->GetBondList();
    for (int b = 0; b < bonds.CountBonds(false); ++b) {
        const CAtom* partner = bonds.GetBond(b)->m_SecondAtom;
        if (partner && !partner->IsDummy() && partner->GetBondList().CountBonds(true) > 1)
            ++count;
    }
    return count;
}

// How well an unplaced atom continues the walk: 2 with two bonds or more
// and a neighbour with more than one bond, 1 with two bonds or more, else 0.
int ContinuationGrade(const CAtom* atom)
{
    const CBondList& bonds = atom->GetBondList();
    if (bonds.CountBonds(false) < 2)
        return 0;
    for (int b = 0; b < bonds.CountBonds(false); ++b) {
        const CAtom* partner = bonds.GetBond(b)->m_SecondAtom;
        if (partner && partner->GetBondList().CountBonds(false) > 1)
            return 2;
    }
    return 1;
}

// The placing walk shared by both reorderings: the first keep atoms stay;
// bonded partners of placed atoms follow in bond order; when the network
// gives no more, the unplaced atom nearest to a placed one. The walk mark
// tells placed atoms, which always fill the positions before the next one.
class OrderWalk
{
public:
    OrderWalk(CAtomList& list, int keep, bool automatic)
        : m_List(list)
        , m_Automatic(automatic)
        , m_Count(list.Count())
    {
        if (automatic)
            PlaceFirstAtom();
        m_Keep = std::max(keep, 0);
        if (automatic)
            m_Keep = 0;
        if (m_Keep == 0 && m_Count > 1)
            m_Keep = 1;
        for (int i = 0; i < m_Count; ++i)
            m_List.AtomAt(i)->SetWalkMark(i < m_Keep);
        m_Next = m_Keep;
        m_Nearest.resize(size_t(m_Count));
        if (automatic) {
            for (int i = 0; i < m_Count; ++i)
                m_Nearest[size_t(i)].grade = ContinuationGrade(m_List.AtomAt(i));
        }
    }

    void Run()
    {
        bool firstSweep = true;
        while (m_Next < m_Count) {
            Sweep(firstSweep ? 0 : (m_Next > 4 ? m_Next - 1 : 0));
            firstSweep = false;
            if (m_Next < m_Count && !PlaceNearest())
                break;
        }
    }

    int Keep() const { return m_Keep; }
    bool Moved() const { return m_Moved; }

private:
    void PlaceFirstAtom()
    {
        double centre[3];
        m_FragmentSize = m_List.LargestFragmentCentre(centre, 3);
        CAtom* first = nullptr;
        double bestScore = -DBL_MAX;
        for (int i = 0; i < m_Count; ++i) {
            CAtom* atom = m_List.AtomAt(i);
            const int element = atom->AtomicNumber();
            if (element < 1 || element > 109)
                continue;
            const double d = CMathUtil::Distance(atom->Position(), centre, 3);
            if (d < 1e-6) {
                first = atom;
                break;
            }
            const double score = element / 10.0 + BranchingNeighbours(atom) + 3.0 / d;
            if (score > bestScore) {
                bestScore = score;
                first = atom;
            }
        }
        if (first && m_List.MoveAtom(m_List.IndexOf(first, false), 0, true, false))
            m_Moved = true;
    }

    void Place(CAtom* atom)
    {
        atom->SetWalkMark(true);
        const int position = m_List.IndexOf(atom, false);
        if (position != m_Next && m_List.MoveAtom(position, m_Next, false, false)) {
            m_Moved = true;
            std::rotate(m_Nearest.begin() + m_Next, m_Nearest.begin() + position, m_Nearest.begin() + position + 1);
        }
        ++m_Next;
    }

    // Places the unplaced partners of one atom; in automatic mode the first
    // atom of a larger fragment gives up only two partners before the
    // second atom's partners follow.
    void Expand(CAtom* atom, bool mayPause)
    {
        CBondList bonds = atom->GetBondList();
        if (m_Automatic) {
            bonds.SortByLength(true);
            bonds.SortByPartnerBondCount(false);
        }
        for (int b = 0; b < bonds.CountBonds(false) && m_Next < m_Count; ++b) {
            if (m_Automatic && mayPause && atom->Tag() == 1 && m_Next == 3
                && m_FragmentSize > bonds.CountBonds(false) + 1) {
                m_FirstUnfinished = true;
                return;
            }
            CAtom* partner = bonds.GetBond(b)->m_SecondAtom;
            if (partner && m_List.Contains(partner) && !IsPlaced(partner))
                Place(partner);
        }
    }

    void Sweep(int from)
    {
        for (int x = from; x < m_Count && m_Next < m_Count; ++x) {
            CAtom* atom = m_List.AtomAt(x);
            if (!IsPlaced(atom))
                break;
            Expand(atom, true);
            if (m_Next > 3 && m_FirstUnfinished) {
                m_FirstUnfinished = false;
                Expand(m_List.AtomAt(0), false);
            }
        }
    }

    // The unplaced atom nearest to any placed atom (the first pair found on
    // equal distances, placed atoms before unplaced ones). In automatic mode
    // an atom that continues the walk better wins over any nearer one. Each
    // unplaced atom keeps its nearest placed atom, so only the atoms placed
    // since the last call are measured: a search over all pairs for every
    // fragment made a box of many small molecules cost the cube of its size.
    bool PlaceNearest()
    {
        if (m_Next == 0)
            return false;
        for (int x = m_Measured; x < m_Next; ++x) {
            const double* placed = m_List.AtomAt(x)->Position();
            for (int y = m_Next; y < m_Count; ++y) {
                Nearest& nearest = m_Nearest[size_t(y)];
                const double d2 = CMathUtil::DistanceSquared(placed, m_List.AtomAt(y)->Position(), 3);
                if (d2 < nearest.distance) {
                    nearest.distance = d2;
                    nearest.from = x;
                }
            }
        }
        m_Measured = m_Next;
        int best = -1;
        for (int y = m_Next; y < m_Count; ++y) {
            const Nearest& candidate = m_Nearest[size_t(y)];
            if (best < 0) {
                best = y;
                continue;
            }
            const Nearest& sofar = m_Nearest[size_t(best)];
            if (candidate.grade != sofar.grade ? candidate.grade > sofar.grade
                : candidate.distance != sofar.distance ? candidate.distance < sofar.distance
                                                       : candidate.from < sofar.from)
                best = y;
        }
        if (best < 0)
            return false;
        Place(m_List.AtomAt(best));
        return true;
    }

    // An unplaced atom's squared distance to the nearest placed atom, the
    // position of that atom, and how well it continues the walk.
    struct Nearest
    {
        double distance = HUGE_VAL;
        int from = INT_MAX;
        int grade = 0;
    };

    CAtomList& m_List;
    bool m_Automatic;
    int m_Count;
    int m_Keep = 0;
    int m_Next = 0; // the next position to fill
    int m_FragmentSize = 0;
    bool m_FirstUnfinished = false;
    bool m_Moved = false;
    std::vector<Nearest> m_Nearest; // by position
    int m_Measured = 0; // placed positions already measured against the unplaced atoms
};

// Renumbers, drops the walk marks and the rows after the kept atoms, which
// the caller then derives afresh.
void FinishOrderWalk(CAtomList& list, int keep)
{
    list.RenumberTags();
    list.RebuildIndex();
    for (int i = 0; i < list.Count(); ++i)
        list.AtomAt(i)->SetWalkMark(false);
    list.ClearInternalCoordinates(keep, list.Count() - 1);
}

} // namespace

bool CAtomList::ReorderForZMatrix(int keep, bool emitTagsChanged)
{
    if (m_Atoms.empty() || keep >= Count())
        return false;
    OrderWalk walk(*this, keep, keep < 0 && Count() > 1);
    walk.Run();
    FinishOrderWalk(*this, walk.Keep());
    UpdateInternalCoordinateData(false, 0, -1, m_AngleLimit, m_UseBonds);
    if (emitTagsChanged && walk.Moved())
        emit TagsChanged();
    return walk.Moved();
}

bool CAtomList::ReorderByBonding(int keep, bool emitTagsChanged)
{
    if (m_Atoms.empty() || keep >= Count())
        return false;
    OrderWalk walk(*this, keep, false);
    walk.Run();
    FinishOrderWalk(*this, walk.Keep());
    UpdateInternalCoordinateDataByDistance(false, 0, -1);
    if (emitTagsChanged && walk.Moved())
        emit TagsChanged();
    return walk.Moved();
}
