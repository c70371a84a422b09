// The Job Type page with its panels (the annealing panel excepted), and the
// Method, Title and Comment pages of the second engine's setup dialog.

#include "dialogs/setup/ciwidget.h"
#include "dialogs/setup/orlexdialog.h"
#include "dialogs/setup/orlexdialogfields.h"
#include "dialogs/setup/rcwidget.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/widgetutil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

// Creates the controls of these pages and panels, lays them out, and keeps them in dialog members
// that GetDialogData and SetDialogData later read and fill. BuildJobTypePage is the entry for the
// job settings: it makes the list and a stack, then has one builder after another fill a frame for
// that stack. Choices are exchanged as list positions or button ids, so the order of entries here
// is part of the stored description. The builders connect no signals, and both stacks start on an
// empty page.
const int OrlexIntMax = std::numeric_limits<int>::max();

// The parent owns the frame, so callers never delete it. It comes back without a layout; the
// builder that receives it installs one.
QFrame* OrlexPanel(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

} // namespace

// The list has ten job types but the stack has seven pages, so a list position can't serve as a
// page index. Annealing, for instance, is position 5 in the list while its panel is page 3, and
// Reaction Grid is position 9 with its panel on page 6.
void COrlexDialog::BuildJobTypePage(QFrame* page)
{
    auto* column = new QVBoxLayout(page);
    column->setObjectName(QStringLiteral("jobtype_layout"));
    column->setSpacing(m_spacing);
    // GetDialogData stores the position in this list, not the text. Inserting or reordering
    // entries would change the meaning of descriptions already stored; an entry added at the end
    // leaves the existing positions alone.
    m_jobType = OrlexList(page, "jobtype",
        { QStringLiteral("Energy"), QStringLiteral("Optimization"), QStringLiteral("Frequency"),
            QStringLiteral("Opt+Freq"), QStringLiteral("Reaction Path"), QStringLiteral("Annealing"),
            QStringLiteral("IRC"), QStringLiteral("Steepest Descent Path"), QStringLiteral("Chain"),
            QStringLiteral("Reaction Grid") },
        tr("Select the type of calculation."));
    column->addWidget(m_jobType, 0, Qt::AlignLeft);
    m_jobTypeStack = new QStackedWidget(page);
    m_jobTypeStack->setObjectName(QStringLiteral("jobtype_ws"));
    column->addWidget(m_jobTypeStack);
    // The stretch takes the spare height, which keeps the list and the panel at the top of the
    // page.
    column->addStretch(1);

    // The empty label gives page 0 nothing to set. The pages must be inserted in rising order: Qt
    // appends a widget whose index lies beyond the current count, so inserting page 3 before page
    // 2 would give it another index than the one written.
    m_jobTypeStack->insertWidget(0, NamedLabel(QString(), m_jobTypeStack, "jobtype_empty"));
    QFrame* optimization = OrlexPanel(m_jobTypeStack, "opt_frame");
    BuildOptimizationPanel(optimization);
    m_jobTypeStack->insertWidget(1, optimization);
    m_reactionPath = new CRCWidget(tr("Reaction Path Coordinate"), m_jobTypeStack, "rxnpath_widget");
    m_jobTypeStack->insertWidget(2, m_reactionPath);
    // This panel is built along with the others although page 0 is shown at first, because the two
    // copies in GetDialogData and SetDialogData touch the controls of every panel without testing
    // for null.
    QFrame* annealing = OrlexPanel(m_jobTypeStack, "annbox_frame");
    BuildAnnealingPanel(annealing);
    m_jobTypeStack->insertWidget(3, annealing);
    QFrame* irc = OrlexPanel(m_jobTypeStack, "irc_frame");
    BuildIRCPanel(irc);
    m_jobTypeStack->insertWidget(4, irc);
    QFrame* chain = OrlexPanel(m_jobTypeStack, "chain_frame");
    BuildChainPanel(chain);
    m_jobTypeStack->insertWidget(5, chain);
    QFrame* grid = OrlexPanel(m_jobTypeStack, "grid_frame");
    BuildGridPanel(grid);
    m_jobTypeStack->insertWidget(6, grid);
    m_jobTypeStack->setCurrentIndex(0);
}

