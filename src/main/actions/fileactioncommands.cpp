// The File commands other than loading: New, Open, Save, Save Temp Files,
// Preferences and Exit.

#include "main/actions/fileaction.h"

#include "dialogs/builder/builderdialog.h"
#include "dialogs/common/filedialogsupport.h"
#include "dialogs/preferences/prefdata.h"
#include "dialogs/preferences/prefdialog.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "io/connection/connection.h"
#include "io/results/resultdata.h"
#include "main/app/gapp.h"
#include "main/app/product.h"
#include "main/groups/connctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/error.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <cstdio>

// Goes through the same connection controller as file loading, but with an empty name and file
// type 0. NewMolGroup and AddToMolGroup both ignore the result, so a molecule that got no record
// still goes into build mode.
bool AttachGenericConnection(CMolecule* molecule)
{
    CConnection* connection = nullptr;
    std::unique_ptr<CError> error
        = GlobalConnCtrl()->LoadFile(QString(), CFileOpenInfo(), 0, true, &connection, false, true);
    if (error || !connection)
        return false;
    // A connection stays open only while a molecule uses a record of it: one
    // that gives the molecule none closes again at once.
    CResultData* record = connection->GetResultData(-1);
    if (!record) {
        GlobalConnCtrl()->CloseConnection(connection, false);
        return false;
    }
    molecule->SetResultData(record, false, true);
    return true;
}

namespace {

// Whether a directory is one of the program's temporary places.
bool IsProgramTempDirectory(const QString& directory)
{
    // Either kind counts. SaveTempFileGroupSlot uses this both to avoid starting its dialog in
    // such a place and to refuse one as the destination.
    return GApp::IsAppTempDir(directory) || GApp::IsTempJobDir(directory);
}

// The main window's geometry in the preferences, while it is shown.
void StoreWindowGeometry(bool unlessMaximized)
{
    // Exit passes true, so the size of a maximized window does not overwrite the stored normal
    // geometry. Preferences passes false and records the current numbers even then.
    AppWindow* window = ExistingAppWindow();
    if (!window || !window->isVisible() || (unlessMaximized && window->isMaximized()))
        return;
    CPrefRecord& record = GlobalPrefData()->record;
    record.m_AppX = window->x();
    record.m_AppY = window->y();
    record.m_AppWidth = window->width();
    record.m_AppHeight = window->height();
}

// The builder palette's place and visibility, read again at the next start.
void StoreBuilderPalettePlacement()
{
    RBuilderDialog* palette = ExistingBuilderDialog();
    if (!palette)
        return;
    CPrefRecord& record = GlobalPrefData()->record;
    // A palette that exists but was never shown has no position of the user's choosing, so the
    // stored one is kept. The visibility is recorded in either case.
    if (palette->ShownOnce()) {
        record.m_BuilderX = palette->x();
        record.m_BuilderY = palette->y();
    }
    record.m_ShowBuilder = palette->isVisible();
}

} // namespace

// The enabled state of the New group is the gate here, not in the slot, so it also holds for
// callers that want the molecule back. The view is created on the finished molecule, and build
// mode comes last.
CMolecule* CFileAction::NewMolGroup()
{
    if (!m_NewAction->isEnabled())
        return nullptr;
    CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
    CMolecule* molecule = group->NewMolecule(true, true, nullptr);
    AttachGenericConnection(molecule);
    GlobalViewCtrl()->CreateView(molecule);
    molecule->SetAction(CMolecule::BuildAction, false);
    return molecule;
}

// Unlike NewMolGroup this makes no view: the molecule joins a group that the active view already
// belongs to. Null means that nothing was created.
CMolecule* CFileAction::AddToMolGroup()
{
    if (!m_NewAction->isEnabled())
        return nullptr;
    CViewCtrl* views = GlobalViewCtrl();
    // The active molecule counts only while there is an active view. Without one, or with a
    // molecule outside any group, there is no group to add to.
    CMolecule* active = views->ActiveView() ? views->ActiveMolecule() : nullptr;
    CMolGroup* group = active ? active->Group() : nullptr;
    if (!group)
        return nullptr;
    CMolecule* molecule = group->NewMolecule(true, true, nullptr);
    AttachGenericConnection(molecule);
    molecule->SetAction(CMolecule::BuildAction, false);
    return molecule;
}

void CFileAction::New0Slot()
{
    NewMolGroup();
}

void CFileAction::New1Slot()
{
    AddToMolGroup();
}

