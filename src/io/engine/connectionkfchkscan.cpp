// The pre-scan of a formatted checkpoint file: the counters of a
// multi-geometry file, the route text, the atom count, and the choice of
// the structures to make (with the trajectory question).
#include "io/engine/connectionkfchk.h"

#include "dialogs/common/askforinput.h"
#include "utils/core/beep.h"
#include "utils/core/modalanswer.h"
#include "utils/text/stringutil.h"

#include <QApplication>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The series kind a counter line names; the later test wins.
int SeriesKindOfLine(const char* line, int kind)
{
    if (std::strstr(line, "Optimization"))
        kind = 1;
    if (std::strstr(line, "Trajectory"))
        kind = 2;
    if (std::strstr(line, "IRC"))
        kind = 4;
    return kind;
}

} // namespace

bool CConnectionKFCHK::ReadCharacterSection(qint64 words, QString* text)
{
    if (words < 0)
        return false;
    const qint64 characters = 12 * words;
    const qint64 lines = characters / 60 + ((characters > 0 && characters % 60 > 3) ? 1 : 0);
    char line[LineBufferSize];
    for (qint64 i = 0; i < lines; ++i) {
        bool atEnd = false;
        if (!ReadLine(LineBufferSize, line, &atEnd))
            return false;
        if (text) {
            QString part = QString::fromLatin1(line);
            part.remove(QLatin1Char('\r'));
            part.remove(QLatin1Char('\n'));
            text->append(part);
        }
    }
    return true;
}

CError* CConnectionKFCHK::CountGeometries()
{
    int jobCount = 1;
    int jobOffset = 0;
    m_RouteText.clear();
    m_GeometriesPerJob.clear();
    CError* result = nullptr;
    char line[LineBufferSize];
    bool atEnd = false;
    QString message;
    const auto fail = [](CError* error) {
        error->SetSource(QStringLiteral("CConnectionKFCHK::CountGeometries()"));
        return error;
    };
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        TrimRight(line);
        if (line[0] == '\0' || IsValueLine(line))
            continue;
        int value = 0;
        message.clear();
        if (ReadIntegerLabel(line, "MaxJob", message, value, 3, -1)) {
            jobCount = value;
            m_SeriesKind = SeriesKindOfLine(line, m_SeriesKind);
        } else if (ReadIntegerLabel(line, "Job offset", message, value, 4, -1)) {
            jobOffset = value;
            m_SeriesKind = SeriesKindOfLine(line, m_SeriesKind);
        } else if (ReadIntegerLabel(line, "Num results per geometry", message, value, 6, -1)) {
            m_ResultsPerGeometry = value;
            m_SeriesKind = SeriesKindOfLine(line, m_SeriesKind);
        } else if (ReadIntegerLabel(line, "Num geometry variables", message, value, 5, -1)) {
            m_ValuesPerGeometry = value;
            m_SeriesKind = SeriesKindOfLine(line, m_SeriesKind);
        } else if (ReadIntegerLabel(line, "Number of geometries", message, value, 6, -1)) {
            m_SeriesKind = SeriesKindOfLine(line, m_SeriesKind);
            if (message.isEmpty()) {
                if (m_SeriesKind == 1 && jobCount == 1 && value > 1) {
                    m_SeriesKind = 3;
                    jobCount = value;
                }
                if (jobOffset < 0 || jobCount < 1 || value != jobCount)
                    return fail(FatalText(QStringLiteral("Invalid MaxJob or JobOffset")));
                if (CError* error = ReadGeometriesPerJob(value, jobCount)) {
                    if (error->Severity() == CError::Error)
                        return fail(error);
                    result = error; // the warning of a cut array; the scan goes on
                }
            }
        } else if (ReadIntegerLabel(line, "Route", message, value, 3, -1)) {
            if (message.isEmpty() && !ReadCharacterSection(value, &m_RouteText))
                message = QStringLiteral("Missing or bad data:  Route");
        } else if (ReadIntegerLabel(line, "Number of atoms", message, value, 4, -1)) {
            if (message.isEmpty()) {
                if (value < 1)
                    message = QStringLiteral("Bad data:  No atoms");
                // Every atom has at least its atomic number in the rest of
                // the file; a larger count is no real one.
                else if (!FitsInFile(value))
                    message = QStringLiteral("Missing or bad data:  Number of atoms");
                else
                    m_AtomCount = value;
            }
        }
        if (!message.isEmpty())
            return fail(FatalText(message));
    }
    if (CError* error = ChooseStructures(jobCount, jobOffset))
        return fail(error);
    return result;
}

