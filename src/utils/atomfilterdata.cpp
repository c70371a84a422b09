/*
 * Lets each atom pass and describes an empty filter chain.
 */
#include "utils/atomfilterdata.h"

bool CAtomFilterData::Matches(const CAtom* atom) const
{
    Q_UNUSED(atom);
    return true;
}

QString CAtomFilterData::Description() const
{
    return QStringLiteral("Active Sublist Filters:  None");
}
