/*
 * Turns a checkpoint path into an output path in the temporary directory and passes both to one
 * runner shared by all jobs.
 */
#include "main/fchkjob.h"

#include "main/gapp.h"

#include <QDir>
#include <QFileInfo>

namespace {
CFchkJob::Runner& GlobalRunner()
{
    static CFchkJob::Runner runner;
    return runner;
}
} // namespace

CFchkJob::CFchkJob(const QString& checkpointFile, const QString& directory, bool synchronous)
    : m_CheckpointFile(checkpointFile), m_Directory(directory), m_Synchronous(synchronous)
{
}

CFchkJob::~CFchkJob() = default;

void CFchkJob::SetRunner(Runner runner)
{
    GlobalRunner() = std::move(runner);
}

// True means only that the runner was called; whether it succeeded is told by the exit status,
// which is -1 until then.
bool CFchkJob::Start()
{
    if (!GlobalRunner())
        return false;
    // Named only for a run: the run's temporary directory is made on first
    // use.
    const QString base = QFileInfo(m_CheckpointFile).completeBaseName();
    const QString temp = GApp::AppTempDir();
    if (temp.isEmpty() || base.isEmpty())
        return false;
    // Only the last suffix is replaced: water.opt.chk gives water.opt.fchk.
    m_OutputFile = QDir(temp).filePath(base + QStringLiteral(".fchk"));
    m_ExitStatus = GlobalRunner()(m_CheckpointFile, m_OutputFile);
    return true;
}
