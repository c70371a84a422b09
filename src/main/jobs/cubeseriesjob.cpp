#include "main/jobs/cubeseriesjob.h"

#include "dialogs/setup/jobdialog.h"
#include "graphics/surfaces/cube.h"
#include "main/jobs/jobinputguard.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

#include <QMetaMethod>

#include <memory>

CCubeSeriesJob::CCubeSeriesJob(const QString& name, const QString& noProgram, int count,
                               const std::vector<QObject*>& receivers, std::vector<QString> inputFiles,
                               std::vector<QString> outputFiles, bool waited)
    : QObject(nullptr)
    , CJob(QStringLiteral("Starting %1 Series Job ...").arg(name), waited)
    , m_Name(name)
    , m_NoProgram(noProgram)
    , m_Count(std::max(count, 0))
    , m_InputFiles(Sized(std::move(inputFiles), count))
    , m_OutputFiles(Sized(std::move(outputFiles), count))
{
    if (!receivers.empty()) {
        for (int i = 0; i < m_Count; ++i)
            m_Receivers.emplace_back(std::size_t(i) < receivers.size() ? receivers[std::size_t(i)] : nullptr);
    }
}

CCubeSeriesJob::~CCubeSeriesJob()
{
    // The runs that were started leave through the Job Manager; their Done
    // connections to this object go with it.
    DeleteUnstartedJobs();
    CCube::DeleteChain(m_Cubes);
}

bool CCubeSeriesJob::Fail(const QString& line, const QString& text)
{
    return FailStart(QStringList(line), m_Name + QStringLiteral(" Job"), text);
}

bool CCubeSeriesJob::Start()
{
    if (!CheckCommand())
        return Fail(m_NoProgram, QString());
    for (int i = 0; i < m_Count; ++i) {
        const std::size_t at = std::size_t(i);
        if (!FileExists(m_InputFiles[at]))
            return Fail(QStringLiteral("Bad %1 input:  input file does not exist").arg(m_Name),
                        QStringLiteral("%1 does not exist").arg(m_InputFiles[at]));
        if (!FileDirectoryExists(m_OutputFiles[at]))
            return Fail(QStringLiteral("Bad %1 output:  output file directory does not exist").arg(m_Name),
                        QStringLiteral("Cannot create %1").arg(m_OutputFiles[at]));
    }
    if (Log())
        Log()->AppendText(QStringLiteral("Running %1 Series Job...").arg(m_Name));
    setText(QStringLiteral("Starting %1 Series Job...").arg(m_Name));
    if (Manager())
        Manager()->addJob(this);

    m_Jobs.reserve(std::size_t(m_Count));
    for (int i = 0; i < m_Count; ++i) {
        const std::size_t at = std::size_t(i);
        CJob* job = MakeRun(i);
        auto* object = dynamic_cast<QObject*>(job);
        if (at < m_Receivers.size() && m_Receivers[at])
            connect(object, SIGNAL(Done(CCube*)), m_Receivers[at].data(), SLOT(AddCubeSlot(CCube*)));
        connect(object, SIGNAL(Done(CCube*)), this, SLOT(RunDoneSlot(CCube*)));
        m_Jobs.push_back(job);
    }
    if (m_Count == 0) {
        m_Current = -1;
        Finished(false);
        return true;
    }
    m_Current = 0;
    // A waited series may be ended (and so released) by its last run while it
    // waits; it is its requester's, so it stays alive.
    std::unique_ptr<CJobInputGuard> guard;
    if (IsWaited())
        guard = std::make_unique<CJobInputGuard>();
    if (!StartCurrent()) {
        FailSeries();
        return false;
    }
    if (IsWaited())
        Wait();
    return true;
}

bool CCubeSeriesJob::StartCurrent()
{
    CJob* job = m_Jobs[std::size_t(m_Current)];
    m_Started = m_Current + 1;
    // A run that cannot start has deleted itself.
    return job->Start();
}

void CCubeSeriesJob::RunDoneSlot(CCube* cube)
{
    RunDone(cube);
}

void CCubeSeriesJob::RunDone(CCube* cube)
{
    // With receivers the cube is its receiver's already: none is kept here,
    // so that no cube has two owners. A run whose receiver is missing or gone
    // had its cube taken by nobody: it goes here.
    if (cube && !m_Receivers.empty()) {
        const std::size_t at = std::size_t(m_Current);
        if (at >= m_Receivers.size() || !m_Receivers[at])
            CCube::DeleteChain(cube);
    } else if (cube) {
        if (!m_Cubes) {
            m_Cubes = cube;
        } else {
            CCube* last = m_Cubes;
            while (last->next)
                last = last->next;
            last->next = cube;
        }
    }
    StartNext();
}

void CCubeSeriesJob::StartNext()
{
    if (m_Current >= m_Count - 1) {
        Finished(false);
        return;
    }
    ++m_Current;
    if (!StartCurrent())
        FailSeries();
}

void CCubeSeriesJob::DeleteUnstartedJobs()
{
    for (std::size_t i = std::size_t(m_Started); i < m_Jobs.size(); ++i)
        delete m_Jobs[i];
    if (m_Jobs.size() > std::size_t(m_Started))
        m_Jobs.resize(std::size_t(m_Started));
}

void CCubeSeriesJob::HandOver(CCube* cube)
{
    if (cube && !isSignalConnected(QMetaMethod::fromSignal(&CCubeSeriesJob::Done))) {
        CCube::DeleteChain(cube);
        cube = nullptr;
    }
    emit Done(cube);
}

void CCubeSeriesJob::FailSeries()
{
    const QString failed = QStringLiteral("%1 job %2 failed").arg(m_Name).arg(m_Current);
    if (Log())
        Log()->AppendText(QStringLiteral("%1 series job terminated:  ").arg(m_Name) + failed);
    report_error_mb(QStringLiteral("%1 Series Job Termination").arg(m_Name), failed);
    DeleteUnstartedJobs();
    CCube* cubes = m_Cubes;
    m_Cubes = nullptr;
    HandOver(cubes);
    Release();
}

void CCubeSeriesJob::Finished(bool killed)
{
    if (Log())
        Log()->AppendText(QStringLiteral("%1 Series Job %2").arg(m_Name, killed ? QStringLiteral("Killed")
                                                                                 : QStringLiteral("Completed")));
    CCube* cubes = m_Cubes;
    m_Cubes = nullptr;
    HandOver(cubes);
    Release();
}

// Compiled here, not with the other generated code, where the preferences'
// kind names would meet the job kinds.
#include "moc_cubeseriesjob.cpp"
