// The cube actions of the surfaces dialog: generate, load, save and remove.

#include "dialogs/surfaces/surfdialog.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/surfaces/gencubedialog.h"
#include "graphics/surfaces/cube.h"
#include "graphics/windows/viewctrl.h"
#include "io/cubes/cubefile.h"
#include "io/cubes/cubefilefactory.h"
#include "io/results/resultdata.h"
#include "main/app/gapp.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString SaveCaption = QStringLiteral("Save Cube File");

// The directory the user picked, as the file system resolves it.
QString ResolvedDirectory(const QString& fileName)
{
    const QFileInfo directory(QFileInfo(fileName).absolutePath());
    return directory.canonicalFilePath().isEmpty() ? directory.absoluteFilePath() : directory.canonicalFilePath();
}

// Whether the file would lie in the run's temporary folder or below it, where
// everything is removed when the program ends.
bool InAppTempDir(const QString& fileName)
{
    const QString temp = GApp::AppTempDir();
    if (temp.isEmpty())
        return false;
    const QFileInfo tempInfo(temp);
    const QString root = tempInfo.canonicalFilePath().isEmpty() ? tempInfo.absoluteFilePath()
                                                                : tempInfo.canonicalFilePath();
    const QString directory = ResolvedDirectory(fileName);
    return directory == root || directory.startsWith(root + QLatin1Char('/'));
}

} // namespace

void CSurfDialog::NewCube()
{
    CubeDialog()->show();
}

void CSurfDialog::LoadCubes()
{
    if (Results() && Results()->FileExists())
        QDir::setCurrent(QFileInfo(Results()->FileName(true)).absolutePath());
    QFileDialog dialog(this, tr("Open Cube Files"), QDir::currentPath(), tr("Cube Files (*.cub*);;All Files (*.*)"));
    dialog.setObjectName(QStringLiteral("open cubes dialog"));
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    for (const QString& name : dialog.selectedFiles()) {
        if (name.isEmpty() || !FileExists(name))
            continue;
        LoadCube(name);
        FillCubeList();
        QDir::setCurrent(QFileInfo(name).absolutePath());
    }
}

void CSurfDialog::LoadCube(const QString& fileName)
{
    CMolecule* molecule = m_Molecule.data();
    if (fileName.isEmpty() || !molecule)
        return;
    for (const std::unique_ptr<CCube>& cube : molecule->Cubes())
        if (cube->CubeFile() && cube->CubeFile()->FileName() == fileName)
            return;
    auto* cube = new CCube(fileName, 0);
    const CCubeFile* file = cube->CubeFile();
    if (!file || file->PointCount1() == 0 || file->AxisLength(0) == 0.0) {
        CCube::DeleteChain(cube);
        report_error_mb(tr("Reading Cube File"), tr("Failed reading cube file"));
        return;
    }
    // Taking the chain renews the molecule's dialogs, this one among them:
    // the cube becomes current only afterwards.
    molecule->AddCubeSlot(cube);
    m_CurrentCube = cube;
    FillCubeList();
}

QString CSurfDialog::AskSaveName(const CCube* cube)
{
    QString base;
    if (Results() && Results()->FileExists()) {
        const QFileInfo result(Results()->FileName(true));
        base = result.fileName().section(QLatin1Char('.'), 0, 0);
        QDir::setCurrent(result.absolutePath());
    }
    CheckCurrentDirectory(true, false);
    const QString proposal = QDir::currentPath() + QLatin1Char('/') + base + QLatin1Char('_') + cube->ShortName()
                             + QStringLiteral(".cub");
    QFileDialog dialog(this, SaveCaption, proposal, tr("Cube Files (*.cub *.cube);;All Files (*.*)"));
    dialog.setObjectName(QStringLiteral("save cube dialog"));
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question is asked below, once the name is complete.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.selectFile(proposal);
    if (ExecModal(dialog) != QDialog::Accepted)
        return QString();
    QString name = dialog.selectedFiles().value(0);
    if (name.isEmpty() || !FileDirectoryExists(name))
        return QString();
    QDir::setCurrent(QFileInfo(name).absolutePath());
    if (!HasExtension(name))
        name += QStringLiteral(".cub");
    if (RefuseSaveName(cube, name))
        return QString();
    if (FileExists(name)
        && report_warning_mb(tr("Saving Cube File"), tr("File already exists.  Overwrite it?"), 2) != MessageBoxYes)
        return QString();
    return name;
}

bool CSurfDialog::RefuseSaveName(const CCube* cube, const QString& name)
{
    // A cube saved into the temporary folder would go with it at exit.
    if (InAppTempDir(name)) {
        report_error_mb(SaveCaption, tr("Cube files cannot be saved in the program's temporary folder"));
        return true;
    }
    // Replacing the file another cube reads from, of any molecule, would
    // change that cube's data under it.
    if (CCubeFileFactory::IsReadElsewhere(name, cube->CubeFile())) {
        report_error_mb(SaveCaption, tr("Another cube is read from this file"));
        return true;
    }
    return false;
}

void CSurfDialog::SaveCube()
{
    CCube* cube = m_CurrentCube;
    CCubeFile* file = cube ? cube->CubeFile() : nullptr;
    if (!file || !m_Molecule)
        return;
    if (!file->IsTemporary()) {
        report_warning_mb(SaveCaption, tr("Cube file is already permanent"), 1);
        return;
    }
    if (!FileExists(file->FileName())) {
        report_error_mb(SaveCaption, tr("Cube file no longer exists"));
        return;
    }
    const QString name = AskSaveName(cube);
    if (name.isEmpty())
        return;
    // An existing file is replaced only by the move itself (whole or not at
    // all), so a failed move leaves both it and the temporary cube.
    file->ClearErrorText();
    if (file->Rename(name))
        file->SetTemporary(false);
    const QString error = file->ErrorText();
    if (!error.isEmpty()) {
        report_error_mb(SaveCaption, error);
        file->ClearErrorText();
    }
    FillCubeList();
}

void CSurfDialog::RemoveCube()
{
    CMolecule* molecule = m_Molecule.data();
    if (!m_CurrentCube || !molecule || molecule->Cubes().empty())
        return;
    // The cube the molecule was read from stays.
    if (Results() && Results()->FileType() == CubeFileType && molecule->Cubes().front().get() == m_CurrentCube)
        return;
    molecule->RemoveCube(m_CurrentCube);
    m_CurrentCube = molecule->CubeCursor();
    FillCubeList();
    GlobalViewCtrl()->UpdateSurfDialogs(molecule);
}
