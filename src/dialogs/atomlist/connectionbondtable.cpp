// The repair side of the connection editor: elements made to agree tag by
// tag, then bond lists worked down step by step by swaps, bond-table entries
// for bonds present in one geometry only, and neighbour exchanges.

#include "dialogs/atomlist/connectioneditor.h"

#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"
#include "utils/math/mathutil.h"

#include <QtGlobal>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {

// Serves the trace lines alone; without a group it gives 0.
int GroupNumberOf(const CMolGroup* group, const CMolecule* molecule)
{
    return group ? group->MoleculeNumber(molecule) : 0;
}

// Asks the molecule's own atom list and does not consult m_BondTable; a null molecule counts as
// not bonded.
bool BondedIn(const CMolecule* molecule, int a, int b)
{
    return molecule && molecule->GetAtomList()->AreBondedByTags(a, b);
}

} // namespace

// A repair step examines every pair of bond-list entries; the molecules do
// not change until its one action, so mismatches, the atoms that may stand in
// for one another and the nearest pairs among them are worked out once.
struct CConnectionEditor::ScanCache
{
    std::unordered_map<long long, int> mismatch; // (a, b) of molecule against reference
    std::map<std::pair<const CMolecule*, int>, int> eligibleId;
    std::map<std::vector<int>, int> eligibleLists;
    // Points at the keys of eligibleLists. Map nodes do not move on insertion, so the pointers
    // hold as long as nothing is erased.
    std::vector<const std::vector<int>*> eligibleById;
    std::map<std::tuple<const CMolecule*, int, int>, NearestPair> nearest;
    std::map<std::pair<const CMolecule*, int>, std::vector<int>> entriesOf; // bond-list entries by molecule and atom
};

// Works through the tags in ascending order and brings the reference's element to each one by a
// swap with a later tag. With elements 6, 1, 8 in the reference and 8, 6, 1 in the molecule, tag 1
// swaps with 2, giving 6, 8, 1, and tag 2 then swaps with 3, giving 6, 1, 8.
void CConnectionEditor::SortElements()
{
    if (!m_MolGroup || !m_RefMolecule || m_MolGroup->NumAtoms(false) < 0)
        return;
    const int n = m_MolGroup->NumAtoms(false);
    const std::vector<CMolecule*> molecules = Molecules();
    for (int i = 1; i <= n; ++i) {
        if (SameElementAtTag(i))
            continue;
        const int element = ElementAt(m_RefMolecule, i);
        for (CMolecule* molecule : molecules) {
            if (molecule == m_RefMolecule)
                continue;
            for (int j = i + 1; j <= n; ++j) {
                // A later tag whose elements already agree is passed over, since taking its atom
                // would undo that agreement.
                if (ElementAt(molecule, j) == element && !SameElementAtTag(j)) {
                    SwapAtomTags(molecule, i, j);
                    break;
                }
            }
        }
    }
}

// Compares each tag's neighbours in the two molecules and records the one-sided ones under the
// molecule that lacks them. If only the molecule has a bond between tag 1 (element 6) and tag 5
// (element 1), and nothing else balances it, the list gets {reference, 1, 6, 1} and {reference, 5,
// 1, 6}.
void CConnectionEditor::MakeBondList(CMolecule* molecule, CMolecule* reference, CBondListEntries& list) const
{
    list.clear();
    if (!molecule || !reference)
        return;
    const int count = reference->GetAtomList()->Count();
    CNeighbourList neighbours;
    for (int tag = 1; tag <= count; ++tag) {
        MakeNeighbourList(neighbours, molecule, reference, tag, tag);
        for (const abt_str& entry : neighbours) {
            // atom1 is the tag on the molecule's side and atom2 the one on the reference's side,
            // so an empty atom2 means that the reference lacks the neighbour. Entries filled on
            // both sides are no mismatch, even when their tags differ.
            if (entry.atom1 != 0 && entry.atom2 == 0)
                list.push_back({ reference, tag, ElementAt(reference, tag), entry.atnum });
            else if (entry.atom2 != 0 && entry.atom1 == 0)
                list.push_back({ molecule, tag, ElementAt(molecule, tag), entry.atnum });
        }
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const bl_str& entry = list[i];
        qCDebug(VelorixTrace, "i = %d, mol = %d; atom = %d; atnum = %d; dest = %d", int(i),
            GroupNumberOf(m_MolGroup, entry.mol), entry.atom, entry.atnum, entry.dest);
    }
    // A bond has two ends and each end reports its own lack, hence the even count expected here.
    // An odd count is only traced; the repair goes on.
    if (list.size() % 2 != 0)
        qCDebug(VelorixTrace, "MakeBondList - NBondList is odd!!!");
}

