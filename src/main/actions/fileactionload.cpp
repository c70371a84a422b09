// Loading files into molecule groups: Open, the one LoadFile road with its
// retry, targets and undo of a failed load, Refresh, and the recent and
// related file menus.

#include "main/actions/fileaction.h"

#include "dialogs/common/openfilesdialog.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "io/connection/connection.h"
#include "io/results/resultdata.h"
#include "main/app/gapp.h"
#include "main/groups/connctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "main/jobs/editorjob.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/error.h"
#include "utils/core/messagebox.h"
#include "utils/core/trace.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>

namespace {

// The wait cursor of one load, taken back once.
class WaitCursor
{
public:
    // Qt stacks override cursors, so every set needs exactly one restore. The flag makes a second
    // Show harmless.
    void Show()
    {
        if (!m_shown)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        m_shown = true;
    }
    // May be called early, as LoadFile does before a message box; the destructor then finds
    // nothing left to undo.
    void Restore()
    {
        if (m_shown)
            QApplication::restoreOverrideCursor();
        m_shown = false;
    }
    ~WaitCursor() { Restore(); }

private:
    bool m_shown = false;
};

std::unique_ptr<CError> LoadError(const QString& text)
{
    // The severity matters: FailLoad reports an Error but stays silent about Information.
    return CreateError(text, CError::Error);
}

bool IsSevere(const std::unique_ptr<CError>& error)
{
    // Only this severity makes LoadFile try a second read. A cancelled read, which comes as
    // Information, is not retried.
    return error && error->Severity() == CError::Error;
}

} // namespace

// Refresh replaces the whole group: an edit in any of its molecules, not
// only the one shown, would be thrown away.
bool CFileAction::GroupHasEdits(const CMolGroup* group)
{
    // A null group ends the loop before its first pass and counts as having no edits.
    for (int i = 0; group && i < group->MoleculeCount(); ++i) {
        const CMolecule* member = group->MoleculeAt(i);
        if (member && (member->IsModified() || member->IsModifying()))
            return true;
    }
    return false;
}

namespace {

} // namespace

// Loads the chosen files one after another. The passed info and target are replaced by the
// dialog's choices, so only startFile has an effect.
bool CFileAction::OpenFiles(CFileOpenInfo info, int target, const QString& startFile)
{
    COpenFilesDialog* dialog = GlobalOpenFilesDialog();
    dialog->SetInitialFile(startFile);
    if (!dialog->Exec())
        return false;
    dialog->SaveOptions();
    const QStringList names = dialog->SelectedFiles();
    target = dialog->TargetIndex();
    info = dialog->OpenInfo();
    bool anyLoaded = false;
    for (const QString& name : names) {
        // Later files join the group or the molecule that the first loaded
        // file made; before a file has loaded there is nothing to join.
        if (anyLoaded) {
            // With three files and SingleMolecule, the first makes the molecule and the other two
            // are appended to it. If the first fails, the second is still loaded as
            // SingleMolecule.
            if (target == SingleGroup)
                target = AddToGroup;
            else if (target == SingleMolecule)
                target = AppendToMolecule;
        }
        // The name decides the type for each file. The dialog's type steps in when the name tells
        // nothing or when opening as a position was asked for.
        int type = FileTypeFromName(name);
        if (type == 0 || dialog->OpenAsPosition() != 0)
            type = dialog->FileType();
        // New structures go in after the molecule shown. In a group of three the view is set to
        // number 3, so the next file lands at the end.
        if (anyLoaded && target == AddToGroup) {
            if (CGraphicView* view = GlobalViewCtrl()->ActiveView()) {
                if (CMolGroup* group = view->MolGroup())
                    view->SetMolNum(group->MoleculeCount());
            }
        }
        // A file that fails does not stop the ones after it.
        if (LoadFile(name, info, type, target, true))
            anyLoaded = true;
    }
    return anyLoaded;
}

