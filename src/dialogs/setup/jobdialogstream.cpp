// The Job Manager's buttons that depend on the current job, and the stream
// viewer that follows an engine job's output.

#include "dialogs/setup/jobdialog.h"

#include "io/connection/connection.h"
#include "io/results/resultdata.h"
#include "main/jobs/duvarjob.h"
#include "main/jobs/job.h"
#include "main/jobs/orlexjob.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/filestreamviewer.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

namespace {

const int StreamRefreshMilliseconds = 2000;

// What the stream viewer needs of a listed job: the engine's and the second
// engine's jobs can be followed, every other kind cannot (job is then null).
struct StreamableJob
{
    // Held as a QObject so that OpenStreamViewer can find the job's class with qobject_cast.
    QObject* job = nullptr;
    QString file;
    QString label;
    QObject* molecule = nullptr;
};

// The kind is tested first and the cast must agree; a null item, another kind or a failed cast
// gives the empty result, whose null job the callers test for.
StreamableJob Streamable(QListWidgetItem* item)
{
    auto* listed = dynamic_cast<CJob*>(item);
    if (!listed)
        return {};
    if (listed->Kind() == JobKind::Korvane) {
        if (auto* job = dynamic_cast<CDuvarJob*>(listed))
            return { job, job->OutputFile(), CJobDialog::tr("Korvane Output File Stream:  "), job->Molecule() };
    } else if (listed->Kind() == JobKind::Orlex) {
        if (auto* job = dynamic_cast<COrlexJob*>(listed))
            return { job, job->OutputFile(), CJobDialog::tr("ORLEX Output File Stream:  "), job->Molecule() };
    }
    return {};
}

// A viewer following the job's output until the job ends or the molecule's
// file connection closes.
void OpenStreamViewer(const StreamableJob& streamed, QWidget* placement, const QString& front)
{
    if (!streamed.job || streamed.file.isEmpty())
        return;
    const QString caption = front + streamed.label + streamed.file;
    auto* viewer = new CFileStreamViewer(placement, streamed.file, caption, StreamRefreshMilliseconds);
    // A viewer that cannot open is deleted before any signal is connected to it.
    if (!viewer->OpenAndShow()) {
        delete viewer;
        return;
    }
    // The job classes are tried in turn because connect needs the concrete type to name its Done
    // signal.
    if (auto* engineJob = qobject_cast<CDuvarJob*>(streamed.job))
        QObject::connect(engineJob, &CDuvarJob::Done, viewer, &CFileStreamViewer::EndStreamSlot);
    else if (auto* secondEngineJob = qobject_cast<COrlexJob*>(streamed.job))
        QObject::connect(secondEngineJob, &COrlexJob::Done, viewer, &CFileStreamViewer::EndStreamSlot);
    auto* molecule = qobject_cast<CMolecule*>(streamed.molecule);
    CResultData* result = molecule ? molecule->ResultData() : nullptr;
    if (result && result->Connection())
        QObject::connect(result->Connection(), &CConnection::ClosingSignal, viewer, &CFileStreamViewer::CloseSlot);
}

} // namespace

// Killing depends on the list having rows, streaming on the current row: it must be a job that can
// be followed, with an output file that exists on disk at this moment. Before Construct there are
// no buttons, so nothing is done.
void CJobDialog::UpdateButtonsSlot()
{
    if (!m_list)
        return;
    m_killButton->setEnabled(m_list->count() > 0);
    const StreamableJob current = Streamable(m_list->currentItem());
    m_streamButton->setEnabled(current.job && !current.file.isEmpty() && QFileInfo::exists(current.file));
}

void CJobDialog::StreamOutputFileSlot()
{
    if (!m_list)
        return;
    const StreamableJob current = Streamable(m_list->currentItem());
    if (!current.job)
        return;
    auto* molecule = qobject_cast<CMolecule*>(current.molecule);
    // No placement widget is given; without a molecule the caption starts with the job's label.
    OpenStreamViewer(current, nullptr, molecule ? molecule->CaptionPrefix() : QString());
}

void CJobDialog::StreamJobOutputFor(QWidget* view, QObject* molecule, const QString& prefix)
{
    if (!molecule || !m_list)
        return;
    // Takes the first match in list order and stops there, even when that job has no output file
    // name and so no viewer opens.
    for (int row = 0; row < m_list->count(); ++row) {
        const StreamableJob listed = Streamable(m_list->item(row));
        if (listed.job && listed.molecule == molecule) {
            auto* owner = qobject_cast<CMolecule*>(molecule);
            // The && binds tighter than the ?:, so the molecule's own prefix is used only when
            // prefix is empty and the cast succeeded. For an Orlex job, the prefix "A: " gives "A:
            // ORLEX Output File Stream:  " followed by the file name.
            OpenStreamViewer(listed, view, prefix.isEmpty() && owner ? owner->CaptionPrefix() : prefix);
            return;
        }
    }
}
