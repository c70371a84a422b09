#include "dialogs/common/savemoleculefile.h"

#include "dialogs/common/savemoleculedialog.h"
#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "io/connection/connection.h"
#include "io/engine/connectionduvar.h"
#include "io/orlex/connectionorlex.h"
#include "io/results/resultdata.h"
#include "main/jobs/editorjob.h"
#include "main/window/appwindow.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/error.h"
#include "utils/core/modalanswer.h"
#include "utils/core/trace.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {

enum WritableType { OrlexInputType = 1, InputType = 5, PDBType = 11, MDLType = 19, Mol2Type = 20 };

// The second engine's input data only for its own setup window.
bool IsWritableType(int type, bool orlex)
{
    return type == InputType || type == MDLType || type == Mol2Type || type == PDBType
        || (orlex && type == OrlexInputType);
}

// The extension a wanted type gives a proposed name; empty for the others.
QString ProposedExtension(int type, bool orlex)
{
    switch (type) {
    case OrlexInputType:
        return orlex ? QStringLiteral(".dat") : QString();
    case InputType:
        return QStringLiteral(".kjf");
    case MDLType:
        return QStringLiteral(".mol");
    case Mol2Type:
        return QStringLiteral(".mol2");
    case PDBType:
        return QStringLiteral(".pdb");
    default:
        return QString();
    }
}

// Source types whose molecules are proposed as engine input.
bool ProposesInput(int sourceType)
{
    switch (sourceType) {
    case 5: case 6: case 7: case 8: case 9: case 11: case 19: case 20: case 21:
        return true;
    default:
        return false;
    }
}

// The name proposed to the dialog, and the type it stands for.
QString ProposeName(const QString& given, int& type, const CMolecule* molecule, bool orlex)
{
    QString name = given;
    if (!name.isEmpty()) {
        const QString extension = ProposedExtension(type, orlex);
        if (!extension.isEmpty())
            ChangeFileExtension(name, extension);
    } else if (const CResultData* result = molecule->ResultData()) {
        name = result->FileName(true);
        if (!name.isEmpty()) {
            if (type == InputType || (type == 0 && ProposesInput(result->FileType()))) {
                ChangeFileExtension(name, QStringLiteral(".kjf"));
                type = InputType;
            } else if (!ProposedExtension(type, orlex).isEmpty()) {
                ChangeFileExtension(name, ProposedExtension(type, orlex));
            }
        }
    }
    if (!name.isEmpty() && !FileDirectoryExists(name)) {
        CheckCurrentDirectory(true, false);
        name.clear();
    }
    if (type == 0 && !name.isEmpty())
        ChangeFileExtension(name, QString());
    return name;
}

void ReportError(const QString& text)
{
    CreateError(text, CError::Error)->Report();
}

// "File already exists. Overwrite it?": true only for Yes.
bool ConfirmFileOverwrite(QWidget* parent)
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::translate("CSaveFile", "Saving File"),
                    QCoreApplication::translate("CSaveFile", "File already exists. Overwrite it?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("CSaveFile", "&Yes"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("CSaveFile", "&No"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    return ExecModal(box) == QMessageBox::Yes;
}

std::unique_ptr<CError> WriteMolecule(const QString& name, int type, bool cartesians, const QString& extra,
                                      CMolecule* molecule)
{
    // The second engine's input: no job check here (its setup window has
    // made it) and the masses of isotopologue 0.
    if (type == OrlexInputType)
        return CConnectionOrlex::WriteOlxDat(name, cartesians, molecule, false, 0);
    const QString title = molecule->GetDuvarDialogData()->TitleText();
    switch (type) {
    case InputType:
        return CConnectionDuvar::WriteKCOM(QFile::encodeName(name).constData(), cartesians, extra, molecule);
    case MDLType:
        return CConnection::WriteMDLMol(name, title, molecule);
    case Mol2Type:
        return CConnection::WriteSybylMol2(name, title, molecule);
    default:
        return CConnection::WritePDB(QFile::encodeName(name).constData(), title, molecule);
    }
}

// What the file holds, to see whether the editor changed it; empty when it
// cannot be read.
QByteArray FileDigest(const QString& name)
{
    QFile file(name);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result();
}

bool ShownOrMinimized(const QWidget* widget)
{
    return widget && (widget->isVisible() || widget->isMinimized());
}

// Opens the saved file in the editor; an input file is waited for, with the
// setup window disabled meanwhile. False when the editor did not start.
bool EditFile(const QString& name, int type, QWidget* setupDialog)
{
    if (type != InputType) {
        auto* job = new CEditorJob(name, QString(), false);
        return job->Start(); // an unwaited job disposes of itself
    }
    QPointer<QWidget> dialog = setupDialog;
    const bool disable = ShownOrMinimized(dialog);
    if (disable)
        dialog->setEnabled(false);
    CEditorJob job(name, QString(), true);
    const bool started = job.Start();
    if (disable && dialog)
        dialog->setEnabled(true);
    return started;
}

} // namespace

