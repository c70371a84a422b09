// Submit and Edit of the second engine: from the description to its input
// data file, and from the file to an engine job listed in the Job Manager.

#include "dialogs/setup/orlexdialog.h"

#include "dialogs/common/askforinput.h"
#include "dialogs/common/savemoleculefile.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/submitquestion.h"
#include "dialogs/setup/zddmanager.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/orlexjob.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/modalanswer.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/statuswindow.h"

namespace {

SubmitFileChoice AskForOrlexFile(QWidget* parent, bool viewing, bool edit, const QString& name)
{
    QString text;
    if (viewing)
        text = (edit ? COrlexDialog::tr("Currently Viewing:  %1\nWould you like to edit this file or save and edit a "
                                        "new file?")
                     : COrlexDialog::tr("Currently Viewing: %1\nWould you like to submit this file or save and "
                                        "submit a new file?"))
                   .arg(name);
    else
        text = edit ? COrlexDialog::tr("You must save an Orlex input file before you edit.\nWould you like to save an "
                                       "input file now?")
                    : COrlexDialog::tr("You must save an Orlex input file before you submit.\nWould you like to save "
                                       "an input file now?");
    return AskSubmitFileQuestion(parent, QStringLiteral("orlex_calculation_question"),
                                 COrlexDialog::tr("Orlex Calculation"), text, viewing, edit);
}

} // namespace

void COrlexDialog::submitSlot()
{
    SubmitOrEdit(false);
}

void COrlexDialog::editSlot()
{
    SubmitOrEdit(true);
}

void COrlexDialog::SubmitOrEdit(bool edit)
{
    if (!m_built || !m_molecule || !m_manager || !m_data)
        return;
    // The boxes, the save dialog, the editor and the prompt run event loops
    // of their own: a molecule, manager or dialog that goes meanwhile, or a
    // dialog bound elsewhere, ends the action without touching them again.
    const QPointer<COrlexDialog> self(this);
    const QPointer<CMolecule> molecule = m_molecule;
    const QPointer<CZDDManager> manager = m_manager;
    const auto stillBound = [&] {
        return self && molecule && manager && m_molecule == molecule && m_manager == manager && m_data;
    };

    GetDialogData(m_data);
    molecule->Update(true);
    if (!stillBound() || !m_data->ValidateJobType(edit) || !stillBound())
        return;

    QString name = SubmitProposedFileName(*molecule);
    const bool viewing = ShowsViewedSubmitFile(*molecule, OrlexInputFileType, manager->IsModified());
    const SubmitFileChoice choice = AskForOrlexFile(this, viewing, edit, name);
    if (choice == SubmitFileChoice::Stop || !stillBound())
        return;

    const QString caption = QStringLiteral("Save Orlex Input File");
    QString file;
    if (choice == SubmitFileChoice::SaveNew || edit) {
        if (choice == SubmitFileChoice::SaveNew) {
            manager->Commit();
            if (!stillBound())
                return;
            if (name.isEmpty() || !FileDirectoryExists(name)) {
                CheckCurrentDirectory(true, false);
                name.clear();
            }
        }
        // The dialog's own molecule, not whichever view is active: the file
        // must hold what this dialog describes. Only given the dialog as
        // the second engine's does the routine write its input data.
        int type = OrlexInputFileType;
        m_busy = true;
        const QString saved = choice == SubmitFileChoice::SaveNew
                                  ? SaveMoleculeFile(this, this, name, type, caption, edit, false, false, molecule,
                                                     true, nullptr)
                                  : SaveMoleculeFile(this, this, name, type, caption, false, true, false, molecule,
                                                     true, nullptr);
        if (self)
            m_busy = false;
        if (!stillBound())
            return;
        file = type == OrlexInputFileType ? saved : QString();
        if (edit && !FileExists(file))
            file.clear();
    } else {
        file = FileExists(name) ? name : QString();
    }
    if (file.isEmpty())
        return;
    name = file;

    if (edit && !CheckOrlexCommand(false)) {
        Commit(false);
        return;
    }

    // The name can be changed here: the job runs what the prompt holds.
    CAskForInput prompt(tr("Run Orlex"), tr("Submit the following file to Orlex?"), name, this, "run_orlex", true,
                        QtWindowFlags());
    const int answer = ExecModal(prompt);
    name = prompt.GetText();
    if (!stillBound())
        return;
    if (answer != QDialog::Accepted || name.isEmpty()) {
        Commit(false);
        return;
    }

    auto* job = new COrlexJob(name, QString(), false, COrlexJob::OrdinarySubmission, nullptr, QString());
    // Constructing it reports the switched-off support in a box of its own.
    if (!stillBound()) {
        delete job;
        return;
    }
    // A job that cannot start has deleted itself after logging why; the
    // dialog stays open so that the user can see the lines and try again.
    if (job->Start()) {
        Commit(true);
        return;
    }
    if (!stillBound())
        return;
    Commit(false);
    GlobalStatusWindow()->showSlot();
}
