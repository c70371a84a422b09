/*
 * Decides which of two equally ranked neighbours of a centre comes first by growing a path from
 * each, sphere by sphere, in step. The same index in each path holds atoms to be compared, which
 * is why every new sphere is sorted before it is read. Where both paths arrive at one atom, the
 * geometry there either decides or sends them on through tied substituents. Once the paths stop
 * growing, descriptors, bonds back to the centre and the opposite tied pair are tried in that
 * order. The path marks live on the atoms themselves, so calls on the same molecule must not
 * overlap.
 */
#include "rbuilder/perception/pathchiral.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/perception/stereogeometry.h"
#include "utils/core/trace.h"

#include <QtGlobal>
#include <algorithm>

namespace {

// One path outward from the centre: its atoms and, for each position, the
// position it was reached from (-1 for the centre).
struct Path
{
    std::vector<CAtom*> atoms;
    std::vector<int> sources;

    // A source is an index into this same path, never a tag. For a centre at 0, its neighbour at 1
    // has source 0, and an atom reached from that neighbour has source 1.
    void Append(CAtom* atom, int source)
    {
        atoms.push_back(atom);
        sources.push_back(source);
    }
    int Size() const { return int(atoms.size()); }
};

// A mark bars an atom from the later spheres of every path, not just the path that found it.
void Mark(CAtom* atom)
{
    atom->SetFlag(CAtom::PathMarkFlag, true);
}

bool IsMarked(const CAtom* atom)
{
    return atom->HasFlag(CAtom::PathMarkFlag);
}

int Priority(const CAtom* atom)
{
    return atom->m_CIPPriority;
}

// With both fields false there is no verdict and the search goes on. swap has a meaning only when
// resolved is set.
struct MeetingResult
{
    bool resolved = false;
    bool swap = false;
};

void Decide(MeetingResult& result, bool keep)
{
    if (keep) {
        qCDebug(VelorixTrace, "Therefore keeps paths the same and return victory");
    } else {
        qCDebug(VelorixTrace, "Therefore swap paths 1 and 2");
        result.swap = true;
    }
    result.resolved = true;
}

// The two paths meet at position l: decide by the geometry there, or let
// both paths go on through tied substituents in the order the geometry
// gives.
MeetingResult TestPathChiral2(Path& path0, Path& path1, int l)
{
    MeetingResult result;
    CAtom* s = path0.atoms[size_t(l)];
    if (path1.atoms[size_t(l)] != s) {
        qCDebug(VelorixTrace, "TestPathChiral2 called for non-identical head atoms: %d, %d", s->Tag(),
            path1.atoms[size_t(l)]->Tag());
        return result;
    }
    CAtom* a = path0.atoms[size_t(path0.sources[size_t(l)])];
    CAtom* b = path1.atoms[size_t(path1.sources[size_t(l)])];
    // The geometry at s can separate the paths only if they arrive through two different atoms. If
    // both came through the same one, the tie stays open.
    if (s == a || s == b || a == b) {
        qCDebug(VelorixTrace, "TestPathChiral2 called with identical atoms:  Atom1 %d, Atom1A %d, Atom1B %d",
            s->Tag(), a->Tag(), b->Tag());
        return result;
    }
    std::vector<CAtom*> neighbours;
    const int code = s->GetCIPNeighbours(neighbours, true, a, b);
    if (code == 1) {
        CAtom* c = neighbours[0];
        CAtom* d = neighbours[1];
        qCDebug(VelorixTrace,
            "TestPathChrial2 - two single - Atom1 %d, Atom1A %d, Atom1B %d, Atom1C %d, Atom1D %d", s->Tag(),
            a->Tag(), b->Tag(), c->Tag(), d->Tag());
        int x;
        // RSFromGeometry gets the substituents from highest to lowest priority, with a placed
        // directly before b as if path 0 ranked higher. With c = 9 and d = 7, a tied pair at 5
        // gives c, d, a, b; at 8 it gives c, a, b, d; at 10 it gives a, b, c, d.
        if (Priority(a) < Priority(d))
            x = RSFromGeometry(s, c, d, a, b);
        else if (Priority(a) < Priority(c))
            x = RSFromGeometry(s, c, a, b, d);
        else
            x = RSFromGeometry(s, a, b, c, d);
        // Geometry that yields no descriptor leaves the paths as they are and the tie open.
        if (x != 'R' && x != 'S')
            return result;
        const char letter = char(x);
        if (Priority(c) == Priority(d)) {
            qCDebug(VelorixTrace, "Atoms %d-%d-%d-%d-%d are %c - Add to Path", s->Tag(), a->Tag(), b->Tag(),
                c->Tag(), d->Tag(), letter);
            // c and d are tied as well, so nothing is decided yet. The geometry only fixes which
            // path goes on through which atom: for R path 0 takes c and path 1 takes d, for S the
            // other way round. Both paths grow by one position and stay equally long.
            path0.Append(x == 'R' ? c : d, l);
            path1.Append(x == 'R' ? d : c, l);
            // Marked at once, because these atoms are appended outside the normal sphere step and
            // the next expansion would otherwise add them again.
            Mark(c);
            Mark(d);
            return result;
        }
        qCDebug(VelorixTrace, "Atoms %d-%d-%d-%d-%d are %c", s->Tag(), a->Tag(), b->Tag(), c->Tag(), d->Tag(),
            letter);
        Decide(result, x == 'R');
        return result;
    }
    if (code == 4) {
        CAtom* e = neighbours[0];
        qCDebug(VelorixTrace, "TestPathChrial2 - Double - Atom1 %d, Atom1A %d, Atom1B %d, Atom2 %d", s->Tag(),
            a->Tag(), b->Tag(), e->Tag());
        std::vector<CAtom*> beyond;
        // Leaving out s gives the substituents at the far end of the double bond. Code 0 is read
        // as a single one, code 1 as two.
        const int beyondCode = e->GetCIPNeighbours(beyond, true, s);
        if (beyondCode != 0 && beyondCode != 1)
            return result;
        CAtom* o = beyond[0];
        CAtom* p = beyondCode == 1 ? beyond[1] : nullptr;
        // Z means that a lies on the same side as o. Path 0 then keeps its place if o outranks p
        // or is the only substituent.
        const int x = EZFromGeometry(a, s, e, o);
        if (x != 'Z' && x != 'E')
            return result;
        const char letter = char(x);
        if (p && Priority(o) == Priority(p)) {
            // Both paths cross the double bond through e and then part, each to the substituent on
            // its own side: for Z path 0 takes o and path 1 takes p. One ePosition serves both
            // paths because they are equally long.
            path0.Append(e, l);
            path1.Append(e, l);
            const int ePosition = path0.Size() - 1;
            qCDebug(VelorixTrace, "Atoms %d-%d-%d-%d are %c", a->Tag(), s->Tag(), e->Tag(), o->Tag(), letter);
            path0.Append(x == 'Z' ? o : p, ePosition);
            path1.Append(x == 'Z' ? p : o, ePosition);
            Mark(e);
            Mark(o);
            Mark(p);
            return result;
        }
        qCDebug(VelorixTrace, "Atoms %d-%d-%d-%d are %c", a->Tag(), s->Tag(), e->Tag(), o->Tag(), letter);
        Decide(result, x == 'Z');
    }
    return result;
}

// Orders positions [begin, end) of a path by priority, highest first, equal
// priorities by tag, lowest first; sources move with their atoms.
void SortSphere(Path& path, int begin, int end)
{
    // Only the order inside the sphere changes, and sources point to earlier spheres, so they stay
    // valid. The tag order puts copies of one atom side by side, and an atom reached by both paths
    // lines up at the same index when their spheres hold the same atoms.
    for (int i = begin; i < end; ++i) {
        int best = i;
        for (int j = i + 1; j < end; ++j) {
            const CAtom* candidate = path.atoms[size_t(j)];
            const CAtom* current = path.atoms[size_t(best)];
            if (Priority(candidate) > Priority(current)
                || (Priority(candidate) == Priority(current) && candidate->Tag() < current->Tag()))
                best = j;
        }
        std::swap(path.atoms[size_t(i)], path.atoms[size_t(best)]);
        std::swap(path.sources[size_t(i)], path.sources[size_t(best)]);
    }
}

// Removes the flagged positions from every path, keeping the order and
// pointing sources at the new positions.
void RemovePositions(std::vector<Path>& paths, const std::vector<bool>& removed)
{
    // Maps old positions to new ones. Removing position 2 of 4 gives 0, 1, -1, 2, so a source of 3
    // becomes 2. Positions beyond the size of removed would be lost, so it must cover the whole
    // path.
    std::vector<int> newPosition(removed.size(), -1);
    int next = 0;
    for (size_t i = 0; i < removed.size(); ++i) {
        if (!removed[i])
            newPosition[i] = next++;
    }
    for (Path& path : paths) {
        Path kept;
        for (size_t i = 0; i < removed.size(); ++i) {
            if (removed[i])
                continue;
            const int source = path.sources[i];
            kept.Append(path.atoms[i], source >= 0 ? newPosition[size_t(source)] : -1);
        }
        path = kept;
    }
}

// Only the order of the scores counts: R,R before S,S before a mixed pair. A pair with any other
// descriptor scores 0.
int DescriptorPairScore(int first, int second)
{
    if (first == 'R' && second == 'R')
        return 30;
    if (first == 'S' && second == 'S')
        return 20;
    if ((first == 'R' && second == 'S') || (first == 'S' && second == 'R'))
        return 10;
    return 0;
}

int DescriptorScore(int descriptor)
{
    return descriptor == 'R' ? 2 : descriptor == 'S' ? 1 : 0;
}

void SwapFirstPair(std::vector<CAtom*>& atList, int first)
{
    std::swap(atList[size_t(first)], atList[size_t(first + 1)]);
}

// Like descriptors before unlike, R before S, along the two paths.
bool DecideByDescriptors(const std::vector<Path>& paths, std::vector<CAtom*>& atList, int first, int pass)
{
    const Path& p0 = paths[0];
    const Path& p1 = paths[1];
    // Positions are compared only where both paths carry a descriptor. They are listed from the
    // centre outward, so the difference nearest the centre decides.
    std::vector<int> listed;
    for (int i = 0; i < p0.Size(); ++i) {
        if (p0.atoms[size_t(i)]->m_RSDescriptor != 0 && p1.atoms[size_t(i)]->m_RSDescriptor != 0)
            listed.push_back(i);
    }
    for (size_t k = 0; k < listed.size(); ++k) {
        const int p = listed[k];
        int score0 = 0;
        int score1 = 0;
        if (pass == 1) {
            if (k + 1 < listed.size()) {
                const int q = listed[k + 1];
                // A pair counts only if q was reached directly from p in both paths. R,R in path 0
                // against R,S in path 1 scores 30 to 10 and keeps the order; S,S against R,R
                // scores 20 to 30 and swaps it.
                if (p0.sources[size_t(q)] == p && p1.sources[size_t(q)] == p) {
                    score0 = DescriptorPairScore(p0.atoms[size_t(p)]->m_RSDescriptor, p0.atoms[size_t(q)]->m_RSDescriptor);
                    score1 = DescriptorPairScore(p1.atoms[size_t(p)]->m_RSDescriptor, p1.atoms[size_t(q)]->m_RSDescriptor);
                }
            }
        } else {
            // Pass 2 looks at single descriptors, so R in path 1 against S in path 0 scores 2 to 1
            // and swaps the pair.
            score0 = DescriptorScore(p0.atoms[size_t(p)]->m_RSDescriptor);
            score1 = DescriptorScore(p1.atoms[size_t(p)]->m_RSDescriptor);
        }
        if (score0 == score1)
            continue;
        if (score1 > score0) {
            qCDebug(VelorixTrace, "TestPathChiral - Chiral priority - swap order of AtList");
            SwapFirstPair(atList, first);
        }
        return true;
    }
    return false;
}

// Each path begins with the centre, so that contact is common to both counts. A path that runs
// round a ring to another neighbour of the centre gains one more for that atom's bond.
int CentreContacts(const Path& path, const CAtom* centre)
{
    int count = 0;
    for (const CAtom* atom : path.atoms) {
        if (atom == centre)
            ++count;
        const CBondList& bonds = atom->GetBondList();
        for (int i = 0; i < bonds.CountBonds(false); ++i)
            count += bonds.GetBond(i)->m_SecondAtom == centre;
    }
    return count;
}

} // namespace