void CConnectionEditor::FindNearestPair(CMolecule* molecule, int a, int b, NearestPair& candidate) const
{
    FindNearestPairCached(molecule, a, b, candidate, nullptr);
}

// Looks for the closest unbonded pair whose atoms could take the places of a and b, and offers it
// to the candidate. The candidate is carried from call to call, so after a scan it holds the best
// pair over all the calls. With a null cache everything is worked out afresh.
void CConnectionEditor::FindNearestPairCached(CMolecule* molecule, int a, int b, NearestPair& candidate,
                                              ScanCache* cache) const
{
    if (!molecule)
        return;
    // The tags of the class of atom's element whose neighbour elements are
    // those of the atom.
    auto eligible = [&](int atom) {
        std::vector<int> tags;
        for (int tag : ElementClass(ElementAt(molecule, atom))) {
            // Both atoms are taken from the same molecule here, so a mismatch of 0 means that they
            // have like neighbours and can trade tags.
            if (NeighbourMismatch(molecule, molecule, atom, tag) == 0)
                tags.push_back(tag);
        }
        return tags;
    };
    // The first pair of least squared distance, over l of the first list and
    // v of the second, in loop order.
    auto nearest = [&](const std::vector<int>& first, const std::vector<int>& second) {
        NearestPair best;
        const CAtomList* atoms = molecule->GetAtomList();
        for (int l : first) {
            for (int v : second) {
                // The two lists can share tags when a and b are of one element, so an atom may
                // meet itself here.
                if (l == v || atoms->AreBondedByTags(l, v))
                    continue;
                // The squared distance orders the pairs just as the distance would. It is also
                // what NearestPair::distance holds and what the trace prints.
                const double d = CMathUtil::DistanceSquared(atoms->AtomByTag(l)->Position(),
                                                            atoms->AtomByTag(v)->Position(), 3);
                if (!best.found || d < best.distance) {
                    best.l = l;
                    best.v = v;
                    best.distance = d;
                    best.found = true;
                }
            }
        }
        return best;
    };

    NearestPair best;
    if (cache) {
        auto idOf = [&](int atom) {
            const auto key = std::make_pair(static_cast<const CMolecule*>(molecule), atom);
            const auto known = cache->eligibleId.find(key);
            if (known != cache->eligibleId.end())
                return known->second;
            // emplace leaves an equal list in place and returns its entry, so the new id is used
            // only when the list was not known. Ids are therefore positions in eligibleById.
            auto inserted = cache->eligibleLists.emplace(eligible(atom), int(cache->eligibleById.size()));
            if (inserted.second)
                cache->eligibleById.push_back(&inserted.first->first);
            cache->eligibleId.emplace(key, inserted.first->second);
            return inserted.first->second;
        };
        const int first = idOf(a);
        const int second = idOf(b);
        const auto key = std::make_tuple(static_cast<const CMolecule*>(molecule), first, second);
        auto known = cache->nearest.find(key);
        if (known == cache->nearest.end())
            known = cache->nearest.emplace(key, nearest(*cache->eligibleById[size_t(first)],
                                                        *cache->eligibleById[size_t(second)])).first;
        // The cached pair carries no molecule, a or b, because several atom pairs can share it;
        // those are filled in below for this call.
        best = known->second;
    } else {
        best = nearest(eligible(a), eligible(b));
    }
    // Pair by pair, the candidate gives way only to a strictly nearer pair;
    // the first pair of this call's least distance is the one that would.
    if (best.found && (!candidate.found || best.distance < candidate.distance)) {
        candidate = best;
        candidate.mol = molecule;
        candidate.a = a;
        candidate.b = b;
    }
}

