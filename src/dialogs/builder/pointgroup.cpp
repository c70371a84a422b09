/*
 * Gives the group names and the geometry done with a record's operations. SelectSubgroup turns one
 * row of the subgroup masks into the active flags, and Orbit, SiteAverage and StabilizerAverage
 * then use these flags to decide which operations count. ApplyOperation and ApplyInverseOperation
 * ignore the flags and accept any operation index of the group. Operation 0 is taken to be the
 * identity, and a tolerance is a distance in the unit of the coordinates.
 */
#include "dialogs/builder/pointgroup.h"

#include "utils/math/mathutil.h"

#include <cmath>

namespace {

// clang-format off
const char* const GroupNames[CPointGroup::GroupCount + 1] = {
    "",     "C1",   "Cs",   "Ci",   "C2",   "C3",   "C2h",  "C2v",  "D2",   "S4",   "C4",   "C5",
    "C3h",  "C3v",  "D3",   "S6",   "C6",   "C7",   "C4h",  "C4v",  "D4",   "D2h",  "D2d",  "S8",
    "C8",   "C9",   "C5h",  "C5v",  "D5",   "S10",  "C10",  "C11",  "D3h",  "D3d",  "T",    "C6h",
    "C6v",  "D6",   "S12",  "C12",  "C13",  "C7h",  "C7v",  "D7",   "C14",  "C15",  "D4h",  "D4d",
    "C8h",  "C8v",  "D8",   "C16",  "C17",  "C9h",  "C9v",  "D9",   "C18",  "C19",  "D5h",  "D5d",
    "C10h", "C10v", "D10",  "C20",  "Th",   "Td",   "O",    "D6h",  "D6d",  "D7h",  "D7d",  "D8h",
    "D8d",  "D9h",  "D9d",  "D10h", "D10d", "Oh",   "I",    "Ih",   "Cinfv", "Dinfh",
};
// clang-format on

double SquaredDistance(const double* a, const double* b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

QString CPointGroup::GroupName(int n)
{
    if (n < 1 || n > GroupCount)
        return QString();
    // The empty entry 0 lets a group number index the array directly.
    return QString::fromLatin1(GroupNames[n]);
}

void CPointGroup::Clear()
{
    *this = CPointGroup();
}

QStringList CPointGroup::SubgroupNames() const
{
    QStringList names;
    for (int number : subgroups)
        names << GroupName(number);
    return names;
}

int CPointGroup::SubgroupNumber() const
{
    // An index of -1, as in an empty record, gives 0, which GroupName turns into an empty string.
    if (subgroupIndex < 0 || subgroupIndex >= SubgroupCount())
        return 0;
    return subgroups[size_t(subgroupIndex)];
}

void CPointGroup::SelectSubgroup(int i)
{
    if (i < 0 || i >= SubgroupCount())
        return;
    subgroupIndex = i;
    activeOperations.assign(size_t(operationCount), false);
    // The masks lie row after row, one row per subgroup: with 4 operations, operation 1 of
    // subgroup 2 is entry 2 * 4 + 1 = 9.
    for (int k = 0; k < operationCount; ++k)
        activeOperations[size_t(k)] = InSubgroup(i, k);
}

int CPointGroup::ActiveOperationCount() const
{
    // Subgroup 0 counts as the whole group, so its flags need no counting.
    if (subgroupIndex == 0)
        return operationCount;
    int count = 0;
    for (bool active : activeOperations)
        count += active ? 1 : 0;
    return count;
}

int CPointGroup::Orbit(const double* p, double* images, int* operationIndex, double tol, int maxImages) const
{
    if (!p || !images)
        return 0;
    // Squared once here, so that the comparisons below need no square root.
    const double limit = tol * tol;
    int count = 0;
    for (int i = 0; i < operationCount; ++i) {
        if (!activeOperations[size_t(i)])
            continue;
        double q[3];
        operations[size_t(i)].Apply(p, q);
        bool repeat = false;
        // Checks against the images kept so far. A point on the mirror plane of Cs gives one
        // image, a point well off it gives two.
        for (int j = 0; j < count && !repeat; ++j)
            repeat = SquaredDistance(q, images + 3 * j) < limit;
        if (repeat)
            continue;
        // Tested after the repeat check, so only a further distinct image breaks the limit, and
        // before the copy, so no more than maxImages points are written. The points already
        // collected stay in images although the result is 0.
        if (maxImages > 0 && count >= maxImages)
            return 0;
        CMathUtil::VectorCopy(q, images + 3 * count, 3);
        // When several operations give the same image, this is the first active one.
        if (operationIndex)
            operationIndex[count] = i;
        ++count;
    }
    return count;
}

void CPointGroup::SiteAverage(double* p, double tol) const
{
    if (!p || operationCount < 1)
        return;
    // The sum starts with p itself, which stands for operation 0, so the loop begins at 1 and
    // count is never zero.
    double sum[3] = { p[0], p[1], p[2] };
    int count = 1;
    for (int i = 1; i < operationCount; ++i) {
        if (!activeOperations[size_t(i)])
            continue;
        double q[3];
        operations[size_t(i)].Apply(p, q);
        // With a mirror plane 0.02 away, the image lies 0.04 from p: a tol of 0.1 moves p onto the
        // plane, a tol of 0.03 leaves it alone.
        if (std::sqrt(SquaredDistance(q, p)) < tol) {
            CMathUtil::VectorAdd(sum, q, sum, 3);
            ++count;
        }
    }
    CMathUtil::VectorScaleCopy(1.0 / count, sum, p, 3);
}

// src only selects the operations; dst is what gets averaged. With src on a mirror plane x = 0 and
// only the identity and that mirror active, dst (0.3, 1, 0) has the images (0.3, 1, 0) and (-0.3,
// 1, 0) and becomes (0, 1, 0).
void CPointGroup::StabilizerAverage(const double* src, double* dst, double tol) const
{
    if (!src || !dst)
        return;
    double sum[3] = { 0, 0, 0 };
    int count = 0;
    for (int i = 0; i < operationCount; ++i) {
        if (!activeOperations[size_t(i)])
            continue;
        double q[3];
        operations[size_t(i)].Apply(src, q);
        // Written as a negated "less than" so that a NaN distance skips the operation as well.
        if (!(std::sqrt(SquaredDistance(q, src)) < tol))
            continue;
        operations[size_t(i)].Apply(dst, q);
        CMathUtil::VectorAdd(sum, q, sum, 3);
        ++count;
    }
    // With no operation selected, dst keeps its value.
    if (count > 0)
        CMathUtil::VectorScaleCopy(1.0 / count, sum, dst, 3);
}

bool CPointGroup::ApplyOperation(int i, const double* in, double* out) const
{
    if (i < 0 || i >= operationCount || !in || !out)
        return false;
    operations[size_t(i)].Apply(in, out);
    return true;
}

bool CPointGroup::ApplyInverseOperation(int i, const double* in, double* out) const
{
    if (i < 0 || i >= operationCount || !in || !out)
        return false;
    if (i == 0) {
        CMathUtil::VectorCopy(in, out, 3);
        return true;
    }
    // The solver works on a local copy, so the shared operation stays unchanged.
    double matrix[3][3];
    double* rows[3] = { matrix[0], matrix[1], matrix[2] };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            matrix[r][c] = operations[size_t(i)].At(r, c);
    // Holds the right-hand side going in and the solution coming out. Being a copy, it lets in and
    // out be the same array and keeps out unchanged on failure.
    double x[3] = { in[0], in[1], in[2] };
    if (!CMathUtil::SolveLinearSystem(3, rows, x, 1e-12))
        return false;
    CMathUtil::VectorCopy(x, out, 3);
    return true;
}

bool CPointGroup::PointsCoincide(const double* p, const double* q, double tol)
{
    return p && q && std::sqrt(SquaredDistance(p, q)) < tol;
}
