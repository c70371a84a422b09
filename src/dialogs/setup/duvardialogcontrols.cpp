// Slots of single controls of the setup dialog that act beyond their own
// field: the CAS space from the orbital editor, the normal-mode atom group,
// the input checkpoint file and the focus of a few editors.

#include "dialogs/setup/duvardialog.h"

#include "dialogs/atomlist/atomtageditor.h"
#include "dialogs/common/filedialogsupport.h"
#include "dialogs/orbitals/modata.h"
#include "dialogs/setup/duvardialogdata.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/modalanswer.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>

// Passes the values of single dialog controls on to the molecule's atom groups, the active job
// description or neighbouring fields. The slots read their control at the moment of the call and
// leave everything as it was when the molecule, its orbitals or the active description they need
// is absent. The CAS slot writes to the electron and orbital fields of layer 0, and a zero count
// leaves both untouched. A checkpoint name reaches m_activeData by editing or by browsing, and
// both paths end in SetInputChkFile.
void CDuvarDialog::UseSelectedMOsForCASSlot()
{
    // Only the whole system's CAS space comes from the orbital editor.
    CDuvarLayerControls& whole = Layer(0);
    CMolecule* molecule = m_molecule.data();
    if (!whole.useMOsForCas->isChecked() || !molecule || !molecule->HasMOs())
        return;
    const CMOData* orbitals = molecule->GetMOData();
    const int electrons = orbitals->SelectedElectronCount();
    const int count = orbitals->SelectedMOCount();
    if (electrons == 0 || count == 0)
        return;
    whole.elecs->setText(QString::number(electrons));
    whole.orbs->setText(QString::number(count));
}

void CDuvarDialog::CurrentTabChangedSlot()
{
    if (m_tabWidget->currentWidget() == m_addInputPage)
        m_addInputEdit->setFocus();
}

// Writes the tags into the group of value 1, the one NormalModeSelectionText later reads for its
// atoms line. No group is created here, so without that group the tags are not stored.
void CDuvarDialog::SelectedNormalModes_AtomSlot()
{
    CMolecule* molecule = m_molecule.data();
    CAtomList* atoms = molecule ? molecule->GetAtomList() : nullptr;
    if (!atoms || atoms->Count() == 0)
        return;
    const QString className = QStringLiteral("Select Normal Modes");
    const std::vector<int> tags = m_selModesAtoms->GetTags();
    const CAtomGroupList& groups = atoms->GetGroups();
    const int index = groups.FindGroupByValue(className, 1);
    if (index < 0)
        return;
    groups.at(std::size_t(index)).SetAtomsMember(atoms, tags, groups.IsClassExclusive(className));
}

void CDuvarDialog::InputChkFileEditSlot()
{
    if (m_activeData)
        m_activeData->SetInputChkFile(m_inputchk->text().trimmed());
}

void CDuvarDialog::InputChkFileBrowseSlot()
{
    // Has to come before the dialog is built, because the dialog starts in the process's current
    // directory.
    CheckCurrentDirectory(true, false);
    QFileDialog dialog(this, QStringLiteral("Checkpoint File"), QDir::currentPath(),
                       QStringLiteral("Korvane Checkpoint Files (*.chk);;All Files (*)"));
    dialog.setObjectName(QStringLiteral("inputchk_file_dialog"));
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The file is to be read, not written: naming an existing one is the aim.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    QString name = dialog.selectedFiles().value(0).trimmed();
    if (name.isEmpty())
        return;
    // The chosen folder becomes current for the whole process, even if the file itself is turned
    // down below.
    const QString directory = QFileInfo(name).absolutePath();
    if (DirectoryExists(directory, false))
        QDir::setCurrent(directory);
    // The extension is added before the existence test: "water" is looked up as "water.chk", and
    // if that does not exist the field and the description keep their old name.
    if (!HasExtension(name))
        name += QStringLiteral(".chk");
    if (!FileExists(name))
        return;
    // The field shows the shortened path, while the description gets the full name. Storing it
    // last makes the full name the one that stays.
    m_inputchk->setText(WIN32::GetShortPathName(name, false, true));
    if (m_activeData)
        m_activeData->SetInputChkFile(name);
}

void CDuvarDialog::WriteFullPathForInputChkFileSlot()
{
    if (m_activeData)
        m_activeData->m_fullPathInputChk = m_inputchkFullpath->isChecked();
}

void CDuvarDialog::SolventSelectedSlot(int position)
{
    // The row is recognised by its position, so a change to the order of the solvent list must be
    // matched here.
    if (position == 20)
        m_otherSolvent->setFocus();
}
