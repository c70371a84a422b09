// Reading a cube file's header: titles, origin, the three axes, the atoms and
// the orbital list. Every count is checked against what the file can hold
// before anything is made for it.
#include "io/cubes/cubefile.h"

#include "io/cubes/cubetextreader.h"
#include "utils/text/stringutil.h"


#include <climits>
#include <cmath>

namespace {

constexpr double BohrToAngstrom = 0.529177249;
// Numeric header lines are read 511 bytes at a time; titles keep more.
constexpr int HeaderLineBuffer = 512;
constexpr int TitleLineBuffer = 4096;
// The fewest bytes an atom line can hold ("1 0 0 0 0"), and a value or an
// orbital number with its separator.
constexpr qint64 CubeAtomLineBytes = 9;
constexpr qint64 ValueBytes = 2;
constexpr int HighestAtomicNumber = 116;

// "%d" then count doubles ("%lf"), in the C locale; false when any is missing.
bool ScanNumberLine(const QByteArray& line, int* integer, double* values, int count)
{
    const char* p = ScanInt(line.constData(), integer);
    for (int i = 0; p && i < count; ++i)
        p = ScanDouble(p, &values[i]);
    return p != nullptr;
}

// An atom line: a whole-number atomic number and four reals, each a field of
// its own. Grid values ("9.35518E-05 ...") are no atom line, although their
// leading digits would read as a number and the rest as reals. A minus sign
// may end a field: fixed-width fields touch when a negative value fills one.
bool CubeHeaderScanAtomLine(const QByteArray& line, int* number, double* values)
{
    auto endsWord = [](const char* p) {
        return p && (*p == '\0' || *p == ' ' || *p == '\t' || *p == '\r' || *p == '-');
    };
    const char* p = ScanInt(line.constData(), number);
    if (!endsWord(p))
        return false;
    for (int i = 0; i < 4; ++i) {
        p = ScanDouble(p, &values[i]);
        if (!endsWord(p))
            return false;
    }
    return true;
}

// The kind code of the second title line; the first test that matches wins.
int KindOfTitle(const QString& title)
{
    const QString t = title.toLower();
    auto has = [&t](const char* text) { return t.contains(QLatin1String(text)); };
    if (has(" + "))
        return 9;
    if (has(" - "))
        return 8;
    if (has("scaled"))
        return 10;
    if (has("squared"))
        return 11;
    if (has("orbital") || has(" mo "))
        return 0;
    if (has("esp") || has("potential"))
        return 5;
    if (has("total") && has("density"))
        return 1;
    if (has("alpha") && has("density"))
        return 2;
    if (has("beta") && has("density"))
        return 3;
    if (has("spin") && has("density"))
        return 4;
    if (has("current"))
        return 6;
    if (has("shielding"))
        return 7;
    return 12;
}

QString PropertyLabelOfTitle(QString title)
{
    for (const char* word : { "lowdin", "slater", "coefficients" }) {
        const int at = title.indexOf(QLatin1String(word), 0, Qt::CaseInsensitive);
        if (at >= 0)
            title.remove(at, int(qstrlen(word)));
    }
    return title.trimmed();
}

// Whether count more factors of at least ValueBytes bytes each still fit:
// product * factor values in bytesLeft, computed without overflow.
bool FitsValues(qint64* product, qint64 factor, qint64 bytesLeft)
{
    const qint64 limit = bytesLeft / ValueBytes + 1;
    if (factor <= 0 || *product > limit / factor)
        return false;
    *product *= factor;
    return *product <= limit;
}

} // namespace

bool CCubeFile::FailHeader(const char* message, int line)
{
    AppendError("Reading Cube Header\n", message, line);
    return false;
}

bool CCubeFile::ReadHeader()
{
    CCubeFile::Locker locker(lock);
    if (pointCount1 != 0 && valuesPerPlane != 0)
        return true;
    CCubeTextReader reader(cubeFileRecord.path.text());
    if (!reader.Open())
        return FailHeader("Opening cube file\n", 0);
    return ReadHeaderLines(reader);
}