bool CConnectionEditor::CheckIR(const CBondListEntries& list, int x, int y, int& i, int& j)
{
    return CheckIRIndexed(list, x, y, i, j, nullptr);
}

// Looks for the second half of a neighbour exchange between the atoms of entries x and y. Say x is
// {M, 3, 6, 1} and y is {R, 7, 6, 1}: atom 3 lacks element 1 in M, atom 7 lacks it in R. The
// search then wants entries such as {R, 3, 6, 17} and {M, 7, 6, 17}, the same situation reversed
// for another element. i and j are set only when true is returned.
bool CConnectionEditor::CheckIRIndexed(const CBondListEntries& list, int x, int y, int& i, int& j,
                                       const ScanCache* cache)
{
    const int count = int(list.size());
    if (x < 0 || y < 0 || x >= count || y >= count)
        return false;
    const bl_str& ex = list[size_t(x)];
    const bl_str& ey = list[size_t(y)];
    // Unsuitable entries are only traced; the search below still runs.
    if (ex.mol == ey.mol || ex.atom == ey.atom || ex.atnum != ey.atnum || ex.dest != ey.dest)
        qCDebug(VelorixTrace, "CheckIR - bad call data!");

    // Entries of a molecule for an atom, in list order.
    std::vector<int> all;
    auto entries = [&](const CMolecule* molecule, int atom) -> const std::vector<int>& {
        if (cache) {
            // A reference is returned, so the empty result needs an object that outlives the call.
            static const std::vector<int> none;
            const auto found = cache->entriesOf.find(std::make_pair(molecule, atom));
            return found == cache->entriesOf.end() ? none : found->second;
        }
        all.clear();
        for (int k = 0; k < count; ++k) {
            if (list[size_t(k)].mol == molecule && list[size_t(k)].atom == atom)
                all.push_back(k);
        }
        return all;
    };
    // Both results are copied: without a cache, the second call refills the vector that the first
    // one returned by reference.
    const std::vector<int> first = entries(ey.mol, ex.atom);
    const std::vector<int> second = entries(ex.mol, ey.atom);
    for (int ci : first) {
        if (ci == x || ci == y)
            continue;
        for (int cj : second) {
            if (cj == x || cj == y || cj == ci)
                continue;
            if (list[size_t(cj)].atom != list[size_t(ci)].atom && list[size_t(cj)].dest == list[size_t(ci)].dest) {
                i = ci;
                j = cj;
                return true;
            }
        }
    }
    return false;
}

