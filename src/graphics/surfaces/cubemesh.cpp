/*
 * Turns one data set of a cube file into an isosurface mesh by marching cubes, at the isovalue and
 * at its negative. BuildFromCube reads the planes in ascending order and hands each consecutive
 * pair to TriangulateSlab, which adds its triangles to m_Mesh; after the last slab the mesh is
 * processed as a whole. The atomic m_Status is shared with RequestCancel: both sides change it by
 * compare-and-exchange, so whichever of Built and CancelRequested is set first stands for that
 * build.
 */
#include "graphics/surfaces/cubemesh.h"

#include "graphics/surfaces/marchingcubes.h"
#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"

#include <algorithm>

namespace {

// Layer, row and column offsets of the eight corners from the cell's
// (layer, row, column), which is the corner 6.
const int CornerOffsets[8][3] = { { 1, 1, 1 }, { 1, 0, 1 }, { 1, 0, 0 }, { 1, 1, 0 },
                                  { 0, 1, 1 }, { 0, 0, 1 }, { 0, 0, 0 }, { 0, 1, 0 } };

// Bit k of a case index is set when corner k is at or above the level. Index 0 (no corner) and 255
// (all eight) mean that the level does not pass through the cell.
bool CrossesCell(int caseIndex)
{
    return caseIndex >= 1 && caseIndex <= 254;
}

} // namespace

void CCubeMesh::RequestCancel()
{
    int status = m_Status.load();
    // A failed exchange reloads status, so the loop ends without writing if the build becomes
    // Built in the meantime.
    while (status != Built && !m_Status.compare_exchange_weak(status, CancelRequested)) {
    }
}

bool CCubeMesh::BuildFromCube(const QString& fileName, double isovalue, int index)
{
    // A rebuild starts unbuilt; a cancel already requested still holds.
    int built = Built;
    m_Status.compare_exchange_strong(built, NotBuilt);
    m_IsoValue = isovalue;
    m_Mesh.clear();

    // Declared outside the try so that EndCubeFileRead gets whatever was opened, also after an
    // exception.
    CCubeFile* file = nullptr;
    CCubeFile::DataStream* stream = nullptr;
    const char* failure = nullptr;
    try {
        file = CCubeFileFactory::Get(fileName);
        if (!file) {
            failure = "Creating cube object\n";
        } else if (file->PointCount1() == 0 || file->ValuesPerPlane() == 0 || !file->ErrorText().isEmpty()) {
            failure = "Reading cube file\n";
        } else if (!file->CreateDataStream(stream, true) || !stream) {
            failure = "Creating binary data stream\n";
        } else {
            // Two planes in memory at a time; they swap roles instead of being copied.
            std::vector<double> planes[2];
            if (!stream->ReadPlane(planes[0], 0, index))
                failure = "Reading layer\n";
            for (int layer = 1; !failure && !IsCancelRequested() && layer < file->PointCount1(); ++layer) {
                // Layer 1 fills planes[1] and is paired with planes[0], read before the loop;
                // layer 2 overwrites planes[0] and takes planes[1] as its previous plane.
                std::vector<double>& current = planes[layer % 2];
                if (!stream->ReadPlane(current, layer, index))
                    failure = "Reading layer\n";
                else
                    TriangulateSlab(*file, current, planes[(layer + 1) % 2], layer);
            }
            if (!failure && !IsCancelRequested()) {
                // Half the shortest axis length: 0.2, 0.25 and 0.3 give 0.1.
                const double tolerance
                    = 0.5 * std::min({ file->AxisLength(0), file->AxisLength(1), file->AxisLength(2) });
                if (!m_Mesh.process(tolerance, [this] { return IsCancelRequested(); }) && !IsCancelRequested())
                    failure = "Processing mesh\n";
            }
            if (!failure && !IsCancelRequested()) {
                // A cancel can still arrive after the test above. The exchange then fails, the
                // status stays CancelRequested and the mesh is cleared below.
                int notBuilt = NotBuilt;
                m_Status.compare_exchange_strong(notBuilt, Built);
            }
        }
    } catch (...) {
        failure = "Unknown error\n";
    }

    // A cancelled build says nothing: its owner reports the cancel.
    const bool cancelled = IsCancelRequested();
    // Uses the one sampled status, so that clearing the mesh and choosing the report agree even if
    // a cancel comes in between.
    if (cancelled)
        m_Mesh.clear();
    const QString report = EndCubeFileRead(file, stream, failure, cancelled);
    if (!report.isEmpty())
        m_Text.appendText(report);
    return m_Status.load() == Built;
}

