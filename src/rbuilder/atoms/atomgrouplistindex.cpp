#include "rbuilder/atoms/atomgroup.h"

#include <algorithm>

// The lookup index of the group list: for each class the indices of its groups
// and the first index of each value, and the indices by identity.

const CAtomGroupList::GroupIndex& CAtomGroupList::LookupIndex() const
{
    // A change of the vector that bypassed the list moves its storage or its
    // size; either makes the index be built again.
    if (m_Index.built && m_Index.size == size() && m_Index.data == data())
        return m_Index;
    m_Index.classes.clear();
    m_Index.byIdentity.clear();
    m_Index.byIdentity.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        const CAtomGroup& group = (*this)[i];
        ClassGroups& entry = m_Index.classes[group.m_ClassName];
        entry.indices.push_back(int(i));
        entry.firstByValue.emplace(group.m_Value, int(i)); // keeps the first
        m_Index.byIdentity.emplace_back(group.Value(), int(i));
    }
    std::sort(m_Index.byIdentity.begin(), m_Index.byIdentity.end());
    m_Index.size = size();
    m_Index.data = data();
    m_Index.built = true;
    return m_Index;
}

const CAtomGroupList::ClassGroups* CAtomGroupList::GroupsOfClass(const QString& className) const
{
    const GroupIndex& index = LookupIndex();
    const auto entry = index.classes.constFind(className);
    return entry == index.classes.constEnd() ? nullptr : &entry.value();
}

void CAtomGroupList::AppendGroup(const CAtomGroup& group)
{
    // An index already built grows by the one group instead of being built
    // again: readers add groups one by one between lookups.
    const bool keep = m_Index.built && m_Index.size == size() && m_Index.data == data();
    std::vector<CAtomGroup>::push_back(group);
    if (!keep) {
        InvalidateIndex();
        return;
    }
    const int index = int(size()) - 1;
    ClassGroups& entry = m_Index.classes[group.m_ClassName];
    entry.indices.push_back(index);
    entry.firstByValue.emplace(group.m_Value, index);
    const std::pair<int, int> identity(group.Value(), index);
    m_Index.byIdentity.insert(std::upper_bound(m_Index.byIdentity.begin(), m_Index.byIdentity.end(), identity),
                              identity);
    m_Index.size = size();
    m_Index.data = data();
}
