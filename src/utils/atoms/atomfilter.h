#ifndef VELORIX_UTILS_ATOMS_ATOMFILTER_H
#define VELORIX_UTILS_ATOMS_ATOMFILTER_H

#include "utils/atoms/atomdescriptor.h"

#include <QList>
#include <QString>

class CAtom;

// One named sublist filter: it keeps the atoms that have at least one of its
// descriptors; a disabled filter keeps every atom, an enabled one without
// descriptors none.
class CAtomFilter
{
public:
    CAtomFilter() = default;

    void Clear();
    void AppendDescriptor(const CAtomDescriptor& descriptor);
    // A default descriptor for an index outside the list.
    CAtomDescriptor DescriptorAt(int index) const;
    void RemoveDescriptorAt(int index);
    void ReplaceDescriptorAt(int index, const CAtomDescriptor& descriptor);
    int DescriptorCount() const { return m_Descriptors.size(); }
    const QList<CAtomDescriptor>& Descriptors() const { return m_Descriptors; }

    QString GetName() const { return m_Name; }
    void SetName(const QString& name) { m_Name = name; }
    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    bool Matches(const CAtom* atom) const;

    bool operator==(const CAtomFilter& other) const;
    bool operator!=(const CAtomFilter& other) const { return !(*this == other); }

private:
    QList<CAtomDescriptor> m_Descriptors;
    QString m_Name;
    bool m_Enabled = true;
};

// The ordered chain of filters: an atom passes when every enabled filter
// keeps it ("and" between filters, "or" within one).
class CAtomFilterList
{
public:
    void Append(const CAtomFilter& filter);
    // A default filter for an index outside the chain.
    CAtomFilter FilterAt(int index) const;
    void RemoveAt(int index);
    void ReplaceAt(int index, const CAtomFilter& filter);
    void Clear() { m_Filters.clear(); }
    int Count() const { return m_Filters.size(); }

    bool HasEnabledFilter() const;
    // Some filter is enabled and has a descriptor.
    bool HasActiveFilter() const;
    bool Matches(const CAtom* atom) const;

    bool operator==(const CAtomFilterList& other) const { return m_Filters == other.m_Filters; }
    bool operator!=(const CAtomFilterList& other) const { return !(*this == other); }

private:
    QList<CAtomFilter> m_Filters;
};

#endif
