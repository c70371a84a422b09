// The binary grid cache: every value of the cube as a big-endian double, in
// the data order, written once (by the background thread or on demand) so that
// later passes read planes by seeking instead of parsing text.
#include "io/cubes/cubefile.h"

#include "io/cubes/cubetextreader.h"
#include "utils/text/fileutil.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

// Values converted between two writes.
constexpr std::size_t CacheChunkValues = 1 << 16;

} // namespace

bool CCubeFile::WriteGridCache()
{
    CCubeFile::Locker locker(lock);
    if (gridCache)
        return true;
    if (pointCount1 <= 0 || valuesPerPlane <= 0) {
        AppendError("Writing Grid Data\n", "Opening cube file\n");
        return false;
    }

    auto record = std::make_unique<GridCacheRecord>();
    // The name is made (exclusively, private to the user) in the run's own
    // temporary directory; without that directory there is no place for it.
    const QString path = m_CacheDirectory.isEmpty()
        ? QString()
        : GetUniqueFileName(QString(), QStringLiteral("bcub"), m_CacheDirectory, false);
    record->path.setText(path);
    record->planeOffsets.assign(std::size_t(pointCount1), 0);

    CCubeTextReader text(cubeFileRecord.path.text());
    if (!text.Open() || cubeFileRecord.planePositions.empty() || !text.Seek(cubeFileRecord.planePositions[0])) {
        AppendError("Writing Grid Data\n", "Opening cube file\n");
        if (!path.isEmpty())
            QFile::remove(path);
        return false;
    }
    QFile cache;
    bool written = false;
    if (path.isEmpty() || !OpenMadeFile(path, cache)) {
        AppendError("Writing Grid Data\n", "Opening grid file\n");
    } else {
        gridCache = std::move(record);
        written = ConvertToCache(text, cache);
        cache.close();
        if (!written)
            gridCache.reset();
    }
    // A failed conversion leaves no half-written file behind.
    if (!written && !path.isEmpty())
        QFile::remove(path);
    return written;
}

bool CCubeFile::ConvertToCache(CCubeTextReader& text, QFile& cache)
{
    std::vector<unsigned char> bytes(CacheChunkValues * sizeof(double));
    std::size_t buffered = 0;
    qint64 offset = 0;
    auto flush = [&]() {
        const qint64 size = qint64(buffered * sizeof(double));
        if (size > 0 && cache.write(reinterpret_cast<const char*>(bytes.data()), size) != size)
            return false;
        offset += size;
        buffered = 0;
        return true;
    };

    const std::size_t planes = std::size_t(pointCount1);
    for (std::size_t i1 = 0; i1 < planes; ++i1) {
        if (!flush()) {
            AppendError("Writing Grid Data\n", nullptr);
            return false;
        }
        cubeFileRecord.planePositions[i1] = text.Position();
        gridCache->planeOffsets[i1] = offset;
        for (qint64 n = 0; n < valuesPerPlane; ++n) {
            const char* begin = nullptr;
            const char* end = nullptr;
            double value = 0;
            if (text.NextToken(begin, end) != CCubeTextReader::Token || !ParseCubeNumber(begin, end, &value)) {
                AppendError("Writing Grid Data\n", "Reading Grid Point\n", text.Line());
                return false;
            }
            qToBigEndian(value, bytes.data() + buffered * sizeof(double));
            if (++buffered == CacheChunkValues && !flush()) {
                AppendError("Writing Grid Data\n", nullptr);
                return false;
            }
        }
    }
    if (!flush() || !cache.flush()) {
        AppendError("Writing Grid Data\n", nullptr);
        return false;
    }
    return true;
}
