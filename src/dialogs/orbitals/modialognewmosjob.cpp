// The orbital editor's New MOs tab at work: the guess-only engine job that
// generates orbitals into a checkpoint file, and the reading of a checkpoint
// file's orbitals into the molecule.

#include "dialogs/orbitals/modialog.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/setup/basiswidget.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "io/connection/connection.h"
#include "io/engine/connectionduvar.h"
#include "io/results/resultdata.h"
#include "main/app/gapp.h"
#include "main/groups/connctrl.h"
#include "main/jobs/duvarjob.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"
#include "utils/core/chkfilecheck.h"
#include "utils/core/error.h"
#include "utils/core/messagebox.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

namespace {

const int LoadSourceIndex = 1;
const int NewMosMessageTime = 2000;

enum GuessMethod { DefaultGuess, HarrisGuess, HuckelGuess, IndoGuess, AM1Guess, CoreGuess };
enum OrbitalKind { Canonical, BoysLMO, NLMO, NBO, NLMOAndNBO };
enum Wavefunction { DefaultWfn, RestrictedWfn, UnrestrictedWfn };

// The setup's guess-method selector means 1 "guess=core" and 2
// "guess=huckel"; the other positions of its list (read, tcheck, input) would
// ask the engine for something else entirely, so the methods it has no
// position for go in as keywords of their own.
void SetGuessMethod(CDuvarDialogData& setup, int method)
{
    switch (method) {
    case HuckelGuess:
        setup.m_guessType = 2;
        break;
    case CoreGuess:
        setup.m_guessType = 1;
        break;
    case HarrisGuess:
        setup.m_additionalKeywords = QStringLiteral("guess=harris");
        break;
    case IndoGuess:
        setup.m_additionalKeywords = QStringLiteral("guess=indo");
        break;
    case AM1Guess:
        setup.m_additionalKeywords = QStringLiteral("guess=am1");
        break;
    default:
        break;
    }
}

// Population option 1 is "pop=nbo"; saving 1, 2, 3 "pop=savenlmo",
// "pop=savenbo", "pop=savemixed".
void SetOrbitalKind(CDuvarDialogData& setup, int kind)
{
    setup.m_guessLocal = kind == BoysLMO;
    const int saving = kind == NLMO ? 1 : kind == NBO ? 2 : kind == NLMOAndNBO ? 3 : 0;
    setup.m_nboType = saving != 0 ? 1 : 0;
    setup.m_nboSave = saving;
}

} // namespace

void CMODialog::NewMOs_GetSlot_Duvar()
{
    if (!m_Molecule)
        return;
    const QString name = m_checkpointField->text().trimmed();
    const bool load = m_newMOsSource->currentIndex() == LoadSourceIndex;
    if (!load && FileExists(name)) {
        // Closing the molecule deletes this window with it.
        const QPointer<CMODialog> self(this);
        const int answer = report_warning_mb(tr("Korvane Checkpoint File"),
                                             tr("File already exists and generating new MOs will overwrite it."), 3);
        if (!self)
            return;
        if (answer != MessageBoxOk) {
            m_checkpointField->setText(QString());
            m_checkpointField->setLastAcceptedText(QString());
            UpdateGetButton();
            return;
        }
        // The box let events run: the molecule may have gone meanwhile, or a
        // rebind may have put another name in the field, which nobody agreed
        // to overwrite.
        if (!m_Molecule || m_checkpointField->text().trimmed() != name)
            return;
    }
    if (!load) {
        GenerateNewMOs();
    } else if (FileExists(name)) {
        NewMOs_JobDoneSlot_Duvar(nullptr, CDuvarJob::Succeeded);
    } else {
        report_error_mb(tr("Loading MOs From Existing Checkpoint File"),
                        tr("Specified Korvane checkpoint file does not exist."));
    }
}