// Checks name and type, reads through the connection controller with at most one retry, and lets
// PlaceStructures build the molecules. Failures go through FailLoad, which gets whatever has been
// built so far.
bool CFileAction::LoadFile(const QString& name, CFileOpenInfo info, int fileType, int target, bool warnIncomplete)
{
    qCDebug(VelorixTrace, "CFileAction::LoadFile(%s, %d, %d)", qUtf8Printable(name), fileType, target);
    // One call reads one file, so a group per file needs only SingleGroup here. PlaceStructures
    // makes a group per structure only when the connection's own target asks for it.
    if (target == SeparateGroups)
        target = SingleGroup;
    const QFileInfo file(name);
    const QString directory = file.absolutePath();
    const QString extension = file.suffix().toLower();
    int type = fileType;

    // The failures up to the read pass null for view, group and connection, since there is nothing
    // to undo yet.
    if (name.isEmpty()) {
        FailLoad(LoadError(QStringLiteral("CFileAction::LoadFile().  Filename is missing")), name, type, nullptr,
                 nullptr, nullptr);
        return false;
    }
    if (type == 0) {
        type = FileTypeFromName(name);
        if (type == 0) {
            FailLoad(LoadError(QStringLiteral("CFileAction::LoadFile().  Unknown file type")), name, type, nullptr,
                     nullptr, nullptr);
            return false;
        }
    }
    // Type 7 depends on an external utility, so its absence is reported before a read is tried.
    if (type == 7 && !CheckPtxconvCommand(false)) {
        FailLoad(LoadError(QStringLiteral("Can't find Korvane ptxconv utility")), name, type, nullptr, nullptr,
                 nullptr);
        return false;
    }

    WaitCursor cursor;
    cursor.Show();
    // The current directory follows the file, except into the program's temporary places or when
    // the file does not exist.
    if (file.exists() && DirectoryExists(directory, false) && !GApp::IsAppTempDir(directory)
        && !GApp::IsTempJobDir(directory))
        QDir::setCurrent(directory);

    CConnCtrl* connections = GlobalConnCtrl();
    CConnection* connection = nullptr;
    std::unique_ptr<CError> error = connections->LoadFile(name, info, type, false, &connection, true, warnIncomplete);
    if (IsSevere(error)) {
        // A second engine's output is read again as an engine log; another
        // file is retried as the type its name implies, when that file is
        // there.
        int retryType = 0;
        QString retryName = name;
        // A type 3 read of "run.log" is tried again as type 6 under the same name. The extension
        // was lowered above, so "RUN.LOG" matches as well.
        if (type == 3 && (extension == QLatin1String("out") || extension == QLatin1String("log"))) {
            retryType = 6;
        } else {
            const int implied = FileTypeFromName(name);
            if (implied != 0 && implied != type) {
                // Only the copy of the name changes. The original stays in use for the error
                // report and the offer to view the file.
                ChangeFileExtensionByType(retryName, implied);
                if (FileExists(retryName))
                    retryType = implied;
            }
        }
        if (retryType != 0) {
            // Kept apart from the first attempt, so that its error and connection survive a retry
            // that fails too.
            CConnection* retried = nullptr;
            std::unique_ptr<CError> retryError
                = connections->LoadFile(retryName, info, retryType, false, &retried, true, warnIncomplete);
            // The retry's connection is closed and its error dropped; the user gets to see the
            // first error.
            if (IsSevere(retryError)) {
                if (retried)
                    connections->CloseConnection(retried, true);
            } else {
                // The retry takes over completely. The first connection is closed before its
                // pointer is overwritten, and the type changes because FailLoad goes by it.
                if (connection)
                    connections->CloseConnection(connection, true);
                error = std::move(retryError);
                connection = retried;
                type = retryType;
            }
        }
    }
    // A read that ended without a connection (an error, or a cancel after a
    // retry) has nothing to place.
    if (error || !connection) {
        // FailLoad opens message boxes, which should not appear under a wait cursor.
        cursor.Restore();
        // FailLoad returns at once on a null error, without closing anything, so it has to be
        // given one.
        if (!error)
            error = LoadError(QStringLiteral("Failed to load file."));
        FailLoad(std::move(error), name, type, nullptr, nullptr, connection);
        return false;
    }

    CGraphicView* view = nullptr;
    CMolGroup* group = nullptr;
    CGraphicView* createdView = nullptr;
    CMolGroup* createdGroup = nullptr;
    const bool placed = PlaceStructures(connection, target, view, group, &createdView, &createdGroup);
    cursor.Restore();
    if (!placed) {
        FailLoad(LoadError(QStringLiteral(
                     "CFileAction::LoadFile().  Could not read any results / geometries from file")),
                 name, type, createdView, createdGroup, connection);
        return false;
    }
    return true;
}

