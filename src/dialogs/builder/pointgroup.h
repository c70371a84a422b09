#ifndef VELORIX_DIALOGS_BUILDER_POINTGROUP_H
#define VELORIX_DIALOGS_BUILDER_POINTGROUP_H

#include "dialogs/builder/posmatrix.h"

#include <QString>
#include <QStringList>
#include <vector>

// One molecular point group: its operations in a fixed orientation, its
// subgroup list and, per subgroup, the mask of the operations that make it
// up. The shared table of the 81 groups holds one record per group (filled by
// Load, read-only afterwards); each molecule's point-group data keeps a
// working copy whose chosen subgroup sets the active operations.
//
// Group numbers run 1..81 in order of group size, the two linear groups
// (built as C21v and D21h) last; 0 is an empty record.
class CPointGroup
{
public:
    enum { GroupCount = 81, MaxOperationCount = 120 };

    CPointGroup() = default;

    // The name of group n ("C1" .. "Dinfh"); empty outside 1..81.
    static QString GroupName(int n);

    // Fills the record with group n (pointgroupload.cpp); false, and the
    // record left empty, for n outside 1..81.
    bool Load(int n);
    // Makes the record empty: number 0, no operations, subgroup index -1.
    void Clear();

    int Number() const { return m_number; }
    bool IsValid() const { return valid; }
    int OperationCount() const { return operationCount; }
    int PrincipalOrder() const { return principalOrder; }
    const CPosMatrix& Operation(int i) const { return operations[size_t(i)]; }
    bool IsActive(int i) const { return activeOperations[size_t(i)]; }
    int SubgroupCount() const { return int(subgroups.size()); }
    std::vector<int> Subgroups() const { return subgroups; }
    // Whether operation i belongs to subgroup k in this group's orientation.
    bool InSubgroup(int k, int i) const { return subgroupMasks[size_t(k * operationCount + i)]; }
    QString Name() const { return GroupName(m_number); }
    QStringList SubgroupNames() const;
    int SubgroupIndex() const { return subgroupIndex; }
    // The number of the chosen subgroup (0 in an empty record).
    int SubgroupNumber() const;
    QString SubgroupName() const { return GroupName(SubgroupNumber()); }
    // Chooses subgroup i (its mask row becomes the active operations);
    // ignored outside 0..SubgroupCount-1.
    void SelectSubgroup(int i);
    int ActiveOperationCount() const;

    // The distinct images of p under the active operations, collected into
    // images (3 doubles each, room for OperationCount points); operationIndex
    // (may be null) receives the operation of each. Images closer than tol to
    // one already collected are repeats. With maxImages > 0 the result is 0 as
    // soon as more than maxImages distinct images turn up.
    int Orbit(const double* p, double* images, int* operationIndex, double tol, int maxImages) const;
    // p becomes the mean of its images that lie closer than tol to it (the
    // identity always counts): a point near a symmetry element moves onto it.
    void SiteAverage(double* p, double tol) const;
    // dst becomes the mean of its images under the operations that keep src
    // (within tol) where it is.
    void StabilizerAverage(const double* src, double* dst, double tol) const;
    // out = M_i in; false for a missing point or i outside the operations.
    bool ApplyOperation(int i, const double* in, double* out) const;
    // out = the x with M_i x = in; false (out untouched) as above or when the
    // matrix is singular.
    bool ApplyInverseOperation(int i, const double* in, double* out) const;
    // Both points given and closer than tol.
    static bool PointsCoincide(const double* p, const double* q, double tol);

private:
    // Turns a copy's operations to ask about a turned molecule.
    friend class CPointGroupProbe;

    int m_number = 0;
    bool valid = false;
    int operationCount = 0;
    int principalOrder = 0;
    std::vector<CPosMatrix> operations;
    std::vector<bool> activeOperations;
    QStringList operationNames;
    std::vector<int> subgroups;
    int subgroupIndex = -1;
    std::vector<bool> subgroupMasks;
};

#endif