// Optimization and frequency settings share this one panel. The two optimization labels are kept
// in members, unlike the labels of the IRC panel, so they can still be reached together with their
// lists after building.
void COrlexDialog::BuildOptimizationPanel(QFrame* panel)
{
    auto* grid = new QGridLayout(panel);
    grid->setObjectName(QStringLiteral("opt_grid"));
    grid->setSpacing(m_spacing);
    m_optTypeLabel = NamedLabel(tr("Minimize:"), panel, "opttype_label");
    m_optType = OrlexList(panel, "opttype", { QStringLiteral("Energy"), QStringLiteral("Gradient") },
        tr("Choose <b>Energy</b> to find a Minimum on the PE surface, or choose <b>Gradient</b> "
           "to locate a Transition State."));
    m_optAlgorithmLabel = NamedLabel(tr("Using:"), panel, "optalg_label");
    m_optAlgorithm = OrlexList(panel, "optalg",
        { QStringLiteral("TRUST"), QStringLiteral("EF"), QStringLiteral("Hessian"),
            QStringLiteral("BFGS (Energy min. only)"), QStringLiteral("DFP (Energy min. only)") },
        tr("Use the TRUST algorithm in most cases."));
    m_frequencyOption = OrlexList(panel, "freq_opt",
        { QStringLiteral("IR Frequencies Only"),
            QStringLiteral("IR Frequencies and Thermodynamic Properties"),
            QStringLiteral("Lowest IR Frequencies Only (faster)"),
            QStringLiteral("Lowest Hessian Eigenvalues Only (faster)") },
        tr("Options for frequency calcuations."));
    grid->addWidget(m_optTypeLabel, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_optType, 0, 1);
    grid->addWidget(m_optAlgorithmLabel, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_optAlgorithm, 1, 1);
    // Spans one row and both columns, since this list has no label of its own.
    grid->addWidget(m_frequencyOption, 2, 0, 1, 2, Qt::AlignLeft);
    // Column 2 and row 3 hold no widget. Giving them the stretch collects the spare space there
    // and keeps the controls together at the top left. A new row must move the row stretch down
    // with it.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
}

void COrlexDialog::BuildIRCPanel(QFrame* panel)
{
    auto* grid = new QGridLayout(panel);
    grid->setObjectName(QStringLiteral("irc_grid"));
    grid->setSpacing(m_spacing);
    m_traverseVector
        = OrlexIntField(panel, "tv", QStringLiteral("1"), 4, "Traverse Vector", 0, OrlexIntMax, false);
    m_traverseVector->setWhatsThis(tr("Enter the number of the vector that IRC will follow."));
    // The position goes into m_ircReverse, so forward has to stay 0 and reverse 1.
    m_direction = OrlexList(panel, "direction", { QStringLiteral("forward"), QStringLiteral("reverse") },
        tr("Enter the Traverse Vector Direction."));
    // The check box doubles as the label of the field beside it in row 2. GetDialogData copies the
    // two independently, so a step size is kept even while the box is unchecked.
    m_usePathStep = OrlexCheckBox(panel, "use_path_step", tr("Step size (Angstroms) "));
    m_pathStep = OrlexRealField(
        panel, "irc_path_step", QStringLiteral("1.0"), 6, "IRC/Path step (Angstroms)", 0.0, 1000.0);
    m_ircThermo = OrlexCheckBox(panel, "irc_thermo", tr("Compute thermodynamic properties."),
        tr("Compute thermodyanic properties with IRC."));
    grid->addWidget(
        NamedLabel(tr("Traverse Vector ="), panel, "tv_label"), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_traverseVector, 0, 1, Qt::AlignLeft);
    grid->addWidget(
        NamedLabel(tr("Direction:"), panel, "direction_label"), 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_direction, 1, 1, Qt::AlignLeft);
    grid->addWidget(m_usePathStep, 2, 0);
    grid->addWidget(m_pathStep, 2, 1, Qt::AlignLeft);
    grid->addWidget(m_ircThermo, 3, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);
}