bool CFileAction::PlaceStructures(CConnection* connection, int target, CGraphicView*& view, CMolGroup*& group,
                                  CGraphicView** createdView, CMolGroup** createdGroup)
{
    // -1 stands for no override; any other value from the connection wins over the caller's
    // target.
    if (connection->TargetOverride() != -1)
        target = connection->TargetOverride();
    CViewCtrl* views = GlobalViewCtrl();
    CMolGroupCtrl* groups = GlobalMolGroupCtrl();
    // These three targets work on what is already open. For the others view and group stay null,
    // which makes the code below create them.
    if (target == AppendToMolecule || target == AddToGroup || target == ReplaceGroup) {
        view = views->ActiveView();
        CMolecule* active = views->ActiveMolecule();
        group = active ? active->Group() : nullptr;
    }
    // Refresh: the old group is replaced only once the new structures are
    // there, so a failed read leaves the window as it was.
    CMolGroup* replaced = nullptr;
    // From here on a replacement is an AddToGroup with no group yet, so a new one is made. Without
    // an active view nothing is replaced, and the structures simply join the active group, if any.
    if (target == ReplaceGroup) {
        replaced = view ? group : nullptr;
        target = AddToGroup;
        if (replaced)
            group = nullptr;
    }

    // Tested before anything is created or replaced, so an empty file leaves the window as it was.
    const int n = connection->StructureCount();
    if (n < 1)
        return false;
    if (!group) {
        group = groups->NewGroup();
        *createdGroup = group;
    }
    if (replaced) {
        // The view changes to the new group first and its reference follows, which lets the test
        // at the end see whether the old group is still in use.
        view->SetMolGroup(group);
        groups->MoveViewReference(replaced, group);
    }
    // Appending deletes each source molecule once its atoms are taken over. With n = 3, the first
    // deletion could close the connection while records 2 and 3 are still to be read, so this is
    // switched off until the last structure.
    if ((target == AppendToMolecule || target == SingleMolecule) && n > 1)
        connection->SetDeleteWhenReleased(false);

    // Stays null for SingleMolecule until the first structure has its view. The QPointer notices
    // if the molecule is deleted on the way.
    QPointer<CMolecule> appendTo = target == AppendToMolecule && view ? view->Molecule() : nullptr;
    for (int i = 1; i <= n; ++i) {
        if ((target == AppendToMolecule || target == SingleMolecule) && i == n && n > 1)
            connection->SetDeleteWhenReleased(true);
        if (target == SeparateGroups && i > 1)
            group = groups->NewGroup();
        CMolecule* molecule
            = group->NewMolecule(true, i == n || target == SeparateGroups, connection->GetResultData(i));
        // Of five structures bound for one group, the first four are only added. The fifth goes on
        // to create the view, or to move the existing one to it.
        if (i < n && target != SeparateGroups && target != AppendToMolecule && target != SingleMolecule)
            continue;
        if (target == SingleGroup || target == SeparateGroups || !view) {
            view = views->CreateView(molecule);
            // The view is made with the last structure when the group is shared, but starts by
            // showing the first.
            view->SetMolNum(1);
            if (!*createdView)
                *createdView = view;
            if (target == SingleMolecule) {
                views->SetActiveView(view, false, false);
                appendTo = molecule;
            }
        }
        // Becomes the append target further down, because by then the molecule read here has been
        // deleted.
        CMolecule* stereo = molecule;
        // The first structure of a SingleMolecule load is itself the molecule that the others
        // join, so it must not be appended to itself.
        if ((target == AppendToMolecule || target == SingleMolecule) && appendTo && appendTo != molecule) {
            CAtomList* atoms = molecule->GetAtomList();
            atoms->SetAllOptFlags(true);
            // Has to come before the deletion below, since the atom list belongs to the molecule
            // being deleted.
            appendTo->InsertAtomList(atoms, false, true);
            if (CMolGroup* own = molecule->Group())
                own->DeleteMolecule(molecule);
            views->SetActiveView(view, false, false);
            view->FitToWindow();
            view->SetActive(true);
            stereo = appendTo;
        } else if (target == AddToGroup && view && group) {
            // The structures went in after the molecule shown, not
            // necessarily at the end: show the last one added.
            view->SetMolNum(group->MoleculeNumber(molecule));
        }
        if (stereo)
            stereo->UpdateStereochemistry(false);
    }
    // Another view may still show the old group, which then stays.
    if (replaced && !groups->HasViewReference(replaced))
        groups->RemoveGroup(replaced);
    return true;
}

