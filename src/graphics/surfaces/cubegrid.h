#ifndef VELORIX_GRAPHICS_SURFACES_CUBEGRID_H
#define VELORIX_GRAPHICS_SURFACES_CUBEGRID_H

#include "graphics/surfaces/cubemap.h"
#include "graphics/surfaces/linearray.h"
#include "graphics/surfaces/marchingcubes.h"
#include "graphics/surfaces/safestring.h"
#include "graphics/surfaces/vertexarrays.h"

#include <QString>

#include <array>
#include <atomic>
#include <vector>

struct CCubeFuncDef;

// The grid of a contour plane as the contour dialog defines it: a plane
// normal, index ranges along two in-plane axes, an origin and the spacings.
struct CGridPlaneDef
{
    // Plane coefficients; (a, b, c) is the normal, d names the plane only.
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    int rowFirst = 0;
    int rowLast = 0;
    int rowStep = 1;
    int columnFirst = 0;
    int columnLast = 0;
    int columnStep = 1;
    double origin[3] = { 0.0, 0.0, 0.0 };
    double rowSpacing = 0.0;
    double columnSpacing = 0.0;

    // (last - first) / step + 1, the division truncating; 0 for a step of 0.
    // In 64 bits: the ranges are the user's.
    long long RowCount() const;
    long long ColumnCount() const;
};

// A contour segment, from its first to its second point.
using CellSegment = std::array<CellPoint, 2>;

// The segments of marching squares in the square of the cell's corners 0..3
// at its level, into out from the front; segments shorter than 1e-11 are
// dropped. Each is directed so that the corners at or above the level lie on
// its left in the (row, column) frame. Returns how many were kept (0 to 2).
int ContourCell(const GridCell& cell, CellSegment out[2]);

// The point grid of a contour plane, the values mapped onto it and the
// contour lines of a level list and of its negatives. Owned by its contour;
// built on the contour's worker (cube contours) or mapped on the GUI thread
// (function contours) while the GUI thread may read the text and request a
// cancel.
class CCubeGrid
{
public:
    enum Status { NotBuilt = 0, Built = 1, CancelRequested = 2 };

    CCubeGrid() = default;
    CCubeGrid(const CCubeGrid&) = delete;
    CCubeGrid& operator=(const CCubeGrid&) = delete;

    void SetDefinition(const CGridPlaneDef& definition) { m_Definition = definition; }
    const CGridPlaneDef& Definition() const { return m_Definition; }
    // Lays out the points and triangles of the definition; an invalid
    // definition leaves the grid empty, one too large to hold fails with a
    // line of text.
    void CreateGrid();
    // Grid, values from the cube, then the lines of every level (and of its
    // negative, unless 0); true when the lines were built (done 1).
    bool BuildFromCube(const QString& fileName, const std::vector<double>& levels, int index);
    // Grid and values from the cube only.
    bool MapFromCube(const QString& fileName, int index);
    // Grid and values from the cube utility; true when mapped.
    bool MapFromFunction(const CCubeFuncDef* function);
    // Grid, values from the cube utility and lines in one call.
    bool BuildFromFunction(const CCubeFuncDef* function, const std::vector<double>& levels);
    // The lines of the levels over the mapped values; true when built.
    bool BuildContours(const std::vector<double>& levels);
    // Marching squares over the grid at level into the lines. A cancel
    // request, read between rows, ends it at once.
    void ContourLevel(const float* points, const float* values, double level, int rowCount, int columnCount);

    // The largest distance of a grid point from centre; cached per centre
    // once the lines are built.
    double BoundingRadius(const double* centre) const;
    long long MemorySize() const;
    QString ErrorText() const { return m_Text.text(); }

    // The contour's cancel: done 2 unless the lines are built. Also cancels
    // a mapping in progress. Safe from any thread.
    void RequestCancel();
    int Done() const { return m_Done.load(); }
    int PointCount() const { return m_PointCount; }
    int TriangleCount() const { return m_TriangleCount; }
    const float* Points() const { return m_Points.data(); }
    const int* Triangles() const { return m_Triangles.data(); }
    const CCubeMap& Map() const { return m_Map; }
    const CLineArray& Lines() const { return m_Lines; }

private:
    bool IsCancelRequested() const { return m_Done.load() == CancelRequested; }
    // The lines of the levels over the mapped values, then processed.
    void ContourAndProcess(const std::vector<double>& levels);
    void MarkBuilt();
    // A rebuild starts unbuilt; a cancel already requested still holds.
    void Restart();

    CGridPlaneDef m_Definition;
    CCubeMap m_Map;
    CLineArray m_Lines;
    std::vector<float> m_Points;
    std::vector<int> m_Triangles;
    mutable BoundingRadiusCache m_RadiusCache;
    CSafeString m_Text;
    int m_PointCount = 0;
    int m_TriangleCount = 0;
    // The rows and columns of the points held: a definition set after the
    // grid was laid out does not describe them.
    int m_RowCount = 0;
    int m_ColumnCount = 0;
    std::atomic<int> m_Done { NotBuilt };
};

#endif