CError* CConnectionKFCHK::ReadGeometriesPerJob(int count, int& jobCount)
{
    if (!FitsInFile(count))
        return FatalText(QStringLiteral("Error reading Number of Geometries"));
    m_GeometriesPerJob.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        int value = 0;
        // A negative number of geometries is as unreadable as a word.
        if (!ReadTokenInt(value) || value < 0)
            return FatalText(QStringLiteral("Error reading Number of Geometries"));
        // A job's geometries are each read in turn: a count the rest of the
        // file cannot hold would only spin through values that are not there.
        if (!FitsInFile(value))
            return FatalText(QStringLiteral("Missing or bad data:  Number of geometries"));
        if (value == 0) {
            jobCount = i;
            CError* warning = GenWarningMessage(
                QStringLiteral("Missing multi-geometry data.\nBe careful interpreting the results."), true);
            warning->SetSource(QStringLiteral("CConnectionKFCHK::CountGeometries()"));
            return warning;
        }
        m_GeometriesPerJob.push_back(value);
    }
    return nullptr;
}

CError* CConnectionKFCHK::AskTrajectory(int first, int last, int* answer)
{
    // A run without a person at the screen and without an answer hook
    // cannot be asked: it declines.
    if (!HasModalAnswerHook() && !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return GenCancelMessage(QStringLiteral("Operation canceled by user"));
    for (;;) {
        CAskForInput dialog(QStringLiteral("Which Trajectory?"),
                            QString::asprintf("Specify trajectory to read in [%d-%d]", first, last),
                            QString::asprintf("%d", first));
        if (ExecModal(dialog) != QDialog::Accepted)
            return GenCancelMessage(QStringLiteral("Operation canceled by user"));
        bool ok = false;
        const int value = dialog.GetText().trimmed().toInt(&ok, 10);
        if (ok && value >= first && value <= last) {
            *answer = value;
            return nullptr;
        }
        Beep();
    }
}

CError* CConnectionKFCHK::ChooseStructures(int jobCount, int jobOffset)
{
    m_SelectedTrajectory = jobOffset + 1;
    m_StructureCount = 1;
    m_CurrentIndex = 0;
    m_UseSeries = false;
    const auto entry = [this](qint64 i) {
        return i >= 0 && i < qint64(m_GeometriesPerJob.size()) ? m_GeometriesPerJob[std::size_t(i)] : 0;
    };
    if (m_SeriesKind == 1 || m_SeriesKind == 4) {
        m_SelectedTrajectory = 1;
        m_StructureCount = entry(0);
        m_CurrentIndex = m_StructureCount - 1;
        m_UseSeries = true;
    } else if (m_SeriesKind == 2) {
        int t = jobOffset + 1;
        if (jobCount > 1 && jobOffset >= 0 && jobOffset <= INT_MAX - jobCount) {
            if (CError* cancel = AskTrajectory(jobOffset + 1, jobOffset + jobCount, &t))
                return cancel;
        }
        m_SelectedTrajectory = t;
        m_StructureCount = entry(qint64(t) - jobOffset - 1);
        m_CurrentIndex = t == jobOffset + jobCount ? m_StructureCount - 1 : -1;
        m_UseSeries = true;
    } else if (m_SeriesKind == 3) {
        m_StructureCount = jobCount;
        m_SelectedTrajectory = 1;
        m_CurrentIndex = jobCount - 1;
        m_UseSeries = true;
    }
    // An empty or short geometries-per-job array names no geometries: the
    // file's own structure alone is loaded.
    if (m_UseSeries && m_StructureCount < 1)
        m_UseSeries = false;
    if (m_ResultsPerGeometry == -1 || m_ValuesPerGeometry == -1 || jobOffset < 0 || jobCount < 1
        || (m_SeriesKind == 1 && !(m_OpenRequest.Flags() & 0x01)))
        m_UseSeries = false;
    if (!m_UseSeries) {
        m_StructureCount = 1;
        m_CurrentIndex = 0;
        return nullptr;
    }
    // Every structure holds the atoms that its geometry gives in the file:
    // a count the file cannot hold is no real one.
    const qint64 atoms = std::max(1, m_AtomCount);
    if (qint64(m_StructureCount) > (m_File ? m_File->size() : 0) / (2 * 3 * atoms))
        return FatalText(QStringLiteral("Missing or bad data:  Number of geometries"));
    return nullptr;
}
