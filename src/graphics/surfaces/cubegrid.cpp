/*
 * Lays out the points of a plane, has the map produce a value for each, and traces the contour
 * lines of the levels through them. BuildFromCube does this in one call; for a function,
 * MapFromFunction can run first and BuildContours later. The atomic m_Done ties the steps
 * together: Restart takes back only a finished state, a cancel request stays in force, and
 * MarkBuilt succeeds only if no request came in between.
 */
#include "graphics/surfaces/cubegrid.h"

#include "graphics/surfaces/planevectors.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace {

const double Tiny = 1e-11;

// From 0 to 10 by 3 gives 10 / 3 + 1 = 4 indices: 0, 3, 6 and 9. A step in the wrong direction can
// give a negative count, as 0 to 10 by -3 gives -2, which CreateGrid refuses.
long long IndexCount(int first, int last, int step)
{
    if (step == 0)
        return 0;
    return (static_cast<long long>(last) - first) / step + 1;
}

} // namespace

long long CGridPlaneDef::RowCount() const
{
    return IndexCount(rowFirst, rowLast, rowStep);
}

long long CGridPlaneDef::ColumnCount() const
{
    return IndexCount(columnFirst, columnLast, columnStep);
}

void CCubeGrid::RequestCancel()
{
    int done = m_Done.load();
    // A failed exchange reloads done, so the loop ends either with the request stored or on
    // finding the grid built. After a successful exchange done still holds the earlier state,
    // which is not Built, and the map is cancelled as well.
    while (done != Built && !m_Done.compare_exchange_weak(done, CancelRequested)) {
    }
    if (done != Built)
        m_Map.RequestCancel();
}

void CCubeGrid::Restart()
{
    int built = Built;
    m_Done.compare_exchange_strong(built, NotBuilt);
}

void CCubeGrid::MarkBuilt()
{
    int notBuilt = NotBuilt;
    // The exchange fails if a cancel arrived after the last check, so the request wins and the
    // build reports false.
    m_Done.compare_exchange_strong(notBuilt, Built);
}

void CCubeGrid::CreateGrid()
{
    // The counts are cleared first and set again only at the very end, so every early return
    // leaves an empty grid. Swapping with a temporary also gives the old memory back, which clear
    // would not.
    m_PointCount = 0;
    m_TriangleCount = 0;
    m_RowCount = 0;
    m_ColumnCount = 0;
    decltype(m_Points)().swap(m_Points);
    decltype(m_Triangles)().swap(m_Triangles);
    const CGridPlaneDef& def = m_Definition;
    const long long rows = def.RowCount();
    const long long columns = def.ColumnCount();
    double n[3] = { def.a, def.b, def.c };
    // The comparisons are negated so that a NaN spacing or normal is refused too.
    if (rows <= 0 || columns <= 0 || !(def.rowSpacing > 0.0) || !(def.columnSpacing > 0.0)
        || !(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) >= Tiny))
        return;
    // Indices into the points are ints: a grid beyond them cannot be held.
    if (rows > INT_MAX || columns > INT_MAX || rows > INT_MAX / columns
        || 2 * (rows - 1) * (columns - 1) > INT_MAX) {
        m_Text.appendText(QStringLiteral("Creating Grid\n"));
        return;
    }

    double u[3];
    double v[3];
    PlaneAxesOfNormal(n, u, v);

    const int rowCount = int(rows);
    const int columnCount = int(columns);
    try {
        m_Points.resize(3 * std::size_t(rowCount) * std::size_t(columnCount));
        m_Triangles.reserve(6 * std::size_t(rowCount - 1) * std::size_t(columnCount - 1));
        for (int r = 0; r < rowCount; ++r) {
            if (IsCancelRequested()) {
                decltype(m_Points)().swap(m_Points);
                decltype(m_Triangles)().swap(m_Triangles);
                return;
            }
            // Computed in double because r * rowStep can exceed an int even when the index itself
            // fits. With first -5, step 1 and spacing 0.2, row 2 lies at (-5 + 2) * 0.2 = -0.6
            // along u.
            const double along = (double(def.rowFirst) + double(r) * def.rowStep) * def.rowSpacing;
            for (int c = 0; c < columnCount; ++c) {
                const double across = (double(def.columnFirst) + double(c) * def.columnStep) * def.columnSpacing;
                float* point = &m_Points[3 * (std::size_t(r) * std::size_t(columnCount) + std::size_t(c))];
                for (int k = 0; k < 3; ++k)
                    point[k] = float(def.origin[k] + along * u[k] + across * v[k]);
            }
            // Triangles join a row to the one before it, so the first row only adds points.
            if (r == 0)
                continue;
            for (int c = 1; c < columnCount; ++c) {
                // The square's corners, split along the diagonal a-p into two triangles of the
                // same winding. With 4 columns, r = 1 and c = 1 give a = 0, b = 1, p = 5, d = 4,
                // hence triangles 0, 5, 4 and 0, 1, 5.
                const int a = (r - 1) * columnCount + (c - 1);
                const int b = (r - 1) * columnCount + c;
                const int p = r * columnCount + c;
                const int d = r * columnCount + (c - 1);
                m_Triangles.insert(m_Triangles.end(), { a, p, d, a, b, p });
            }
        }
    } catch (const std::bad_alloc&) {
        decltype(m_Points)().swap(m_Points);
        decltype(m_Triangles)().swap(m_Triangles);
        m_Text.appendText(QStringLiteral("Creating Grid\n"));
        return;
    }
    // 4 rows of 5 columns make 20 points and 2 * 3 * 4 = 24 triangles; a single row or column has
    // points but no triangles.
    m_PointCount = rowCount * columnCount;
    m_TriangleCount = 2 * (rowCount - 1) * (columnCount - 1);
    m_RowCount = rowCount;
    m_ColumnCount = columnCount;
}