// Looks at all pairs of entries, then takes at most one action, in this order of preference: the
// tag swap with the largest gain, a bond-table entry for the nearest pair, a neighbour exchange.
// The list is stale after the action, so the caller must rebuild it before the next call.
void CConnectionEditor::ScanBondList(CMolecule* molecule, CMolecule* reference, const CBondListEntries& list)
{
    ScanCache cache;
    for (size_t k = 0; k < list.size(); ++k)
        cache.entriesOf[std::make_pair(static_cast<const CMolecule*>(list[k].mol), list[k].atom)].push_back(int(k));
    auto mismatch = [&](int a, int b) {
        // The two tags are packed into one key, a in the upper 32 bits and b in the lower. The
        // cast to unsigned keeps a sign from spreading into the upper half.
        const long long key = (static_cast<long long>(a) << 32) | static_cast<unsigned int>(b);
        const auto known = cache.mismatch.find(key);
        if (known != cache.mismatch.end())
            return known->second;
        const int value = NeighbourMismatch(molecule, reference, a, b);
        cache.mismatch.emplace(key, value);
        return value;
    };

    int bestGain = 0;
    int swap1 = 0;
    int swap2 = 0;
    NearestPair pair;
    bool exchange = false;
    int exchangeAtom1 = 0;
    int exchangeAtom2 = 0;
    int exchangeElement = 0;
    int exchangeDest1 = 0;
    int exchangeDest2 = 0;
    const int count = int(list.size());
    for (int x = 0; x < count; ++x) {
        const bl_str& ex = list[size_t(x)];
        for (int y = x + 1; y < count; ++y) {
            const bl_str& ey = list[size_t(y)];
            if (ex.atom == ey.atom)
                continue;
            if (ex.mol == ey.mol) {
                // Two atoms of one molecule that each lack the other's element are the two ends of
                // a bond missing there, as with {R, 1, 6, 1} and {R, 5, 1, 6}.
                if (ex.atnum == ey.dest && ey.atnum == ex.dest)
                    FindNearestPairCached(ex.mol, ex.atom, ey.atom, pair, &cache);
                continue;
            }
            if (ex.atnum != ey.atnum || ex.dest != ey.dest)
                continue;
            // The gain is the mismatch of the two tags as they stand less the mismatch after
            // trading them. With 2 and 2 now, and 0 and 1 crosswise, it is 3.
            const int gain = mismatch(ex.atom, ex.atom) + mismatch(ey.atom, ey.atom) - mismatch(ex.atom, ey.atom)
                             - mismatch(ey.atom, ex.atom);
            // A tie keeps the earlier pair. Skipping the exchange test is harmless, because any
            // positive gain is preferred to an exchange below.
            if (gain > bestGain) {
                bestGain = gain;
                swap1 = ex.atom;
                swap2 = ey.atom;
                continue;
            }
            int i = 0;
            int j = 0;
            if ((BondedIn(molecule, ex.atom, ey.atom) || BondedIn(reference, ex.atom, ey.atom))
                && CheckIRIndexed(list, x, y, i, j, &cache)) {
                // A later pair that qualifies overwrites an earlier one, so the last one found is
                // used.
                exchange = true;
                exchangeAtom1 = ex.atom;
                exchangeAtom2 = ey.atom;
                exchangeElement = ex.atnum;
                exchangeDest1 = ex.dest;
                exchangeDest2 = list[size_t(i)].dest;
            }
        }
    }

    if (bestGain > 0) {
        SwapAtomTags(molecule, swap1, swap2);
    } else if (pair.found) {
        // Only the molecule is renumbered, even when the missing bond is the reference's. With
        // a=1, b=5, l=2, v=7, the molecule's atoms 1 and 2 trade tags, and so do 5 and 7.
        SwapAtomTags(molecule, pair.a, pair.l);
        SwapAtomTags(molecule, pair.b, pair.v);
        // In the reference the nearest pair keeps its tags l and v, and the molecule's bonded
        // atoms have moved to them. In the molecule the nearest pair itself has moved to a and b,
        // so the entry names those.
        if (pair.mol == reference)
            m_BondTable.push_back({ pair.mol, true, pair.l, pair.v });
        else
            m_BondTable.push_back({ pair.mol, true, pair.a, pair.b });
        qCDebug(VelorixTrace, "ScanBondList:  Bond mol=%d, atom1=%d, atom2=%d, dist=%f",
            GroupNumberOf(m_MolGroup, pair.mol), m_BondTable.back().atom1, m_BondTable.back().atom2,
            pair.distance);
    } else if (exchange) {
        qCDebug(VelorixTrace, "ScanBondList:  IR atom1=%d, atom2=%d", exchangeAtom1, exchangeAtom2);
        // A failure is not passed on; MakeBondTable notices it when the list has not become
        // shorter.
        if (!ProcessIR(molecule, reference, exchangeAtom1, exchangeAtom2, exchangeElement, exchangeDest1,
                       exchangeDest2))
            qCDebug(VelorixTrace, "Failure in ProcessIR");
    } else {
        qCDebug(VelorixTrace, "ScanBondList:  No action taken");
    }
}

