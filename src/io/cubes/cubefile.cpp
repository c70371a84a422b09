// The cube file's life, its texts and its grid geometry; the header, the
// cache conversion and the data streams have files of their own.
#include "io/cubes/cubefile.h"

#include "io/cubes/cubetextreader.h"
#include "main/app/gapp.h"
#include "utils/core/trace.h"
#include "utils/text/fileutil.h"

#include <QFile>

#include <cmath>

namespace {

// Indexed by kind, 0 to 11; KindName's bound of 12 must follow the length of this table.
const char* const CubeKindNames[] = { "mo", "den", "aden", "bden", "sden", "esp", "cur",
                                      "shld", "sub", "add", "scal", "sqrd" };

} // namespace

// The header is read before the constructor returns, the grid cache is written later on a worker
// thread. A failed header leaves the object alive without a thread, so the opener has to check the
// error text and the counts.
CCubeFile::CCubeFile(const QString& path, bool startGridThread)
{
    cubeFileRecord.path.setText(path);
    title1.setText(QString());
    title2.setText(QString());
    propertyLabel.setText(QString());
    errorText.setText(QString());
    // Looked up here, on the opening thread: the first lookup makes the
    // directory and may report a failure to the user.
    m_CacheDirectory = GApp::AppTempDir();
    if (!ReadHeader())
        return;
    if (pointCount1 != 0 && valuesPerPlane != 0 && startGridThread) {
        auto* thread = new GridFileThread(this);
        // Published before the start, so HasGridThread already answers true when the conversion
        // begins.
        m_GridThread.store(thread);
        thread->start();
    }
}

CCubeFile::~CCubeFile()
{
    // Must come before the lock is taken: the conversion needs the lock to finish, and waiting for
    // it while holding the lock would never end.
    FinishGridThread();
    CCubeFile::Locker locker(lock);
    const QString path = cubeFileRecord.path.text();
    if (cubeFileRecord.temporary && QFile::exists(path))
        QFile::remove(path);
    if (gridCache) {
        const QString cachePath = gridCache->path.text();
        if (gridCache->deleteFile && QFile::exists(cachePath))
            QFile::remove(cachePath);
    }
}

// Deleting the thread waits for its end, so the caller must not hold the lock. A second caller
// gets null from the exchange and returns at once, possibly while the first is still waiting.
void CCubeFile::FinishGridThread()
{
    // Taken out first, so that two callers never delete it twice.
    delete m_GridThread.exchange(nullptr);
}

void CCubeFile::AppendError(const char* context, const char* message, int line)
{
    QString text = QString::fromLatin1(context);
    if (message) {
        if (line > 0)
            text += QStringLiteral("%1Line Number %2\n").arg(QString::fromLatin1(message)).arg(line);
        else
            text += QString::fromLatin1(message);
    }
    errorText.appendText(text);
}

QString CCubeFile::FileName() const
{
    return cubeFileRecord.path.text();
}

QString CCubeFile::PropertyLabel() const
{
    return propertyLabel.text();
}

QString CCubeFile::ErrorText() const
{
    return errorText.text();
}

void CCubeFile::ClearErrorText()
{
    errorText.setText(QString());
}

QString CCubeFile::Title1() const
{
    return title1.text();
}

QString CCubeFile::Title2() const
{
    return title2.text();
}

int CCubeFile::Kind() const
{
    const HeaderGuard guard(*this);
    return kind;
}

// The initial kind, 12, lies outside the table and gives an empty name.
QString CCubeFile::KindName() const
{
    const int code = Kind();
    return code >= 0 && code < 12 ? QString::fromLatin1(CubeKindNames[code]) : QString();
}

