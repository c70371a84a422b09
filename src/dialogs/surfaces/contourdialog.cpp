/*
 * Builds the contour dialog's controls and reports which cube or function the contours are to be
 * drawn from. The controls are made once; each showing then reads the owner's results and molecule
 * again to update the chooser, the source buttons and the cube list. A row picked in the list
 * becomes a remembered cube pointer, which is checked against the molecule's cubes before it is
 * handed out. In generate mode the questions go to the embedded function chooser instead. OK tests
 * the plane and the grid first, and closing by any button ends in the done signal.
 */
#include "dialogs/surfaces/contourdialog.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/surfaces/askforfunc.h"
#include "dialogs/surfaces/planeselector.h"
#include "dialogs/surfaces/surfdialog.h"
#include "dialogs/surfaces/surfdialogframe.h"
#include "graphics/surfaces/cube.h"
#include "io/results/duvarresultdata.h"
#include "io/results/resultdata.h"
#include "main/app/appicon.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/core/trace.h"
#include "utils/validators/doublevalidator.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/doublelistwidget.h"
#include "utils/widgets/groupbox.h"
#include "utils/widgets/inputfield.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <exception>
#include <limits>

namespace {

const char* const DefaultBounds[4] = {"-5.0", "5.0", "-5.0", "5.0"};
const char* const PointBounds[4] = {"-50", "50", "-50", "50"};

RInputField* ContourField(const char* text, QWidget* parent, int width, const QString& tip)
{
    auto* field = new RInputField(QLatin1String(text), parent, width);
    field->setToolTip(tip);
    return field;
}

QLabel* RightLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// An exception thrown while the controls are being made is only traced, and m_ControlsBuilt then
// stays false. Showing the dialog, refilling the list and asking for the cube or function all test
// that flag before they touch a widget.
CContourDialog::CContourDialog(CSurfDialog* owner)
    : QDialog(owner, SurfaceDialogFlags())
    , m_Owner(owner)
{
    setObjectName(QStringLiteral("contour_dialog"));
    setModal(false);
    try {
        BuildControls();
    } catch (const std::exception&) {
        qCDebug(VelorixTrace) << "CContourDialog::BuildControls() exception";
    }
    setWindowIcon(owner ? owner->windowIcon() : QIcon(AppIcon(3)));
    // windowTitle() returns a copy, so cutting the text leaves the owner's title alone. What
    // remains in front of it becomes the prefix: "water Surfaces and Contours" leads to "water
    // Generate Contours".
    setCaption(owner ? owner->windowTitle().remove(QStringLiteral("Surfaces and Contours")) : QString());
}

void CContourDialog::setCaption(const QString& prefix)
{
    setWindowTitle(prefix + tr("Generate Contours"));
}

void CContourDialog::BuildControls()
{
    if (m_ControlsBuilt)
        return;
    // One validator of each sort is shared by several fields and belongs to the dialog.
    // GridModeSlot can therefore switch the bounds between them without creating or deleting any.
    m_RealValidator = new RDoubleValidator(this);
    m_IntValidator = new RIntValidator(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_Margin, m_Margin, m_Margin, m_Margin);
    layout->setSpacing(m_Margin);

    auto* firstRow = new QHBoxLayout;
    layout->addLayout(firstRow);
    auto* gridBox = new RGroupBox(tr("2-D Grid:"), this);
    auto* gridLayout = new QGridLayout(gridBox);
    gridLayout->setContentsMargins(m_Margin, m_Margin, m_Margin, m_Margin);
    m_UnitCombo = new TComboBox(gridBox, "grid_unit");
    m_UnitCombo->addItems({tr("Angstroms"), tr("Points")});
    m_UnitCombo->setToolTip(tr("Select U-V grid boundary unit"));
    gridLayout->addWidget(m_UnitCombo, 0, 0, 1, 3, Qt::AlignHCenter);
    const QString boundTips[4] = {tr("U - Specify left boundary (from origin)"),
                                  tr("U - Specify right boundary (from origin)"),
                                  tr("V - Specify bottom boundary (from origin)"),
                                  tr("V - Specify top boundary (from origin)")};
    for (int i = 0; i < 4; ++i) {
        m_Bounds[i] = ContourField(DefaultBounds[i], gridBox, 4, boundTips[i]);
        m_Bounds[i]->setValidator(m_RealValidator);
        // Boundaries 0 and 1 go in the U row and 2 and 3 in the V row, both to the right of the
        // label. Index 3, the top, lands in row 2, column 2.
        gridLayout->addWidget(m_Bounds[i], 1 + i / 2, 1 + i % 2);
    }
    gridLayout->addWidget(RightLabel(tr("U ="), gridBox), 1, 0);
    gridLayout->addWidget(RightLabel(tr("V ="), gridBox), 2, 0);
    gridLayout->addWidget(RightLabel(tr("Resolution ="), gridBox), 3, 0, 1, 2);
    m_Resolution = ContourField("0.1", gridBox, 4, tr("Specify grid unit scale (Angstroms)"));
    // A resolution of zero or less would give no grid at all.
    m_Resolution->setValidator(new RDoubleValidator(m_Resolution, 0.0, std::numeric_limits<double>::max(), 0,
                                                    false, true));
    gridLayout->addWidget(m_Resolution, 3, 2);
    firstRow->addWidget(gridBox);

    auto* planeBox = new RGroupBox(tr("Plane:"), this);
    auto* planeLayout = new QGridLayout(planeBox);
    planeLayout->setContentsMargins(m_Margin, m_Margin, m_Margin, m_Margin);
    planeLayout->addWidget(new QLabel(tr("Normal Vector ="), planeBox), 0, 0);
    planeLayout->addWidget(new QLabel(tr("Origin Point ="), planeBox), 1, 0);
    const char* const axes[3] = {"X", "Y", "Z"};
    // The default normal is the Z axis. With the origin at zero this is the XY plane, and a normal
    // of non-zero length gets past the plane check of OkaySlot.
    const char* const normalDefaults[3] = {"0.0", "0.0", "1.0"};
    for (int axis = 0; axis < 3; ++axis) {
        m_Normal[axis] = ContourField(normalDefaults[axis], planeBox, 12,
                                      tr("Specify %1 Coordinate of Normal Vector").arg(QLatin1String(axes[axis])));
        m_Origin[axis] = ContourField("0.0", planeBox, 12,
                                      tr("Specify %1 Coordinate of Origin Point").arg(QLatin1String(axes[axis])));
        m_Normal[axis]->setValidator(m_RealValidator);
        m_Origin[axis]->setValidator(m_RealValidator);
        planeLayout->addWidget(m_Normal[axis], 0, 1 + axis);
        planeLayout->addWidget(m_Origin[axis], 1, 1 + axis);
        connect(m_Normal[axis], &RInputField::textUpdated, this, &CContourDialog::PlaneDefEditedSlot);
        connect(m_Origin[axis], &RInputField::textUpdated, this, &CContourDialog::PlaneDefEditedSlot);
    }
    auto* definePlane = new QPushButton(tr("Define Plane..."), planeBox);
    definePlane->setObjectName(QStringLiteral("define_plane_button"));
    definePlane->setToolTip(tr("Launch a dialog with more tools to define a plotting plane"));
    planeLayout->addWidget(definePlane, 2, 0, 1, 4, Qt::AlignHCenter);
    firstRow->addWidget(planeBox);

    auto* secondRow = new QHBoxLayout;
    layout->addLayout(secondRow);
    auto* levelBox = new RGroupBox(tr("IsoValues:"), this);
    auto* levelLayout = new QVBoxLayout(levelBox);
    m_Levels = new RDoubleListWidget(levelBox);
    // Each level is drawn with both signs, so the list holds magnitudes only and its bottom is
    // zero.
    m_Levels->validator()->setBottom(0.0, true);
    m_Levels->setValues({0.001, 0.002, 0.004, 0.008, 0.02, 0.04, 0.08, 0.2, 0.4, 0.8, 2.0, 4.0, 8.0, 20.0});
    levelLayout->addWidget(m_Levels);
    secondRow->addWidget(levelBox);

    auto* cubeBox = new RGroupBox(tr("Cube:"), this);
    auto* cubeLayout = new QVBoxLayout(cubeBox);
    m_Modes = new QButtonGroup(this);
    m_ExistingButton = new QRadioButton(tr("Use an existing cube"), cubeBox);
    m_GenerateButton = new QRadioButton(tr("Generate values for the planar grid"), cubeBox);
    // The button ids are the SourceMode values, which lets idClicked feed ModeSlot directly.
    m_Modes->addButton(m_ExistingButton, ExistingCubeMode);
    m_Modes->addButton(m_GenerateButton, GenerateMode);
    cubeLayout->addWidget(m_ExistingButton);
    cubeLayout->addWidget(m_GenerateButton);
    m_Stack = new QStackedWidget(cubeBox);
    m_CubeList = new QListWidget(m_Stack);
    m_CubeList->setObjectName(QStringLiteral("cube_list"));
    m_Stack->addWidget(m_CubeList);
    const CResultData* results = m_Owner ? m_Owner->Results() : nullptr;
    // The chooser starts without cube arithmetic and with zero counts, so it lists eight kinds and
    // can select none of them. The next call passes it the owner's results, or null when they are
    // not of the Duvar sort.
    m_Chooser = new CAskForFunc(false, 0, 0, 0, 0, 0, 0, 0, 0, false, false, 0, m_Stack, "askforfunc");
    SetChooserResults(*m_Chooser, results && results->AsDuvarResultData() ? results : nullptr,
                      m_Owner ? m_Owner->Molecule() : nullptr, false);
    m_Stack->addWidget(m_Chooser);
    cubeLayout->addWidget(m_Stack);
    secondRow->addWidget(cubeBox);

    layout->addWidget(SeparatorLine(this));
    const SurfaceDialogButtons buttons = AddOkCancelHelpRow(this, layout, m_Margin);
    buttons.okay->setDefault(true);

    connect(m_UnitCombo, QOverload<int>::of(&QComboBox::activated), this, &CContourDialog::GridModeSlot);
    // The resolution shares the slot of the four bounds, since the number of grid points depends
    // on all five.
    for (RInputField* field : {m_Bounds[0], m_Bounds[1], m_Bounds[2], m_Bounds[3], m_Resolution})
        connect(field, &RInputField::textUpdated, this, &CContourDialog::GridDimEditedSlot);
    connect(definePlane, &QPushButton::clicked, this, &CContourDialog::SelectPlaneSlot);
    connect(m_Modes, &QButtonGroup::idClicked, this, &CContourDialog::ModeSlot);
    connect(m_CubeList, &QListWidget::currentRowChanged, this, &CContourDialog::AvailCubeSlot);
    connect(buttons.okay, &QPushButton::clicked, this, &CContourDialog::OkaySlot);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.help, &QPushButton::clicked, this, &CContourDialog::HelpSlot);
    m_ControlsBuilt = true;

