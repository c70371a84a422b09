/*
 * Launches an engine run through a replaceable runner function and settles who frees the job when
 * it fails to start or is killed. Start checks the runner and the input file, fills in directory
 * and log name, and only then calls the runner. Release leaves waited jobs to their owner.
 */
#include "main/duvarjob.h"

#include "utils/fileutil.h"

#include <QFileInfo>
#include <QtDebug>

CDuvarJob::CDuvarJob(const QString& inputFile, const QString& workingDirectory, bool waited, bool quiet,
                     QObject* molecule, const QString& label)
    : QObject(nullptr)
    , m_InputFile(inputFile)
    , m_WorkingDirectory(workingDirectory)
    , m_Waited(waited)
    , m_Quiet(quiet)
    , m_Molecule(molecule)
    , m_Label(label)
{
    setObjectName(QStringLiteral("Starting Korvane Job..."));
    if (molecule)
        connect(molecule, &QObject::destroyed, this, &CDuvarJob::MoleculeDestroyedSlot);
}

CDuvarJob::~CDuvarJob() = default;

void CDuvarJob::MoleculeDestroyedSlot()
{
    m_Molecule = nullptr;
}

namespace {
CDuvarJob::Runner& CurrentRunner()
{
    static CDuvarJob::Runner runner;
    return runner;
}
} // namespace

void CDuvarJob::SetRunner(Runner runner)
{
    CurrentRunner() = std::move(runner);
}

QString CDuvarJob::LogFileName(const QString& inputFile)
{
    const int dot = inputFile.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return inputFile + QStringLiteral(".log");
    // Cuts the dot and up to three characters after it: job.gjf gives job.log, and job.gjfx gives
    // job.logx.
    return inputFile.left(dot) + QStringLiteral(".log") + inputFile.mid(dot + 4);
}

// No failure path here emits Done, so callers must act on the false return.
bool CDuvarJob::Start()
{
    const Runner runner = CurrentRunner();
    if (!runner) {
        qWarning("Can't execute Korvane");
        Release();
        return false;
    }
    if (!FileExists(m_InputFile)) {
        qWarning("Can't execute Korvane:  input file does not exist");
        Release();
        return false;
    }
    if (m_WorkingDirectory.isEmpty() || !QFileInfo(m_WorkingDirectory).isDir())
        m_WorkingDirectory = QFileInfo(m_InputFile).absolutePath();
    if (m_OutputFile.isEmpty())
        m_OutputFile = LogFileName(m_InputFile);
    const QFileInfo log(m_OutputFile);
    // Finished compares this time with the log's later one to tell a rewritten log from a
    // leftover; null means there was none.
    m_StartTime = log.exists() ? log.lastModified() : QDateTime();
    if (runner(*this))
        return true;
    qWarning("Korvane Submission Failed!");
    Release();
    return false;
}

void CDuvarJob::Kill()
{
    if (m_Ended)
        return;
    // Set before the signal, so a slot that calls Kill again does not announce the end twice.
    m_Ended = true;
    emit Done(this, Killed);
    Release();
}

void CDuvarJob::Release()
{
    if (!m_Waited)
        deleteLater();
}
