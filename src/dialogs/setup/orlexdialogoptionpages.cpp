// The option pages of the second engine's setup dialog: the annealing panel
// of the Job Type page, and the General, Properties and Solvent pages.

#include "dialogs/setup/orlexdialog.h"
#include "dialogs/setup/orlexdialogfields.h"
#include "utils/core/persistentdata.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/groupbox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/widgetutil.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

// Marks an open side of a real field's range. OrlexRealField turns it into the limit of double.
const double OrlexOpen = std::numeric_limits<double>::infinity();
// The top of whole-number fields that have no upper limit of their own.
const int OrlexIntTop = std::numeric_limits<int>::max();

// A row of controls that the enabling rules switch as one.
QWidget* OrlexBox(QWidget* parent, const char* name, QHBoxLayout*& row)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QLatin1String(name));
    // The layout goes back through the reference for the caller to fill, while the returned widget
    // is what is placed on the page and enabled or disabled.
    row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    return box;
}

// One cell of the annealing search grid: a label and its control.
void OrlexLabelled(QGridLayout* grid, int row, int column, QWidget* parent, const QString& text,
    QWidget* control, bool stretch = false)
{
    QHBoxLayout* cell = nullptr;
    QWidget* box = OrlexBox(parent, "anneal_cell", cell);
    // The control was made as a child of the search frame, before its cell existed. Here it moves
    // into the cell, next to its label.
    control->setParent(box);
    cell->addWidget(new QLabel(text, box));
    // Either the control takes the spare width of the cell or an empty stretch does, which keeps
    // label and control together at the left.
    cell->addWidget(control, stretch ? 1 : 0);
    if (!stretch)
        cell->addStretch(1);
    grid->addWidget(box, row, column);
}

// The property table of a general organic solvent: key, text, cell, start
// value and range of each of its seven values, in the job description's
// order.
struct OrlexSolventCell
{
    // The stem of the object names: "_label", "_value" and "_validator" are added to it.
    const char* key;
    // Serves both as the visible label, where it is translated, and as the field's own caption,
    // where it is not.
    const char* text;
    int row;
    // The column of the value. The label goes one column to the left, so this must be at least 1.
    int column;
    const char* initial;
    // The lowest and highest accepted value, both included. An infinite one leaves its side open.
    double bottom;
    double top;
};

// The entries fill the table downwards: four in columns 0 and 1, three in columns 2 and 3. Their
// order also fixes the index in m_solventProperty, so dielectric is number 2 and iofr number 6.
// Moving an entry changes which value belongs to which index, while its row and column only change
// where it is seen. The three fractions are held between 0 and 1, and the dielectric constant
// starts at 1.
const OrlexSolventCell OrlexSolventCells[] = {
    { "alpha", "Alpha", 0, 1, "0.0", -OrlexOpen, OrlexOpen },
    { "beta", "Beta", 1, 1, "0.14", -OrlexOpen, OrlexOpen },
    { "dielectric", "Dielectric", 2, 1, "2.2706", 1.0, OrlexOpen },
    { "facarb", "Fr. Ar. Carbon", 3, 1, "1.0", 0.0, 1.0 },
    { "fehalo", "Fr. EN Halogen", 0, 3, "0.0", 0.0, 1.0 },
    { "gamma", "Surface Tension", 1, 3, "40.62", -OrlexOpen, OrlexOpen },
    { "iofr", "Refraction Index", 2, 3, "1.5011", -OrlexOpen, OrlexOpen },
};

} // namespace