    FillCubeList(false);
    // A molecule that already has cubes opens on the list, any other on the chooser. setChecked
    // does not emit idClicked, so ModeSlot is called by hand to show the matching page.
    const bool cubes = m_CubeList->count() > 0;
    (cubes ? m_ExistingButton : m_GenerateButton)->setChecked(true);
    ModeSlot(cubes ? ExistingCubeMode : GenerateMode);
    m_Chooser->SetKind(CAskForFunc::ElectrostaticPotential);
    setMinimumSize(sizeHint());
}

void CContourDialog::setVisible(bool visible)
{
    // Only showing refreshes the sources. Hiding changes nothing, so the choices can still be read
    // after the dialog has closed.
    if (visible && m_ControlsBuilt) {
        const CResultData* results = m_Owner ? m_Owner->Results() : nullptr;
        const bool engine = results && results->AsDuvarResultData();
        const CMolecule* molecule = m_Owner ? m_Owner->Molecule() : nullptr;
        const bool cubes = molecule && !molecule->Cubes().empty();
        const int mode = EnableValueSources(m_ExistingButton, m_GenerateButton, engine, cubes);
        // A negative mode leaves the page as it is.
        if (mode >= 0)
            ModeSlot(mode);
        SetChooserResults(*m_Chooser, engine ? results : nullptr, molecule, false);
        FillCubeList(false);
    }
    QDialog::setVisible(visible);
}

