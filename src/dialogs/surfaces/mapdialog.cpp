/*
 * Lets the user pick the source of a mapped surface's colours: another cube of the molecule or a
 * function from the chooser. Each showing goes through setVisible, which updates the available
 * modes, the chooser's results and the cube list. The highlighted row is translated into m_MapCube
 * by AvailCubeSlot, while the function is read from the chooser on demand. OkaySlot settles which
 * source counts, and the other ways out go through Withdraw, so the owner checks Accepted() before
 * using the answers.
 */
#include "dialogs/surfaces/mapdialog.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/surfaces/askforfunc.h"
#include "dialogs/surfaces/surfdialog.h"
#include "dialogs/surfaces/surfdialogframe.h"
#include "graphics/surfaces/cube.h"
#include "io/results/duvarresultdata.h"
#include "io/results/resultdata.h"
#include "main/app/appicon.h"
#include "rbuilder/molecule/molecule.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// These are the ids of the radio buttons in the group, so idClicked passes them unchanged to
// MapModeSlot.
const int ExistingCubeMode = 0;
const int GenerateMode = 1;

} // namespace

CMapDialog::CMapDialog(CSurfDialog* owner, const char* name)
    : QDialog(owner, SurfaceDialogFlags())
    , m_Owner(owner)
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(true);
    BuildControls();
    setWindowIcon(owner ? owner->windowIcon() : QIcon(AppIcon(3)));
    // windowTitle returns a copy, so removing the words leaves the owner's title alone. What
    // remains is the prefix: "A: Surfaces and Contours" leads to "A: Surface Mapping".
    setCaption(owner ? owner->windowTitle().remove(QStringLiteral("Surfaces and Contours")) : QString());
}

void CMapDialog::setCaption(const QString& prefix)
{
    setWindowTitle(prefix + tr("Surface Mapping"));
}

void CMapDialog::BuildControls()
{
    if (m_ControlsBuilt)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_Margin, m_Margin, m_Margin, m_Margin);
    layout->setSpacing(m_Margin);
    m_Modes = new QButtonGroup(this);
    m_Modes->setExclusive(true);
    m_ExistingButton = new QRadioButton(tr("Use an existing cube"), this);
    m_GenerateButton = new QRadioButton(tr("Generate values only at surface points"), this);
    m_Modes->addButton(m_ExistingButton, ExistingCubeMode);
    m_Modes->addButton(m_GenerateButton, GenerateMode);
    layout->addWidget(m_ExistingButton);
    layout->addWidget(m_GenerateButton);
    m_CubeLabel = BoldLabel(tr("Cubes Available:"), this);
    layout->addWidget(m_CubeLabel);
    m_CubeList = new QListWidget(this);
    m_CubeList->setObjectName(QStringLiteral("cube_list"));
    layout->addWidget(m_CubeList);
    const bool engine = m_Owner && m_Owner->Results() && m_Owner->Results()->AsDuvarResultData();
    m_Chooser = new CAskForFunc(false, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0, this, "askforfunc");
    if (m_Owner)
        SetChooserResults(*m_Chooser, engine ? m_Owner->Results() : nullptr, m_Owner->Molecule(), false);
    layout->addWidget(m_Chooser);
    layout->addWidget(SeparatorLine(this));
    const SurfaceDialogButtons buttons = AddOkCancelHelpRow(this, layout, m_Margin);

    connect(m_Modes, &QButtonGroup::idClicked, this, &CMapDialog::MapModeSlot);
    connect(m_CubeList, &QListWidget::currentRowChanged, this, &CMapDialog::AvailCubeSlot);
    connect(buttons.okay, &QPushButton::clicked, this, &CMapDialog::OkaySlot);
    connect(buttons.cancel, &QPushButton::clicked, this, &CMapDialog::CancelSlot);
    connect(buttons.help, &QPushButton::clicked, this, &CMapDialog::HelpSlot);
    m_ControlsBuilt = true;

    FillCubeList();
    const bool cubes = m_CubeList->count() > 0;
    (cubes ? m_ExistingButton : m_GenerateButton)->setChecked(true);
    // Checking a button from code does not emit idClicked, so the matching controls have to be
    // shown by hand.
    MapModeSlot(cubes ? ExistingCubeMode : GenerateMode);
    m_Chooser->SetKind(CAskForFunc::ElectrostaticPotential);
    setMinimumSize(sizeHint());
}

