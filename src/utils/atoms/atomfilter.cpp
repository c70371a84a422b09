/*
 * Edits sublist filters and decides which atoms they let through. A test enters at the chain,
 * which asks its filters in order and stops at the first that rejects the atom; a filter asks its
 * descriptors and stops at the first that fits. Indices outside a list are tolerated: reading
 * gives a default object, removing or replacing does nothing.
 */
#include "utils/atoms/atomfilter.h"

void CAtomFilter::Clear()
{
    m_Descriptors.clear();
    m_Name.clear();
    // Enabled but without descriptors, a cleared filter rejects atoms until a descriptor is added
    // or it is disabled.
    m_Enabled = true;
}

void CAtomFilter::AppendDescriptor(const CAtomDescriptor& descriptor)
{
    m_Descriptors.append(descriptor);
}

CAtomDescriptor CAtomFilter::DescriptorAt(int index) const
{
    return m_Descriptors.value(index);
}

void CAtomFilter::RemoveDescriptorAt(int index)
{
    if (index >= 0 && index < m_Descriptors.size())
        m_Descriptors.removeAt(index);
}

void CAtomFilter::ReplaceDescriptorAt(int index, const CAtomDescriptor& descriptor)
{
    if (index >= 0 && index < m_Descriptors.size())
        m_Descriptors[index] = descriptor;
}

bool CAtomFilter::Matches(const CAtom* atom) const
{
    // Tested before the null check, so a disabled filter accepts even a null atom.
    if (!m_Enabled)
        return true;
    if (!atom)
        return false;
    for (const CAtomDescriptor& descriptor : m_Descriptors)
        if (descriptor.Matches(atom))
            return true;
    return false;
}

// The descriptor lists are compared in order, so the same descriptors in another order count as
// different.
bool CAtomFilter::operator==(const CAtomFilter& other) const
{
    return m_Name == other.m_Name && m_Enabled == other.m_Enabled && m_Descriptors == other.m_Descriptors;
}

void CAtomFilterList::Append(const CAtomFilter& filter)
{
    m_Filters.append(filter);
}

CAtomFilter CAtomFilterList::FilterAt(int index) const
{
    return m_Filters.value(index);
}

void CAtomFilterList::RemoveAt(int index)
{
    if (index >= 0 && index < m_Filters.size())
        m_Filters.removeAt(index);
}

void CAtomFilterList::ReplaceAt(int index, const CAtomFilter& filter)
{
    if (index >= 0 && index < m_Filters.size())
        m_Filters[index] = filter;
}

bool CAtomFilterList::HasEnabledFilter() const
{
    for (const CAtomFilter& filter : m_Filters)
        if (filter.IsEnabled())
            return true;
    return false;
}

// An enabled filter without descriptors does not count here, yet Matches still applies it and then
// rejects the atom.
bool CAtomFilterList::HasActiveFilter() const
{
    for (const CAtomFilter& filter : m_Filters)
        if (filter.IsEnabled() && filter.DescriptorCount() > 0)
            return true;
    return false;
}

bool CAtomFilterList::Matches(const CAtom* atom) const
{
    if (!HasEnabledFilter())
        return true;
    for (const CAtomFilter& filter : m_Filters)
        if (!filter.Matches(atom))
            return false;
    return true;
}