// Cancel and the Escape key arrive here too, because QDialog::reject calls done. The base call
// comes before the signal, so a receiver finds the dialog hidden and result() already set.
void CContourDialog::done(int result)
{
    if (m_PlaneSelector && m_PlaneSelector->isVisible())
        m_PlaneSelector->close();
    QDialog::done(result);
    emit DoneSignal();
}

// Tests the plane first and reports one problem at a time. On a failure the dialog stays open with
// its entries, and done is not reached.
void CContourDialog::OkaySlot()
{
    if (!IsPlaneValid())
        report_warning_mb(tr("Invalid Plane"), tr("Normal vector cannot be zero length."), 1);
    else if (!IsGridValid())
        report_warning_mb(tr("Invalid Grid"), tr("Grid interval cannot have zero points."), 1);
    else
        done(QDialog::Accepted);
}

void CContourDialog::HelpSlot()
{
    const QString page = QStringLiteral("dialogs/contours");
    // A modal dialog blocks input to the application's other windows, so the shared help window is
    // used only when this one is modeless.
    if (isModal())
        ShowHelpBeside(this, page);
    else
        GlobalHelpDialog()->ShowPage(page, true, true);
}

// Changing the unit puts in that unit's default bounds; the values typed before are not converted.
void CContourDialog::GridModeSlot(int mode)
{
    // Each text is set while a validator that accepts it is in force.
    if (mode == PointUnit) {
        for (int i = 0; i < 4; ++i) {
            // "-50" suits both validators, so the text goes in before the stricter integer one.
            // The other way round the real validator must come first, because "-5.0" is not an
            // integer.
            m_Bounds[i]->setText(QLatin1String(PointBounds[i]));
            m_Bounds[i]->setValidator(m_IntValidator);
        }
    } else if (mode == AngstromUnit) {
        for (int i = 0; i < 4; ++i) {
            m_Bounds[i]->setValidator(m_RealValidator);
            m_Bounds[i]->setText(QLatin1String(DefaultBounds[i]));
        }
    }
    // Called once after all four bounds are in place, so the grid is not judged with a mixture of
    // old and new bounds.
    GridDimEditedSlot();
}