bool CCubeFile::ReadHeaderLines(CCubeTextReader& reader)
{
    QByteArray first;
    QByteArray second;
    if (!reader.ReadLine(first, TitleLineBuffer))
        return FailHeader("Reading Title 1\n", reader.Line());
    if (!reader.ReadLine(second, TitleLineBuffer))
        return FailHeader("Reading Title 2\n", reader.Line());

    QByteArray line;
    int atomCount = 0;
    double originBohr[3];
    int lineNumber = reader.Line();
    if (!reader.ReadLine(line, HeaderLineBuffer) || !ScanNumberLine(line, &atomCount, originBohr, 3)
        || atomCount == 0 || atomCount == INT_MIN)
        return FailHeader("Reading Origin\n", lineNumber);
    const bool hasOrbitalList = atomCount < 0;
    atomCount = std::abs(atomCount);

    // Each count must fit in what is left of the file before it is used.
    static const char* const AxisMessages[] = { "Reading Direction Vector 1\n", "Reading Direction Vector 2\n",
                                                "Reading Direction Vector 3\n" };
    int counts[3];
    double stepsBohr[3][3];
    qint64 valueCount = 1;
    int axisLine = 0;
    for (int axis = 0; axis < 3; ++axis) {
        lineNumber = axisLine = reader.Line();
        if (!reader.ReadLine(line, HeaderLineBuffer) || !ScanNumberLine(line, &counts[axis], stepsBohr[axis], 3)
            || !FitsValues(&valueCount, counts[axis], reader.Size() - reader.Position().offset))
            return FailHeader(AxisMessages[axis], lineNumber);
    }

    lineNumber = reader.Line();
    if (qint64(atomCount) * CubeAtomLineBytes > reader.Size() - reader.Position().offset)
        return FailHeader("Reading Atom List\n", lineNumber);
    std::vector<int> numbers;
    std::vector<Vector3> positions;
    numbers.reserve(std::size_t(atomCount));
    positions.reserve(std::size_t(atomCount));
    for (int i = 0; i < atomCount; ++i) {
        lineNumber = reader.Line();
        int number = 0;
        double values[4];
        if (!reader.ReadLine(line, HeaderLineBuffer) || !CubeHeaderScanAtomLine(line, &number, values)
            || number < 0 || number > HighestAtomicNumber)
            return FailHeader("Reading Atom List\n", lineNumber);
        numbers.push_back(number);
        positions.push_back(Vector3 { values[1] * BohrToAngstrom, values[2] * BohrToAngstrom,
                                      values[3] * BohrToAngstrom });
    }

    std::vector<int> orbitals;
    int perPoint = 1;
    if (hasOrbitalList) {
        const char* begin = nullptr;
        const char* end = nullptr;
        lineNumber = reader.Line();
        if (reader.NextToken(begin, end) != CCubeTextReader::Token || !ParseCubeInt(begin, end, &perPoint)
            || perPoint < 1 || qint64(perPoint) * ValueBytes > reader.Size() - reader.Position().offset + 1)
            return FailHeader("Reading MO Count\n", lineNumber);
        orbitals.reserve(std::size_t(perPoint));
        for (int i = 0; i < perPoint; ++i) {
            int number = 0;
            const CCubeTextReader::TokenResult found = reader.NextToken(begin, end);
            if (found != CCubeTextReader::Token || !ParseCubeInt(begin, end, &number))
                return FailHeader("Reading MO List\n", reader.Line());
            orbitals.push_back(number);
        }
    }
    // The whole grid, orbitals included, against the data that follow; the
    // line named is the one whose count makes it too large.
    if (!FitsValues(&valueCount, perPoint, reader.Size() - reader.Position().offset))
        return FailHeader(hasOrbitalList ? "Reading MO Count\n" : "Reading Direction Vector 3\n",
                          hasOrbitalList ? lineNumber : axisLine);

    cubeFileRecord.planePositions.assign(std::size_t(counts[0]), reader.Position());
    title1.setText(QString::fromLatin1(first));
    title2.setText(QString::fromLatin1(second));
    propertyLabel.setText(PropertyLabelOfTitle(QString::fromLatin1(second)));
    kind = KindOfTitle(QString::fromLatin1(second));
    for (int c = 0; c < 3; ++c)
        origin[std::size_t(c)] = originBohr[c] * BohrToAngstrom;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        for (std::size_t c = 0; c < 3; ++c)
            axisVectors[axis][c] = stepsBohr[axis][c] * BohrToAngstrom;
        const Vector3& v = axisVectors[axis];
        axisLengths[axis] = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }
    atomicNumbers = std::move(numbers);
    atomPositions = std::move(positions);
    orbitalNumbers = std::move(orbitals);
    pointCount1 = counts[0];
    pointCount2 = counts[1];
    pointCount3 = counts[2];
    valuesPerPoint = perPoint;
    valuesPerRow = qint64(counts[2]) * perPoint;
    valuesPerPlane = qint64(counts[1]) * valuesPerRow;
    m_HeaderRead.store(true, std::memory_order_release);
    return true;
}
