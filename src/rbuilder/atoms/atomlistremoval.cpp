#include "rbuilder/atoms/atomlist.h"

#include <algorithm>

// Shrinking goes through the ordinary removal, so every remaining atom and
// the pending atom lose their references to the removed atoms.
void CAtomList::RemoveTrailingAtoms(int first)
{
    first = std::max(first, 0);
    QList<int> positions;
    for (int position = first; position < Count(); ++position)
        positions.append(position);
    RemoveAtomsAt(positions, false, false);
}
