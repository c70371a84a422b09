// The group walk of the bond, angle and dihedral changes: an explicit stack,
// so that a chain of many thousand atoms does not exhaust the call stack.

#include "rbuilder/building/groupwalk.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"

CGroupWalk::CGroupWalk(const AtomSet& forbidden, const AtomSet& boundary)
    : m_Forbidden(forbidden)
    , m_Boundary(boundary)
{
}

// The branches share m_Collected, so a ring that returns to atom through a second bond is gathered
// once. A branch that fails adds nothing, and the walk goes on with the next bond.
void CGroupWalk::GatherGroups(const CAtom* atom, std::vector<CAtom*>& out)
{
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i)
        GatherBranch(atom, bonds.GetBond(i)->m_SecondAtom, out);
}

bool CGroupWalk::GatherBranch(const CAtom* atom, CAtom* partner, std::vector<CAtom*>& out)
{
    // Nothing to walk here. Only a forbidden partner counts as failure; a missing, boundary or
    // already collected one gives true with out unchanged.
    if (!partner || partner == atom || m_Forbidden.count(partner) || m_Boundary.count(partner)
        || m_Collected.count(partner))
        return !m_Forbidden.count(partner);
    const size_t first = out.size();
    std::vector<CAtom*> stack{ partner };
    m_Collected.insert(partner);
    out.push_back(partner);
    while (!stack.empty()) {
        CAtom* current = stack.back();
        stack.pop_back();
        const CBondList& bonds = current->GetBondList();
        for (int i = 0; i < bonds.CountBonds(false); ++i) {
            CAtom* next = bonds.GetBond(i)->m_SecondAtom;
            // Boundary is tested before forbidden, so an atom in both sets stops the walk there
            // without failing the branch.
            if (!next || next == atom || m_Boundary.count(next) || m_Collected.count(next))
                continue;
            if (m_Forbidden.count(next)) {
                // Undo this branch only: if out held 5 atoms on entry and 3 were added, it shrinks
                // back to 5, and the 3 lose their marks so that a later walk can still take them.
                for (size_t k = first; k < out.size(); ++k)
                    m_Collected.erase(out[k]);
                out.resize(first);
                return false;
            }
            m_Collected.insert(next);
            out.push_back(next);
            stack.push_back(next);
        }
    }
    return true;
}

bool CGroupWalk::BranchReaches(const CAtom* atom, const CAtom* partner, const AtomSet& targets,
                               const CAtom* avoid)
{
    if (!partner || partner == atom || partner == avoid)
        return false;
    if (targets.count(partner))
        return true;
    // Atom and avoid count as seen from the start, which makes them walls. The seen test comes
    // before the target test, so neither is reported as a hit even if it is among the targets.
    AtomSet seen{ atom, partner };
    if (avoid)
        seen.insert(avoid);
    std::vector<const CAtom*> stack{ partner };
    while (!stack.empty()) {
        const CAtom* current = stack.back();
        stack.pop_back();
        const CBondList& bonds = current->GetBondList();
        for (int i = 0; i < bonds.CountBonds(false); ++i) {
            const CAtom* next = bonds.GetBond(i)->m_SecondAtom;
            if (!next || seen.count(next))
                continue;
            if (targets.count(next))
                return true;
            seen.insert(next);
            stack.push_back(next);
        }
    }
    return false;
}