// True means the tie is settled, whether or not atList had to change. While the search runs,
// paths[0] belongs to atList[first] and paths[1] to the entry after it, and each exchange must
// keep it so.
bool TestPathChiral(CAtomList& list, CAtom* centre, std::vector<CAtom*>& atList, int first, int last, int pass)
{
    const int n = last - first + 1;
    if (n < 2 || n > 4 || first < 0 || last >= int(atList.size()))
        return false;
    for (int k = first; k <= last; ++k) {
        if (atList[size_t(k)]->GetBondList().CountBonds(false) < 2)
            return false; // identical terminal atoms are never told apart
    }

    list.ClearPathMarks();
    std::vector<Path> paths(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        paths[size_t(k)].atoms.reserve(size_t(list.Count()));
        paths[size_t(k)].sources.reserve(size_t(list.Count()));
        paths[size_t(k)].Append(centre, -1);
        paths[size_t(k)].Append(atList[size_t(first + k)], 0);
    }
    // Keeps the paths from walking back through their starting point.
    Mark(centre);
    bool equivalentCentres = false;
    int participants = 0;
    for (int i = 0; i < list.Count(); ++i) {
        CAtom* atom = list.AtomAt(i);
        participants += TakesPartInStereo(atom);
        // Other atoms with the centre's priority are marked up front, so the expansion never
        // enters them. Finding one also enables the contact rule after the search.
        if (atom != centre && TakesPartInStereo(atom) && Priority(atom) == Priority(centre)) {
            Mark(atom);
            equivalentCentres = true;
        }
    }

    int previousBegin = 0;
    int previousEnd = 1;
    bool firstSphere = true;
    for (;;) {
        // The first sphere is the tied neighbours already stored at position 1, so it is examined
        // without an expansion.
        const int sphereBegin = firstSphere ? 1 : paths[0].Size();
        if (!firstSphere) {
            for (int p = previousBegin; p < previousEnd; ++p) {
                for (Path& path : paths) {
                    const CBondList& bonds = path.atoms[size_t(p)]->GetBondList();
                    for (int b = 0; b < bonds.CountBonds(false); ++b) {
                        CAtom* partner = bonds.GetBond(b)->m_SecondAtom;
                        if (TakesPartInStereo(partner) && !IsMarked(partner))
                            path.Append(partner, p);
                    }
                }
            }
            if (paths[0].Size() == sphereBegin)
                break;
            // An atom reached along several routes enters a sphere once per
            // route, and each copy is expanded again: in symmetric ring
            // systems (grids, frameworks, cages) whose equal branches are not
            // merged as degenerate, the copies multiply with every sphere.
            // A path longer than the atoms it can hold is such a
            // multiplication, and the tie stays open.
            for (const Path& path : paths) {
                if (path.Size() > participants) {
                    qCDebug(VelorixTrace, "TestPathChiral - Paths outgrow the atoms of the list");
                    return false;
                }
            }
        }
        firstSphere = false;
        for (const Path& path : paths) {
            // The code below indexes all paths with positions taken from paths[0], so unequal
            // lengths must end the search here.
            if (path.Size() != paths[0].Size() || int(path.sources.size()) != paths[0].Size()) {
                qCDebug(VelorixTrace, "TestPathChiral - Inconsistency in size of PathList or PathSource");
                return false;
            }
        }
        const int sphereEnd = paths[0].Size();
        for (Path& path : paths) {
            // Marking waits until all paths have grown. Had it been done during the expansion, the
            // second path could not enter an atom the first had just reached, and the two would
            // never meet there.
            for (int i = sphereBegin; i < sphereEnd; ++i)
                Mark(path.atoms[size_t(i)]);
            SortSphere(path, sphereBegin, sphereEnd);
        }

        bool resolved = false;
        std::vector<bool> removed(size_t(sphereEnd), false);
        for (int b = sphereBegin; b < sphereEnd;) {
            // Splits the sorted sphere into runs of equal priority. Priorities 8, 5, 5, 3 form the
            // runs 8, then 5 and 5, then 3.
            int e = b + 1;
            while (e < sphereEnd && Priority(paths[0].atoms[size_t(e)]) == Priority(paths[0].atoms[size_t(b)]))
                ++e;
            // Kept apart because e shrinks to b + 1 for a degenerate run, while the loop must
            // still step over the removed copies.
            const int groupEnd = e;
            int length = e - b;
            bool degenerate = length > 1;
            for (int i = b + 1; i < e && degenerate; ++i)
                degenerate = paths[0].atoms[size_t(i)] == paths[0].atoms[size_t(b)];
            if (degenerate) {
                qCDebug(VelorixTrace, "Degenerate paths detected - fixing");
                for (int i = b + 1; i < e; ++i)
                    removed[size_t(i)] = true;
                // The surviving copy takes a different route in each path. With copies at 5 and 6,
                // path 0 keeps the source of 5 and path 1 takes that of 6, so the meeting test can
                // see two distinct approach atoms.
                for (int m = 0; m < std::min(n, length); ++m)
                    paths[size_t(m)].sources[size_t(b)] = paths[size_t(m)].sources[size_t(b + m)];
                length = 1;
                e = b + 1;
            }

            bool parity = false;
            bool metAtLast = false;
            for (int l = b; l < e; ++l) {
                const Path& other = paths[size_t(n - 1)];
                if (Priority(paths[0].atoms[size_t(l)]) != Priority(other.atoms[size_t(l)])) {
                    qCDebug(VelorixTrace, "TestPathChiral - Unable to resolve path");
                    return false;
                }
                const bool meet = n == 2 && paths[0].atoms[size_t(l)] == paths[1].atoms[size_t(l)];
                if (meet) {
                    const MeetingResult met = TestPathChiral2(paths[0], paths[1], l);
                    resolved |= met.resolved;
                    // Two swaps within one run undo each other, so only an odd number exchanges
                    // the paths. The exchange waits for the end of the run, so each meeting in it
                    // is judged with the paths in the same order.
                    parity ^= met.swap;
                }
                metAtLast = meet && l == e - 1;
            }
            bool exchange = parity;
            if (length > 1 && resolved && metAtLast) {
                if (!parity) {
                    qCDebug(VelorixTrace, "Symmetry cancels asymmetry");
                    resolved = false;
                }
            }
            // The paths move together with the entries of atList, since later spheres and the
            // rules after the loop rely on that pairing.
            if (exchange) {
                SwapFirstPair(atList, first);
                std::swap(paths[0], paths[1]);
            }
            b = groupEnd;
        }

        if (std::find(removed.begin(), removed.end(), true) != removed.end()) {
            // Meetings may have appended positions after the flags were sized. They are to be
            // kept, so the flags are extended with false.
            removed.resize(size_t(paths[0].Size()), false);
            RemovePositions(paths, removed);
        }
        if (resolved) {
            qCDebug(VelorixTrace, "TestPathChiral - Path has been resolved successfully");
            return true;
        }
        // The range runs to the current end, not to sphereEnd, so that atoms appended at a meeting
        // are expanded in the next sphere too.
        previousBegin = sphereBegin;
        previousEnd = paths[0].Size();
    }

    // Meetings are tested for pairs only, so three or four tied neighbours always end with the tie
    // open and atList unchanged.
    if (n != 2)
        return false;
    if ((pass == 1 || pass == 2) && DecideByDescriptors(paths, atList, first, pass))
        return true;

    // A differing number of contacts puts the path with more of them first; equal counts fall
    // through to the last rule.
    if (equivalentCentres) {
        const int count0 = CentreContacts(paths[0], centre);
        const int count1 = CentreContacts(paths[1], centre);
        if (count0 != count1) {
            if (count1 < count0) {
                qCDebug(VelorixTrace, "TestPathChiral - Rule of Equivalent Centers - swap order of AtList");
                SwapFirstPair(atList, first);
            }
            return true;
        }
    }

    // The last rule needs the four neighbours to form two tied pairs, at entries 0 and 1 and at 2
    // and 3. The pair not under test is looked up in the paths.
    if (atList.size() != 4 || (first != 0 && first != 2))
        return false;
    CAtom* pairFirst = atList[first == 0 ? 2 : 0];
    CAtom* pairSecond = atList[first == 0 ? 3 : 1];
    if (Priority(pairFirst) != Priority(pairSecond))
        return false;
    for (int i = 0; i < paths[0].Size(); ++i) {
        CAtom* a0 = paths[0].atoms[size_t(i)];
        CAtom* a1 = paths[1].atoms[size_t(i)];
        // Both paths must reach the opposite pair at the same position, one atom each.
        if (!((a0 == pairFirst && a1 == pairSecond) || (a0 == pairSecond && a1 == pairFirst)))
            continue;
        qCDebug(VelorixTrace, "TestPathChiral - Spirans");
        // Whichever pair is under test, swapping entries 2 and 3 leaves entry 0 linked by a path
        // to entry 2, and entry 1 to entry 3. If the path from entry 0 reached entry 3, that atom
        // moves to entry 2.
        if (a0 == pairSecond) {
            qCDebug(VelorixTrace, "TestPathChiral - Spirans - swap order of AtList");
            std::swap(atList[2], atList[3]);
        }
        return true;
    }
    return false;
}