bool CCubeGrid::MapFromCube(const QString& fileName, int index)
{
    m_Text.setText(QString());
    CreateGrid();
    if (m_Map.MapFromCube(fileName, Points(), m_PointCount, index))
        return true;
    m_Text.appendText(m_Map.ErrorText());
    return false;
}

bool CCubeGrid::BuildFromCube(const QString& fileName, const std::vector<double>& levels, int index)
{
    Restart();
    if (MapFromCube(fileName, index) && !IsCancelRequested()) {
        m_Lines.clear();
        ContourAndProcess(levels);
        MarkBuilt();
    }
    return m_Done.load() == Built;
}

bool CCubeGrid::MapFromFunction(const CCubeFuncDef* function)
{
    m_Text.setText(QString());
    CreateGrid();
    if (m_Map.MapFunction(function, Points(), m_PointCount))
        return true;
    m_Text.appendText(m_Map.ErrorText());
    return false;
}

bool CCubeGrid::BuildFromFunction(const CCubeFuncDef* function, const std::vector<double>& levels)
{
    Restart();
    return MapFromFunction(function) && BuildContours(levels);
}

bool CCubeGrid::BuildContours(const std::vector<double>& levels)
{
    Restart();
    // ContourLevel indexes the values by point without a bounds check, so there must be exactly
    // one value for each point.
    if (m_PointCount > 0 && m_Map.State() == CCubeMap::Done
        && m_Map.Values().size() == std::size_t(m_PointCount) && !IsCancelRequested()) {
        // No levels is a contour without lines, as for a cube contour, not a failure.
        m_Lines.clear();
        ContourAndProcess(levels);
        MarkBuilt();
    }
    return m_Done.load() == Built;
}

void CCubeGrid::ContourAndProcess(const std::vector<double>& levels)
{
    for (double level : levels) {
        if (IsCancelRequested())
            break;
        ContourLevel(Points(), m_Map.Values().data(), level, m_RowCount, m_ColumnCount);
    }
    // The length passed is a tenth of the finer spacing: 0.02 for spacings of 0.2 and 0.5.
    if (!levels.empty() && !IsCancelRequested())
        m_Lines.process(std::min(m_Definition.rowSpacing, m_Definition.columnSpacing) / 10.0);
    // A cancel can stop ContourLevel between two rows; the partial lines are dropped.
    if (IsCancelRequested())
        m_Lines.clear();
}

double CCubeGrid::BoundingRadius(const double* centre) const
{
    return m_RadiusCache.Radius(m_Done.load() == Built, m_Points, m_PointCount, centre);
}

long long CCubeGrid::MemorySize() const
{
    return static_cast<long long>(sizeof(CCubeGrid) + m_Points.capacity() * sizeof(float)
                                  + m_Triangles.capacity() * sizeof(int))
        + m_Lines.memorySize();
}
