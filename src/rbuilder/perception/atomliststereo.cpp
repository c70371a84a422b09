// CAtomList: R/S and E/Z descriptors from a priority classification of the
// atoms and their 3-D coordinates.

#include "rbuilder/atoms/atomlist.h"

#include "rbuilder/atoms/bond.h"
#include "rbuilder/perception/pathchiral.h"
#include "rbuilder/perception/stereogeometry.h"
#include "utils/core/trace.h"

#include <QtGlobal>
#include <algorithm>

namespace {

// Bounds the outward walk in AssignCumuleneRS, which in a closed ring of double bonds would find a
// next atom at each step and not end.
constexpr int MaxCumuleneSteps = 1000;

// The heavier element first, then the heavier isotope.
bool CompareAtomsByElementAndMass(const CAtom* a, const CAtom* b)
{
    // Sorts ascending: light atoms come to the front, and after NumberClasses has counted up, a
    // larger m_CIPPriority means a higher rank.
    if (a->AtomicNumber() != b->AtomicNumber())
        return a->AtomicNumber() < b->AtomicNumber();
    return a->massData.GetMass(0, false, true) < b->massData.GetMass(0, false, true);
}

// The lists are sorted in descending order, so the highest neighbour decides first. A list that is
// a prefix of the other counts as less: {6, 1} comes before {6, 1, 1}.
bool ListLess(const QVector<int>& a, const QVector<int>& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

// Counts from 1, which leaves 0 for the duplicate entries of multiple bonds, below every class,
// and -1 for atoms without a priority.
void NumberClasses(const std::vector<std::vector<CAtom*>>& classes)
{
    int priority = 0;
    for (const std::vector<CAtom*>& members : classes) {
        ++priority;
        for (CAtom* atom : members)
            atom->m_CIPPriority = priority;
    }
}

// Priority numbers of the participants: element and mass first, then the
// neighbours' priorities, refined until the classes stop splitting.
void ClassifyAtoms(std::vector<CAtom*> participants)
{
    std::stable_sort(participants.begin(), participants.end(), CompareAtomsByElementAndMass);
    std::vector<std::vector<CAtom*>> classes;
    for (CAtom* atom : participants) {
        if (classes.empty() || CompareAtomsByElementAndMass(classes.back().back(), atom))
            classes.emplace_back();
        classes.back().push_back(atom);
    }
    NumberClasses(classes);

    for (int iteration = 1; classes.size() < participants.size(); ++iteration) {
        // The lists are built from the previous numbering before any class is renumbered, so the
        // result does not depend on the order in which atoms are visited.
        for (CAtom* atom : participants)
            atom->BuildCIPNeighbourPriorities(iteration);
        std::vector<std::vector<CAtom*>> refined;
        // Atoms are sorted only inside their class, so a round can split a class but never reverse
        // a ranking settled earlier.
        for (std::vector<CAtom*>& members : classes) {
            std::stable_sort(members.begin(), members.end(), [](const CAtom* a, const CAtom* b) {
                return ListLess(a->m_CIPNeighbourPriorities, b->m_CIPNeighbourPriorities);
            });
            refined.emplace_back();
            for (CAtom* atom : members) {
                if (!refined.back().empty()
                    && ListLess(refined.back().back()->m_CIPNeighbourPriorities, atom->m_CIPNeighbourPriorities))
                    refined.emplace_back();
                refined.back().push_back(atom);
            }
        }
        // A round without a split ends the loop; atoms still sharing a class keep the same number
        // and count as ties later.
        const bool grew = refined.size() > classes.size();
        classes.swap(refined);
        NumberClasses(classes);
        if (!grew)
            break;
    }
}

// Each side's substituents, tied ones told apart by the path test; false
// when a tie stays open.
bool TiesBroken(CAtomList& list, CAtom* end, std::vector<CAtom*>& substituents)
{
    if (substituents.size() == 2 && substituents[0]->m_CIPPriority == substituents[1]->m_CIPPriority)
        return TestPathChiral(list, end, substituents, 0, 1, 2);
    return true;
}

} // namespace

// The order of the steps matters: AssignRS and AssignEZ read the priorities that ClassifyAtoms
// sets, and give up if a participant still has -1. The priorities are working data and are reset
// once both are done.
void CAtomList::AssignStereochemistry()
{
    if (!HasBonds())
        return;
    std::vector<CAtom*> participants;
    for (const auto& atom : m_Atoms) {
        atom->m_RSDescriptor = 0;
        atom->m_CIPNeighbourPriorities.clear();
        atom->m_CIPPriority = -1;
        if (TakesPartInStereo(atom.get()))
            participants.push_back(atom.get());
    }
    ClassifyAtoms(participants);
    AssignRS();
    AssignEZ();
    for (CAtom* atom : participants) {
        atom->m_CIPNeighbourPriorities.clear();
        atom->m_CIPPriority = -1;
    }
}

void CAtomList::AssignRS()
{
    for (const auto& atom : m_Atoms)
        atom->m_RSDescriptor = 0;
    for (const auto& atom : m_Atoms) {
        if (TakesPartInStereo(atom.get()) && atom->m_CIPPriority == -1) {
            qCDebug(VelorixTrace, "AssignRS - Priority not set on atom %d", atom->Tag());
            return;
        }
    }
    // An atom left open in one pass is tried again in the next; one that has a descriptor is
    // skipped. The last pass writes its results in lower case.
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& owned : m_Atoms) {
            CAtom* atom = owned.get();
            if (!TakesPartInStereo(atom) || atom->m_RSDescriptor != 0)
                continue;
            std::vector<CAtom*> order;
            atom->GetCIPNeighbours(order, false);
            if (order.size() == 2) {
                AssignCumuleneRS(atom);
                continue;
            }
            if (order.size() != 4)
                continue;
            // Highest priority first; equal priorities in reverse bond order.
            std::stable_sort(order.begin(), order.end(),
                             [](const CAtom* a, const CAtom* b) { return a->m_CIPPriority < b->m_CIPPriority; });
            std::reverse(order.begin(), order.end());
            bool decided = true;
            // Each run of equal priorities must be settled by TestPathChiral, or the atom gets no
            // descriptor in this pass. Priorities 7, 5, 5, 2 need one test, from index 1 to index
            // 2.
            for (int begin = 0; begin < 4 && decided;) {
                int end = begin + 1;
                while (end < 4 && order[size_t(end)]->m_CIPPriority == order[size_t(begin)]->m_CIPPriority)
                    ++end;
                if (end - begin >= 2)
                    decided = TestPathChiral(*this, atom, order, begin, end - 1, pass);
                begin = end;
            }
            if (!decided)
                continue;
            int descriptor = RSFromGeometry(atom, order[0], order[1], order[2], order[3]);
            if (pass == 2 && (descriptor == 'R' || descriptor == 'S'))
                descriptor = descriptor == 'R' ? 'r' : 's';
            atom->m_RSDescriptor = descriptor;
        }
    }
}