void CMapDialog::setVisible(bool visible)
{
    if (visible) {
        BuildControls();
        const CResultData* results = m_Owner ? m_Owner->Results() : nullptr;
        const bool engine = results && results->AsDuvarResultData();
        const CMolecule* molecule = m_Owner ? m_Owner->Molecule() : nullptr;
        // The list leaves out the owner's current cube, so with one cube there is normally nothing
        // else to map from; two are needed.
        const bool severalCubes = molecule && molecule->Cubes().size() > 1;
        const int mode = EnableValueSources(m_ExistingButton, m_GenerateButton, engine, severalCubes);
        // A negative result means no mode to switch to, and the visible controls stay as they are.
        if (mode >= 0)
            MapModeSlot(mode);
        SetChooserResults(*m_Chooser, engine ? results : nullptr, molecule, false);
        // Refilling replaces m_MapCube, a plain pointer to a cube the molecule owns, so a cube
        // removed since the last showing is not kept as the choice.
        FillCubeList();
    }
    QDialog::setVisible(visible);
}

void CMapDialog::FillCubeList()
{
    // Clearing and filling the list would emit currentRowChanged for intermediate rows. With
    // signals blocked, the first row has to be reported to AvailCubeSlot directly.
    const QSignalBlocker blocker(m_CubeList);
    m_CubeList->clear();
    m_MapCube = nullptr;
    const CMolecule* molecule = m_Owner ? m_Owner->Molecule() : nullptr;
    if (!molecule)
        return;
    const CCube* current = m_Owner->CurrentCube();
    for (const std::unique_ptr<CCube>& cube : molecule->Cubes())
        if (cube.get() != current)
            m_CubeList->addItem(cube->Description());
    if (m_CubeList->count() > 0) {
        m_CubeList->setCurrentRow(0);
        AvailCubeSlot(0);
    }
}

void CMapDialog::AvailCubeSlot(int row)
{
    const CMolecule* molecule = m_Owner ? m_Owner->Molecule() : nullptr;
    m_MapCube = nullptr;
    if (!molecule || row < 0)
        return;
    const auto& cubes = molecule->Cubes();
    // Stays -1 when the owner's current cube is not in the molecule, and rows then equal
    // positions. With cubes A, B, C and B current, the list shows A and C: row 0 stays 0, while
    // row 1 becomes 2, which is C.
    int currentPosition = -1;
    for (std::size_t i = 0; i < cubes.size(); ++i)
        if (cubes[i].get() == m_Owner->CurrentCube())
            currentPosition = int(i);
    // The list skips the owner's current cube.
    const int position = currentPosition >= 0 && row >= currentPosition ? row + 1 : row;
    // A row beyond the molecule's present cubes leaves the choice null.
    if (position < int(cubes.size()))
        m_MapCube = cubes[std::size_t(position)].get();
}

// Only switches which controls are visible; the radio buttons are what the getters and OkaySlot
// consult for the mode.
void CMapDialog::MapModeSlot(int id)
{
    const bool generate = id == GenerateMode;
    m_CubeLabel->setVisible(!generate);
    m_CubeList->setVisible(!generate);
    m_Chooser->setVisible(generate);
}

// Reads the live controls, so the answer remains available after the dialog closes, even after
// Cancel.
int CMapDialog::FunctionKind() const
{
    return m_GenerateButton->isChecked() ? m_Chooser->Kind() : -1;
}

int CMapDialog::OrbitalNumber() const
{
    if (!m_GenerateButton->isChecked() || m_Chooser->Kind() != CAskForFunc::MolecularOrbital)
        return -1;
    return m_Chooser->OrbitalNumber();
}

QString CMapDialog::FunctionName() const
{
    return CubeFunctionName(FunctionKind(), OrbitalNumber());
}

void CMapDialog::OkaySlot()
{
    // The function wins over a highlighted cube.
    if (m_GenerateButton->isChecked() && m_Chooser->Kind() != -1)
        m_MapCube = nullptr;
    // Set before accept ends the modal loop, so the owner finds the final state when exec returns.
    m_Accepted = true;
    QDialog::accept();
}

void CMapDialog::Withdraw()
{
    m_MapCube = nullptr;
    m_Accepted = false;
}

void CMapDialog::CancelSlot()
{
    Withdraw();
    // The qualified call matters: plain reject() is overridden below to call this slot and would
    // recurse without end.
    QDialog::reject();
}

// The Escape key arrives here without passing the Cancel button, so it is sent the same way to
// clear the choice.
void CMapDialog::reject()
{
    CancelSlot();
}

void CMapDialog::closeEvent(QCloseEvent* event)
{
    // The base handler may call reject and so withdraw again, which does no harm because Withdraw
    // only resets two members.
    Withdraw();
    QDialog::closeEvent(event);
}

void CMapDialog::HelpSlot()
{
    ShowHelpBeside(this, QStringLiteral("dialogs/surfacemapping"));
}