QString SaveMoleculeFile(QWidget* setupDialog, QWidget* secondSetupDialog, const QString& proposedName, int& fileType,
                         const QString& caption, bool editAfterSaving, bool editOnly, bool forceNewGroup,
                         CMolecule* molecule, bool showDialog, const QString* extraInput)
{
    QPointer<CGraphicView> activeView;
    const bool fromActiveView = !molecule;
    if (fromActiveView) {
        activeView = GlobalViewCtrl()->ActiveView();
        molecule = activeView ? activeView->Molecule() : nullptr;
        if (!molecule) {
            fileType = 0;
            return QString();
        }
    }
    // The editor lets the event loop run: the molecule and the setup window
    // may go meanwhile, and are then no longer touched.
    QPointer<CMolecule> watched = molecule;
    QPointer<QWidget> dialogWatched = setupDialog;
    const bool orlex = secondSetupDialog != nullptr;

    QString name;
    int type = fileType;
    bool newGroup = false;
    if (editOnly) {
        name = proposedName;
    } else {
        QString proposal = ProposeName(proposedName, type, molecule, orlex);
        CSaveMoleculeDialog* dialog = GlobalSaveMoleculeDialog();
        dialog->SetInitialFile(proposal);
        dialog->SetFileType(type);
        const QString extra = extraInput ? *extraInput : QString();
        dialog->SetExtraInputAvailable(!extra.isEmpty());
        dialog->SetAppendExtraInput(!extra.isEmpty());

        const bool remembered = dialog->NewMoleculeGroup();
        const bool forced
            = forceNewGroup || molecule->IsModifying() || GlobalViewCtrl()->ResultsShowing(molecule);
        if (forced)
            dialog->SetNewMoleculeGroup(true);
        if (showDialog) {
            if (!dialog->Exec(!forced, caption)) {
                if (forced)
                    dialog->SetNewMoleculeGroup(remembered);
                fileType = type;
                return QString();
            }
            // The molecule's group may have been closed while the dialog ran.
            if (!watched) {
                if (forced)
                    dialog->SetNewMoleculeGroup(remembered);
                fileType = type;
                return QString();
            }
            name = dialog->FileName();
            type = dialog->FileType();
        } else {
            name = proposal;
        }
        newGroup = dialog->NewMoleculeGroup();
        if (forced)
            dialog->SetNewMoleculeGroup(remembered);

        if (name.isEmpty() || !IsWritableType(type, orlex)) {
            ReportError(QStringLiteral("Bad file name or unknown file type"));
            return QString();
        }
        const QFileInfo file(name);
        if (QFileInfo(file.absolutePath()).isDir())
            QDir::setCurrent(file.absolutePath());
        if (file.exists() && !file.isWritable()) {
            qCDebug(VelorixTrace, "File %s is not writable", qUtf8Printable(name));
            ReportError(QStringLiteral("File exists and cannot be overwritten"));
            return QString();
        }
        if (file.exists() && (!ConfirmFileOverwrite(dialogWatched) || !watched))
            return QString();

        // The file and the saved description must agree.
        if (type == InputType)
            if (auto* setup = qobject_cast<CDuvarDialog*>(dialogWatched.data()); ShownOrMinimized(setup))
                setup->CommitAndClose(false);
        const QString appended = dialog->AppendExtraInput() ? extra : QString();
        if (std::unique_ptr<CError> error
            = WriteMolecule(name, type, dialog->WriteCartesians(), appended, molecule)) {
            error->Report();
            return QString();
        }
    }

    bool edited = false;
    if (editAfterSaving || editOnly) {
        const QByteArray beforeEditing = FileDigest(name);
        // The save dialog and the overwrite question ran event loops: a setup
        // window that went meanwhile is not handed on.
        if (!EditFile(name, type, dialogWatched.data()))
            name.clear();
        edited = !name.isEmpty() && FileDigest(name) != beforeEditing;
        if (!watched || (setupDialog && !dialogWatched))
            name.clear();
    }
    if (fromActiveView && (!activeView || !GlobalViewCtrl()->ContainsView(activeView)))
        name.clear();

    // The second engine's files are neither reopened nor made the
    // molecule's own: no reader of them is switched on.
    if (!name.isEmpty() && watched && type != OrlexInputType) {
        if (newGroup && !editOnly) {
            if (AppWindow* window = ExistingAppWindow())
                window->LoadFile(name, CFileOpenInfo(), type, 0);
        } else {
            // The saved file becomes the molecule's own. The molecule stays
            // as it is, unless the user changed the file in the editor.
            molecule->AdoptSavedFile(name, type, edited);
            molecule->ClearChangedSinceLoad();
            GlobalViewCtrl()->UpdateCaptions(molecule->Group());
            if (AppWindow* window = ExistingAppWindow())
                window->UpdateActions();
        }
    }
    fileType = type;
    return name;
}
