// The data streams of a cube file: one over its text, one over its binary
// grid cache, and the operation that hands them out.
#include "io/cubes/cubefilestreams.h"

#include "io/cubes/cubetextreader.h"

#include <QtEndian>

#include <algorithm>

namespace {

const char* const TextContext = "Reading Cube Grid Data\n";
const char* const CacheContext = "Reading Grid Data\n";
constexpr qint64 StreamChunkValues = 1 << 16;

} // namespace

// Opens a stream for the caller, who gives it back through DeleteDataStream; on failure stream is
// null. The header is read first if it is not yet known, and a missing grid cache is written on
// the spot. Both steps take the same lock again on this thread, so it has to be recursive.
bool CCubeFile::CreateDataStream(DataStream*& stream, bool useGridCache)
{
    // The conversion needs the lock to finish, so its thread goes first.
    FinishGridThread();
    CCubeFile::Locker locker(lock);
    stream = nullptr;
    const char* const context = "Creating cube data stream\n";
    if ((pointCount1 == 0 || valuesPerPlane == 0) && !ReadHeader()) {
        AppendError(context, "Reading cube file header\n");
        return false;
    }
    if (useGridCache) {
        if (!gridCache && !WriteGridCache()) {
            AppendError(context, "Saving binary grid file\n");
            return false;
        }
        auto grid = std::make_unique<GridFstream>(this);
        if (!grid->Open()) {
            AppendError(context, "Opening grid file\n");
            return false;
        }
        stream = grid.release();
        return true;
    }
    auto text = std::make_unique<CubeFstream>(this);
    if (!text->Open()) {
        AppendError(context, "Opening cube file\n");
        return false;
    }
    stream = text.release();
    return true;
}

void CCubeFile::DeleteDataStream(DataStream* stream)
{
    delete stream;
}

// The header fills every entry with the start of the data, so an entry that still equals plane 0's
// has not been passed yet. A plane holds at least one value, hence a recorded start lies further
// on. The caller keeps plane below pointCount1.
bool CCubeFile::IsPlaneRecorded(int plane) const
{
    const std::vector<JFile::Position>& positions = cubeFileRecord.planePositions;
    return plane == 0 || positions[std::size_t(plane)].offset != positions[0].offset;
}

// ---- DataStream

CCubeFile::DataStream::DataStream(CCubeFile* cubeFile)
    : m_CubeFile(cubeFile)
{
}

CCubeFile::DataStream::~DataStream() = default;

// A bad index is reported but leaves position alone, so the stream can go on from where it is.
// ReadPlane passes 0 for i2 and i3, which still fails when an axis has no points.
bool CCubeFile::DataStream::CheckIndices(int i1, int i2, int i3, int k, const char* context)
{
    const CCubeFile& f = *m_CubeFile;
    if (i1 >= 0 && i1 < f.pointCount1 && i2 >= 0 && i2 < f.pointCount2 && i3 >= 0 && i3 < f.pointCount3 && k >= 0
        && k < f.valuesPerPoint)
        return true;
    m_CubeFile->AppendError(context, "Grid index is out of range\n");
    return false;
}

// ---- CubeFstream

CCubeFile::CubeFstream::CubeFstream(CCubeFile* cubeFile)
    : DataStream(cubeFile)
    , m_Text(std::make_unique<CCubeTextReader>(cubeFile->cubeFileRecord.path.text()))
{
}

CCubeFile::CubeFstream::~CubeFstream() = default;

bool CCubeFile::CubeFstream::Open()
{
    const std::vector<JFile::Position>& positions = m_CubeFile->cubeFileRecord.planePositions;
    if (positions.empty() || !m_Text->Open() || !m_Text->Seek(positions[0]))
        return false;
    // Counts values, not bytes: the data index of the next value to be read, or -1 when the place
    // is unknown.
    position = 0;
    return true;
}

