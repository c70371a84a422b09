#ifndef VELORIX_IO_CUBES_CUBEFILE_H
#define VELORIX_IO_CUBES_CUBEFILE_H

#include "graphics/surfaces/safestring.h"
#include "utils/text/jfile.h"

#include <QString>
#include <QThread>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CCubeTextReader;
class QFile;

// One opened cube file: a regular 3-D grid of one or more scalar fields and
// the atoms of its molecule. It reads the header once, answers questions about
// grid and atoms, and hands out data streams that read values from the text or
// from a binary grid cache (all values as big-endian doubles) that a worker
// thread writes right after the header is read. Shared among its users through
// CCubeFileFactory, which owns it; nobody else makes or deletes one.
//
// Values are ordered axis 1 outermost, then axis 2, axis 3, and the orbital
// index innermost. Every operation on the object's state takes the recursive
// lock; the cache conversion holds it throughout, so callers wait for it.
class CCubeFile
{
public:
    using Vector3 = std::array<double, 3>;
    // The standard library's mutexes, so that thread checkers see every
    // hand-over between the conversion thread and its callers.
    using Locker = std::lock_guard<std::recursive_mutex>;

    // A reader of the values; made by CreateDataStream, used by one thread at
    // a time, given back through DeleteDataStream.
    class DataStream
    {
    public:
        virtual ~DataStream();
        // Value (i1, i2, i3, k); value is 0 unless one was read.
        virtual bool ReadValue(double& value, int i1, int i2, int i3, int k) = 0;
        // Plane i1 of orbital index k, value (i2, i3) at i2*P3 + i3; plane is
        // resized to P2*P3 and zero-filled first.
        virtual bool ReadPlane(std::vector<double>& plane, int i1, int k) = 0;

    protected:
        explicit DataStream(CCubeFile* cubeFile);
        // The index check both streams make; false after reporting it.
        bool CheckIndices(int i1, int i2, int i3, int k, const char* context);

        CCubeFile* m_CubeFile;
        qint64 position = 0; // data index of the next value this stream reads
    };
    class CubeFstream;
    class GridFstream;
    class GridFileThread;

    CCubeFile(const QString& path, bool startGridThread);
    ~CCubeFile();
    CCubeFile(const CCubeFile&) = delete;
    CCubeFile& operator=(const CCubeFile&) = delete;

    bool ReadHeader();
    bool WriteGridCache();
    bool CreateDataStream(DataStream*& stream, bool useGridCache);
    void DeleteDataStream(DataStream* stream);

    QString FileName() const;
    QString PropertyLabel() const;
    QString ErrorText() const;
    void ClearErrorText();
    QString Title1() const;
    QString Title2() const;
    int Kind() const;
    QString KindName() const;
    QString Description(int orbital) const;
    void SetTemporary(bool temporary);
    bool IsTemporary() const;
    bool Rename(const QString& newPath);

    int AtomCount() const;
    int AtomicNumber(int i) const;
    Vector3 AtomPosition(int i) const;
    std::vector<int> OrbitalNumbers() const;

    int PointCount1() const;
    int PointCount2() const;
    int PointCount3() const;
    int ValuesPerPoint() const;
    qint64 ValuesPerRow() const;
    qint64 ValuesPerPlane() const;
    Vector3 Origin() const;
    Vector3 AxisVector(int axis) const;
    double AxisLength(int axis) const;
    // Whether the background conversion is still to run or running.
    bool HasGridThread() const { return m_GridThread.load() != nullptr; }
    // The cache file's path; empty while there is no cache.
    QString GridCachePath() const;