void CContourDialog::ModeSlot(int id)
{
    // Any id other than GenerateMode shows the cube list. The cast gives both branches of the
    // conditional a common type.
    m_Stack->setCurrentWidget(id == GenerateMode ? static_cast<QWidget*>(m_Chooser) : m_CubeList);
}

// ---- The source of the values

void CContourDialog::AvailCubeSlot(int row)
{
    const CMolecule* molecule = m_Owner ? m_Owner->Molecule() : nullptr;
    // Cleared first, so row -1, which the list reports when nothing is current, or a row past the
    // last cube leaves no selection. Rows and the molecule's cubes share one index, which
    // FillCubeList keeps by adding them in order.
    m_SelectedCube = nullptr;
    if (molecule && row >= 0 && row < int(molecule->Cubes().size()))
        m_SelectedCube = molecule->Cubes()[std::size_t(row)].get();
}

// Rebuilds the list and chooses a row: that of the kept cube if it is still there, otherwise row
// 0. If the third cube was chosen and a new one now stands before it, the selection moves to row
// 3. Without a molecule or cubes the list stays empty and the selection null.
void CContourDialog::FillCubeList(bool keepSelection)
{
    const CMolecule* molecule = m_Owner ? m_Owner->Molecule() : nullptr;
    // Saved before the selection is cleared below. It may belong to a cube that no longer exists,
    // so it is only compared and never dereferenced.
    const CCube* kept = keepSelection ? m_SelectedCube : nullptr;
    int row = 0;
    {
        // Clearing, adding and selecting would each reach AvailCubeSlot with a half-filled list.
        // The signals are held back in this block, and the slot is called once after it.
        const QSignalBlocker blocker(m_CubeList);
        m_CubeList->clear();
        m_SelectedCube = nullptr;
        if (!molecule)
            return;
        const auto& cubes = molecule->Cubes();
        for (std::size_t i = 0; i < cubes.size(); ++i) {
            m_CubeList->addItem(cubes[i]->Description());
            if (kept && cubes[i].get() == kept)
                row = int(i);
        }
        if (cubes.empty())
            return;
        m_CubeList->setCurrentRow(row);
    }
    AvailCubeSlot(row);
}

void CContourDialog::RefillCubeList()
{
    if (!m_ControlsBuilt)
        return;
    FillCubeList(true);
    // Atom tags typed into an open plane selector name the atoms of the
    // molecule now shown.
    if (m_PlaneSelector && m_PlaneSelector->isVisible())
        m_PlaneSelector->SetMolecule(m_Owner ? m_Owner->Molecule() : nullptr);
}

CCube* CContourDialog::SelectedCube() const
{
    // Generate mode rules out a cube only when the chooser has a kind. At -1 it names no function,
    // and the cube picked in the list still counts.
    if (!m_ControlsBuilt || (m_GenerateButton->isChecked() && m_Chooser->Kind() != -1))
        return nullptr;
    // A cube removed since it was chosen makes no contour.
    const CMolecule* molecule = m_Owner ? m_Owner->Molecule() : nullptr;
    if (!molecule || !m_SelectedCube)
        return nullptr;
    // The remembered pointer is matched by address against the cubes the molecule holds now, so a
    // stale one is never followed.
    for (const std::unique_ptr<CCube>& cube : molecule->Cubes())
        if (cube.get() == m_SelectedCube)
            return m_SelectedCube;
    return nullptr;
}

// Gives -1 when the values come from an existing cube or the controls were not built, so callers
// need no separate test of the mode.
int CContourDialog::FunctionKind() const
{
    return m_ControlsBuilt && m_GenerateButton->isChecked() ? m_Chooser->Kind() : -1;
}

// Here -1 means the function is not an orbital, while 0 from the chooser means its field does not
// hold exactly one number. Beta orbitals come in the shared numbering: beta 3 of 20 is 23. Asking
// also checks the field, so a bad entry can bring up a warning and be replaced.
int CContourDialog::OrbitalNumber() const
{
    if (FunctionKind() != CAskForFunc::MolecularOrbital)
        return -1;
    return m_Chooser->OrbitalNumber();
}

QString CContourDialog::FunctionName() const
{
    return CubeFunctionName(FunctionKind(), OrbitalNumber());
}

const std::vector<double>& CContourDialog::Levels() const
{
    // The result is a reference, so the empty list has to outlive the call; a local one would
    // leave the caller with a dangling reference.
    static const std::vector<double> none;
    return m_Levels ? m_Levels->values() : none;
}