bool CCubeFile::CubeFstream::Fail(const char* message, bool withLine)
{
    m_CubeFile->AppendError(TextContext, message, withLine ? m_Text->Line() : 0);
    // The place is no longer known: the next read starts over.
    position = -1;
    return false;
}

bool CCubeFile::CubeFstream::ReadNext(double* value)
{
    const char* begin = nullptr;
    const char* end = nullptr;
    if (m_Text->NextToken(begin, end) != CCubeTextReader::Token || !ParseCubeNumber(begin, end, value))
        return Fail("Reading Grid Point\n", true);
    ++position;
    CCubeFile& f = *m_CubeFile;
    // After the last value of a plane the reader stands where the next one begins. With 100 values
    // a plane, position 200 records the start of plane 2; the end of the last plane has no entry
    // to fill.
    if (position % f.valuesPerPlane == 0) {
        const qint64 next = position / f.valuesPerPlane;
        if (next < f.pointCount1 && !f.IsPlaneRecorded(int(next)))
            f.cubeFileRecord.planePositions[std::size_t(next)] = m_Text->Position();
    }
    return true;
}

// Steps back from i1 to the nearest plane with a known start; plane 0 always has one. With planes
// 0 to 2 recorded and plane 5 wanted, it seeks to plane 2 at worst, and the caller reads planes 2
// to 4 through, recording starts on the way.
bool CCubeFile::CubeFstream::MoveBefore(int i1, qint64 target)
{
    CCubeFile& f = *m_CubeFile;
    int start = i1;
    while (start > 0 && !f.IsPlaneRecorded(start))
        --start;
    const qint64 startIndex = start * f.valuesPerPlane;
    // Reading on from here passes the same values a restart would.
    if (position >= startIndex && position <= target)
        return true;
    if (!m_Text->Seek(f.cubeFileRecord.planePositions[std::size_t(start)]))
        return Fail(nullptr, false);
    position = startIndex;
    return true;
}

bool CCubeFile::CubeFstream::ReadValue(double& value, int i1, int i2, int i3, int k)
{
    value = 0;
    CCubeFile::Locker locker(m_CubeFile->lock);
    if (!m_Text->IsOpen())
        return Fail("No Cube File\n", false);
    if (!CheckIndices(i1, i2, i3, k, TextContext))
        return false;
    const qint64 target = m_CubeFile->ValueIndex(i1, i2, i3, k);
    // A stream inside plane i1 and not past target just reads on. The test for a negative position
    // is needed because -1 divided by a plane size above 1 gives 0, which would pass for plane 0.
    if ((position < 0 || position / m_CubeFile->valuesPerPlane != i1 || target < position)
        && !MoveBefore(i1, target))
        return false;
    double read = 0;
    // Reads up to and including target, so position ends at target + 1 and asking for the same
    // value again means a move back.
    while (position <= target) {
        if (!ReadNext(&read))
            return false;
    }
    value = read;
    return true;
}

bool CCubeFile::CubeFstream::ReadPlane(std::vector<double>& plane, int i1, int k)
{
    CCubeFile& f = *m_CubeFile;
    CCubeFile::Locker locker(f.lock);
    // Sized and zeroed before the checks, so a failed read leaves zeros past the values already
    // stored.
    plane.assign(std::size_t(std::max(0, f.pointCount2)) * std::size_t(std::max(0, f.pointCount3)), 0.0);
    if (!m_Text->IsOpen())
        return Fail("No Cube File\n", false);
    if (!CheckIndices(i1, 0, 0, k, TextContext))
        return false;
    const qint64 first = i1 * f.valuesPerPlane;
    if (position != first && !MoveBefore(i1, first))
        return false;
    double value = 0;
    while (position < first) {
        if (!ReadNext(&value))
            return false;
    }
    const int perPoint = f.valuesPerPoint;
    std::size_t point = 0;
    for (qint64 n = 0; n < f.valuesPerPlane; ++n) {
        if (!ReadNext(&value))
            return false;
        // The orbitals alternate within each point: with 3 per point and k = 1, the values n = 1,
        // 4, 7 fill points 0, 1, 2.
        if (n % perPoint == k)
            plane[point++] = value;
    }
    return true;
}