    qint64 ValueIndex(int i1, int i2, int i3, int k) const;
    qint64 PlaneOfIndex(qint64 index) const;
    Vector3 GridToCartesian(const Vector3& g) const;
    Vector3 GridPoint(int i1, int i2, int i3) const;
    Vector3 CartesianToGrid(const Vector3& p) const;
    // Whether the file lists orbital numbers, one per data set.
    bool HasMOList() const;
    // The listed orbital number of data set index plus the orbital offset; 0
    // outside the list or without one.
    int MONumber(int index) const;
    // Added to every listed orbital number (beta orbitals are numbered after
    // the alpha ones); 0 by default.
    int OrbitalOffset() const;
    void SetOrbitalOffset(int offset);

private:
    struct GridCacheRecord
    {
        CSafeString path;
        std::vector<qint64> planeOffsets; // byte offset of every axis-1 plane
        bool deleteFile = true;
    };
    struct CubeFileRecord
    {
        CSafeString path;
        // Text position of every plane's first value; equal to plane 0's
        // entry while not yet recorded.
        std::vector<JFile::Position> planePositions;
        bool temporary = false;
    };

    // Header values are written once, under the lock, and never change
    // afterwards; once published they are read
    // without the lock, so that questions about grid and atoms are answered
    // while a conversion holds it. Before that the guard takes the lock.
    class HeaderGuard
    {
    public:
        explicit HeaderGuard(const CCubeFile& cubeFile)
            : m_Lock(cubeFile.lock, std::defer_lock)
        {
            if (!cubeFile.m_HeaderRead.load(std::memory_order_acquire))
                m_Lock.lock();
        }

    private:
        std::unique_lock<std::recursive_mutex> m_Lock;
    };

    // A failure: the context line, then the message, with "Line Number " and
    // the line when one is given (line above 0).
    void AppendError(const char* context, const char* message, int line = 0);
    bool FailHeader(const char* message, int line);
    bool ReadHeaderLines(CCubeTextReader& reader);
    bool ReadOrbitalList(CCubeTextReader& reader, qint64 valueCount, bool hasOrbitalList);
    bool IsPlaneRecorded(int plane) const;
    bool ConvertToCache(CCubeTextReader& text, QFile& cache);
    // Takes the grid thread out and deletes it, waiting for its end.
    void FinishGridThread();

    mutable std::recursive_mutex lock;
    std::atomic<bool> m_HeaderRead { false };
    std::atomic<GridFileThread*> m_GridThread { nullptr };
    std::unique_ptr<GridCacheRecord> gridCache;
    CubeFileRecord cubeFileRecord;
    CSafeString title1;
    CSafeString title2;
    CSafeString propertyLabel;
    CSafeString errorText;
    int kind = 12;
    Vector3 origin { 0, 0, 0 };
    std::array<Vector3, 3> axisVectors {};
    Vector3 axisLengths { 0, 0, 0 };
    std::vector<int> orbitalNumbers;
    // Atomic: asked while a cache conversion holds the lock.
    std::atomic<int> orbitalOffset { 0 };
    std::vector<int> atomicNumbers;
    std::vector<Vector3> atomPositions;
    qint64 valuesPerPlane = 0;
    qint64 valuesPerRow = 0;
    int pointCount1 = 0;
    int pointCount2 = 0;
    int pointCount3 = 0;
    int valuesPerPoint = 1;
    // Where the cache goes: the run's temporary directory, looked up on the
    // thread that opens the file, since that lookup may ask the user.
    QString m_CacheDirectory;
};

// The background conversion of one cube file into its grid cache.
class CCubeFile::GridFileThread : public QThread
{
public:
    explicit GridFileThread(CCubeFile* cubeFile);
    // Waits for a conversion still running, without a time limit.
    ~GridFileThread() override;

protected:
    void run() override;

private:
    CCubeFile* m_CubeFile;
};

// Ends a reader's use of a shared cube file (from CCubeFileFactory::Get):
// gives back its data stream and the file, and returns what the reader
// reports: its own failure, then the file's error text; nothing for a
// cancelled read, whose owner reports the cancel.
QString EndCubeFileRead(CCubeFile* file, CCubeFile::DataStream* stream, const char* failure, bool cancelled);

#endif