// Handles two bonded atoms of one element whose other neighbours are exchanged between the
// geometries. It first tries to make the pair bonded in both, then aligns the neighbours of
// elements dest1 and dest2, and finally lets ExtractIRInfo write the difference to the bond table.
// Swaps made on the way stay when it fails.
bool CConnectionEditor::ProcessIR(CMolecule* molecule, CMolecule* reference, int a, int b, int element, int dest1,
                                  int dest2)
{
    const bool bondedM = BondedIn(molecule, a, b);
    const bool bondedR = BondedIn(reference, a, b);
    if (!bondedM && !bondedR)
        return false;
    CNeighbourList listA;
    CNeighbourList listB;
    MakeNeighbourList(listA, molecule, reference, a, a);
    MakeNeighbourList(listB, molecule, reference, b, b);
    if (bondedM != bondedR) {
        // The partner is looked for on the side where the pair is not bonded.
        auto examined = [bondedM](const abt_str& entry) { return bondedM ? entry.atom2 : entry.atom1; };
        int g = 0;
        bool inA = false;
        for (const abt_str& entry : listA) {
            // A 0 means no neighbour on that side, and the known partner is left out because
            // another atom in its role is wanted.
            if (entry.atnum == element && examined(entry) != 0 && examined(entry) != b) {
                g = examined(entry);
                inA = true;
                break;
            }
        }
        if (!inA) {
            for (const abt_str& entry : listB) {
                if (entry.atnum == element && examined(entry) != 0 && examined(entry) != a) {
                    g = examined(entry);
                    break;
                }
            }
        }
        if (g != 0) {
            // g was found beside one atom of the pair, so it takes the place of the other one.
            int& member = inA ? b : a;
            SwapAtomTags(molecule, g, member);
            // Say a=3 and b=7 are bonded in the molecule, while 3 and g=9 are bonded in the
            // reference. After 9 and 7 trade tags the molecule's bond is 3-9, so b becomes 9. When
            // the bond is the reference's, the swap brings the molecule's atom to the tag already
            // held, and the pair stays as it is.
            if (bondedM)
                member = g;
            // The swap changed tags, and perhaps the pair too, so the earlier lists no longer
            // apply.
            MakeNeighbourList(listA, molecule, reference, a, a);
            MakeNeighbourList(listB, molecule, reference, b, b);
        }
    }
    if (BondedIn(molecule, a, b) || BondedIn(reference, a, b)) {
        RearrangeIR(molecule, listA, listB, dest1, dest2);
        MakeNeighbourList(listA, molecule, reference, a, a);
        MakeNeighbourList(listB, molecule, reference, b, b);
        return ExtractIRInfo(molecule, a, b, dest1, dest2, listA, listB);
    }
    qCDebug(VelorixTrace, "ProcessIR:  Failure - atoms not bonded %d %d", a, b);
    return false;
}

// Gives neighbours present on both sides the same tag by swaps in the molecule. What then remains
// of the elements dest1 and dest2 on one side only is what ExtractIRInfo reads.
void CConnectionEditor::RearrangeIR(CMolecule* molecule, const CNeighbourList& listA, const CNeighbourList& listB,
                                    int dest1, int dest2)
{
    CNeighbourList work;
    for (const CNeighbourList* list : { &listA, &listB }) {
        for (const abt_str& entry : *list) {
            if ((entry.atnum == dest1 || entry.atnum == dest2) && entry.atom1 != entry.atom2)
                work.push_back(entry);
        }
    }
    SortNeighbourList(work);
    qCDebug(VelorixTrace, "RearrangeIR - d_atnum1 %d, d_atnum2 %d", dest1, dest2);
    for (size_t i = 0; i < work.size(); ++i)
        qCDebug(VelorixTrace, "i %d, atnum %d, atom1 %d, atom2 %d", int(i), work[i].atnum, work[i].atom1,
            work[i].atom2);
    for (const abt_str& entry : work) {
        // One-sided entries were collected too, but a 0 is no tag and cannot be swapped.
        if (entry.atom1 != 0 && entry.atom2 != 0 && entry.atom1 != entry.atom2)
            SwapAtomTags(molecule, entry.atom1, entry.atom2);
    }
}