void CMODialog::GenerateNewMOs()
{
    const QString checkpoint = m_checkpointField->text().trimmed();
    CMolecule guess;
    guess.AssignAtomList(m_Molecule->GetAtomList(), false);
    guess.GetKDDManager()->ResetToDefaults();
    CDuvarDialogData& setup = *guess.GetDuvarDialogData();
    // The name becomes the input's "%chk=" line, which a name the field
    // refuses, or one the Link 0 data cannot hold, must not reach.
    if (!UsableCheckpointName(checkpoint) || !setup.SetCheckpointFileName(checkpoint)) {
        Beep();
        m_statusLine->showMessage(tr("Invalid directory path."), NewMosMessageTime);
        return;
    }

    setup.m_guessPermute = false;
    const CModRedundant* redundant = m_Molecule->GetModRedundant();
    setup.m_useModRedundant = redundant && !redundant->IsEmpty();
    if (setup.m_useModRedundant)
        CopyMCoordAll(redundant, guess.GetModRedundant());
    setup.m_guessOnly = true;
    setup.m_guessSave = true;
    SetGuessMethod(setup, m_guessMethod->currentIndex());
    setup.SetTitleText(QStringLiteral("Get New MOs"));
    bool isNumber = false;
    int charge = m_chargeField->validText().toInt(&isNumber);
    if (!isNumber)
        charge = m_Molecule->GetDuvarDialogData()->Charge();
    setup.SetChargeAndMultiplicity(charge, ShownMultiplicity());
    SetOrbitalKind(setup, m_orbitalKind->currentIndex());
    m_basisChooser->GetData(setup.m_layer[0].m_basis);
    switch (m_wavefunction->currentIndex()) {
    case RestrictedWfn:
        // Restricted open shell for anything but a singlet.
        setup.m_layer[0].m_scfConstraint = m_spinParity == 0 && m_oddSpin->currentIndex() == 0 ? 1 : 3;
        break;
    case UnrestrictedWfn:
        setup.m_layer[0].m_scfConstraint = 2;
        break;
    default:
        setup.m_layer[0].m_scfConstraint = 0;
        break;
    }

    const QString input = GetUniqueFileName(QString(), QStringLiteral("kjf"), GApp::AppTempDir(), false);
    if (std::unique_ptr<CError> error
        = CConnectionDuvar::WriteKCOM(QFile::encodeName(input).constData(), true, QString(), &guess)) {
        error->Report();
        return;
    }
    CChkFileCheck check(&guess);
    if (!check.PrepareForJob(input, DuvarInputFileType, 2))
        return;

    auto* job = new CDuvarJob(input, QString(), false, true, nullptr, QString());
    job->SetChkFile(check.ChkFileName());
    job->SetAltChkFile(check.AltChkFileName());
    connect(job, &CDuvarJob::Done, this, &CMODialog::NewMOs_JobDoneSlot_Duvar);
    // Held before the start: a job may end before Start returns.
    m_statusLine->showMessage(tr("Generating new Korvane MOs, please wait ..."));
    SetControlsEnabled(false);
    if (!job->Start()) {
        // No Done follows a job that did not start (it has gone already).
        SetControlsEnabled(true);
        m_statusLine->showMessage(tr("Generation of MOs failed."), NewMosMessageTime);
    }
}

void CMODialog::NewMOs_JobDoneSlot_Duvar(CDuvarJob* job, int status)
{
    SetControlsEnabled(true);
    if (status == CDuvarJob::Succeeded) {
        // A rebind while the job ran (the molecule edited meanwhile) resets
        // the field; the job still knows where it wrote.
        const QString file = job ? job->ChkFile() : m_checkpointField->text().trimmed();
        if (!LoadNewMOs(file))
            return;
        UpdateAll(true);
        return;
    }
    UpdateAll(true);
    // After the refresh, which tells a molecule without orbitals that it has
    // none, so that the outcome stays in view.
    m_statusLine->showMessage(status == CDuvarJob::Killed ? tr("Generation of MOs was canceled.")
                                                          : tr("Generation of MOs failed."),
                              NewMosMessageTime);
}

bool CMODialog::LoadNewMOs(const QString& file)
{
    const int type = FileTypeFromName(file) == FormattedCheckpointFileType ? FormattedCheckpointFileType
                                                                           : CheckpointFileType;
    CConnection* connection = nullptr;
    // The reader may run a conversion that lets events through, and closing
    // the molecule meanwhile deletes this window with it.
    const QPointer<CMODialog> self(this);
    std::unique_ptr<CError> error
        = GlobalConnCtrl()->LoadFile(file, CFileOpenInfo(file, type, 0), type, false, &connection, false, true);
    if (!self)
        return false;
    if (!connection) {
        if (error)
            error->Report();
        m_statusLine->showMessage(tr("Generation of MOs failed."), NewMosMessageTime);
        return false;
    }
    CMolecule* molecule = m_Molecule;
    if (!molecule)
        return true;

    // Cancel after a load goes back to the orbitals from before it, although
    // the molecule rebinds the window with a new restore point below.
    CMOData restore;
    if (HasMOs())
        restore = *m_restoreData;
    if (CResultData* record = connection->GetResultData(-1)) {
        // Taking the file's geometry marks the molecule modified, which
        // would otherwise drop the orbitals being loaded.
        disconnect(molecule, &CMolecule::SignalModified, this, &CMODialog::MoleculeModifiedSlot);
        molecule->SetOrbitalSource(record, true);
        connect(molecule, &CMolecule::SignalModified, this, &CMODialog::MoleculeModifiedSlot);
        if (record->alphaMOs) {
            molecule->SetMODataFromSource(record->alphaMOs.get(), record->betaMOs.get());
            if (const CMOData* data = MOData())
                *m_loadedData = *data;
        }
    }
    SetMolecule(molecule, false);
    *m_restoreData = restore;
    if (molecule->OrbitalSource())
        m_orbitalSourceLoaded = true;

    m_statusLine->showMessage(tr("MOs updated."), NewMosMessageTime);
    if (FileDirectoryExists(file))
        QDir::setCurrent(QFileInfo(file).absolutePath());
    // The layout follows the new contents only after a resize.
    resize(width() + 1, height());
    resize(width() - 1, height());
    return true;
}
