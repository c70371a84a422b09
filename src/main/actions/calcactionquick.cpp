// Quick launch: the engine input of a copy of the active molecule is written
// (to a fresh private directory, or where the user saves it), opened as a
// new molecule group, and the engine runs for that group's molecule. The
// active molecule and its group stay as they are.

#include "main/actions/calcaction.h"

#include "dialogs/common/savemoleculefile.h"
#include "dialogs/schemes/korvaneschemebox.h"
#include "dialogs/setup/duvardialogdata.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "io/results/resultdata.h"
#include "main/app/gapp.h"
#include "main/groups/molgroup.h"
#include "main/jobs/jobcommandcheck.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <memory>

namespace {

// The checkpoint file of the engine result the molecule was read from, as
// its setup names it; empty when there is none on disk.
QString ExistingCheckpoint(const CMolecule& molecule, const CDuvarDialogData& job)
{
    const CResultData* record = molecule.ResultData();
    const QString checkpoint = job.CheckpointFileName(false, false);
    if (!record || !record->AsDuvarResultData() || checkpoint.isEmpty())
        return QString();
    const QString directory = QFileInfo(record->FileName(true)).absolutePath();
    const QString name = WIN32::GetShortPathName(directory + QLatin1Char('/') + checkpoint, false, false);
    return QFileInfo(name).isFile() ? name : QString();
}

// A name in a new private directory beside the run's temporary directory;
// empty when the directory could not be made.
QString QuickLaunchInputName()
{
    const QString name = GetUniqueFileName(QStringLiteral("KQL_"), QStringLiteral("kjf"), GApp::AppTempParentDir(),
                                           true);
    if (!QFileInfo(name).isFile())
        return QString();
    // The directory is new and the user's alone: the placeholder file goes
    // so that the save does not ask to overwrite it.
    QFile::remove(name);
    return name;
}

} // namespace

void CCalcAction::KorvaneQuickTempFileSlot()
{
    if (!m_QuickGroup->isEnabled() || !CanRunJob() || !CheckKorvaneCommand(false, false))
        return;
    QuickLaunch(true, false);
}

void CCalcAction::KorvaneQuickSaveFileSlot()
{
    QuickSave(false);
}

void CCalcAction::KorvaneQuickSaveAndEditFileSlot()
{
    QuickSave(true);
}

void CCalcAction::QuickSave(bool edit)
{
    if (!m_QuickGroup->isEnabled() || !CanRunJob() || !CheckKorvaneCommand(false, false))
        return;
    QuickLaunch(false, edit);
}

QString CCalcAction::SchemeBoxText() const
{
    return m_SchemeBox ? m_SchemeBox->currentText() : QString();
}

void CCalcAction::QuickLaunch(bool temporary, bool edit)
{
    CMolecule* molecule = GlobalViewCtrl()->ActiveView()->Molecule();
    CDuvarDialogData* job = molecule->GetDuvarDialogData();
    CMolGroup* group = molecule->Group();
    if (!job || !group)
        return;
    const QString oldCheckpoint = ExistingCheckpoint(*molecule, *job);

    std::unique_ptr<CMolGroup> copies(CMolGroup::CloneGroup(group, CMolecule::QuickJobCopyFlags));
    if (!copies)
        return;
    CMolecule* copy = copies->MoleculeAt(group->MoleculeNumber(molecule) - 1);
    if (!copy)
        return;
    copy->Update(false);

    QString initialName;
    if (temporary) {
        initialName = QuickLaunchInputName();
        if (initialName.isEmpty())
            return;
    } else if (const CResultData* record = molecule->ResultData();
               record && record->FileExists() && record->FileType() != 0) {
        initialName = record->FileName(true);
    }
    const CDuvarDialogData* copyJob = copy->GetDuvarDialogData();
    const bool copyCheckpoint = copyJob && copyJob->CopiesExistingCheckpoint() && !oldCheckpoint.isEmpty();
    if (temporary)
        GApp::AddTempJobDir(QFileInfo(initialName).absolutePath());

    const QString extraInput = job->AdditionalInput();
    int fileType = DuvarInputFileType;
    const QString saved = SaveMoleculeFile(nullptr, nullptr, initialName, fileType,
                                           QStringLiteral("Save Korvane Input File"), edit, false, true, copy,
                                           !temporary, &extraInput);
    copies.reset();
    if (saved.isEmpty() || !QFileInfo::exists(saved))
        return;

    CGraphicView* view = GlobalViewCtrl()->LastView();
    CMolecule* launched = view ? view->Molecule() : nullptr;
    CDuvarDialogData* launchedJob = launched ? launched->GetDuvarDialogData() : nullptr;
    if (!launchedJob)
        return;
    QString newCheckpoint = saved;
    ChangeFileExtensionByType(newCheckpoint, CheckpointFileType);
    if (copyCheckpoint)
        launchedJob->SetCopyExistingCheckpoint();
    const CResultData* record = launched->ResultData();
    if (!record || !SameFile(record->FileName(true), saved))
        return;
    if (copyCheckpoint && !CopyFileIfDifferent(oldCheckpoint, newCheckpoint)) {
        const QString text = QStringLiteral("Could not copy the checkpoint file:\n\n") + oldCheckpoint
                             + QStringLiteral("\n\nto\n\n") + newCheckpoint;
        if (report_warning_mb(QStringLiteral("Korvane Checkpoint File"), text, 3) == MessageBoxCancel)
            return;
    }
    launched->SubmitJob(SchemeBoxText());
}