void COrlexDialog::BuildChainPanel(QFrame* panel)
{
    auto* column = new QVBoxLayout(panel);
    column->setObjectName(QStringLiteral("chain_layout"));
    column->setSpacing(m_spacing);
    // The group only manages the checked state and the ids. The radio buttons themselves belong to
    // the panel, which is passed as their parent.
    m_chainType = new QButtonGroup(panel);
    m_chainType->setObjectName(QStringLiteral("chain_type_group"));
    m_chainType->setExclusive(true);
    const std::pair<const char*, const char*> choices[] = {
        { "Search for highest energy stationary point along chain",
            "Determine just the hightest TS along chain." },
        { "Search for all stationary points along chain", "Study each stationary point along chain." },
        { "Just generate starting node geometries along chain",
            "Generate starting point only.\nUseful for checking starting geometries." },
    };
    // Ids are given explicitly and follow the array, 0 to 2. They are what checkedId() returns and
    // the description stores; without them Qt would assign negative ids of its own. Reordering the
    // array therefore changes the meaning of stored values.
    int id = 0;
    for (const auto& choice : choices) {
        auto* radio = new QRadioButton(tr(choice.first), panel);
        radio->setObjectName(QString::asprintf("chain_type%d", id));
        radio->setWhatsThis(tr(choice.second));
        // The id is raised only here, after the object name has used it, so chain_type0 is the
        // button with id 0.
        m_chainType->addButton(radio, id++);
        column->addWidget(radio);
    }
    // Created without a parent; addLayout below hands it to the column, which then owns it.
    auto* nodesRow = new QHBoxLayout;
    // No spacing, so the field follows directly on the "N = " that ends the check box text.
    nodesRow->setSpacing(0);
    m_chainNodesCheck = OrlexCheckBox(panel, "chainstartnodes_check",
        tr("Specify number of starting geometries to generate along chain, N = "),
        tr("Enter the number of starting geometries to be generated for the\nchain "
           "search.  Default is the number of geometries provided."));
    m_chainNodes = OrlexIntField(
        panel, "chainstartnodes_input", QStringLiteral("2"), 4, "Chain Start Nodes", 2, OrlexIntMax);
    nodesRow->addWidget(m_chainNodesCheck);
    nodesRow->addWidget(m_chainNodes);
    nodesRow->addStretch(1);
    column->addLayout(nodesRow);
    m_chainOptimizeFirst = OrlexCheckBox(panel, "chain_optleft", tr("Optimize First Input Geometry"),
        tr("Optimize first geometry before forming the chain."));
    m_chainOptimizeLast = OrlexCheckBox(panel, "chain_optright", tr("Optimize Last Input Geometry"),
        tr("Optimize final geometry before forming the chain."));
    column->addWidget(m_chainOptimizeFirst);
    column->addWidget(m_chainOptimizeLast);
    auto* computeRow = new QHBoxLayout;
    computeRow->addWidget(NamedLabel(tr("Compute:  "), panel, "chain_freqopt_label"));
    // None comes first here, so the positions are one higher than in the list of the optimization
    // panel: IR Frequencies Only is 1 here and 0 there. A position can't be copied from one list
    // to the other unchanged.
    m_chainFrequencyOption = OrlexList(panel, "chain_freqopt_CB",
        { QStringLiteral("None"), QStringLiteral("IR Frequencies Only"),
            QStringLiteral("IR Frequencies and Thermodynamic Properties"),
            QStringLiteral("Lowest IR Frequencies Only (faster)") });
    computeRow->addWidget(m_chainFrequencyOption);
    computeRow->addStretch(1);
    column->addLayout(computeRow);
    column->addStretch(1);
}

