// The Job Manager's buttons that depend on the current job, and the stream
// viewer that follows an engine job's output.

#include "dialogs/jobdialog.h"

#include "io/connection.h"
#include "io/resultdata.h"
#include "main/duvarjob.h"
#include "main/job.h"
#include "rbuilder/molecule.h"
#include "utils/filestreamviewer.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

namespace {

const int StreamRefreshMilliseconds = 2000;

// The engine job behind a list entry; null for every other kind. The second
// engine's jobs are not built in this configuration.
CDuvarJob* EngineJob(QListWidgetItem* item)
{
    // Casting a null item gives null, so currentItem() can be passed in even when the list has no
    // current entry.
    auto* job = dynamic_cast<CJob*>(item);
    return job && job->Kind() == JobKind::Korvane ? dynamic_cast<CDuvarJob*>(job) : nullptr;
}

} // namespace

void CJobDialog::UpdateButtonsSlot()
{
    if (!m_list)
        return;
    // Killing needs only a non-empty list, whereas streaming also depends on which entry is
    // current.
    m_killButton->setEnabled(m_list->count() > 0);
    const CDuvarJob* job = EngineJob(m_list->currentItem());
    // The file is looked for at this moment only; one that appears later enables the button at the
    // next call of this slot.
    m_streamButton->setEnabled(job && !job->OutputFile().isEmpty() && QFileInfo::exists(job->OutputFile()));
}

void CJobDialog::StreamOutputFileSlot()
{
    if (!m_list)
        return;
    CDuvarJob* job = EngineJob(m_list->currentItem());
    if (!job)
        return;
    auto* molecule = qobject_cast<CMolecule*>(job->Molecule());
    StreamJob(job, nullptr, molecule ? molecule->CaptionPrefix() : QString());
}

// Streams the first engine job in list order that belongs to the molecule; further jobs of the
// same molecule are passed over. A prefix given by the caller wins, and an empty one is replaced
// by the molecule's own caption prefix.
void CJobDialog::StreamJobOutputFor(QWidget* view, QObject* molecule, const QString& prefix)
{
    if (!molecule || !m_list)
        return;
    for (int row = 0; row < m_list->count(); ++row) {
        CDuvarJob* job = EngineJob(m_list->item(row));
        if (job && job->Molecule() == molecule) {
            auto* owner = qobject_cast<CMolecule*>(molecule);
            StreamJob(job, view, prefix.isEmpty() && owner ? owner->CaptionPrefix() : prefix);
            return;
        }
    }
}

// Both stream requests end here. A job without an output file name is ignored, and a viewer that
// fails to open is deleted before any signal is tied to it.
void CJobDialog::StreamJob(CDuvarJob* job, QWidget* placement, const QString& front)
{
    const QString file = job->OutputFile();
    if (file.isEmpty())
        return;
    const QString caption = front + tr("Korvane Output File Stream:  ") + file;
    auto* viewer = new CFileStreamViewer(placement, file, caption, StreamRefreshMilliseconds);
    if (!viewer->OpenAndShow()) {
        delete viewer;
        return;
    }
    // The viewer hears of the job's end through this link and of the closing of the molecule's
    // connection through the one below. A job without a molecule, result data or connection gets
    // only this one. Qt drops a link when either side is deleted.
    connect(job, &CDuvarJob::Done, viewer, &CFileStreamViewer::EndStreamSlot);
    auto* molecule = qobject_cast<CMolecule*>(job->Molecule());
    CResultData* result = molecule ? molecule->ResultData() : nullptr;
    if (result && result->Connection())
        connect(result->Connection(), &CConnection::ClosingSignal, viewer, &CFileStreamViewer::CloseSlot);
}
