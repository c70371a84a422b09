#ifndef VELORIX_RBUILDER_ATOMS_BONDCOLLECTOR_H
#define VELORIX_RBUILDER_ATOMS_BONDCOLLECTOR_H

#include "rbuilder/atoms/bond.h"

#include <unordered_map>

class CAtom;

// Gathers the bond records that a file reader makes, one working list per
// atom, and stores each list in its atom once. Copying an atom's list back
// for every record costs the square of its bonds: seconds to minutes for a
// file that names one atom thousands of times. Every record reads as if its
// list had been stored at once (a retyped record's order is settled the same
// way), and what was gathered reaches the atoms on Store() or when the
// collector goes, so a read that stops half-way keeps the bonds made so far.
// The atoms must outlive the collector; the reader that makes it owns it.
class CBondCollector
{
public:
    CBondCollector() = default;
    CBondCollector(const CBondCollector&) = delete;
    CBondCollector& operator=(const CBondCollector&) = delete;
    ~CBondCollector();

    // As CBondList::AddBond and AddBondByOrder on the owner's list.
    void AddBond(CAtom* owner, CAtom* partner, int type, int cellCode);
    void AddBondByOrder(CAtom* owner, CAtom* partner, double order, int cellCode);
    // Room for this many atoms' lists, when a caller knows most atoms get one.
    void Reserve(std::size_t atoms) { m_Gathered.reserve(atoms); }
    // The atom's bonds as gathered so far.
    const CBondList& BondsOf(const CAtom* atom) const;
    // Hands the gathered lists to their atoms.
    void Store();

private:
    CBondList& WorkingList(CAtom* owner);

    struct Gathered
    {
        CAtom* atom;
        CBondList bonds;
    };
    std::unordered_map<const CAtom*, Gathered> m_Gathered;
};

#endif
