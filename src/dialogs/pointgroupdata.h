#ifndef VELORIX_DIALOGS_POINTGROUPDATA_H
#define VELORIX_DIALOGS_POINTGROUPDATA_H

#include <QObject>

// The point-group symmetry data of one molecule: the current group with its
// constraint subgroup and orientation, the best group found at the search
// tolerance, and the constraint mode of the point-group window. Owned by the
// molecule document. For now it holds its settings in the "no symmetry"
// state (C1, nothing detected); detection and the group tables come later.
class CPointGroupData : public QObject
{
    Q_OBJECT

public:
    CPointGroupData();
    CPointGroupData(const CPointGroupData&) = delete;
    // Copies every setting (no signal); the owner keeps its QObject identity.
    CPointGroupData& operator=(const CPointGroupData& other);
    bool operator==(const CPointGroupData& other) const;
    bool operator!=(const CPointGroupData& other) const { return !(*this == other); }

    double Tolerance() const { return m_Tolerance; }
    void SetTolerance(double tolerance) { m_Tolerance = tolerance; }
    // 0 "None": edits are not constrained; 1 "All changes".
    int ConstraintMode() const { return m_ConstraintMode; }
    void SetConstraintMode(int mode) { m_ConstraintMode = mode; }

    int GroupNumber() const { return m_GroupNumber; }
    int SubgroupIndex() const { return m_SubgroupIndex; }
    // The group number of the constraint subgroup: 1 (C1) while no group
    // is known.
    int SubgroupNumber() const { return 1; }
    int OrientationIndex() const { return m_Orientation; }
    void ClearOrientation() { m_Orientation = 0; }
    int DetectedGroupNumber() const { return m_DetectedGroupNumber; }
    int CandidateIndex() const { return m_CandidateIndex; }

private:
    double m_Tolerance = 0.01;
    int m_GroupNumber = 1;
    int m_Orientation = 0;
    int m_SubgroupIndex = 0;
    int m_DetectedGroupNumber = 0;
    int m_DetectedOrientation = 0;
    int m_CandidateIndex = 0;
    int m_ConstraintMode = 1;
};

#endif
