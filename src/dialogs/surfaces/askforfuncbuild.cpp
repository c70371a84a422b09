// The function chooser's construction: the type row, the five pages and
// what the owner's counts and flags make selectable.

#include "dialogs/surfaces/askforfunc.h"

#include "utils/validators/doublevalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The position in this table is the kind number: BuildControls inserts the texts in order, and
// ApplyResultInfo passes the combo index straight to KindSelectable. Moving an entry would make
// the combo show one kind and test another. The four cube kinds stay last, because a chooser
// without cube arithmetic cuts the table off before them.
const char* const FunctionKindTexts[] = {"Molecular Orbital", "Total Density", "Alpha Density", "Beta Density",
                                         "Spin Density", "ESP", "Current Density", "Shielding Density",
                                         "Subtract Two Cubes", "Add Two Cubes", "Scale a Cube", "Square a Cube"};
constexpr int PlainKindCount = 8;
constexpr int FunctionKindCount = 12;

TComboBox* ComboOf(const QStringList& texts, QWidget* parent, const char* name)
{
    auto* combo = new TComboBox(parent, name);
    combo->insertStringList(texts);
    return combo;
}

QVBoxLayout* FunctionPageLayout(QWidget* page, int spacing)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(spacing, spacing, spacing, spacing);
    layout->setSpacing(spacing);
    return layout;
}

// A row of a label and the control it names, kept to the left.
QHBoxLayout* FunctionRow(QVBoxLayout* page, QLabel* label, QWidget* control)
{
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(control);
    row->addStretch();
    page->addLayout(row);
    return row;
}

} // namespace

// The counts and flags are stored before BuildControls runs, because the pages read them: the
// orbital field starts with the alpha occupied count, and ApplyResultInfo decides from the flags
// and bits what can be picked.
CAskForFunc::CAskForFunc(bool cubeArithmetic, int engineKind, int alphaOccupied, int betaOccupied,
                         int orbitalCount, int orbitalFlags, int densityBits, int spinDensityBits,
                         int secondEngineSpin, bool multipleOrbitals, bool propertyDensities, int atomCount,
                         QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_EngineKind(engineKind)
    , m_AlphaOccupied(alphaOccupied)
    , m_BetaOccupied(betaOccupied)
    , m_OrbitalCount(orbitalCount)
    , m_OrbitalFlags(orbitalFlags)
    , m_DensityBits(densityBits)
    , m_SpinDensityBits(spinDensityBits)
    , m_SecondEngineSpin(secondEngineSpin)
    , m_MultipleOrbitals(multipleOrbitals)
    , m_PropertyDensities(propertyDensities)
    , m_AtomCount(atomCount)
    , m_CubeArithmetic(cubeArithmetic)
{
    if (name)
        setObjectName(QLatin1String(name));
    BuildControls();
}

void CAskForFunc::show()
{
    if (!m_Built)
        BuildControls();
    QWidget::show();
}

// Runs once; m_Built turns later calls into no-ops, so a second layout is never put on the widget.
// The pages come before ApplyResultInfo, which writes to the density, orbital type, spin and count
// widgets they create.
void CAskForFunc::BuildControls()
{
    if (m_Built)
        return;
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(m_Spacing);

    auto* typeRow = new QHBoxLayout;
    typeRow->addStretch();
    typeRow->addWidget(new QLabel(tr("Type:"), this));
    m_TypeCombo = new TComboBox(this, "function_type");
    // Without cube arithmetic the loop stops after kind 7, "Shielding Density"; with it, kinds 8
    // to 11 follow.
    const int kinds = m_CubeArithmetic ? FunctionKindCount : PlainKindCount;
    for (int kind = 0; kind < kinds; ++kind)
        m_TypeCombo->insertItem(tr(FunctionKindTexts[kind]));
    // The popup is made as long as the list, 8 or 12 rows, so that no kind has to be scrolled to.
    m_TypeCombo->setMaxVisibleItems(kinds);
    typeRow->addWidget(m_TypeCombo);
    typeRow->addStretch();
    mainLayout->addLayout(typeRow);

    m_Pages = new QStackedWidget(this);
    m_Pages->setObjectName(QStringLiteral("function_pages"));
    // The stack numbers its pages in the order they are added: orbital 0, density 1, field 2,
    // shielding 3, cube 4. Code that picks a page by index depends on this order.
    m_Pages->addWidget(BuildOrbitalPage());
    m_Pages->addWidget(BuildDensityPage());
    m_Pages->addWidget(BuildFieldPage());
    m_Pages->addWidget(BuildShieldingPage());
    m_Pages->addWidget(BuildCubePage());
    mainLayout->addWidget(m_Pages);

    ApplyResultInfo();
    UpdateCubeKinds();
    connect(m_TypeCombo, &QComboBox::textActivated, this, &CAskForFunc::KindFuncSlot);
    m_Built = true;
    // textActivated reports only choices made by the user, so the slot is called by hand once to
    // bring the chooser in line with the initial kind.
    KindFuncSlot();
    // Taken last, since the size hint counts only the controls that exist and are not hidden by
    // then.
    setMinimumSize(sizeHint());
}

QWidget* CAskForFunc::BuildOrbitalPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("orbital_page"));
    QVBoxLayout* layout = FunctionPageLayout(page, m_Spacing);
    layout->addWidget(new QLabel(tr("Orbitals:"), page));
    auto* row = new QHBoxLayout;
    // The order of the entries is a contract: OrbitalTypeSlot switches on the current index, and
    // MatchOrbitalType sets it. "Other" stands for any entry the named types do not describe.
    m_OrbitalTypeCombo = ComboOf({tr("HOMO"), tr("LUMO"), tr("HOMO,LUMO"), tr("Occupied"), tr("Virtual"),
                                  tr("All"), tr("Other")},
                                 page, "orbital_type");
    // The alpha occupied count is also the number of the alpha HOMO, so the field agrees with the
    // first entry of the type combo. With 5 occupied orbitals it starts as "5".
    m_OrbitalField = new RInputField(QString::number(m_AlphaOccupied), page, 20, "Orbital Number", "orbital");
    // "Beta" must stay at index 1, which is what IsBeta tests.
    m_SpinCombo = ComboOf({tr("Alpha"), tr("Beta")}, page, "spin_type");
    row->addWidget(m_OrbitalTypeCombo);
    row->addWidget(m_OrbitalField);
    row->addWidget(m_SpinCombo);
    layout->addLayout(row);
    m_CountsLabel = new QLabel(page);
    m_CountsLabel->setObjectName(QStringLiteral("orbital_counts"));
    layout->addWidget(m_CountsLabel);
    // Type and field update each other: typing ends in MatchOrbitalType, which sets the type
    // combo, and picking a type writes the field. This does not loop through the combo, because
    // textActivated stays silent when code changes the index.
    connect(m_OrbitalField, &RInputField::textUpdated, this, &CAskForFunc::OrbitalSlot);
    connect(m_OrbitalTypeCombo, &QComboBox::textActivated, this, &CAskForFunc::OrbitalTypeSlot);
    connect(m_SpinCombo, &QComboBox::textActivated, this, &CAskForFunc::SpinTypeSlot);
    return page;
}

