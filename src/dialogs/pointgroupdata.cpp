/*
 * Copies and compares the point-group settings field by field, so assignment and equality must
 * cover the same eight members.
 */
#include "dialogs/pointgroupdata.h"

CPointGroupData::CPointGroupData()
    : QObject(nullptr)
{
}

// QObject can't be copied, so only the settings are assigned. A new member has to be added here
// and in operator==, or copies lose it and comparisons miss it.
CPointGroupData& CPointGroupData::operator=(const CPointGroupData& other)
{
    if (this == &other)
        return *this;
    m_Tolerance = other.m_Tolerance;
    m_GroupNumber = other.m_GroupNumber;
    m_Orientation = other.m_Orientation;
    m_SubgroupIndex = other.m_SubgroupIndex;
    m_DetectedGroupNumber = other.m_DetectedGroupNumber;
    m_DetectedOrientation = other.m_DetectedOrientation;
    m_CandidateIndex = other.m_CandidateIndex;
    m_ConstraintMode = other.m_ConstraintMode;
    return *this;
}

bool CPointGroupData::operator==(const CPointGroupData& other) const
{
    // The tolerance is compared exactly, without a margin for rounding.
    return m_Tolerance == other.m_Tolerance && m_GroupNumber == other.m_GroupNumber
           && m_Orientation == other.m_Orientation && m_SubgroupIndex == other.m_SubgroupIndex
           && m_DetectedGroupNumber == other.m_DetectedGroupNumber
           && m_DetectedOrientation == other.m_DetectedOrientation && m_CandidateIndex == other.m_CandidateIndex
           && m_ConstraintMode == other.m_ConstraintMode;
}
