#include "graphics/surfaces/cubemap.h"

#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Points come as floats: one on an outer plane of the cube (a mesh vertex
// on the box of the same grid) lands a rounding error off it, either side.
// Within this part of a step it lies on the plane.
const double PlaneSlack = 1e-3;

// The cell of a point along an axis of count planes: the floor of its grid
// coordinate, the last cell for a point on the last plane (it lies in the
// data); -1 outside the planes. g is moved onto a plane it lies on.
int CellOnAxis(double& g, int count)
{
    if (count < 2 || !(g >= -PlaneSlack && g <= double(count - 1) + PlaneSlack))
        return -1;
    g = std::clamp(g, 0.0, double(count - 1));
    return std::min(int(std::floor(g)), count - 2);
}

} // namespace

// ---- MapPlanePair

MapPlanePair::MapPlanePair(Reader reader)
    : m_Reader(std::move(reader))
{
}

bool MapPlanePair::Read(int buffer, int index)
{
    ++m_Reads;
    if (m_Reader(m_Planes[buffer], index))
        return true;
    m_Lower = -1;
    return false;
}

bool MapPlanePair::Load(int lower)
{
    if (m_Lower >= 0 && m_Lower == lower)
        return true;
    if (m_Lower >= 0 && m_Lower == lower - 1) {
        // The old lower plane's buffer takes the new upper plane.
        if (!Read(m_LowerBuffer, lower + 1))
            return false;
        m_LowerBuffer = 1 - m_LowerBuffer;
    } else if (!Read(m_LowerBuffer, lower) || !Read(1 - m_LowerBuffer, lower + 1)) {
        return false;
    }
    m_Lower = lower;
    return true;
}

// ---- CCubeMap

void CCubeMap::RequestCancel()
{
    int state = m_State.load();
    while (state != Done && !m_State.compare_exchange_weak(state, Cancelled)) {
    }
}

void CCubeMap::Finish()
{
    int state = m_State.load();
    while (state != Cancelled && !m_State.compare_exchange_weak(state, Done)) {
    }
}

void CCubeMap::Widen(float value, bool first)
{
    if (first) {
        m_Minimum = value;
        m_Maximum = value;
    } else {
        m_Minimum = std::min(m_Minimum, value);
        m_Maximum = std::max(m_Maximum, value);
    }
}

bool CCubeMap::ResetValues(const float* points, int pointCount)
{
    if (!points || pointCount <= 0)
        return false;
    m_Values.assign(std::size_t(pointCount), 0.0f);
    m_Minimum = 0.0f;
    m_Maximum = 0.0f;
    return true;
}

long long CCubeMap::MemorySize() const
{
    return static_cast<long long>(sizeof(CCubeMap) + m_Values.capacity() * sizeof(float));
}

bool CCubeMap::MapFromCube(const QString& fileName, const float* points, int pointCount, int index)
{
    // A new mapping starts idle; a cancel already requested still holds.
    int done = Done;
    m_State.compare_exchange_strong(done, Idle);
    m_PlanesRead = 0;

    CCubeFile* file = nullptr;
    CCubeFile::DataStream* stream = nullptr;
    const char* failure = nullptr;
    try {
        if (!ResetValues(points, pointCount)) {
            failure = "No data to generate map\n";
        } else {
            file = CCubeFileFactory::Get(fileName);
            if (!file)
                failure = "Creating map cube object\n";
            else if (file->PointCount1() == 0 || file->ValuesPerPlane() == 0 || !file->ErrorText().isEmpty())
                failure = "Reading map cube file\n";
            else if (!file->CreateDataStream(stream, true) || !stream)
                failure = "Creating binary data stream for map cube\n";
        }
        if (!failure && !IsCancelRequested()) {
            const int n1 = file->PointCount1();
            const int n2 = file->PointCount2();
            const int n3 = file->PointCount3();
            // The inside points, their cells and fractions, in file order.
            struct Placed
            {
                qint64 key;
                int point;
                int cell[3];
                double fraction[3];
            };
            std::vector<Placed> placed;
            placed.reserve(std::size_t(pointCount));
            for (int p = 0; p < pointCount; ++p) {
                const float* at = points + 3 * std::size_t(p);
                CCubeFile::Vector3 g = file->CartesianToGrid({ double(at[0]), double(at[1]), double(at[2]) });
                const int cell[3] = { CellOnAxis(g[0], n1), CellOnAxis(g[1], n2), CellOnAxis(g[2], n3) };
                if (cell[0] < 0 || cell[1] < 0 || cell[2] < 0)
                    continue;
                placed.push_back({ file->ValueIndex(cell[0], cell[1], cell[2], index), p,
                                   { cell[0], cell[1], cell[2] },
                                   { g[0] - cell[0], g[1] - cell[1], g[2] - cell[2] } });
            }
            std::stable_sort(placed.begin(), placed.end(),
                             [](const Placed& a, const Placed& b) { return a.key < b.key; });

            MapPlanePair planes([stream, index](std::vector<double>& plane, int i1) {
                return stream->ReadPlane(plane, i1, index);
            });
            bool first = true;
            for (const Placed& point : placed) {
                if (IsCancelRequested())
                    break;
                if (!planes.Load(point.cell[0])) {
                    failure = "Reading map cube layer\n";
                    break;
                }
                const std::vector<double>& lower = planes.Lower();
                const std::vector<double>& upper = planes.Upper();
                const double tx = point.fraction[0];
                const double ty = point.fraction[1];
                const double tz = point.fraction[2];
                auto along1 = [&](int j, int k) {
                    const std::size_t at = std::size_t(j) * std::size_t(n3) + std::size_t(k);
                    return (1.0 - tx) * lower[at] + tx * upper[at];
                };
                const int j = point.cell[1];
                const int k = point.cell[2];
                const double atK = (1.0 - ty) * along1(j, k) + ty * along1(j + 1, k);
                const double atK1 = (1.0 - ty) * along1(j, k + 1) + ty * along1(j + 1, k + 1);
                const float value = float((1.0 - tz) * atK + tz * atK1);
                m_Values[std::size_t(point.point)] = value;
                // The range spans the inside points only: an outside point's
                // 0 is no value of the data.
                Widen(value, first);
                first = false;
            }
            m_PlanesRead = planes.ReadCount();
            if (!failure)
                Finish();
        }
    } catch (...) {
        failure = "Unknown error\n";
    }

    // A cancelled mapping says nothing: its owner reports the cancel.
    const QString report = EndCubeFileRead(file, stream, failure, IsCancelRequested());
    if (!report.isEmpty())
        m_Text.appendText(report);
    return m_State.load() == Done;
}