QWidget* CAskForFunc::BuildDensityPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("density_page"));
    QVBoxLayout* layout = FunctionPageLayout(page, m_Spacing);
    m_DensityLabel = new QLabel(tr("Density Matrix:"), page);
    // An entry's index is its bit number in m_DensityBits: SCF is bit 0, MP2 bit 1, CI bit 2 and
    // QCI bit 3. ApplyResultInfo relies on that when it enables the entries.
    m_DensityCombo = ComboOf({tr("SCF"), tr("MP2"), tr("CI"), tr("QCI")}, page, "density_matrix");
    FunctionRow(layout, m_DensityLabel, m_DensityCombo);
    m_FullDensityCheck = new QCheckBox(tr("Use full density matrix"), page);
    m_FullDensityCheck->setObjectName(QStringLiteral("full_density"));
    layout->addWidget(m_FullDensityCheck);
    connect(m_DensityCombo, &QComboBox::textActivated, this, &CAskForFunc::TypeDMSlot);
    connect(m_FullDensityCheck, &QCheckBox::clicked, this, &CAskForFunc::UseFullDMSlot);
    return page;
}

QWidget* CAskForFunc::BuildFieldPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("field_page"));
    m_FieldCombo = ComboOf({tr("X"), tr("Y"), tr("Z")}, page, "field_direction");
    FunctionRow(FunctionPageLayout(page, m_Spacing), new QLabel(tr("Magnetic Field Direction:"), page), m_FieldCombo);
    return page;
}

QWidget* CAskForFunc::BuildShieldingPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("shielding_page"));
    QVBoxLayout* layout = FunctionPageLayout(page, m_Spacing);
    m_TensorCombo = ComboOf({tr("XX"), tr("YY"), tr("ZZ"), tr("XY"), tr("XZ"), tr("YX"), tr("YZ"), tr("ZX"),
                             tr("ZY")},
                            page, "tensor_component");
    FunctionRow(layout, new QLabel(tr("Shielding Tensor Component:"), page), m_TensorCombo);
    m_AtomField = new RInputField(QStringLiteral("1"), page, 10, "Shielding Atom #", "shielding_atom");
    FunctionRow(layout, new QLabel(tr("Atom #:"), page), m_AtomField);
    connect(m_AtomField, &RInputField::textUpdated, this, &CAskForFunc::ShieldingAtomSlot);
    return page;
}

QWidget* CAskForFunc::BuildCubePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("cube_page"));
    QVBoxLayout* layout = FunctionPageLayout(page, m_Spacing);
    // Both cube combos are filled from the same name list, so equal indices in the two mean the
    // same cube.
    m_Cube1Combo = ComboOf(m_CubeNames, page, "cube_1");
    FunctionRow(layout, new QLabel(tr("Cube 1:"), page), m_Cube1Combo);
    m_ScaleLabel = new QLabel(tr("Scale Factor:"), page);
    m_ScaleField = new RInputField(QStringLiteral("1.0"), page, 0, "Scale Factor", "scale_factor");
    m_ScaleField->setValidator(new RDoubleValidator(m_ScaleField));
    FunctionRow(layout, m_ScaleLabel, m_ScaleField);
    m_Cube2Label = new QLabel(tr("Cube 2:"), page);
    m_Cube2Combo = ComboOf(m_CubeNames, page, "cube_2");
    FunctionRow(layout, m_Cube2Label, m_Cube2Combo);
    // Takes up the spare height, so the rows stay together at the top when the page is taller than
    // they need.
    layout->addStretch();
    return page;
}

