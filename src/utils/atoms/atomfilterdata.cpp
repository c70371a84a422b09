/*
 * Wraps a filter chain in a QObject so that changes can be signalled. Assignment runs through
 * Assign to SetFilters, which stores the chain before it signals, so a slot that reads it back
 * sees the new one.
 */
#include "utils/atoms/atomfilterdata.h"

#include <QStringList>

CAtomFilterData::CAtomFilterData(const CAtomFilterData& other) : QObject(nullptr), m_Filters(other.m_Filters)
{
    emit dataChanged();
}

CAtomFilterData& CAtomFilterData::operator=(const CAtomFilterData& other)
{
    Assign(other, true);
    return *this;
}

void CAtomFilterData::Assign(const CAtomFilterData& other, bool notify)
{
    SetFilters(other.m_Filters, notify);
}

void CAtomFilterData::SetFilters(const CAtomFilterList& filters, bool notify)
{
    m_Filters = filters;
    if (notify)
        emit dataChanged();
}

bool CAtomFilterData::Matches(const CAtom* atom) const
{
    return m_Filters.Matches(atom);
}

// Names keep chain order: active filters A and C around a disabled B give "Active Sublist Filters:
// A -> C".
QString CAtomFilterData::Description() const
{
    QStringList names;
    for (int i = 0; i < m_Filters.Count(); ++i) {
        const CAtomFilter filter = m_Filters.FilterAt(i);
        if (filter.IsEnabled() && filter.DescriptorCount() > 0)
            names.append(filter.GetName());
    }
    return QStringLiteral("Active Sublist Filters:  ")
           + (names.isEmpty() ? QStringLiteral("None") : names.join(QStringLiteral(" -> ")));
}