// Fills the panel with three group boxes, one below the other: search options, penalty functions
// and temperature. Stretches after each box share out spare height. Every control is kept in a
// member so that the dialog's data can be loaded into it and read from it.
void COrlexDialog::BuildAnnealingPanel(QFrame* panel)
{
    auto* column = new QVBoxLayout(panel);
    column->setObjectName(QStringLiteral("annbox_layout"));
    column->setSpacing(m_spacing);

    auto* search = new RGroupBox(QStringLiteral("<nobr>Search Options:"), panel, "anneal_search_rbox");
    auto* searchLayout = new QVBoxLayout(search);
    auto* searchFrame = new QFrame(search);
    searchLayout->addWidget(searchFrame);
    auto* grid = new QGridLayout(searchFrame);
    grid->setObjectName(QStringLiteral("anneal_search_grid"));
    grid->setSpacing(m_spacing);
    // The cells use columns 0 to 2. The empty column 3 takes the remaining width and keeps them at
    // the left.
    grid->setColumnStretch(3, 1);
    m_annealMethod = OrlexList(searchFrame, "anneal_method_CB",
        { QStringLiteral("Anneal"), QStringLiteral("Ganneal"), QStringLiteral("Manneal"),
            QStringLiteral("TSanneal") });
    // Positions 4 to 7 repeat positions 0 to 3 with a Hessian, so position 5 (EF + Hessian) is
    // position 1 (EF) plus 4. Position 8 is no quenching. The position is what gets stored, so new
    // entries belong at the end.
    m_annealQuench = OrlexList(searchFrame, "anneal_quench_CB",
        { QStringLiteral("TRUST"), QStringLiteral("EF"), QStringLiteral("BFGS"), QStringLiteral("DFP"),
            QStringLiteral("TRUST + Hessian"), QStringLiteral("EF + Hessian"),
            QStringLiteral("BFGS + Hessian"), QStringLiteral("DFP + Hessian"),
            QStringLiteral("No quenching") });
    m_annealFrequencyOption = OrlexList(searchFrame, "anneal_freqopt_CB",
        { QStringLiteral("None"), QStringLiteral("IR Frequencies"),
            QStringLiteral("IR Frequenecies and Thermo"), QStringLiteral("Lowest IR Frequencies"),
            QStringLiteral("Lowest Hessian Eigenvalues") });
    m_annealRelaxation = OrlexList(searchFrame, "anneal_relax_CB",
        { QStringLiteral("None"), QStringLiteral("Internals"), QStringLiteral("Cartesian") });
    // Whole cycles from 1 to 1000, both included, so 0 is outside the range.
    m_annealNCheck = OrlexIntField(
        searchFrame, "anneal_ncheck_rif", QStringLiteral("10"), 4, "New candidate on cycle", 1, 1000);
    // Here 0 is accepted, since the bottom counts as included unless the call says otherwise.
    m_annealFilter = OrlexRealField(
        searchFrame, "anneal_filter_rif", QStringLiteral("1"), 4, "Nearest candidate filter", 0.0, 1000.0);
    // Only the method list stretches over its cell. The other controls keep their natural width.
    OrlexLabelled(grid, 0, 0, searchFrame, tr("Method:  "), m_annealMethod, true);
    OrlexLabelled(grid, 0, 1, searchFrame, tr("Quenching:  "), m_annealQuench);
    OrlexLabelled(grid, 0, 2, searchFrame, tr("Compute:  "), m_annealFrequencyOption);
    OrlexLabelled(grid, 1, 0, searchFrame, tr("Relaxation:  "), m_annealRelaxation);
    OrlexLabelled(grid, 1, 1, searchFrame, tr("New candidate on cycle"), m_annealNCheck);
    OrlexLabelled(grid, 1, 2, searchFrame, tr("Nearest neighbor filter"), m_annealFilter);
    column->addWidget(search);
    column->addStretch(1);

    auto* penalty = new RGroupBox(QStringLiteral("<nobr>Penalty Functions:"), panel, "anneal_penalty_rbox");
    auto* penaltyLayout = new QVBoxLayout(penalty);
    auto* penaltyFrame = new QFrame(penalty);
    penaltyLayout->addWidget(penaltyFrame);
    auto* rows = new QVBoxLayout(penaltyFrame);
    rows->setObjectName(QStringLiteral("vlayout_anneal_penalty"));
    rows->setSpacing(m_spacing);
    // This penalty function has no settings of its own, so unlike the two below it needs no box
    // beside it.
    m_annealPen1 = OrlexCheckBox(penaltyFrame, "anneal_pen1", tr("Activate close contact penalty function."));
    rows->addWidget(m_annealPen1);
    auto* pen2Row = new QHBoxLayout;
    m_annealPen2
        = OrlexCheckBox(penaltyFrame, "anneal_pen2", tr("Activate conformational penalty function."));
    pen2Row->addWidget(m_annealPen2);
    QHBoxLayout* pen2Box = nullptr;
    // The settings of the second penalty function sit in one box, so that they can be switched
    // together, apart from the check box that activates it.
    m_annealPen2Box = OrlexBox(penaltyFrame, "anneal_pen2tol_hbox", pen2Box);
    m_annealPen2Group
        = OrlexCheckBox(m_annealPen2Box, "anneal_pen2_group", tr("Apply to separate groups only."));
    m_annealPen2Tolerance = OrlexRealField(m_annealPen2Box, "anneal_pen2_tol", QStringLiteral("0.2"), 4,
        "PEN2 tolerance (Angstroms)", 0.0, 1000.0);
    pen2Box->addWidget(m_annealPen2Group);
    pen2Box->addWidget(new QLabel(tr("Relative tolerance on bond length"), m_annealPen2Box));
    pen2Box->addWidget(m_annealPen2Tolerance);
    pen2Row->addWidget(m_annealPen2Box);
    pen2Row->addStretch(1);
    rows->addLayout(pen2Row);
    auto* penARow = new QHBoxLayout;
    m_annealPenA
        = OrlexCheckBox(penaltyFrame, "anneal_pena", tr("Activate moment of inertia penalty function."));
    penARow->addWidget(m_annealPenA);
    QHBoxLayout* penABox = nullptr;
    m_annealPenABox = OrlexBox(penaltyFrame, "anneal_penatol_hbox", penABox);
    // The last argument leaves out the bottom: the threshold must be above 1.0, and 1.0 itself is
    // not accepted. It starts at 1.1.
    m_annealPenATolerance = OrlexRealField(
        m_annealPenABox, "anneal_pena_tol", QStringLiteral("1.1"), 4, "PENA threshold", 1.0, 1000.0, false);
    penABox->addWidget(new QLabel(tr("Relative threshold on moment of inertia"), m_annealPenABox));
    penABox->addWidget(m_annealPenATolerance);
    penARow->addWidget(m_annealPenABox);
    penARow->addStretch(1);
    rows->addLayout(penARow);
    column->addWidget(penalty);
    column->addStretch(1);

    auto* temperature
        = new RGroupBox(QStringLiteral("<nobr>Temperature (kcal/mol):"), panel, "anneal_temp_rbox");
    auto* temperatureLayout = new QVBoxLayout(temperature);
    auto* temperatureFrame = new QFrame(temperature);
    temperatureLayout->addWidget(temperatureFrame);
    auto* temperatureRow = new QHBoxLayout(temperatureFrame);
    temperatureRow->setObjectName(QStringLiteral("vlayout_anneal_temp"));
    m_annealTemperature = OrlexRealField(temperatureFrame, "initial_temperature", QStringLiteral("50"), 4,
        "Initial temperature", 0.0, 10000.0);
    // A fraction from 0 to 1, with both ends accepted.
    m_annealTLaw = OrlexRealField(
        temperatureFrame, "temp_decay_rate", QStringLiteral("0.3"), 4, "Rate of decay", 0.0, 1.0);
    m_annealSigma = OrlexRealField(temperatureFrame, "thermalization_criterion", QStringLiteral("0.1"), 4,
        "Thermalization criterion", 0.0, 1000.0);
    // Pairs each label with its field, in the order shown from left to right.
    const std::pair<const char*, RInputField*> fields[] = { { "Initial temperature", m_annealTemperature },
        { "Rate of decay", m_annealTLaw }, { "Thermalization criterion", m_annealSigma } };
    bool first = true;
    for (const auto& field : fields) {
        // The gap goes between fields only. A gap before the first one would indent the whole row.
        if (!first)
            temperatureRow->addSpacing(12);
        first = false;
        temperatureRow->addWidget(new QLabel(tr(field.first), temperatureFrame));
        temperatureRow->addWidget(field.second);
    }
    temperatureRow->addStretch(1);
    column->addWidget(temperature);
    column->addStretch(1);
}