// Equal stretches on both sides centre the pair of coordinates. Their array indexes, 0 and 1, are
// the same ones used for m_reactionGrid in the description, so swapping the widgets would swap the
// stored coordinates.
void COrlexDialog::BuildGridPanel(QFrame* panel)
{
    auto* row = new QHBoxLayout(panel);
    row->setObjectName(QStringLiteral("grid_layout"));
    row->setSpacing(5);
    row->addStretch(1);
    m_reactionGrid[0] = new CRCWidget(tr("Reaction Grid Coordinate 1"), panel, "rxngrid1_widget");
    m_reactionGrid[1] = new CRCWidget(tr("Reaction Grid Coordinate 2"), panel, "rxngrid2_widget");
    row->addWidget(m_reactionGrid[0]);
    row->addWidget(m_reactionGrid[1]);
    row->addStretch(1);
}

// The page puts two lists in a row above a stack that has an empty page 0 and the CI widget as
// page 1.
void COrlexDialog::BuildMethodPage(QFrame* page)
{
    auto* column = new QVBoxLayout(page);
    column->setObjectName(QStringLiteral("method_layout"));
    column->setSpacing(m_spacing);
    auto* row = new QHBoxLayout;
    row->setSpacing(m_spacing);
    row->addWidget(NamedLabel(tr("Model:"), page, "model_label"));
    // Stored by position like the job type, so AM1 is 0 and RM1 is 9; the same care applies to
    // reordering.
    m_model = OrlexList(page, "model",
        { QStringLiteral("AM1"), QStringLiteral("SAM1"), QStringLiteral("SAM1/d"), QStringLiteral("MNDO/d"),
            QStringLiteral("MNDO"), QStringLiteral("MNDOC"), QStringLiteral("MINDO/3"), QStringLiteral("PM3"),
            QStringLiteral("PM6"), QStringLiteral("RM1") });
    row->addWidget(m_model);
    row->addSpacing(12);
    row->addWidget(NamedLabel(tr("Wavefunction:"), page, "wavefunction_label"));
    // Three choices face two stack pages: C.I. is position 2, while the CI widget is page 1. The
    // position must be translated before it can select a page.
    m_wavefunction = OrlexList(page, "wavefunction",
        { QStringLiteral("Restricted HF"), QStringLiteral("Unrestricted HF"), QStringLiteral("C.I.") });
    row->addWidget(m_wavefunction);
    row->addStretch(1);
    column->addLayout(row);
    column->addSpacing(12);
    m_ciStack = new QStackedWidget(page);
    m_ciStack->setObjectName(QStringLiteral("ci_ws"));
    m_ciStack->insertWidget(0, NamedLabel(QString(), m_ciStack, "ci_empty"));
    // Created even though the empty page is in front, since GetDialogData asks it for its data
    // whichever page is showing.
    m_ciWidget = new CCIWidget(m_ciStack, "ci widget");
    m_ciStack->insertWidget(1, m_ciWidget);
    m_ciStack->setCurrentIndex(0);
    column->addWidget(m_ciStack);
    column->addStretch(1);
}

// The heading's tags make the label show rich text, with nobr keeping it on one line. The edit
// itself holds a single line of plain text, which GetDialogData takes over unchanged.
void COrlexDialog::BuildTitlePage(QFrame* page)
{
    auto* column = new QVBoxLayout(page);
    column->setObjectName(QStringLiteral("title_layout"));
    column->addWidget(NamedLabel(QStringLiteral("<nobr><b>Job Title:"), page, "title_heading"));
    m_titleEdit = new QLineEdit(page);
    m_titleEdit->setObjectName(QStringLiteral("title_edit"));
    column->addWidget(m_titleEdit);
    column->addStretch(1);
}

// Laid out like the title page. The comment is a single line as well, because a QLineEdit has no
// line breaks.
void COrlexDialog::BuildCommentPage(QFrame* page)
{
    auto* column = new QVBoxLayout(page);
    column->setObjectName(QStringLiteral("comment_layout"));
    column->addWidget(NamedLabel(QStringLiteral("<nobr><b>Job Comment:"), page, "comment_heading"));
    m_commentEdit = new QLineEdit(page);
    m_commentEdit->setObjectName(QStringLiteral("comment_edit"));
    column->addWidget(m_commentEdit);
    column->addStretch(1);
}
