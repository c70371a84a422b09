#include "rbuilder/atoms/atomreorder.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"

bool ReorderAtomList(CAtomList& list, const std::vector<CAtom*>& order)
{
    if (int(order.size()) != list.Count())
        return false;
    bool moved = false;
    for (int i = 0; i < list.Count() && !moved; ++i)
        moved = list.AtomAt(i) != order[size_t(i)];
    CAtom* leading[3] = { list.AtomAt(0), list.AtomAt(1), list.AtomAt(2) };
    if (!moved || !list.SetAtomOrder(order, false))
        return false;
    // The first places lack a bond, an angle or a dihedral, whose flags are
    // 0 there; elsewhere those coordinates are optimised by default.
    for (int place = 0; place < 3; ++place) {
        CAtom* atom = leading[place];
        if (!atom || list.AtomAt(place) == atom)
            continue;
        if (place == 0)
            atom->SetOptFlags(1, 1, 1);
        if (place <= 1)
            atom->SetAngleOptFlag(1);
        atom->SetDihedralOptFlag(1);
    }
    return true;
}