void CFileAction::FailLoad(std::unique_ptr<CError> error, const QString& name, int fileType,
                           CGraphicView* createdView, CMolGroup* createdGroup, CConnection* connection)
{
    // Without an error there is nothing to report and nothing is undone.
    if (!error)
        return;
    if (error->Severity() == CError::Information)
        return; // a cancelled read: nothing to say, nothing was built
    error->Report();
    error.reset();
    // Asked only for an existing file of a known type other than 4 and 7, and only after the error
    // itself was shown.
    if (!name.isEmpty() && FileExists(name) && fileType != 0 && fileType != 4 && fileType != 7
        && report_warning_mb(QStringLiteral("Loading of File Failed"),
                             QStringLiteral("Would you like to view the file?"), 2)
            == MessageBoxYes) {
        auto* job = new CEditorJob(name, QString(), false);
        job->Start(); // an unwaited job disposes of itself
    }
    // The boxes above ran event loops, so view and connection are looked up again before use. Just
    // one branch runs: the view if it is still there, else the group, else the connection.
    CConnCtrl* connections = GlobalConnCtrl();
    if (createdView && GlobalViewCtrl()->ContainsView(createdView))
        GlobalViewCtrl()->CloseWindow(createdView);
    else if (createdGroup)
        GlobalMolGroupCtrl()->RemoveGroup(createdGroup);
    else if (connection && connections->Contains(connection))
        connections->CloseConnection(connection, true);
}

void CFileAction::Refresh()
{
    if (!m_RefreshAction->isEnabled())
        return;
    CViewCtrl* views = GlobalViewCtrl();
    // The load can close windows, so the view is held by a QPointer and tested again afterwards.
    QPointer<CGraphicView> view = views->ActiveView();
    CMolecule* molecule = views->ActiveMolecule();
    CResultData* result = molecule ? molecule->ResultData() : nullptr;
    if (!view || !result || molecule->IsModified() || molecule->IsModifying() || GroupHasEdits(molecule->Group()))
        return;
    // The file is read again with the request and the warning setting it was first opened with.
    // Both are fetched before the load, which can close this connection.
    const CConnection* connection = result->Connection();
    const CFileOpenInfo info = connection ? connection->OpenRequest() : CFileOpenInfo();
    const bool warn = connection ? connection->WarnIncomplete() : true;
    LoadFile(result->FileName(true), info, result->FileType(), ReplaceGroup, warn);
    // The view becomes active again whether or not the load succeeded.
    if (view) {
        views->SetActiveView(view, false, false);
        view->SetActive(true);
    }
}

// ---- Recent files

