/*
 * Supplies the voxmake part of a cube series whose sequencing lies in CCubeSeriesJob. It keeps one
 * list per run argument, checks the utility's command, builds a CVoxmakeJob for a given index and
 * passes finished cubes back to the base through RunDone.
 */
#include "main/jobs/voxmakeseriesjob.h"

#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/voxmakejob.h"

// Sized brings each list to count entries, so MakeRun can use one index for all of them without
// checking their lengths.
CVoxmakeSeriesJob::CVoxmakeSeriesJob(int count, const std::vector<QObject*>& receivers,
                                     std::vector<QString> inputFiles, std::vector<QString> outputFiles,
                                     std::vector<QString> kinds, std::vector<QString> workingDirectories,
                                     std::vector<int> npts, std::vector<QString> pointsFiles,
                                     std::vector<bool> headers, int basisCount, bool waited)
    : CCubeSeriesJob(QStringLiteral("Voxmake"), QStringLiteral("Can't find Korvane Voxmake utility"), count,
                     receivers, std::move(inputFiles), std::move(outputFiles), waited)
    , m_Kinds(Sized(std::move(kinds), count))
    , m_WorkingDirectories(Sized(std::move(workingDirectories), count))
    , m_Npts(Sized(std::move(npts), count))
    , m_PointsFiles(Sized(std::move(pointsFiles), count))
    , m_Headers(Sized(std::move(headers), count))
    , m_BasisCount(basisCount)
{
}

int CVoxmakeSeriesJob::Kind() const
{
    return JobKind::Voxmake;
}

bool CVoxmakeSeriesJob::CheckCommand() const
{
    return CheckVoxmakeCommand(false);
}

// Runs are made with waited false even in a waited series: the waited flag went to the base class,
// and a single run does not wait by itself.
CJob* CVoxmakeSeriesJob::MakeRun(int index)
{
    const std::size_t at = std::size_t(index);
    return new CVoxmakeJob(InputFileOf(index), OutputFileOf(index), m_WorkingDirectories[at], m_Kinds[at], m_Npts[at],
                           m_BasisCount, false, m_Headers[at], m_PointsFiles[at]);
}

// Passes a null cube on as well, so that the base class also hears of a failed run.
void CVoxmakeSeriesJob::VoxmakeDoneSlot(CCube* cube)
{
    RunDone(cube);
}

// Compiled here, not with the other generated code, where the preferences'
// kind names would meet the job kinds.
#include "moc_voxmakeseriesjob.cpp"