// Names the exchanged neighbours c (dest1) and d (dest2) from a's list, confirms them in b's list
// and writes four bond-table entries, all for the molecule. Nothing is written unless both are
// confirmed.
bool CConnectionEditor::ExtractIRInfo(CMolecule* molecule, int a, int b, int dest1, int dest2,
                                      const CNeighbourList& listA, const CNeighbourList& listB)
{
    bool forward = false;
    for (const abt_str& entry : listA) {
        // An empty molecule side means that the molecule lacks the dest1 neighbour at a, so c is
        // read from the reference and d from the molecule; otherwise the sides are reversed.
        if (entry.atnum == dest1 && entry.atom1 == 0) {
            forward = true;
            break;
        }
    }
    // The first entry of the element with one side empty gives the other
    // side's tag.
    auto tagOf = [](const CNeighbourList& list, int element, bool firstEmpty) {
        for (const abt_str& entry : list) {
            if (entry.atnum != element)
                continue;
            if (firstEmpty && entry.atom1 == 0)
                return entry.atom2;
            if (!firstEmpty && entry.atom2 == 0)
                return entry.atom1;
        }
        return 0;
    };
    const int c = tagOf(listA, dest1, forward);
    const int d = tagOf(listA, dest2, !forward);
    if (listA.empty() || c == 0 || d == 0) {
        qCDebug(VelorixTrace, "ExtractIRInfo:  Failure to identify atoms %d %d", c, d);
        return false;
    }
    auto has = [&listB](int element, int atom1, int atom2) {
        for (const abt_str& entry : listB) {
            if (entry.atnum == element && entry.atom1 == atom1 && entry.atom2 == atom2)
                return true;
        }
        return false;
    };
    // Atom b must show the same two tags with the sides reversed; a neighbour of the right element
    // with another tag is not enough.
    const bool confirmed = forward ? has(dest1, c, 0) && has(dest2, 0, d) : has(dest1, 0, c) && has(dest2, d, 0);
    if (!confirmed) {
        qCDebug(VelorixTrace, "ExtractIRInfo:  Failure to confirm atoms %d %d", c, d);
        return false;
    }
    if (forward) {
        // With a=3, b=7, c=12, d=15 the molecule has the bonds 3-15 and 7-12, the reference 3-12
        // and 7-15. The entries add 3-12 and 7-15 to the molecule and take 3-15 and 7-12 away.
        m_BondTable.push_back({ molecule, true, a, c });
        m_BondTable.push_back({ molecule, false, a, d });
        m_BondTable.push_back({ molecule, true, b, d });
        m_BondTable.push_back({ molecule, false, b, c });
    } else {
        m_BondTable.push_back({ molecule, true, a, d });
        m_BondTable.push_back({ molecule, false, a, c });
        m_BondTable.push_back({ molecule, true, b, c });
        m_BondTable.push_back({ molecule, false, b, d });
    }
    return true;
}

// Repairs the molecules one after another against the reference until their bond lists are empty.
// The first one that cannot be finished ends the work, and the later ones are not tried.
bool CConnectionEditor::MakeBondTable()
{
    if (!m_MolGroup || !m_RefMolecule || m_MolGroup->NumAtoms(false) < 0)
        return false;
    const int referenceNumber = GroupNumberOf(m_MolGroup, m_RefMolecule);
    CBondListEntries list;
    for (CMolecule* molecule : Molecules()) {
        if (molecule == m_RefMolecule)
            continue;
        qCDebug(VelorixTrace, "MakeBondTable:  *** Molecule %d and RefMolecule %d ***",
            GroupNumberOf(m_MolGroup, molecule), referenceNumber);
        MakeBondList(molecule, m_RefMolecule, list);
        while (!list.empty()) {
            const size_t before = list.size();
            ScanBondList(molecule, m_RefMolecule, list);
            MakeBondList(molecule, m_RefMolecule, list);
            // Each step must shorten the list, which also guarantees that the loop ends: 6, 4, 0
            // succeeds, while 6, 6 is given up.
            if (list.size() >= before) {
                qCDebug(VelorixTrace, "MakeBondTable - failure, NBondList = %d", int(list.size()));
                return false;
            }
        }
    }
    PrintBondTable();
    return true;
}
