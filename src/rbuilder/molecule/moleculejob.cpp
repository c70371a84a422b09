// The quick-launch engine job of a molecule: starting it on the molecule's
// own engine input file, letting go of it or killing it, and loading its
// results into the molecule's group when it ends. While the job runs the
// molecule is read-only and shows the job's state.

#include "rbuilder/molecule/molecule.h"

#include "graphics/windows/viewctrl.h"
#include "io/connection/connection.h"
#include "io/results/resultdata.h"
#include "main/groups/connctrl.h"
#include "main/groups/molgroup.h"
#include "main/jobs/duvarjob.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/core/chkfilecheck.h"
#include "utils/core/error.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QFileInfo>

namespace {

// How long the job messages that end a job stay, in ms.
const int JobMessageTime = 5000;

// "Korvane", a blank and the job's name in double quotes, then the ending.
QString JobMessage(const QString& jobName, const char* ending)
{
    return QStringLiteral("Korvane \"") + jobName + QLatin1Char('"') + QLatin1String(ending);
}

const char* const RunningEnding = " job is running.  Waiting for final results ...";
const char* const FailedEnding = " job failed.  No results loaded.";
const char* const KilledEnding = " job killed for this molecule.  No results loaded.";
const char* const LoadFailedEnding = " job completed, but loading of new results failed.";
const char* const NoResultsEnding = " job completed.  No results found.";
const char* const LoadedEnding = " job completed.  Results successfully loaded.";

// The directory the job runs in: its working directory, else the input
// file's.
QString JobDirectory(const CDuvarJob* job)
{
    if (!job->WorkingDirectory().isEmpty())
        return job->WorkingDirectory();
    return QFileInfo(job->InputFile()).absolutePath();
}

} // namespace

bool CMolecule::SubmitJob(const QString& jobName)
{
    if (m_AtomList->Count() == 0 || m_Modifying || GlobalViewCtrl()->ResultsShowing(this) || m_RunningJob)
        return false;
    QString inputFile;
    if (m_ResultData && m_ResultData->FileType() == DuvarInputFileType)
        inputFile = m_ResultData->FileName(true);
    if (inputFile.isEmpty() || !FileExists(inputFile))
        return false;

    RefreshMainWindowActions();
    CChkFileCheck checkpoint(this);
    if (!checkpoint.PrepareForJob(inputFile, DuvarInputFileType, 2))
        return false;

    SetAction(ReadOnlyAction, false);
    PostStatusMessage(JobMessage(jobName, RunningEnding), 0);
    SetModifying(true, true, true);

    auto* job = new CDuvarJob(inputFile, QString(), false, true, this, jobName);
    job->SetChkFile(checkpoint.ChkFileName());
    job->SetAltChkFile(checkpoint.AltChkFileName());
    connect(job, &CDuvarJob::Done, this, &CMolecule::KorvaneJobDoneSlot);
    m_RunningJob = job;
    if (job->Start())
        return true;

    // The job has gone (or goes from the event loop): forget it first.
    m_RunningJob = nullptr;
    SetModifying(false, false, false);
    RefreshMainWindowActions();
    SetAction(DefaultAction, false);
    PostStatusMessage(QString(), 0);
    PostStatusMessage(JobMessage(jobName, FailedEnding), JobMessageTime);
    return false;
}

void CMolecule::DetachJob(bool kill)
{
    if (!m_RunningJob)
        return;
    if (kill) {
        KillJob();
        return;
    }
    CConnCtrl* connections = GlobalConnCtrl();
    connections->AddDetachedJobDirectory(JobDirectory(m_RunningJob));
    connections->AddRecentFile(m_RunningJob->InputFile(), DuvarInputFileType, 0, true);
    // The job runs on; its end no longer reaches this molecule.
    m_RunningJob->disconnect(this);
    m_RunningJob = nullptr;
}

void CMolecule::KillJob()
{
    if (!m_RunningJob)
        return;
    const QString name = m_RunningJob->Label();
    CDuvarJob* job = m_RunningJob;
    // Cleared first: the Done(job, 2) that the kill sends finds no job here.
    m_RunningJob = nullptr;
    job->Kill();
    if (m_Modifying)
        SetModifying(false, false, false);
    RefreshMainWindowActions();
    SetAction(DefaultAction, false);
    PostStatusMessage(QString(), 0);
    PostStatusMessage(JobMessage(name, KilledEnding), JobMessageTime);
}

bool CMolecule::JobStatusText(QString& text) const
{
    if (!m_RunningJob)
        return false;
    text = JobDirectory(m_RunningJob);
    return true;
}

void CMolecule::KorvaneJobDoneSlot(CDuvarJob* job, int status)
{
    if (!job || job != m_RunningJob || job->Molecule() != this)
        return;
    if (status == CDuvarJob::Killed) {
        KillJob();
        return;
    }
    if (m_Modifying)
        SetModifying(false, false, false);
    RefreshMainWindowActions();
    SetAction(DefaultAction, false);
    m_RunningJob = nullptr;
    PostStatusMessage(QString(), 0);
    const QString name = job->Label();
    if (status != CDuvarJob::Succeeded) {
        PostStatusMessage(JobMessage(name, FailedEnding), JobMessageTime);
        return;
    }

    GlobalViewCtrl()->SetActiveMolecule(this);
    QString fileName;
    int fileType = 0;
    if (FileExists(job->ChkFile())) {
        fileName = job->ChkFile();
        fileType = CheckpointFileType;
    } else if (FileExists(job->OutputFile())) {
        fileName = job->OutputFile();
        fileType = DuvarLogFileType;
    } else {
        PostStatusMessage(JobMessage(name, LoadFailedEnding), JobMessageTime);
        return;
    }

    CConnCtrl* connections = GlobalConnCtrl();
    CConnection* connection = nullptr;
    std::unique_ptr<CError> error = connections->LoadFile(fileName, CFileOpenInfo(fileName, fileType, 0), fileType,
                                                          false, &connection, false, true);
    if (!connection) {
        if (error)
            error->Report();
        PostStatusMessage(JobMessage(name, LoadFailedEnding), JobMessageTime);
        return;
    }

    if (m_Group) {
        for (int i = m_Group->MoleculeCount() - 1; i >= 0; --i) {
            CMolecule* other = m_Group->MoleculeAt(i);
            if (other != this)
                m_Group->DeleteMolecule(other);
        }
    }
    connections->ReleaseMolecule(this, false);

    // The structures whose records the reader made.
    std::vector<CResultData*> results;
    for (int i = 1; i <= connection->StructureCount(); ++i) {
        CResultData* result = connection->GetResultData(i);
        if (result && result->Connection() == connection)
            results.push_back(result);
    }
    if (results.empty()) {
        // Nothing of the reader is used: it goes again.
        connections->CloseConnection(connection, false);
        PostStatusMessage(JobMessage(name, NoResultsEnding), JobMessageTime);
        return;
    }
    m_ChangedSinceLoad = true;
    SetResultData(results.front(), false, true);
    if (m_Group) {
        for (std::size_t i = 1; i < results.size(); ++i) {
            CMolecule* molecule = m_Group->NewMolecule(true, i + 1 == results.size(), results[i]);
            molecule->m_ChangedSinceLoad = true;
        }
    }
    GlobalViewCtrl()->RefreshViews(this, true, true);
    RefreshMainWindowActions();
    PostStatusMessage(JobMessage(name, LoadedEnding), JobMessageTime);
}