// The orbital is compared with the numbers as listed, without the orbital offset; one not in the
// list gets the form without "mo". KindName takes the guard a second time, which the recursive
// lock allows.
QString CCubeFile::Description(int orbital) const
{
    const HeaderGuard guard(*this);
    const QByteArray name = KindName().toLatin1();
    for (int number : orbitalNumbers) {
        if (number == orbital)
            return QString::asprintf("%s (mo = %d ; npts = %d,%d,%d ; res (A) = %f,%f,%f)", name.constData(),
                                     orbital, pointCount1, pointCount2, pointCount3, axisLengths[0],
                                     axisLengths[1], axisLengths[2]);
    }
    return QString::asprintf("%s (npts = %d,%d,%d ; res (A) = %f,%f,%f)", name.constData(), pointCount1,
                             pointCount2, pointCount3, axisLengths[0], axisLengths[1], axisLengths[2]);
}

void CCubeFile::SetTemporary(bool temporary)
{
    CCubeFile::Locker locker(lock);
    cubeFileRecord.temporary = temporary;
}

bool CCubeFile::IsTemporary() const
{
    CCubeFile::Locker locker(lock);
    return cubeFileRecord.temporary;
}

// Falls back to copy and remove when the plain rename fails, as it does when the new path already
// exists. Failing to remove the old file adds an error text but still returns true, since the data
// is at the new path.
bool CCubeFile::Rename(const QString& newPath)
{
    CCubeFile::Locker locker(lock);
    const QString oldPath = cubeFileRecord.path.text();
    if (!QFile::rename(oldPath, newPath)) {
        if (!CopyFileIfDifferent(oldPath, newPath)) {
            errorText.appendText(QStringLiteral("Renaming cube file\n"));
            return false;
        }
        // A new path that is the same file spelled otherwise (a link, "./")
        // was "copied" onto itself: removing the old path would delete it.
        if (!SameFile(oldPath, newPath) && !QFile::remove(oldPath))
            errorText.appendText(QStringLiteral("Removing old cube file\n"));
    }
    cubeFileRecord.path.setText(newPath);
    return true;
}

// Takes the lock itself, not the header guard, because the cache record is no header value; the
// call therefore waits while a conversion runs.
QString CCubeFile::GridCachePath() const
{
    CCubeFile::Locker locker(lock);
    return gridCache ? gridCache->path.text() : QString();
}

// ---- Atoms and grid

int CCubeFile::AtomCount() const
{
    const HeaderGuard guard(*this);
    return int(atomicNumbers.size());
}

int CCubeFile::AtomicNumber(int i) const
{
    const HeaderGuard guard(*this);
    return i >= 0 && i < int(atomicNumbers.size()) ? atomicNumbers[std::size_t(i)] : 0;
}

// An index out of range gives (0, 0, 0), which an atom may also have; check against AtomCount
// first.
CCubeFile::Vector3 CCubeFile::AtomPosition(int i) const
{
    const HeaderGuard guard(*this);
    return i >= 0 && i < int(atomPositions.size()) ? atomPositions[std::size_t(i)] : Vector3 { 0, 0, 0 };
}

std::vector<int> CCubeFile::OrbitalNumbers() const
{
    const HeaderGuard guard(*this);
    return orbitalNumbers;
}

int CCubeFile::PointCount1() const
{
    const HeaderGuard guard(*this);
    return pointCount1;
}

int CCubeFile::PointCount2() const
{
    const HeaderGuard guard(*this);
    return pointCount2;
}

int CCubeFile::PointCount3() const
{
    const HeaderGuard guard(*this);
    return pointCount3;
}

int CCubeFile::ValuesPerPoint() const
{
    const HeaderGuard guard(*this);
    return valuesPerPoint;
}

qint64 CCubeFile::ValuesPerRow() const
{
    const HeaderGuard guard(*this);
    return valuesPerRow;
}

qint64 CCubeFile::ValuesPerPlane() const
{
    const HeaderGuard guard(*this);
    return valuesPerPlane;
}

CCubeFile::Vector3 CCubeFile::Origin() const
{
    const HeaderGuard guard(*this);
    return origin;
}

CCubeFile::Vector3 CCubeFile::AxisVector(int axis) const
{
    const HeaderGuard guard(*this);
    return axis >= 0 && axis < 3 ? axisVectors[std::size_t(axis)] : Vector3 { 0, 0, 0 };
}

