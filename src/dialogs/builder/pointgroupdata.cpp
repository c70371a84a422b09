/*
 * Keeps one molecule's chosen group, subgroup and orientation in agreement with the shared table.
 * Table records are only read here; SelectSubgroup copies one into m_CurrentGroup and sets the
 * active operations in that copy. SetGroup and ChooseCandidate go through it, so group number,
 * subgroup index and working copy change together. The candidate list is not stored but worked out
 * on each call from the detected and the current group, so an index into it holds only while both
 * stay the same.
 */
#include "dialogs/builder/pointgroupdata.h"

CPointGroupData::CPointGroupData()
    : QObject(nullptr)
    , m_CurrentGroup(std::make_unique<CPointGroup>(*TableRecord(1)))
{
}

CPointGroupData::~CPointGroupData() = default;

CPointGroupData& CPointGroupData::operator=(const CPointGroupData& other)
{
    if (this == &other)
        return *this;
    // The members are copied one by one because a QObject cannot be assigned. A new setting has to
    // be added here and in operator==.
    m_Tolerance = other.m_Tolerance;
    m_GroupNumber = other.m_GroupNumber;
    m_Orientation = other.m_Orientation;
    m_Frame = other.m_Frame;
    m_DetectedFrame = other.m_DetectedFrame;
    m_SubgroupIndex = other.m_SubgroupIndex;
    m_DetectedGroupNumber = other.m_DetectedGroupNumber;
    m_DetectedOrientation = other.m_DetectedOrientation;
    m_CandidateIndex = other.m_CandidateIndex;
    m_ConstraintMode = other.m_ConstraintMode;
    *m_CurrentGroup = *other.m_CurrentGroup;
    return *this;
}

bool CPointGroupData::operator==(const CPointGroupData& other) const
{
    // The current group follows from the group number and the subgroup index.
    return m_Tolerance == other.m_Tolerance && m_GroupNumber == other.m_GroupNumber
        && m_Orientation == other.m_Orientation && m_Frame == other.m_Frame
        && m_DetectedFrame == other.m_DetectedFrame && m_SubgroupIndex == other.m_SubgroupIndex
        && m_DetectedGroupNumber == other.m_DetectedGroupNumber
        && m_DetectedOrientation == other.m_DetectedOrientation && m_CandidateIndex == other.m_CandidateIndex
        && m_ConstraintMode == other.m_ConstraintMode;
}

void CPointGroupData::SetCandidateIndex(int i)
{
    if (i >= 0 && i < CandidateGroups().size())
        m_CandidateIndex = i;
}

void CPointGroupData::SetGroup(int n)
{
    const CPointGroup* record = TableRecord(n);
    if (n == m_GroupNumber || !record)
        return;
    // Set first, because SelectSubgroup looks up its record through this number.
    m_GroupNumber = n;
    // The last entry of the subgroup list is the starting choice.
    SelectSubgroup(record->SubgroupCount() - 1);
}

bool CPointGroupData::SelectSubgroup(int i)
{
    const CPointGroup* record = GroupRecord();
    if (!record || i < 0 || i >= record->SubgroupCount())
        return false;
    // The whole record is copied before the choice is made, so no active flags of an earlier group
    // or subgroup remain.
    m_SubgroupIndex = i;
    *m_CurrentGroup = *record;
    m_CurrentGroup->SelectSubgroup(i);
    return true;
}

void CPointGroupData::ChooseCandidate(int i)
{
    // Taken before SetGroup, since the list leaves out the current group and would no longer hold
    // the chosen number afterwards.
    const QList<int> candidates = CandidateGroups();
    if (i < 0 || i >= candidates.size())
        return;
    SetGroup(candidates.at(i));
    // The detected values have to be taken over before they are reset below.
    m_Orientation = m_DetectedOrientation;
    m_Frame = m_DetectedFrame;
    // Without a detected group CandidateGroups returns an empty list, which is what uses the
    // candidates up.
    m_DetectedGroupNumber = 0;
    m_CandidateIndex = 0;
    m_DetectedOrientation = 0;
    m_DetectedFrame = 0;
}

QList<int> CPointGroupData::CandidateGroups() const
{
    QList<int> candidates;
    const CPointGroup* detected = TableRecord(m_DetectedGroupNumber);
    const CPointGroup* current = GroupRecord();
    if (m_DetectedGroupNumber < 1 || !detected || !current)
        return candidates;
    for (int number : detected->Subgroups()) {
        const CPointGroup* subgroup = TableRecord(number);
        // With Cs (2 operations) as current group and C2v detected, C2 with 2 operations stays, C1
        // with 1 is too small, and Cs is left out as the current group.
        if (number != m_GroupNumber && subgroup && subgroup->OperationCount() >= current->OperationCount())
            candidates << number;
    }
    return candidates;
}

QStringList CPointGroupData::CandidateGroupNames() const
{
    QStringList names;
    for (int number : CandidateGroups())
        names << CPointGroup::GroupName(number);
    return names;
}

void CPointGroupData::RotatePoints(const CPosMatrix& m, int count, double* points)
{
    if (count < 1 || !points)
        return;
    for (int i = 0; i < count; ++i)
        m.Apply(points + 3 * i);
}

void CPointGroupData::RotateByOrientation(int i, int count, double* points)
{
    // Index 0 and indices out of range leave the points as they are.
    if (i > 0 && i < OrientationCount())
        RotatePoints(StandardOrientation(i), count, points);
}
