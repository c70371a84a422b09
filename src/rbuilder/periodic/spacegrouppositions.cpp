// A group's operations applied to fractional points: images, inverse images,
// symmetrisation onto special positions, and the operations as texts.

#include "rbuilder/periodic/spacegroup.h"

#include "utils/math/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

double Distance(const double* a, const double* b, int n)
{
    double sum = 0;
    for (int k = 0; k < n; ++k)
        sum += (a[k] - b[k]) * (a[k] - b[k]);
    return std::sqrt(sum);
}

// Compares two fractional coordinates modulo whole cells. Adding the tolerance before truncation
// lets a gap just short of a whole number count as that number: 0.9999 and 0.0001 with tolerance
// 0.001 differ by 0.9998, which is 0.0002 from 1, so they match.
bool CoordinateMatches(double a, double b, double tolerance)
{
    const double u = std::abs(a - b);
    if (u < tolerance)
        return true;
    // Short of a whole cell the test below is u < tolerance again: the
    // image tests call this for every pair of images, mostly far apart.
    if (u + tolerance < 1)
        return false;
    return std::abs(u - std::trunc(u + tolerance)) < tolerance;
}

// Texts of count operators in rows, dim rows each; an operator with a row
// without text is skipped.
QStringList RowTexts(const std::vector<CPosFactors>* rows, int count, int dim)
{
    QStringList texts;
    if (dim < 1)
        return texts;
    // The stored count may exceed the rows held, so the smaller of the two bounds the loop.
    count = std::min<int>(count, int(rows[0].size()));
    for (int i = 0; i < count; ++i) {
        QStringList parts;
        for (int k = 0; k < dim; ++k) {
            QString part;
            if (i >= int(rows[k].size()) || !PosFactorsToStr(&rows[k][i], &part) || part.isEmpty())
                break;
            parts.append(part);
        }
        // A broken-off operator leaves fewer than dim parts and adds no text, so positions in the
        // result can run behind operator indices.
        if (parts.size() == dim)
            texts.append(parts.join(QLatin1Char(',')));
    }
    return texts;
}

} // namespace

// Copies three rows whatever the dimension. On false, rows may already be partly overwritten, so
// callers must not use them.
bool CSpaceGroup::OperationRows(int op, CPosFactors* rows) const
{
    if (op < 0 || op >= m_operationCount)
        return false;
    for (int k = 0; k < 3; ++k) {
        if (op >= int(m_operations[k].size()))
            return false;
        rows[k] = m_operations[k][op];
    }
    return true;
}

// Sends the point through the operations in order and keeps the first of any images that coincide
// modulo whole cells. operationOfImage runs parallel to images and names the operation behind each
// one. With operations x and -x, the point 0 gives one image, from operation 0.
int CSpaceGroup::EquivalentPositions(const double* point, std::vector<Point>* images, bool wrap,
                                     std::vector<int>* operationOfImage, double tolerance, int maxImages) const
{
    // Cleared ahead of the argument checks, so an early return leaves no results of a previous
    // call.
    if (images)
        images->clear();
    if (operationOfImage)
        operationOfImage->clear();
    if (!point || !images || m_operationCount < 1 || m_dimension < 1)
        return 0;
    const int dim = std::min(m_dimension, 3);
    for (int j = 0; j < m_operationCount; ++j) {
        CPosFactors rows[3];
        if (!OperationRows(j, rows))
            break;
        Point image = {0, 0, 0};
        ApplyPosFactors(point, rows, image.data(), dim, wrap);
        // Whole-cell shifts are ignored even when wrap is false, so two unwrapped images one cell
        // apart still count as one.
        const bool duplicate = std::any_of(images->begin(), images->end(), [&](const Point& old) {
            for (int k = 0; k < dim; ++k)
                if (!CoordinateMatches(image[k], old[k], tolerance))
                    return false;
            return true;
        });
        if (duplicate)
            continue;
        // Duplicates are passed over first, so exactly maxImages distinct images are accepted. One
        // more returns 0, while the images found so far stay in the list.
        if (maxImages > 0 && int(images->size()) >= maxImages)
            return 0;
        images->push_back(image);
        if (operationOfImage)
            operationOfImage->push_back(j);
    }
    return int(images->size());
}

