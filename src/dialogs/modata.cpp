#include "dialogs/modata.h"

CMOData::CMOData()
    : QObject(nullptr)
{
}

CMOData& CMOData::operator=(const CMOData& other)
{
    if (this == &other)
        return *this;
    m_DegeneracyThreshold = other.m_DegeneracyThreshold;
    m_WfnType = other.m_WfnType;
    return *this;
}

bool CMOData::operator==(const CMOData& other) const
{
    return m_DegeneracyThreshold == other.m_DegeneracyThreshold && m_WfnType == other.m_WfnType;
}

void CMOData::SetWfnType(int type)
{
    m_WfnType = type;
    emit wfnTypeChanged();
}

int CMOData::ElectronCount(bool) const
{
    return 0; // no orbital list is held yet
}
