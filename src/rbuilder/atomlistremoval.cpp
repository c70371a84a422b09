#include "rbuilder/atomlist.h"

#include <algorithm>

// The least removal path that shrinking a list needs: every remaining atom
// and the pending atom lose their references to the removed atoms before
// those are deleted, and tags and index are renumbered.
void CAtomList::RemoveTrailingAtoms(int first)
{
    first = std::max(first, 0);
    if (first >= Count())
        return;
    for (int q = first; q < Count(); ++q) {
        CAtom* gone = m_Atoms[size_t(q)].get();
        for (const auto& atom : m_Atoms)
            RemoveReferencesTo(atom.get(), gone);
        RemoveReferencesTo(m_PendingAtom.get(), gone);
    }
    m_Atoms.resize(size_t(first));
    RenumberTags();
    RebuildIndex();
}