void CFileAction::CheckRecentFilesSlot()
{
    // The sender has to be a menu filled by AddToMenu, where this entry has index 3 counted from
    // zero. In a shorter menu value(3) gives null and nothing happens.
    auto* menu = qobject_cast<QMenu*>(sender());
    QAction* item = menu ? menu->actions().value(3) : nullptr;
    if (!item)
        return;
    item->setText(tr("&Recent Files"));
    item->setEnabled(!GlobalConnCtrl()->RecentFiles().empty());
}

void CFileAction::LoadRecentFilesMenuSlot()
{
    auto* menu = qobject_cast<QMenu*>(sender());
    if (!menu)
        return;
    menu->clear();
    const std::vector<CFileOpenInfo> recent = GlobalConnCtrl()->RecentFiles();
    // The item's data is its position in the list, which is the id that RecentFileSlot expects.
    for (std::size_t i = 0; i < recent.size(); ++i)
        menu->addAction(recent[i].Name())->setData(int(i));
    // "None" carries 0 like a first entry would, but RecentFileSlot finds the list empty and
    // returns.
    if (recent.empty())
        menu->addAction(tr("None"))->setData(0);
}

void CFileAction::RecentFilesButtonSlot()
{
    // The button loads the first entry of the list without opening the menu.
    RecentFileSlot(0);
}

void CFileAction::RecentFileSlot(int id)
{
    const std::vector<CFileOpenInfo> recent = GlobalConnCtrl()->RecentFiles();
    // The list is fetched anew on each call, so an id from an older menu may no longer fit it.
    if (id < 0 || id >= int(recent.size()))
        return;
    const CFileOpenInfo entry = recent[std::size_t(id)];
    LoadFile(entry.Name(), entry, entry.Type(), SeparateGroups, true);
}

// ---- Related files

bool CFileAction::RelatedFilesOffered() const
{
    CViewCtrl* views = GlobalViewCtrl();
    CMolecule* molecule = views->ActiveMolecule();
    const CResultData* result = molecule ? molecule->ResultData() : nullptr;
    // Shared by the menu check, the menu filling and the loading slot, so that all three go by the
    // same conditions.
    return views->ActiveView() && molecule && molecule->GetAtomList()->Count() > 0 && !molecule->IsModified()
        && result && result->HasRelatedFiles();
}

void CFileAction::CheckRelatedFilesSlot()
{
    auto* menu = qobject_cast<QMenu*>(sender());
    // Index 4 counted from zero, under the same condition on the sender as for the recent files.
    QAction* item = menu ? menu->actions().value(4) : nullptr;
    if (!item)
        return;
    item->setText(tr("R&elated Files"));
    item->setEnabled(RelatedFilesOffered());
}

void CFileAction::LoadRelatedFilesMenuSlot()
{
    auto* menu = qobject_cast<QMenu*>(sender());
    if (!menu)
        return;
    menu->clear();
    // The menu has been cleared by now, so it stays empty instead of offering the files of an
    // earlier molecule.
    if (!RelatedFilesOffered())
        return;
    const QStringList files = GlobalViewCtrl()->ActiveMolecule()->ResultData()->RelatedFiles();
    for (int i = 0; i < files.size(); ++i)
        menu->addAction(i == 0 ? files[i] + QStringLiteral(" (Current)") : files[i])->setData(i);
}

void CFileAction::RelatedFilesButtonSlot()
{
    // Entry 0 is the one labelled as current, so the button loads that file again.
    RelatedFilesSlot(0);
}

void CFileAction::RelatedFilesSlot(int id)
{
    if (!RelatedFilesOffered())
        return;
    // The names are taken from the result again, not from the menu, whose first text has "
    // (Current)" added.
    const QStringList files = GlobalViewCtrl()->ActiveMolecule()->ResultData()->RelatedFiles();
    if (id < 0 || id >= files.size())
        return;
    // The main window's own loader is preferred when there is one. Type 0 leaves the type to the
    // file name either way.
    if (AppWindow* window = ExistingAppWindow())
        window->LoadFile(files[id], CFileOpenInfo(), 0, SeparateGroups);
    else
        LoadFile(files[id], CFileOpenInfo(), 0, SeparateGroups, true);
}
