// The end of an engine run: the log check, the error question with the log
// in the editor, and the result files offered for opening.

#include "main/duvarjob.h"

#include "dialogs/filedialogsupport.h"
#include "dialogs/fileopeninfo.h"
#include "dialogs/fileopenoptionsdialog.h"
#include "dialogs/selectfromlist.h"
#include "graphics/graphicview.h"
#include "graphics/viewctrl.h"
#include "main/appwindow.h"
#include "main/editorjob.h"
#include "main/fileaction.h"
#include "main/molgroup.h"
#include "main/process.h"
#include "utils/fileutil.h"
#include "utils/messagebox.h"
#include "utils/modalanswer.h"
#include "utils/statuswindow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace {

const QString JobCaption = QStringLiteral("Korvane Job");

QString ShownName(const QString& name)
{
    return QDir::toNativeSeparators(QDir::cleanPath(name));
}

} // namespace

// Settles everything with the user before emitting Done, so the requester hears of the end only
// after the dialogs have closed. A killed run skips the log check and the offers.
void CDuvarJob::Finished(bool killed)
{
    // Base 16, so process 255 appears as ff in both messages.
    const QString processId = QString::number(Process()->ProcessId(), 16);
    if (killed) {
        if (Log())
            Log()->AppendText(QStringLiteral("Korvane Job Killed (PID = %1)").arg(processId));
        emit Done(this, Killed);
        Release();
        return;
    }
    const int exitCode = ExitCode();
    if (Log())
        Log()->AppendText(QStringLiteral("Korvane Job Completed (PID = %1, status = %2)").arg(processId).arg(exitCode));

    // A log left from an earlier run and not rewritten is no log of this one.
    const QFileInfo log(m_OutputFile);
    const QDateTime written = log.exists() ? log.lastModified() : QDateTime();
    // With a log dated 10:00 at the start, a date still at 10:00 counts as no log, while a null
    // start time accepts whatever log exists now. This warning and the error question appear for
    // quiet jobs too; quiet suppresses only the offer of results.
    if (written.isNull() || (!m_StartTime.isNull() && written <= m_StartTime))
        report_warning_mb(JobCaption, QStringLiteral("Korvane Job terminated without producing a log file"), 1);
    else if (exitCode != 0)
        OfferLog();
    else if (!m_Quiet)
        OfferResults();

    // The status follows the exit code alone: a run that ended with 0 but left no log is still
    // announced as Succeeded.
    emit Done(this, exitCode == 0 ? Succeeded : Failed);
    Release();
}

void CDuvarJob::OfferLog()
{
    const QString text = QStringLiteral("Korvane Job terminated with an error for input file:\n\n%1\n\n"
                                        "Would you like to view the log file?")
                             .arg(m_InputFile);
    if (report_warning_mb(JobCaption, text, 2) != MessageBoxYes)
        return;
    // Checked again because the file can disappear while the question is open; the user may then
    // pick another log.
    if (!QFileInfo(m_OutputFile).exists()) {
        QFileDialog dialog(nullptr, QStringLiteral("Select Korvane Output File for Viewing"), m_WorkingDirectory,
                           QStringLiteral("Korvane Output Files (*.out *.log);;All Files (*.*)"));
        PrepareFileDialog(dialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (ExecModal(dialog) != QDialog::Accepted)
            return;
        const QString chosen = dialog.selectedFiles().value(0);
        if (chosen.isEmpty())
            return;
        // Done is emitted after this, so its receivers see the chosen file as the job's output.
        m_OutputFile = chosen;
    }
    // The false makes this an unwaited job that looks after its own end, so the pointer must not
    // be used once Start has returned.
    auto* editor = new CEditorJob(m_OutputFile, m_WorkingDirectory, false);
    // An editor that cannot start has told the log and gone.
    editor->Start();
}

void CDuvarJob::OfferResults()
{
    QStringList files;
    // The alternative checkpoint is only a fallback; the two are never offered together.
    if (FileExists(m_ChkFile))
        files << ShownName(m_ChkFile);
    else if (FileExists(m_AltChkFile))
        files << ShownName(m_AltChkFile);
    if (FileExists(m_OutputFile))
        files << ShownName(m_OutputFile);
    if (files.isEmpty())
        return;

    const QString prompt = QStringLiteral("Korvane Job Completed for input file:\n\n%1\n\n"
                                          "Would you like to open the following result file(s)?")
                               .arg(ShownName(m_InputFile));
    // Running the dialog spins an event loop in which it may be deleted. The guarded pointer then
    // turns null, and the test after exec gives up without touching it.
    QPointer<CSelectFromList> dialog = new CSelectFromList(false, QStringLiteral("Korvane Job Completed"), prompt,
                                                           files, QStringLiteral("file"), true, nullptr, nullptr,
                                                           Qt::Dialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->SetTargetIndex(CFileAction::SeparateGroups);
    const bool accepted = dialog->exec();
    if (!dialog)
        return;
    // The answers are copied out before the dialog is deleted, and they are used only if it was
    // accepted.
    const QStringList selected = dialog->GetSelectedTexts();
    int target = dialog->GetTargetIndex();
    const int flags = dialog->ReadIntermediateGeometries() ? OpenReadIntermediateGeometries : 0;
    delete dialog.data();
    if (!accepted)
        return;

    AppWindow* window = GlobalAppWindow();
    bool anyLoaded = false;
    for (const QString& file : selected) {
        // Later files join the group or the molecule that the first loaded
        // file made; before a file has loaded there is nothing to join.
        if (anyLoaded) {
            // With two files and SingleGroup, the first loads as SingleGroup and the second as
            // AddToGroup. If the first fails, the second still goes in as SingleGroup.
            // SeparateGroups stays as it is for each file.
            if (target == CFileAction::SingleGroup)
                target = CFileAction::AddToGroup;
            else if (target == CFileAction::SingleMolecule)
                target = CFileAction::AppendToMolecule;
            if (target == CFileAction::AddToGroup) {
                if (CGraphicView* view = GlobalViewCtrl()->ActiveView()) {
                    // Molecule numbers start at 1, so the count names the last one: in a group of
                    // three the view moves to molecule 3 before the next file is added.
                    if (CMolGroup* group = view->MolGroup())
                        view->SetMolNum(group->MoleculeCount());
                }
            }
        }
        if (window->LoadFile(file, CFileOpenInfo(file, 0, flags), 0, target))
            anyLoaded = true;
    }
}
