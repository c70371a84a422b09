#ifndef VELORIX_UTILS_ATOMS_ATOMFILTERDATA_H
#define VELORIX_UTILS_ATOMS_ATOMFILTERDATA_H

#include "utils/atoms/atomfilter.h"

#include <QObject>
#include <QString>

class CAtom;

// The sublist filter chain of one atom list editor (which owns it): which
// atoms its table shows, and the one-line summary under the table. Every
// change of the chain is announced by dataChanged(), unless the caller asks
// for quiet.
class CAtomFilterData : public QObject
{
    Q_OBJECT

public:
    explicit CAtomFilterData(QObject* parent = nullptr) : QObject(parent) {}
    // Takes the other's chain (not its parent) and announces it.
    CAtomFilterData(const CAtomFilterData& other);
    CAtomFilterData& operator=(const CAtomFilterData& other);

    void Assign(const CAtomFilterData& other, bool notify);
    void SetFilters(const CAtomFilterList& filters, bool notify);
    CAtomFilterList GetFilters() const { return m_Filters; }

    // True when at least one filter is enabled and has a descriptor.
    bool HasActiveFilter() const { return m_Filters.HasActiveFilter(); }
    bool HasEnabledFilter() const { return m_Filters.HasEnabledFilter(); }
    // True when no filter is enabled, else when the chain keeps the atom.
    bool Matches(const CAtom* atom) const;
    // "Active Sublist Filters:  " and the active filters' names, or "None".
    QString Description() const;

    bool operator==(const CAtomFilterData& other) const { return m_Filters == other.m_Filters; }
    bool operator!=(const CAtomFilterData& other) const { return m_Filters != other.m_Filters; }

signals:
    void dataChanged();

private:
    CAtomFilterList m_Filters;
};

#endif
