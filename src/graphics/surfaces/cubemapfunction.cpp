// Mapping through the engine's cube utility: the points go to a temporary
// file, the utility evaluates the function at each, and its answer file gives
// one value per line.

#include "graphics/surfaces/cubemap.h"

#include "main/app/gapp.h"
#include "main/jobs/voxmakejob.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

// The fourth whitespace-separated number of line, after three numbers; false
// when the line does not hold them. Numbers read in the C locale.
bool FourthNumber(const QByteArray& line, float& value)
{
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() < 4)
        return false;
    bool ok = true;
    for (int i = 0; i < 3 && ok; ++i)
        words[i].toDouble(&ok);
    if (!ok)
        return false;
    const double number = words[3].toDouble(&ok);
    value = float(number);
    return ok;
}

QByteArray PointsText(const float* points, int pointCount)
{
    QByteArray text;
    text.reserve(pointCount * 36 + 1);
    for (int p = 0; p < pointCount; ++p) {
        const float* at = points + 3 * std::size_t(p);
        text += QByteArray::number(double(at[0]), 'f', 6) + ' ' + QByteArray::number(double(at[1]), 'f', 6) + ' '
            + QByteArray::number(double(at[2]), 'f', 6) + '\n';
    }
    text += '\n';
    return text;
}

} // namespace

QString CCubeMap::VoxmakeKindText(const CCubeFuncDef& function)
{
    static const char* const Densities[] = { "density=", "alpha=", "beta=", "spin=" };
    static const char* const Matrices[] = { "scf", "mp2", "ci", "qci" };
    static const char* const Directions[] = { "X", "Y", "Z" };
    static const char* const Components[] = { "XX", "YY", "ZZ", "XY", "XZ", "YX", "YZ", "ZX", "ZY" };
    QString text;
    const int kind = function.m_Kind;
    if (kind == 0)
        return QStringLiteral("mo=") + QString::number(function.m_Orbital);
    if (kind >= 1 && kind <= 4)
        text = QLatin1String(function.m_FullDensity ? "f" : "") + QLatin1String(Densities[kind - 1]);
    if (kind == 5)
        text = QStringLiteral("potential=");
    if (kind >= 1 && kind <= 5 && function.m_DensityType >= 0 && function.m_DensityType <= 3)
        text += QLatin1String(Matrices[function.m_DensityType]);
    if (kind == 6) {
        text = QStringLiteral("CurrentDensity=");
        if (function.m_FieldDirection >= 0 && function.m_FieldDirection <= 2)
            text += QLatin1String(Directions[function.m_FieldDirection]);
    }
    if (kind == 7) {
        text = QStringLiteral("ShieldingDensity=");
        if (function.m_TensorComponent >= 0 && function.m_TensorComponent <= 8)
            text += QLatin1String(Components[function.m_TensorComponent]);
        text += QString::number(function.m_ShieldingAtom);
    }
    return text;
}

bool CCubeMap::StartFunctionMapping()
{
    // A cancel already requested still holds.
    int state = m_State.load();
    while (state != Cancelled && !m_State.compare_exchange_weak(state, MappingFunction)) {
    }
    return state != Cancelled;
}

bool CCubeMap::MapFunction(const CCubeFuncDef* function, const float* points, int pointCount)
{
    if (!function || !function->m_Valid || !StartFunctionMapping())
        return false;
    if (function->m_SourceFileType == CheckpointFileType || function->m_SourceFileType == FormattedCheckpointFileType)
        return MapThroughVoxmake(function, points, pointCount);
    // The second engine's visualisation files (type 4) are not mapped here.
    return false;
}

bool CCubeMap::ReadArrayOutput(QIODevice& input, int pointCount)
{
    if (pointCount < 0)
        return false;
    if (m_Values.size() != std::size_t(pointCount))
        m_Values.assign(std::size_t(pointCount), 0.0f);
    for (int p = 0; p < pointCount; ++p) {
        if (IsCancelRequested())
            return false;
        if (input.atEnd()) {
            m_Text.appendText(QStringLiteral("Reading Korvane voxmake array outfile\n"));
            return false;
        }
        float value = 0.0f;
        if (!FourthNumber(input.readLine(), value)) {
            m_Text.appendText(QStringLiteral("Parsing Korvane voxmake array outfile\n"));
            return false;
        }
        m_Values[std::size_t(p)] = value;
        Widen(value, p == 0);
    }
    return true;
}

bool CCubeMap::MapThroughVoxmake(const CCubeFuncDef* function, const float* points, int pointCount)
{
    // Leaves an earlier mapping's state 2 behind, so a failure is not taken
    // for success.
    if (!function || !function->m_Valid || !StartFunctionMapping())
        return false;
    QString pointsFile;
    QString outputFile;
    const char* failure = nullptr;
    try {
        if (!ResetValues(points, pointCount)) {
            failure = "No data to generate map\n";
        } else {
            // Both files are made exclusively and private in the run's own
            // temporary directory; from then on they are only opened.
            const QString directory = GApp::AppTempDir();
            pointsFile = GetUniqueFileName(QStringLiteral("array"), QStringLiteral("in"), directory, false);
            if (pointsFile.isEmpty() || !WriteMadeFile(pointsFile, PointsText(points, pointCount)))
                failure = "Opening temporary array file\n";
        }
        if (!failure && !IsCancelRequested()) {
            outputFile = GetUniqueFileName(QStringLiteral("array"), QStringLiteral("out"), GApp::AppTempDir(), false);
            const QFileInfo source(function->m_SourceFile);
            // A waited run: Start returns once the utility has ended.
            auto job = std::make_unique<CVoxmakeJob>(source.absoluteFilePath(), outputFile, source.absolutePath(),
                                                     VoxmakeKindText(*function), CVoxmakeJob::PointsMode, -1,
                                                     true, false, pointsFile);
            if (outputFile.isEmpty() || !job->Start())
                failure = "Executing Korvane voxmake job\n";
        }
        if (!failure && !IsCancelRequested()) {
            QFile output(outputFile);
            if (!output.open(QIODevice::ReadOnly))
                failure = "Opening Korvane voxmake array outfile\n";
            else if (ReadArrayOutput(output, pointCount))
                Finish();
        }
    } catch (...) {
        failure = "Unknown error\n";
    }
    if (failure && !IsCancelRequested())
        m_Text.appendText(QString::fromLatin1(failure));
    // Removed on every path; a failed removal is ignored.
    if (!pointsFile.isEmpty())
        QFile::remove(pointsFile);
    if (!outputFile.isEmpty())
        QFile::remove(outputFile);
    return m_State.load() == Done;
}
