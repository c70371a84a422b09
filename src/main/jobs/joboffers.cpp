/*
 * Runs the dialogs that follow an engine job: a failed run's output goes to an editor job, a good
 * run's files go to the application window to be loaded. Both functions block in modal dialogs,
 * and refusing or cancelling one ends the offer with nothing opened. They share no state; the
 * caller's outputFile is the one thing changed for it, when the user picks another file.
 */
#include "main/jobs/joboffers.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/fileopeninfo.h"
#include "dialogs/common/fileopenoptionsdialog.h"
#include "dialogs/common/selectfromlist.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/actions/fileaction.h"
#include "main/groups/molgroup.h"
#include "main/jobs/editorjob.h"
#include "main/window/appwindow.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

void OfferOutputInEditor(const OutputOffer& offer, QString& outputFile, const QString& pickDirectory,
                         const QString& editorDirectory)
{
    if (report_warning_mb(offer.caption, offer.question, 2) != MessageBoxYes)
        return;
    if (!QFileInfo(outputFile).exists()) {
        QFileDialog dialog(nullptr, offer.pickCaption, pickDirectory, offer.pickFilter);
        PrepareFileDialog(dialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (ExecModal(dialog) != QDialog::Accepted)
            return;
        // value(0) gives an empty string for an empty list, where indexing would be out of range.
        const QString chosen = dialog.selectedFiles().value(0);
        if (chosen.isEmpty())
            return;
        outputFile = chosen;
    }
    auto* editor = new CEditorJob(outputFile, editorDirectory, false);
    // An editor that cannot start has told the log and gone.
    editor->Start();
}

void OfferResultFiles(const QString& caption, const QString& prompt, const QStringList& files,
                      bool offerReadIntermediate)
{
    if (files.isEmpty())
        return;
    // exec runs an event loop in which the window can be destroyed; the QPointer then turns null,
    // and the test after exec returns before anything is read from it.
    QPointer<CSelectFromList> dialog = new CSelectFromList(false, caption, prompt, files, QStringLiteral("file"),
                                                           offerReadIntermediate, nullptr, nullptr, Qt::Dialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->SetTargetIndex(CFileAction::SeparateGroups);
    const bool accepted = dialog->exec();
    if (!dialog)
        return;
    // The answers are copied out here because the window is deleted before the first file is
    // loaded.
    const QStringList selected = dialog->GetSelectedTexts();
    int target = dialog->GetTargetIndex();
    const int flags = offerReadIntermediate && dialog->ReadIntermediateGeometries() ? OpenReadIntermediateGeometries
                                                                                     : 0;
    delete dialog.data();
    if (!accepted)
        return;

    AppWindow* window = GlobalAppWindow();
    bool anyLoaded = false;
    for (const QString& file : selected) {
        // Later files join the group or the molecule that the first loaded
        // file made; before a file has loaded there is nothing to join.
        if (anyLoaded) {
            // With SingleGroup and three files where the first fails, the second is still loaded
            // as SingleGroup and makes the group; the third then uses AddToGroup. SeparateGroups
            // is not changed, so each file keeps its own group.
            if (target == CFileAction::SingleGroup)
                target = CFileAction::AddToGroup;
            else if (target == CFileAction::SingleMolecule)
                target = CFileAction::AppendToMolecule;
            if (target == CFileAction::AddToGroup) {
                // Done again for each file, since the load before it may have changed the group's
                // molecule count.
                if (CGraphicView* view = GlobalViewCtrl()->ActiveView()) {
                    if (CMolGroup* group = view->MolGroup())
                        view->SetMolNum(group->MoleculeCount());
                }
            }
        }
        if (window->LoadFile(file, CFileOpenInfo(file, 0, flags), 0, target))
            anyLoaded = true;
    }
}