double CCubeFile::AxisLength(int axis) const
{
    const HeaderGuard guard(*this);
    return axis >= 0 && axis < 3 ? axisLengths[std::size_t(axis)] : 0.0;
}

// Indices are not range-checked. With 3 points on axis 2, 4 on axis 3 and 2 values per point, a
// row holds 8 values and a plane 24, so (1, 2, 3, 1) gives 24 + 16 + 6 + 1 = 47.
qint64 CCubeFile::ValueIndex(int i1, int i2, int i3, int k) const
{
    const HeaderGuard guard(*this);
    if (pointCount1 == 0 || valuesPerPlane == 0)
        return 0;
    return i1 * valuesPerPlane + i2 * valuesPerRow + qint64(i3) * valuesPerPoint + k;
}

// Undoes the axis-1 part of ValueIndex by whole division: with 24 values per plane, index 47 lies
// in plane 1.
qint64 CCubeFile::PlaneOfIndex(qint64 index) const
{
    const HeaderGuard guard(*this);
    return valuesPerPlane != 0 ? index / valuesPerPlane : 0;
}

// Adds g[axis] steps along each axis vector to the origin; fractions are allowed. With origin (1,
// 0, 0) and first axis vector (0.5, 0, 0), g = (2, 0, 0) gives (2, 0, 0).
CCubeFile::Vector3 CCubeFile::GridToCartesian(const Vector3& g) const
{
    const HeaderGuard guard(*this);
    Vector3 p = origin;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        for (std::size_t c = 0; c < 3; ++c)
            p[c] += g[axis] * axisVectors[axis][c];
    }
    return p;
}

CCubeFile::Vector3 CCubeFile::GridPoint(int i1, int i2, int i3) const
{
    return GridToCartesian(Vector3 { double(i1), double(i2), double(i3) });
}

// The inverse of GridToCartesian. The result is fractional and may lie outside the grid. Dependent
// axes give (0, 0, 0), which is also the answer for the origin itself.
CCubeFile::Vector3 CCubeFile::CartesianToGrid(const Vector3& p) const
{
    const HeaderGuard guard(*this);
    // Cramer's rule on the columns a1, a2, a3: g_i = det(with column i
    // replaced by d) / det(a1, a2, a3), d = p - origin.
    const Vector3& a1 = axisVectors[0];
    const Vector3& a2 = axisVectors[1];
    const Vector3& a3 = axisVectors[2];
    auto determinant = [](const Vector3& u, const Vector3& v, const Vector3& w) {
        return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0])
            + u[2] * (v[0] * w[1] - v[1] * w[0]);
    };
    auto length = [](const Vector3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
    const double det = determinant(a1, a2, a3);
    // Dependent axes: the volume is negligible beside the edges' product.
    const double scale = length(a1) * length(a2) * length(a3);
    // Comparing with the edges' product keeps the test independent of the grid's spacing:
    // perpendicular steps of 0.1 give 0.001 for both. The negated form also catches NaN and axes
    // of zero length.
    if (!(std::fabs(det) > 1e-12 * scale))
        return Vector3 { 0, 0, 0 };
    const Vector3 d { p[0] - origin[0], p[1] - origin[1], p[2] - origin[2] };
    return Vector3 { determinant(d, a2, a3) / det, determinant(a1, d, a3) / det, determinant(a1, a2, d) / det };
}

// ---- The background conversion

CCubeFile::GridFileThread::GridFileThread(CCubeFile* cubeFile)
    : m_CubeFile(cubeFile)
{
}

CCubeFile::GridFileThread::~GridFileThread()
{
    if (isRunning())
        qCDebug(VelorixTrace, "CCubeFile::GridFileThread::dtor() thread still running.");
    // Has to happen in this destructor: run() uses m_CubeFile, and QThread must not be destroyed
    // while running. It returns at once when the thread has finished.
    wait();
}

// Runs on the worker thread; the cube file outlives it because its destructor waits for the thread
// first.
void CCubeFile::GridFileThread::run()
{
    m_CubeFile->WriteGridCache();
}