// Holds the time limit, the gradient norm and five check boxes. The first two follow one pattern:
// a list of choices, and beside it a box with the value that belongs to the last choice,
// "Specify...".
void COrlexDialog::BuildGeneralPage(QFrame* page)
{
    auto* column = new QVBoxLayout(page);
    column->setObjectName(QStringLiteral("general_layout"));
    column->setSpacing(m_spacing);

    auto* timeRow = new QHBoxLayout;
    m_timeOption = OrlexList(page, "time_allowed",
        { QStringLiteral("Use default time limit"), QStringLiteral("No time limit"),
            QStringLiteral("Specify time limit...") });
    timeRow->addWidget(m_timeOption);
    QHBoxLayout* timeBox = nullptr;
    // The label, number and unit share this box, so that one call can enable or disable the whole
    // time limit.
    m_timeBox = OrlexBox(page, "time_hbox", timeBox);
    timeBox->addWidget(NamedLabel(tr("Time Limit ="), m_timeBox, "time_label"));
    // The bottom of 0 is excluded, so the smallest time limit is 1, in whichever unit is chosen.
    m_timeValue = OrlexIntField(m_timeBox, "time_value", QStringLiteral("1"), 4, "Time Limit", 0, OrlexIntTop,
        false, "time_validator");
    m_timeValue->setWhatsThis(tr("Enter a time limit."));
    timeBox->addWidget(m_timeValue);
    // The number is stored apart from its unit: 90 with position 1 means 90 minutes. Reordering
    // the list would change the meaning of stored limits.
    m_timeUnits = OrlexList(m_timeBox, "time_units",
        { QStringLiteral("seconds"), QStringLiteral("minutes"), QStringLiteral("hours"),
            QStringLiteral("days") });
    timeBox->addWidget(m_timeUnits);
    timeRow->addWidget(m_timeBox);
    timeRow->addStretch(1);
    column->addLayout(timeRow);

    auto* gnormRow = new QHBoxLayout;
    m_gnormOption = OrlexList(page, "rmsgnorm_options",
        { QStringLiteral("Use default RMS Gnorm"), QStringLiteral("Specify RMS Gnorm...") });
    gnormRow->addWidget(m_gnormOption);
    QHBoxLayout* gnormBox = nullptr;
    m_gnormBox = OrlexBox(page, "rmsgnorm_hbox", gnormBox);
    gnormBox->addWidget(NamedLabel(tr("RMS Gradient Norm Tolerence ="), m_gnormBox, "rmsgnorm_label"));
    // Any real number above zero. Zero itself is excluded and the top is open.
    m_gnorm = OrlexRealField(m_gnormBox, "rmsgnorm", QStringLiteral("0.1"), 4, "RMS Gradient Norm Tolerence",
        0.0, OrlexOpen, false);
    m_gnorm->setWhatsThis(
        tr("Enter the target RMS Gradient Norm. The default value is reasonable for most calculations."));
    gnormBox->addWidget(m_gnorm);
    gnormRow->addWidget(m_gnormBox);
    gnormRow->addStretch(1);
    column->addLayout(gnormRow);

    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("general_grid"));
    // Column 1 is an empty gap of 18 pixels between the two columns of check boxes, and column 3
    // takes the spare width.
    grid->setColumnMinimumWidth(1, 18);
    grid->setColumnStretch(3, 1);
    m_qcscf = OrlexCheckBox(page, "qcscf", tr("Use Quadratically Convergent SCF"),
        tr("Use <b>QCSCF</b> when a calculation fails to converge."));
    m_minimizeVis = OrlexCheckBox(page, "minvis", tr("Reduce Size of Visualization (.vis) File"),
        tr("Don't write MO and density information to visualization file."));
    m_noArchive = OrlexCheckBox(
        page, "noarc", tr("Don't Write Archive (.arc) File"), tr("Don't write archive (.arc) file."));
    m_noOutput = OrlexCheckBox(
        page, "noout", tr("Don't Write Output (.out) File"), tr("Don't write output (.out) file."));
    m_noVis = OrlexCheckBox(page, "novis", tr("Don't Write Visualization (.vis) File"),
        tr("Don't write visualization (.vis) file."));
    // The left column holds the calculation and visualization size options, the right one the
    // three files that can be left out.
    grid->addWidget(m_qcscf, 0, 0);
    grid->addWidget(m_minimizeVis, 1, 0);
    grid->addWidget(m_noArchive, 0, 2);
    grid->addWidget(m_noOutput, 1, 2);
    grid->addWidget(m_noVis, 2, 2);
    column->addLayout(grid);
    column->addStretch(1);
}