// ---- GridFstream

CCubeFile::GridFstream::GridFstream(CCubeFile* cubeFile)
    : DataStream(cubeFile)
{
}

CCubeFile::GridFstream::~GridFstream() = default;

bool CCubeFile::GridFstream::Open()
{
    if (!m_CubeFile->gridCache)
        return false;
    m_File.setFileName(m_CubeFile->gridCache->path.text());
    if (!m_File.open(QIODevice::ReadOnly))
        return false;
    position = 0;
    return true;
}

bool CCubeFile::GridFstream::Fail(const char* message)
{
    m_CubeFile->AppendError(CacheContext, message);
    position = -1;
    return false;
}

bool CCubeFile::GridFstream::SeekPlane(int i1)
{
    if (!m_File.seek(m_CubeFile->gridCache->planeOffsets[std::size_t(i1)]))
        return Fail("Reading Grid Point\n");
    position = i1 * m_CubeFile->valuesPerPlane;
    return true;
}

// Reads in chunks of at most 65536 values, which bounds the buffer at 512 KiB; 100000 values take
// one chunk of 65536 and one of 34464. The orbital is picked by n, counted from the start of the
// call, so a call with a plane has to begin at a plane's start, and plane must already have its
// full size.
bool CCubeFile::GridFstream::ReadValues(qint64 count, double* last, std::vector<double>* plane, int k)
{
    std::vector<char> bytes(std::size_t(std::min(count, StreamChunkValues)) * sizeof(double));
    const int perPoint = m_CubeFile->valuesPerPoint;
    std::size_t point = 0;
    qint64 n = 0;
    while (n < count) {
        const qint64 chunk = std::min(count - n, StreamChunkValues);
        const qint64 size = chunk * qint64(sizeof(double));
        if (m_File.read(bytes.data(), size) != size)
            return Fail("Reading Grid Point\n");
        for (qint64 j = 0; j < chunk; ++j, ++n) {
            const double value = qFromBigEndian<double>(bytes.data() + j * qint64(sizeof(double)));
            if (plane && n % perPoint == k)
                (*plane)[point++] = value;
            if (last)
                *last = value;
        }
        position += chunk;
    }
    return true;
}

bool CCubeFile::GridFstream::ReadValue(double& value, int i1, int i2, int i3, int k)
{
    value = 0;
    CCubeFile::Locker locker(m_CubeFile->lock);
    if (!m_File.isOpen() || !m_CubeFile->gridCache)
        return Fail("No Grid File\n");
    if (!CheckIndices(i1, i2, i3, k, CacheContext))
        return false;
    const qint64 target = m_CubeFile->ValueIndex(i1, i2, i3, k);
    if ((position < 0 || position / m_CubeFile->valuesPerPlane != i1 || target < position) && !SeekPlane(i1))
        return false;
    double read = 0;
    // Reads through the values before target too: from position 100, a target of 104 takes 5
    // values and keeps the last.
    if (!ReadValues(target - position + 1, &read, nullptr, 0))
        return false;
    value = read;
    return true;
}

bool CCubeFile::GridFstream::ReadPlane(std::vector<double>& plane, int i1, int k)
{
    CCubeFile& f = *m_CubeFile;
    CCubeFile::Locker locker(f.lock);
    plane.assign(std::size_t(std::max(0, f.pointCount2)) * std::size_t(std::max(0, f.pointCount3)), 0.0);
    if (!m_File.isOpen() || !f.gridCache)
        return Fail("No Grid File\n");
    if (!CheckIndices(i1, 0, 0, k, CacheContext))
        return false;
    // After one plane the file already stands at the next, so planes read in order need no seek.
    if (position != i1 * f.valuesPerPlane && !SeekPlane(i1))
        return false;
    return ReadValues(f.valuesPerPlane, nullptr, &plane, k);
}
