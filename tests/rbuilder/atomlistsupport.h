#ifndef VELORIX_TESTS_RBUILDER_ATOMLISTSUPPORT_H
#define VELORIX_TESTS_RBUILDER_ATOMLISTSUPPORT_H

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"

#include <initializer_list>

namespace testatomlist {

struct AtomRow
{
    int element;
    double x, y, z;
};

// Fills a list with atoms of the given elements and positions, tags 1, 2, ...
inline void Fill(CAtomList& list, std::initializer_list<AtomRow> atoms)
{
    list.Reset(int(atoms.size()));
    int i = 0;
    for (const AtomRow& row : atoms) {
        CAtom* atom = list.AtomAt(i++);
        atom->Set(row.element, row.x, row.y, row.z);
        atom->SetTag(i);
    }
}

// Stores a bond in both atoms' lists, as the editing code does.
inline void Bond(CAtomList& list, int tag1, int tag2, int type = CBond::Single, int cellCode = 0)
{
    CAtom* a = list.AtomByTag(tag1);
    CAtom* b = list.AtomByTag(tag2);
    CBondList first = a->GetBondList();
    first.AddBond(a, b, type, cellCode);
    a->SetBondList(first);
    CBondList second = b->GetBondList();
    second.AddBond(b, a, type, cellCode);
    b->SetBondList(second);
}

} // namespace testatomlist

#endif