// Three check boxes that do not depend on each other on this page, aligned to the top left by the
// stretch below them.
void COrlexDialog::BuildPropertiesPage(QFrame* page)
{
    auto* column = new QVBoxLayout(page);
    column->setObjectName(QStringLiteral("properties_layout"));
    m_bondOrders = OrlexCheckBox(page, "bonds", tr("Calculate Bond Orders"), tr("Calculate Bond Orders."));
    m_espCharges = OrlexCheckBox(
        page, "esp", tr("Calculate ESP Charges"), tr("Calculate ESP charges at the end of the calculation."));
    m_marlune = OrlexCheckBox(page, "marlune", tr("Generate Output for Marlune"),
        tr("Calculate a number of additional properties suitable for input to the Marlune QSAR "
           "program."));
    for (QCheckBox* box : { m_bondOrders, m_espCharges, m_marlune })
        column->addWidget(box, 0, Qt::AlignLeft);
    column->addStretch(1);
}

// Puts the choice of solvation method above a stack with the settings for it. The stack has three
// pages: an empty one, the COSMO values, and a page for solvent models with a solvent list, the
// table of solvent properties and the free energy row.
void COrlexDialog::BuildSolventPage(QFrame* page)
{
    auto* column = new QVBoxLayout(page);
    column->setObjectName(QStringLiteral("solvation_vlayout"));
    column->setSpacing(m_spacing);
    auto* methodRow = new QHBoxLayout;
    QLabel* methodLabel = NamedLabel(tr("Solvation:"), page, "solvation_label");
    methodLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    methodRow->addWidget(methodLabel);
    // The list has six entries but the stack only three pages, so a list position cannot simply be
    // used as a page number: positions 3 to 5 would name pages that do not exist.
    m_solvation = OrlexList(page, "solvation",
        { QStringLiteral("None"), QStringLiteral("COSMO"), QStringLiteral("SM5.2R"), QStringLiteral("SM5.2"),
            QStringLiteral("SM5CR"), QStringLiteral("SM5C") },
        tr("Select a Solvation Method."));
    methodRow->addWidget(m_solvation);
    methodRow->addStretch(1);
    column->addLayout(methodRow);

    m_solvationStack = new QStackedWidget(page);
    m_solvationStack->setObjectName(QStringLiteral("solvation_ws"));
    // Page 0 is an empty label, so that the stack has something to show when there are no
    // settings.
    m_solvationStack->insertWidget(0, NamedLabel(QString(), m_solvationStack, "solvation_empty"));

    auto* cosmo = new QFrame(m_solvationStack);
    cosmo->setObjectName(QStringLiteral("cosmo_frame"));
    auto* cosmoGrid = new QGridLayout(cosmo);
    cosmoGrid->setObjectName(QStringLiteral("cosmo_grid"));
    cosmoGrid->setColumnStretch(2, 1);
    cosmoGrid->setRowStretch(3, 1);
    // All three COSMO fields are open on both sides. The page sets no physical limits, and
    // negative numbers are accepted too.
    m_cosmoDielectric = OrlexRealField(cosmo, "dielec", QStringLiteral("78.355"), 10,
        "COSMO dielectric constant", -OrlexOpen, OrlexOpen, true, "dielec_validator");
    m_cosmoRefraction = OrlexRealField(cosmo, "refract", QStringLiteral("1.3328"), 10,
        "COSMO index of refraction", -OrlexOpen, OrlexOpen, true, "fract_validator");
    m_cosmoRadius = OrlexRealField(cosmo, "rsolv", QStringLiteral("0.5"), 10, "COSMO radius of solvation",
        -OrlexOpen, OrlexOpen, true, "rsolv_validator");
    const std::pair<const char*, RInputField*> cosmoRows[]
        = { { "Dielectric Constant:  ", m_cosmoDielectric }, { "Index of Refraction:  ", m_cosmoRefraction },
              { "Solvation Radius:  ", m_cosmoRadius } };
    int row = 0;
    // Each label and its field share a row: 0 for the dielectric constant, 1 for the refraction
    // index and 2 for the radius. Row 3 is empty and takes the spare height.
    for (const auto& entry : cosmoRows) {
        cosmoGrid->addWidget(new QLabel(tr(entry.first), cosmo), row, 0);
        cosmoGrid->addWidget(entry.second, row, 1);
        ++row;
    }
    // The size hint is taken only now that the grid is full. Taken earlier, it would be that of an
    // empty frame.
    cosmo->setMinimumSize(cosmo->sizeHint());
    m_solvationStack->insertWidget(1, cosmo);

    auto* model = new QFrame(m_solvationStack);
    model->setObjectName(QStringLiteral("solvation_model_frame"));
    auto* modelColumn = new QVBoxLayout(model);
    modelColumn->setSpacing(m_spacing);
    auto* solventRow = new QHBoxLayout;
    QLabel* solventLabel = NamedLabel(tr("Solvent:  "), model, "solvent_label");
    solventLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    solventRow->addWidget(solventLabel);
    // Water and genorg always hold positions 0 and 1, so the first name from the persistent data
    // is at position 2. Code that tells a general organic solvent by its position relies on this
    // order.
    QStringList solvents = { QStringLiteral("water"), QStringLiteral("genorg") };
    solvents += GlobalPersistentData()->GetSolventNames(false);
    m_solvent = OrlexList(model, "solvent", solvents);
    solventRow->addWidget(m_solvent);
    solventRow->addStretch(1);
    modelColumn->addLayout(solventRow);
    // This creates m_solventTable, so it must run before the table is added to the layout on the
    // next line.
    BuildSolventTable(model);
    modelColumn->addWidget(m_solventTable, 0, Qt::AlignLeft);
    auto* freeEnergyRow = new QHBoxLayout;
    m_trueSolvation = OrlexCheckBox(model, "truesolvation", tr("Calculate True Solvation Free Energy."),
        tr("Use to calculate solvation free energy.  Requires an entry for gas-phase Heat "
           "of Formation"));
    // The label is kept in a member like its field, so that both can be switched together.
    m_gasHofLabel = NamedLabel(tr("Use gas-phase Heat of Formation:  "), model, "gashof_label");
    m_gasHofLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Open on both sides, because a heat of formation may well be negative.
    m_gasHof = OrlexRealField(
        model, "gashof", QStringLiteral("0.0"), 10, "Gas-phase Heat of Formation", -OrlexOpen, OrlexOpen);
    freeEnergyRow->addWidget(m_trueSolvation);
    freeEnergyRow->addWidget(m_gasHofLabel);
    freeEnergyRow->addWidget(m_gasHof);
    freeEnergyRow->addStretch(1);
    modelColumn->addLayout(freeEnergyRow);
    modelColumn->addStretch(1);
    // As for the COSMO frame, this must wait until all rows are in place, the table with its fixed
    // height included.
    model->setMinimumSize(model->sizeHint());
    m_solvationStack->insertWidget(2, model);
    // Starts on the empty page, which agrees with "None" at position 0 of the method list.
    m_solvationStack->setCurrentIndex(0);
    column->addWidget(m_solvationStack);
    column->addStretch(1);
}

