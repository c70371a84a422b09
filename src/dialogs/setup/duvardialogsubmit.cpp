// Submit and Edit: from the description to an engine input file, and from
// the file to an engine job listed in the Job Manager.

#include "dialogs/setup/duvardialog.h"

#include "dialogs/common/askforinput.h"
#include "dialogs/common/savemoleculefile.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "dialogs/setup/submitquestion.h"
#include "main/jobs/duvarjob.h"
#include "main/jobs/jobcommandcheck.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/chkfilecheck.h"
#include "utils/core/modalanswer.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

namespace {

SubmitFileChoice AskForFile(QWidget* parent, bool viewing, bool edit, const QString& name)
{
    QString text;
    if (viewing)
        text = (edit ? CDuvarDialog::tr("Currently Viewing:  %1\nWould you like to edit this file or save and edit a "
                                        "new file?")
                     : CDuvarDialog::tr("Currently Viewing: %1\nWould you like to submit this file or save and "
                                        "submit a new file?"))
                   .arg(name);
    else
        text = edit ? CDuvarDialog::tr("You must save a Korvane input file before you edit.\nWould you like to save "
                                       "an input file now?")
                    : CDuvarDialog::tr("You must save a Korvane input file before you submit.\nWould you like to "
                                       "save an input file now?");
    return AskSubmitFileQuestion(parent, QStringLiteral("korvane_calculation_question"),
                                 CDuvarDialog::tr("Korvane Calculation"), text, viewing, edit);
}

} // namespace

void CDuvarDialog::submitSlot()
{
    SubmitOrEdit(false);
}

void CDuvarDialog::editSlot()
{
    SubmitOrEdit(true);
}

void CDuvarDialog::SubmitOrEdit(bool edit)
{
    if (!m_built || !m_molecule || !m_manager || !m_activeData)
        return;
    // The boxes, the save dialog, the editor and the prompt run event loops
    // of their own: a molecule, manager or dialog that goes meanwhile, or a
    // dialog bound elsewhere, ends the action without touching them again.
    const QPointer<CDuvarDialog> self(this);
    const QPointer<CMolecule> molecule = m_molecule;
    const QPointer<CKDDManager> manager = m_manager;
    const auto stillBound = [&] {
        return self && molecule && manager && m_molecule == molecule && m_manager == manager && m_activeData;
    };

    StoreWidgets(m_activeData);
    molecule->Update(true);
    if (!stillBound() || !m_activeData->Validate(edit) || !stillBound())
        return;

    QString name = SubmitProposedFileName(*molecule);
    const bool viewing = ShowsViewedSubmitFile(*molecule, DuvarInputFileType, manager->IsModified());
    const SubmitFileChoice choice = AskForFile(this, viewing, edit, name);
    if (choice == SubmitFileChoice::Stop || !stillBound())
        return;

    CChkFileCheck check(molecule);
    int type = DuvarInputFileType;
    const QString caption = QStringLiteral("Save Korvane Input File");
    QString file;
    if (choice == SubmitFileChoice::SaveNew || edit) {
        const QString extra = m_activeData->AdditionalInput();
        if (choice == SubmitFileChoice::SaveNew) {
            manager->Commit();
            if (name.isEmpty() || !FileDirectoryExists(name)) {
                CheckCurrentDirectory(true, false);
                name.clear();
            }
        }
        // The dialog's own molecule, not whichever view is active: the file
        // must hold what this dialog describes.
        m_editing = edit;
        const QString saved = choice == SubmitFileChoice::SaveNew
                                  ? SaveMoleculeFile(this, nullptr, name, type, caption, edit, false, false,
                                                     molecule, true, &extra)
                                  : SaveMoleculeFile(this, nullptr, name, type, caption, false, true, false,
                                                     molecule, true, &extra);
        if (self)
            m_editing = false;
        if (!stillBound())
            return;
        if (check.CopiesExistingCheckpoint())
            m_activeData->SetCopyExistingCheckpoint();
        file = type == DuvarInputFileType ? saved : QString();
        if (edit && !FileExists(file))
            file.clear();
    } else {
        file = FileExists(name) ? name : QString();
    }
    if (file.isEmpty())
        return;
    name = file;

    const bool prepared = check.PrepareForJob(name, type, 2);
    if (!stillBound())
        return;
    if (!prepared || (edit && !CheckKorvaneCommand(false, false))) {
        CommitAndClose(false);
        return;
    }

    CAskForInput prompt(tr("Run Korvane"), tr("Submit the following file to Korvane?"), name, this, "run_korvane",
                        true, QtWindowFlags());
    prompt.SetEditable(false);
    const int answer = ExecModal(prompt);
    name = prompt.GetText();
    if (!stillBound())
        return;
    if (answer != QDialog::Accepted || name.isEmpty()) {
        CommitAndClose(false);
        return;
    }

    auto* job = new CDuvarJob(name, QString(), false, false, nullptr, QString());
    job->SetChkFile(check.ChkFileName());
    job->SetAltChkFile(check.AltChkFileName());
    // A job that cannot start has deleted itself after logging why; the
    // dialog stays open so that the user can see the lines and try again.
    if (job->Start()) {
        CommitAndClose(true);
        return;
    }
    if (!stillBound())
        return;
    CommitAndClose(false);
    GlobalStatusWindow()->showSlot();
}
