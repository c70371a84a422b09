#ifndef VELORIX_RBUILDER_BUILDING_GROUPWALK_H
#define VELORIX_RBUILDER_BUILDING_GROUPWALK_H

#include <unordered_set>
#include <vector>

class CAtom;

// The atoms that move along with one atom when a bond length, bond angle or
// dihedral is changed: gathered bond by bond through the bond lists. Used by
// the molecule's geometry changes only.
class CGroupWalk
{
public:
    using AtomSet = std::unordered_set<const CAtom*>;

    // A branch that reaches a forbidden atom closes a ring back to the side
    // that stays, so the whole branch stays. Boundary atoms are neither
    // collected nor crossed.
    CGroupWalk(const AtomSet& forbidden, const AtomSet& boundary);

    // Adds to out every group of atom (the atom itself excluded): for each of
    // its bonds, the partner and all that is reachable from it without
    // passing the atom, an atom already collected or a boundary atom.
    void GatherGroups(const CAtom* atom, std::vector<CAtom*>& out);
    // The same for the one branch that starts at partner, seen from atom;
    // false (nothing added) when it reaches a forbidden atom.
    bool GatherBranch(const CAtom* atom, CAtom* partner, std::vector<CAtom*>& out);
    // Marks atoms as collected already, so that no walk takes them again.
    void MarkCollected(const CAtom* atom) { m_Collected.insert(atom); }
    bool IsCollected(const CAtom* atom) const { return m_Collected.count(atom) != 0; }

    // Whether the branch from partner, passing neither atom nor avoid,
    // reaches one of the targets.
    static bool BranchReaches(const CAtom* atom, const CAtom* partner, const AtomSet& targets,
                              const CAtom* avoid = nullptr);

private:
    const AtomSet& m_Forbidden;
    const AtomSet& m_Boundary;
    AtomSet m_Collected;
};

#endif