// Uses a table widget as a plain grid of labels and fields. Headers, grid lines, frame and scroll
// bars are turned off, each cell gets a widget instead of an item, and at the end the table is
// sized to its contents.
void COrlexDialog::BuildSolventTable(QWidget* parent)
{
    // Of the 16 cells, the seven properties use 14, a label and a field each. The last two cells
    // of the bottom row stay blank.
    m_solventTable = new QTableWidget(4, 4, parent);
    m_solventTable->setObjectName(QStringLiteral("solventprops_table"));
    m_solventTable->setSelectionMode(QAbstractItemView::NoSelection);
    // The table itself takes no focus, so Tab does not stop at it. The input fields in its cells
    // have focus policies of their own.
    m_solventTable->setFocusPolicy(Qt::NoFocus);
    m_solventTable->horizontalHeader()->hide();
    m_solventTable->verticalHeader()->hide();
    m_solventTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_solventTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_solventTable->setShowGrid(false);
    m_solventTable->setFrameStyle(QFrame::NoFrame);
    m_solventTable->setContentsMargins(0, 0, 0, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Every cell first gets an empty label. Where a property follows, setCellWidget
            // replaces that label and the table deletes it, so no pointer to a blank may be kept.
            QLabel* blank = NamedLabel(QString(), m_solventTable, "blank_label");
            blank->setAlignment(Qt::AlignCenter);
            m_solventTable->setCellWidget(r, c, blank);
        }
    int index = 0;
    for (const OrlexSolventCell& property : OrlexSolventCells) {
        const QByteArray key(property.key);
        QLabel* label = NamedLabel(tr(property.text), m_solventTable, (key + "_label").constData());
        label->setAlignment(Qt::AlignCenter);
        // The label goes to the left of its value: a property in column 3 has its label in column
        // 2.
        m_solventTable->setCellWidget(property.row, property.column - 1, label);
        RInputField* field
            = OrlexRealField(m_solventTable, (key + "_value").constData(), QLatin1String(property.initial),
                10, property.text, property.bottom, property.top, true, (key + "_validator").constData());
        field->setAlignment(Qt::AlignCenter);
        m_solventTable->setCellWidget(property.row, property.column, field);
        // The counter follows the order of OrlexSolventCells, not the place in the grid, so
        // m_solventProperty needs room for as many fields as that table has entries.
        m_solventProperty[index++] = field;
    }
    // The sizes come from the cell widgets, so both calls must follow the loop above and precede
    // the sums below.
    m_solventTable->resizeColumnsToContents();
    m_solventTable->resizeRowsToContents();
    // With no headers, frame or margins, the sums of the column widths and row heights are the
    // full size of the table.
    int width = 0;
    for (int c = 0; c < 4; ++c)
        width += m_solventTable->columnWidth(c);
    int height = 0;
    for (int r = 0; r < 4; ++r)
        height += m_solventTable->rowHeight(r);
    // Everything shows: the table never scrolls.
    m_solventTable->setMinimumWidth(width);
    // The height is fixed, while the width is only a minimum and may grow with the layout.
    m_solventTable->setFixedHeight(height);
}
