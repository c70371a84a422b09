#ifndef VELORIX_DIALOGS_BUILDER_POINTGROUPDATA_H
#define VELORIX_DIALOGS_BUILDER_POINTGROUPDATA_H

#include "dialogs/builder/pointgroup.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <memory>

class CMolecule;

// The point-group symmetry state of one molecule, owned by its molecule
// document: the current group (found strictly or taken from the candidates)
// with its constraint subgroup and the standard orientation it was found
// in, the best group found at the search tolerance (the candidates), and the
// constraint mode of the point-group window.
//
// It also owns what all molecules share: the table of the 81 groups, built by
// the first construction and released when the application ends, and the 24
// standard orientations (the proper rotations of the cube) with their
// inverses. Detection never moves the molecule: it frames a scratch copy and
// tests the table's groups in each standard orientation
// (pointgroupdatadetect.cpp). GUI thread only.
class CPointGroupData : public QObject
{
    Q_OBJECT

public:
    CPointGroupData();
    ~CPointGroupData() override;
    CPointGroupData(const CPointGroupData&) = delete;
    // Copies every setting and the current-group record (no signal); the
    // owner keeps its QObject identity.
    CPointGroupData& operator=(const CPointGroupData& other);
    bool operator==(const CPointGroupData& other) const;
    bool operator!=(const CPointGroupData& other) const { return !(*this == other); }

    // ---- Shared tables (pointgroupdatatables.cpp)
    // Table record n (1..81), null outside; builds the tables on first use.
    static const CPointGroup* TableRecord(int n);
    static int OrientationCount();
    // Standard orientation i and its inverse (identity outside 0..23).
    static CPosMatrix StandardOrientation(int i);
    static CPosMatrix InverseOrientation(int i);
    // Frees the shared tables (registered to run when the application ends).
    static void ReleaseTables();

    double Tolerance() const { return m_Tolerance; }
    void SetTolerance(double tolerance) { m_Tolerance = tolerance; }
    // 0 "None": edits are not constrained; 1 "All changes".
    int ConstraintMode() const { return m_ConstraintMode; }
    void SetConstraintMode(int mode) { m_ConstraintMode = mode; }

    int GroupNumber() const { return m_GroupNumber; }
    // The table record of the current group.
    const CPointGroup* GroupRecord() const { return TableRecord(m_GroupNumber); }
    int SubgroupIndex() const { return m_SubgroupIndex; }
    // Working copy of the current group with the constraint subgroup chosen;
    // never null.
    const CPointGroup* CurrentGroup() const { return m_CurrentGroup.get(); }
    // The group number of the constraint subgroup.
    int SubgroupNumber() const { return m_CurrentGroup->SubgroupNumber(); }
    int OrientationIndex() const { return m_Orientation; }
    // The standard orientation in which the current group was found.
    CPosMatrix OrientationMatrix() const { return StandardOrientation(m_Orientation); }
    // The principal frame (CMolecule::FindPointGroup's frame) in which the
    // current group was found.
    int OrientationFrame() const { return m_Frame; }
    void ClearOrientation()
    {
        m_Orientation = 0;
        m_Frame = 0;
    }
    int DetectedGroupNumber() const { return m_DetectedGroupNumber; }
    int DetectedOrientation() const { return m_DetectedOrientation; }
    int CandidateIndex() const { return m_CandidateIndex; }
    // Kept only when i indexes the candidate list.
    void SetCandidateIndex(int i);

    // ---- Choosing (pointgroupdata.cpp)
    // Another group number makes the constraint subgroup C1; the current
    // number changes nothing.
    void SetGroup(int n);
    // False, nothing changed, unless i indexes the current group's subgroups.
    bool SelectSubgroup(int i);
    // Takes candidate i as the current group with its orientation; the
    // candidates are then used up until the next DetectCandidates.
    void ChooseCandidate(int i);
    // The subgroups of the detected group, in list order, at least as large
    // as the current group and other than it.
    QList<int> CandidateGroups() const;
    QStringList CandidateGroupNames() const;

    // ---- Detection (pointgroupdatadetect.cpp); a null molecule is accepted.
    // The current group at the strict tolerance 0.0001.
    void DetectGroup(const CMolecule* molecule);
    // The best group at Tolerance() (the candidates).
    void DetectCandidates(const CMolecule* molecule);
    // Whether the molecule has group n within tol in some standard orientation.
    bool HasGroup(int n, const CMolecule* molecule, double tol) const;
    // The highest order (6 down to k, at least 2) of a rotation axis along z
    // through the origin of the molecule as it stands; for k = -2 .. -6 order
    // -k only; 1 when none holds, for k = 0, -1 and |k| > 6.
    static int FindAxisOrder(const CMolecule* molecule, double tol, int k);
    // Whether the plane x = 0 is a mirror plane of the molecule as it stands.
    static bool HasMirrorPlane(const CMolecule* molecule, double tol);

    // Each of count points (3 doubles each) becomes M p.
    static void RotatePoints(const CPosMatrix& m, int count, double* points);
    // RotatePoints with standard orientation i, for 0 < i < 24 only.
    static void RotateByOrientation(int i, int count, double* points);
    // Whether the atoms (elements, how many atoms each one's element has,
    // coordinates) have group n within tol in the table's orientation. images
    // holds room for 120 points, matched one flag per atom.
    static bool TestGroup(int n, int atomCount, const int* elements, const int* elementCounts,
        const double* coordinates, double* images, bool* matched, double tol);

private:
    double m_Tolerance = 0.01;
    int m_GroupNumber = 1;
    int m_Orientation = 0;
    int m_Frame = 0;
    int m_SubgroupIndex = 0;
    int m_DetectedGroupNumber = 0;
    int m_DetectedOrientation = 0;
    int m_DetectedFrame = 0;
    int m_CandidateIndex = 0;
    std::unique_ptr<CPointGroup> m_CurrentGroup;
    int m_ConstraintMode = 1;
};

#endif