bool CSpaceGroup::ApplyOperation(int op, const double* p, double* q) const
{
    CPosFactors rows[3];
    if (!p || !q || !OperationRows(op, rows))
        return false;
    ApplyPosFactors(p, rows, q, std::clamp(m_dimension, 1, 3), true);
    return true;
}

// Solves matrix * x = p - shift for the point that the operation sends to p. For -x+1/2 and p =
// 0.2, the right side is -0.3 and the solution 0.3; indeed -0.3 + 0.5 = 0.2.
bool CSpaceGroup::InverseImage(int op, const double* p, double* out) const
{
    CPosFactors rows[3];
    if (!p || !out || m_dimension < 1 || !OperationRows(op, rows))
        return false;
    const int dim = std::min(m_dimension, 3);
    // Operation 0 is taken as the identity: the point is copied as given, without the wrapping
    // that other results get.
    if (op == 0) {
        std::copy(p, p + dim, out);
        return true;
    }
    double matrix[3][3] = {};
    double* matrixRows[3] = {matrix[0], matrix[1], matrix[2]};
    double b[3] = {0, 0, 0};
    for (int r = 0; r < dim; ++r) {
        for (int c = 0; c < dim; ++c)
            matrix[r][c] = rows[r][c];
        b[r] = p[r] - rows[r][3];
    }
    if (!CMathUtil::SolveLinearSystem(dim, matrixRows, b, 1e-12))
        return false;
    WrapFractionalCoordinates(b, dim, false, 0);
    std::copy(b, b + dim, out);
    return true;
}

// Averages the images that fall within tolerance of the point, which puts a nearly special point
// onto its position. With operations x and -x, 0.49 has the images 0.49 and 0.51, and becomes 0.5.
void CSpaceGroup::SymmetrizePoint(double* p, double tolerance) const
{
    if (!p || m_dimension < 1)
        return;
    const int dim = std::min(m_dimension, 3);
    double start[3] = {p[0], dim > 1 ? p[1] : 0, dim > 2 ? p[2] : 0};
    // The images are wrapped, so the start must be too: 1.49 would otherwise lie a whole cell from
    // its own identity image.
    WrapFractionalCoordinates(start, dim, false, 0);
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int j = 0; j < m_operationCount; ++j) {
        CPosFactors rows[3];
        if (!OperationRows(j, rows))
            break;
        double image[3] = {0, 0, 0};
        ApplyPosFactors(start, rows, image, dim, true);
        if (tolerance > Distance(image, start, dim)) {
            for (int k = 0; k < dim; ++k)
                sum[k] += image[k];
            ++count;
        }
    }
    // No match (a tolerance of 0 or below): the point stays as it was
    // instead of becoming 0/0.
    if (count == 0)
        return;
    for (int k = 0; k < dim; ++k)
        p[k] = sum[k] / count;
}

// Picks the operations by the site and averages q over them: only those that bring the site back
// to itself within tolerance take part.
void CSpaceGroup::SymmetrizeAtSite(const double* site, double* q, double tolerance) const
{
    if (!site || !q || m_dimension < 1)
        return;
    const int dim = std::min(m_dimension, 3);
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int j = 0; j < m_operationCount; ++j) {
        CPosFactors rows[3];
        if (!OperationRows(j, rows))
            break;
        double siteImage[3] = {0, 0, 0};
        ApplyPosFactors(site, rows, siteImage, dim, true);
        if (!(Distance(siteImage, site, dim) < tolerance))
            continue;
        double image[3] = {0, 0, 0};
        // Not wrapped, so images on both sides of 0 average correctly around a site at 0: 0.02 and
        // -0.02 give 0, where 0.02 and 0.98 would give 0.5.
        ApplyPosFactors(q, rows, image, dim, false);
        for (int k = 0; k < dim; ++k)
            sum[k] += image[k];
        ++count;
    }
    // No operation keeps the site (tolerance 0, a site outside the cell):
    // q stays as it was.
    if (count == 0)
        return;
    for (int k = 0; k < dim; ++k)
        q[k] = sum[k] / count;
}

QStringList CSpaceGroup::OperationTexts() const
{
    return RowTexts(m_operations, m_operationCount, std::min(m_dimension, 3));
}

// Empty until m_expanded is set, which Load does itself only for dimensions below 3.
QStringList CSpaceGroup::SpecialPositionTexts() const
{
    if (!m_expanded)
        return QStringList();
    return RowTexts(m_specialPositions, m_specialPositionCount, std::min(m_dimension, 3));
}