// Handles a centre with two double bonds (code 5). It walks outward on both sides in step until
// both end in single-bonded substituents. If one side ends before the other, or another pattern
// turns up, the descriptor stays 0.
void CAtomList::AssignCumuleneRS(CAtom* centre)
{
    centre->m_RSDescriptor = 0;
    std::vector<CAtom*> neighbours;
    if (centre->GetCIPNeighbours(neighbours, true) != 5)
        return;
    CAtom* left = neighbours[0];
    CAtom* right = neighbours[1];
    CAtom* beforeLeft = centre;
    CAtom* beforeRight = centre;
    for (int step = 0; step < MaxCumuleneSteps; ++step) {
        std::vector<CAtom*> leftSide;
        std::vector<CAtom*> rightSide;
        // Excluding the atom just left keeps the walk from turning back. Code 4 then means one
        // further double bond, codes 0 and 1 one or two single-bonded substituents.
        const int leftCode = left->GetCIPNeighbours(leftSide, true, beforeLeft);
        if (leftCode != 0 && leftCode != 1 && leftCode != 4)
            return;
        const int rightCode = right->GetCIPNeighbours(rightSide, true, beforeRight);
        if (leftCode == 4 && rightCode == 4) {
            // Both ends go on with one more double bond.
            beforeLeft = left;
            left = leftSide[0];
            beforeRight = right;
            right = rightSide[0];
            continue;
        }
        if ((leftCode != 0 && leftCode != 1) || (rightCode != 0 && rightCode != 1))
            return;
        if (!TiesBroken(*this, left, leftSide) || !TiesBroken(*this, right, rightSide))
            return;
        // Codes 0 and 1 guarantee that index 0 exists on both sides; GetCIPNeighbours puts the
        // higher priority there.
        centre->m_RSDescriptor = AxialRSFromGeometry(leftSide[0], left, right, rightSide[0]);
        return;
    }
}

void CAtomList::AssignEZ()
{
    for (const auto& atom : m_Atoms) {
        if (TakesPartInStereo(atom.get()) && atom->m_CIPPriority == -1) {
            qCDebug(VelorixTrace, "AssignEZ - Priority not set on atom %d", atom->Tag());
            return;
        }
    }
    for (const auto& owned : m_Atoms) {
        CAtom* q = owned.get();
        if (!TakesPartInStereo(q))
            continue;
        const CBondList& bonds = q->GetBondList();
        for (int i = 0; i < bonds.CountBonds(false); ++i) {
            CBond* bond = bonds.GetBond(i);
            // Each atom's list has its own record of the bond. The tag test below lets just the
            // record held by the atom of lower tag receive a descriptor, so a double bond is
            // worked out once.
            bond->m_EZDescriptor = 0;
            CAtom* s = bond->m_SecondAtom;
            if ((bond->m_Type != CBond::Double && bond->m_Type != CBond::WeakDouble) || !TakesPartInStereo(s)
                || q->Tag() >= s->Tag())
                continue;
            std::vector<CAtom*> qSide;
            std::vector<CAtom*> sSide;
            // With the partner excluded, an end must have one or two single bonds and nothing
            // else. An end without other neighbours gives code 8, a cumulated one gives 4, and
            // both are skipped.
            const int qCode = q->GetCIPNeighbours(qSide, true, s);
            const int sCode = s->GetCIPNeighbours(sSide, true, q);
            if ((qCode != 0 && qCode != 1) || (sCode != 0 && sCode != 1))
                continue;
            if (!TiesBroken(*this, q, qSide) || !TiesBroken(*this, s, sSide))
                continue;
            bond->m_EZDescriptor = EZFromGeometry(qSide[0], q, s, sSide[0]);
        }
    }
}