void CFileAction::Open()
{
    // The empty info and SeparateGroups are only placeholders, because OpenFiles replaces both
    // with what the user picks in its dialog.
    if (m_OpenAction->isEnabled())
        OpenFiles(CFileOpenInfo(), SeparateGroups, QString());
}

void CFileAction::Save()
{
    if (!m_SaveAction->isEnabled())
        return;
    CViewCtrl* views = GlobalViewCtrl();
    CGraphicView* view = views->ActiveView();
    CMolecule* molecule = views->ActiveMolecule();
    // Checked again here instead of relying on the action's enabled state. A molecule without
    // atoms writes no input file.
    if (view && molecule && molecule->GetAtomList()->Count() > 0)
        view->SaveInputFile();
}

// Moves the temporary files of the active result to a place the user picks. One chosen name serves
// for the whole set: the target of each file is derived from it and from the source name.
void CFileAction::SaveTempFileGroupSlot()
{
    if (!m_SaveTempFileGroupAction->isEnabled())
        return;
    CViewCtrl* views = GlobalViewCtrl();
    CGraphicView* view = views->ActiveView();
    CMolecule* molecule = views->ActiveMolecule();
    CResultData* result = molecule ? molecule->ResultData() : nullptr;
    // Edits, finished or still under way, rule the command out, as does a molecule without atoms.
    if (!view || !result || molecule->GetAtomList()->Count() < 1 || molecule->IsModified()
        || molecule->IsModifying())
        return;
    const QStringList files = result->TempFiles();
    if (files.isEmpty())
        return;

    // The dialog starts in the current directory unless that is a temporary place. Then the recent
    // directory is used, if it still exists and is not temporary itself, and otherwise the
    // program's own directory.
    QString start = QDir::currentPath();
    if (IsProgramTempDirectory(start)) {
        const QString recent = GlobalConnCtrl()->RecentDirectory();
        start = !recent.isEmpty() && QFileInfo(recent).isDir() && !IsProgramTempDirectory(recent) ? recent
                                                                                               : GApp::AppExeDir();
    }
    // A file name is proposed only for a single file whose result is not itself temporary. This
    // turns start from a directory into a file, which the isDir test below tells apart.
    if (files.size() == 1 && !result->IsTempFile())
        start = FileNameWithExtensionOf(result->FileName(true), files.first(), true);

    QFileDialog dialog;
    PrepareFileDialog(dialog);
    dialog.setObjectName(QStringLiteral("Save Temp File(s)"));
    dialog.setWindowTitle(view->CaptionPrefix() + QStringLiteral("Save Temp File(s)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog would ask about the chosen name, while the names really written are worked out
    // per file. The loop below asks about those instead.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (QFileInfo(start).isDir())
        dialog.setDirectory(start);
    else
        dialog.selectFile(start);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().first();
    const QFileInfo chosenInfo(chosen);
    // A temporary destination is refused, since a job directory may be cleared and removed at the
    // end of this method.
    if (chosen.isEmpty() || !chosenInfo.absoluteDir().exists() || IsProgramTempDirectory(chosenInfo.absolutePath()))
        return;

    CConnCtrl* connections = GlobalConnCtrl();
    bool yesToAll = false;
    // Decides whether the job directory may go afterwards. A declined overwrite or a failed rename
    // clears it, even when the copy that follows succeeds.
    bool allRenamed = true;
    bool anyMoved = false;
    QString lastTargetDirectory;
    QString lastSourceDirectory;
    for (const QString& source : files) {
        if (!QFileInfo::exists(source))
            continue;
        const QString sourceDirectory = QFileInfo(source).absolutePath();
        if (!IsTempFile(source) && !GApp::IsInTempJobDir(source))
            return; // only the program's own temporary files are ever moved
        const QString target = FileNameWithExtensionOf(chosen, source, true);
        if (!yesToAll && QFileInfo::exists(target)) {
            const int answer = report_warning_mb(
                QStringLiteral("Save Temp File"),
                QStringLiteral("The file ") + QDir::toNativeSeparators(target) + QStringLiteral(" already exists.  Overwrite it?"),
                4);
            if (answer == MessageBoxNo) {
                // Not moved: the job directory keeps it.
                allRenamed = false;
                continue;
            }
            if (answer == MessageBoxYesToAll)
                yesToAll = true;
        }
        bool moved = false;
        // An existing target is replaced in one step, never removed first: a
        // move that then fails leaves the user's file whole.
        const bool renamed = QFile::exists(target)
            ? std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0
            : QFile::rename(source, target);
        if (renamed) {
            moved = true;
        } else {
            // A rename can fail between file systems, for example, so copying and then removing
            // takes over. The source is removed only after the copy has succeeded.
            allRenamed = false;
            if (!CopyFileIfDifferent(source, target)) {
                report_error_mb(QStringLiteral("Save Temp File"),
                                QStringLiteral("Could not copy the file ") + QDir::toNativeSeparators(source)
                                    + QStringLiteral(" before removing it."));
                continue;
            }
            // The file counts as moved once the copy exists, even if the source then cannot be
            // removed, because the connections should refer to the new place.
            moved = true;
            if (!QFile::remove(source))
                report_error_mb(QStringLiteral("Save Temp File"),
                                QStringLiteral("Could not remove the file ") + QDir::toNativeSeparators(source)
                                    + QStringLiteral(" after copying it."));
        }
        if (moved) {
            // Open connections know the file by its old path and have to be told of each move.
            // Only the first moved file enters the recent list, so a set takes one entry.
            connections->FileRenamed(source, target);
            if (!anyMoved)
                connections->AddRecentFile(target, FileTypeFromName(target), 0, false);
            anyMoved = true;
            lastTargetDirectory = QFileInfo(target).absolutePath();
            lastSourceDirectory = sourceDirectory;
        }
    }

    views->UpdateCaptions(nullptr);
    if (AppWindow* window = ExistingAppWindow())
        window->UpdateActions();
    // The current directory changes before the job directory is removed. A process cannot remove
    // its own current directory on Windows.
    if (!lastTargetDirectory.isEmpty() && DirectoryExists(lastTargetDirectory, true)) {
        QDir::setCurrent(lastTargetDirectory);
        // With three files of which two are renamed and one is declined, allRenamed is false and
        // the directory stays, still holding the third.
        if (allRenamed && GApp::IsTempJobDir(lastSourceDirectory)) {
            QDir jobDirectory(lastSourceDirectory);
            ClearDirectory(&jobDirectory);
            GApp::RemoveTempJobDir(lastSourceDirectory);
            // rmdir removes only an empty directory, so anything ClearDirectory left behind keeps
            // it in place.
            QDir().rmdir(lastSourceDirectory);
        }
    }
}

void CFileAction::Preferences()
{
    if (!m_PreferencesAction->isEnabled())
        return;
    // Window and palette values go into the record before the dialog is given it, so that it
    // starts from the current state.
    StoreWindowGeometry(false);
    StoreBuilderPalettePlacement();
    // The QPointer becomes null if the dialog is deleted elsewhere, for instance along with its
    // parent window, and the next call then makes a new one.
    if (!m_PrefDialog)
        m_PrefDialog = new CPrefDialog(GlobalPrefData(), ExistingAppWindow(), "pref_dialog", false);
    // A kept dialog still holds the data of its last use, so it is filled again each time before
    // it is shown.
    m_PrefDialog->SetData(GlobalPrefData());
    m_PrefDialog->show();
}

void CFileAction::Exit()
{
    // Stored before the question about running jobs, so the record is updated even when the user
    // cancels.
    StoreWindowGeometry(true);
    if (AppWindow* window = ExistingAppWindow(); window && window->isVisible())
        StoreBuilderPalettePlacement();
    QStringList texts;
    if (GlobalMolGroupCtrl()->RunningJobTexts(texts)) {
        // Texts "a" and "b" join to "a", a line break, five spaces and "b". The prefix gives the
        // first line the same indent.
        const QString list = (QStringLiteral("     ") + texts.join(QStringLiteral("\n     ")).trimmed());
        const QString product = ProductName();
        const int answer = report_warning_mb(
            QStringLiteral("Quick Launch Job(s) Still Running"),
            QStringLiteral("One or more quick launch jobs are currently running.\nIf %1 is exited, these jobs will "
                           "no longer be monitored by %2.\n\nThe directory paths for the jobs are:\n\n%3")
                .arg(product, product, list),
            6);
        // A closed box is Cancel: the program never quits without a choice.
        if (answer == MessageBoxCancel)
            return;
        // The jobs are detached whichever way the user goes on; the argument only says whether the
        // kill button was chosen.
        GlobalMolGroupCtrl()->DetachAllJobs(answer == MessageBoxKillJob);
    }
    // quit only asks the event loop to end, so this method still returns to its caller first.
    if (m_ExitAction->isEnabled())
        QCoreApplication::quit();
}