// Decides from the stored counts and bits alone, without touching a widget. Cube kinds depend only
// on how many cubes are listed; the others depend on the engine kind and on what its results hold.
bool CAskForFunc::KindSelectable(int kind) const
{
    const int cubes = m_CubeNames.size();
    // Subtracting and adding need two cubes, scaling and squaring one. With a single cube listed,
    // kinds 8 and 9 are refused while 10 and 11 are offered. This test comes before the engine
    // tests, so cube arithmetic works without any results.
    if (kind >= SubtractCubes)
        return kind <= AddCubes ? cubes >= 2 : cubes >= 1;
    // Bit 0 of the orbital flags says there are orbitals, bit 1 that there is a beta set. Flags of
    // 1 therefore mean a closed shell and 3 an open one.
    const bool orbitals = (m_OrbitalFlags & 1) != 0;
    const bool betaOrbitals = (m_OrbitalFlags & 2) != 0;
    if (m_EngineKind == 1) {
        switch (kind) {
        case MolecularOrbital: return orbitals;
        case TotalDensity:
        // The low four bits are the four matrices of the density combo, and one of them is enough.
        // A value of 4, CI alone, passes.
        case ElectrostaticPotential: return (m_DensityBits & 0xF) != 0;
        case AlphaDensity: return orbitals && m_DensityBits > 0;
        case BetaDensity: return betaOrbitals && m_DensityBits > 0;
        case SpinDensity: return (m_SpinDensityBits & 0xF) != 0;
        // Below the cube kinds, only current density and shielding density are left for this case.
        default: return m_PropertyDensities;
        }
    }
    if (m_EngineKind == 2) {
        switch (kind) {
        case MolecularOrbital: return orbitals;
        case TotalDensity:
        case ElectrostaticPotential: return true;
        case AlphaDensity:
        case BetaDensity: return betaOrbitals;
        case SpinDensity: return m_SecondEngineSpin != 0;
        default: return false;
        }
    }
    // An engine kind other than 1 or 2 offers no function. The contour dialog creates its chooser
    // with kind 0 and is in this state until results are handed over.
    return false;
}

void CAskForFunc::ApplyResultInfo()
{
    for (int kind = 0; kind < m_TypeCombo->count(); ++kind)
        m_TypeCombo->setSelectable(kind, KindSelectable(kind));
    const bool engine = m_EngineKind == 1;
    m_DensityLabel->setVisible(engine);
    m_DensityCombo->setVisible(engine);
    m_FullDensityCheck->setVisible(engine);
    // These four types name more than one orbital, so they need an owner that accepts several.
    // HOMO, LUMO and Other are left as they are.
    for (int type = HomoLumo; type <= AllOrbitals; ++type)
        m_OrbitalTypeCombo->setSelectable(type, m_MultipleOrbitals);
    int firstMatrix = -1;
    for (int matrix = 0; matrix < 4; ++matrix) {
        // With m_DensityBits of 6, bits 1 and 2 are set: MP2 and CI become selectable, SCF and QCI
        // do not, and firstMatrix ends as 1.
        const bool present = (m_DensityBits & (1 << matrix)) != 0;
        m_DensityCombo->setSelectable(matrix, present);
        if (present && firstMatrix < 0)
            firstMatrix = matrix;
    }
    // The shown matrix is the one asked for: never one the results lack.
    if (firstMatrix >= 0 && !m_DensityCombo->isSelectable(m_DensityCombo->currentIndex()))
        m_DensityCombo->setCurrentIndex(firstMatrix);
    const bool openShell = (m_OrbitalFlags & 2) != 0;
    // A closed shell has alpha orbitals only; a disabled combo left on
    // "Beta" would ask for orbitals past the last one.
    if (!openShell)
        m_SpinCombo->setCurrentIndex(0);
    m_SpinCombo->setEnabled(openShell);
    // Both spins have the same number of orbitals, so each virtual count is the total less that
    // spin's occupied count. With 20 orbitals, 5 alpha and 4 beta occupied, the label shows 15
    // virtual alpha and 16 virtual beta.
    const int alphaVirtual = m_OrbitalCount - m_AlphaOccupied;
    if (openShell)
        m_CountsLabel->setText(QString::asprintf("%d Occ Alpha    %d Occ Beta    %d Virt Alpha    %d Virt Beta",
                                                 m_AlphaOccupied, m_BetaOccupied, alphaVirtual,
                                                 m_OrbitalCount - m_BetaOccupied));
    else
        m_CountsLabel->setText(QString::asprintf("%d Occ    %d Virt", m_AlphaOccupied, alphaVirtual));
}
