#ifndef VELORIX_RBUILDER_ATOMS_ATOMSELECTIONDATA_H
#define VELORIX_RBUILDER_ATOMS_ATOMSELECTIONDATA_H

#include "utils/core/uniqueid.h"

#include <QMap>

// An atom's membership record for one selection or atom group: two words
// whose meaning the selection and group code defines (a membership or
// selected flag, and a level).
struct CAtomSelectionEntry
{
    int m_Selected = 0;
    int m_Level = 0;

    bool operator==(const CAtomSelectionEntry& other) const
    {
        return m_Selected == other.m_Selected && m_Level == other.m_Level;
    }
    bool operator!=(const CAtomSelectionEntry& other) const { return !(*this == other); }
};

// The memberships of one atom in selections and atom groups, by their
// identity. The atom only stores, copies and compares them.
class CAtomSelectionData : public QMap<BRUtil_UniqueID, CAtomSelectionEntry>
{
public:
    bool IsEmpty() const { return isEmpty(); }
};

#endif