void CCubeMesh::TriangulateSlab(const CCubeFile& file, const std::vector<double>& current,
                                const std::vector<double>& previous, int layer)
{
    const int n2 = file.PointCount2();
    const int n3 = file.PointCount3();
    // Planes too short for the grid add no triangles. Past this test the largest index used below,
    // n2 * n3 - 1, is inside both vectors.
    if (current.size() < std::size_t(n2) * std::size_t(n3) || previous.size() < current.size())
        return;
    const double isovalue = m_IsoValue;
    // The grid's frame, read once: each corner is origin + i1 a1 + i2 a2 +
    // i3 a3, added up in this order as the file's GridPoint does, without
    // its lock for every corner.
    const CCubeFile::Vector3 origin = file.Origin();
    const CCubeFile::Vector3 axes[3] = { file.AxisVector(0), file.AxisVector(1), file.AxisVector(2) };
    GridCell cell;
    cell.layer = layer;
    CellTriangle triangles[5];
    for (int i = 1; i < n2; ++i) {
        for (int j = 1; j < n3; ++j) {
            const std::size_t low = std::size_t(i - 1) * std::size_t(n3);
            const std::size_t high = std::size_t(i) * std::size_t(n3);
            // Same corner order as CornerOffsets: entry k serves corner k on the previous plane
            // and corner k + 4 on the current one. With n3 = 10, i = 2 and j = 3 the entries are
            // 12, 22, 23 and 13.
            const std::size_t at[4] = { low + std::size_t(j - 1), high + std::size_t(j - 1), high + std::size_t(j),
                                        low + std::size_t(j) };
            int positive = 0;
            int negative = 0;
            for (int k = 0; k < 8; ++k) {
                const double value = k < 4 ? previous[at[k]] : current[at[k - 4]];
                cell.value[k] = value;
                // With isovalue 0.02, a corner value of -0.05 sets neither bit, 0.01 sets the
                // negative one and 0.03 sets both.
                if (isovalue <= value)
                    positive |= 1 << k;
                if (-isovalue <= value)
                    negative |= 1 << k;
            }
            const bool crossesPositive = CrossesCell(positive);
            // At isovalue 0 both levels coincide, and a second pass would lay the same surface
            // over the first with opposite winding.
            const bool crossesNegative = isovalue != 0.0 && CrossesCell(negative);
            if (!crossesPositive && !crossesNegative)
                continue;
            cell.row = i;
            cell.column = j;
            for (int k = 0; k < 8; ++k) {
                // Grid coordinates of corner k: for layer 4, corner 0 lies on plane 3 and corner 6
                // on plane 4.
                const double g[3] = { double(layer - CornerOffsets[k][0]), double(i - CornerOffsets[k][1]),
                                      double(j - CornerOffsets[k][2]) };
                double* p = cell.position[k];
                std::copy(origin.begin(), origin.end(), p);
                for (std::size_t axis = 0; axis < 3; ++axis)
                    for (std::size_t c = 0; c < 3; ++c)
                        p[c] += g[axis] * axes[axis][c];
            }
            // Winding -1 for the positive level and +1 for the negative one
            // turns every normal away from the values beyond the level.
            for (int lobe = 0; lobe < 2; ++lobe) {
                if (lobe == 0 ? !crossesPositive : !crossesNegative)
                    continue;
                cell.level = lobe == 0 ? isovalue : -isovalue;
                const int count = TriangulateCell(cell, triangles, lobe == 0 ? -1 : 1);
                for (int t = 0; t < count; ++t)
                    m_Mesh.addTriangle(triangles[t][0].data(), triangles[t][1].data(), triangles[t][2].data(),
                                       cell.level, layer, i, j);
            }
        }
    }
}

long long CCubeMesh::MemorySize() const
{
    return static_cast<long long>(sizeof(CCubeMesh)) + m_Mesh.memorySize();
}
