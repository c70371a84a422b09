/*
 * Supplies what is particular to the cube utility in a series of runs, while CCubeSeriesJob holds
 * the shared part. The constructor brings the per-run lists to one length, MakeRun picks one entry
 * from each for a new job, and the slot passes a finished run's cube to RunDone.
 */
#include "main/jobs/olxvoxmakeseriesjob.h"

#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/olxvoxmakejob.h"

// With a count of 3 and two options given, the third run gets an empty option. The input and
// output names go to the base class instead, and MakeRun fetches them from there.
COlxVoxmakeSeriesJob::COlxVoxmakeSeriesJob(int count, const std::vector<QObject*>& receivers,
                                           std::vector<QString> options, std::vector<QString> kinds,
                                           std::vector<int> geometries, std::vector<QString> inputFiles,
                                           std::vector<QString> outputFiles, std::vector<QString> npts,
                                           std::vector<double> cutOffs, std::vector<QString> workingDirectories,
                                           int basisCount, bool waited)
    : CCubeSeriesJob(QStringLiteral("OlxVoxmake"), QStringLiteral("Can't find Orlex olxvoxmake utility"), count,
                     receivers, std::move(inputFiles), std::move(outputFiles), waited)
    , m_Options(Sized(std::move(options), count))
    , m_Kinds(Sized(std::move(kinds), count))
    , m_Geometries(Sized(std::move(geometries), count))
    , m_Npts(Sized(std::move(npts), count))
    , m_CutOffs(Sized(std::move(cutOffs), count))
    , m_WorkingDirectories(Sized(std::move(workingDirectories), count))
    , m_BasisCount(basisCount)
{
}

int COlxVoxmakeSeriesJob::Kind() const
{
    return JobKind::OlxVoxmake;
}

bool COlxVoxmakeSeriesJob::CheckCommand() const
{
    return CheckOlxVoxmakeCommand(false);
}

// The index must lie between 0 and count - 1, since the lists are read without a range check. The
// closing false makes each run unwaited, even when the series itself is waited.
CJob* COlxVoxmakeSeriesJob::MakeRun(int index)
{
    const std::size_t at = std::size_t(index);
    return new COlxVoxmakeJob(m_Options[at], m_Kinds[at], m_Geometries[at], InputFileOf(index),
                              OutputFileOf(index), m_Npts[at], m_CutOffs[at], m_WorkingDirectories[at], m_BasisCount,
                              false);
}

void COlxVoxmakeSeriesJob::OlxVoxmakeDoneSlot(CCube* cube)
{
    RunDone(cube);
}

// Compiled here, not with the other generated code, where the preferences'
// kind names would meet the job kinds.
#include "moc_olxvoxmakeseriesjob.cpp"
