// The orbital counts the engine job description reads. No orbital list is
// held yet, so nothing is permuted, selected or counted.

#include "dialogs/modata.h"

bool CMOData::IsPermuted() const
{
    return false;
}

bool CMOData::IsRestricted() const
{
    return m_WfnType == 1;
}

int CMOData::AlphaElectronCount(bool) const
{
    return 0;
}

int CMOData::BetaElectronCount(bool) const
{
    return 0;
}

int CMOData::SelectedElectronCount() const
{
    return 0;
}

int CMOData::SelectedMOCount() const
{
    return 0;
}
