// The controls of one model layer on the "Method" tab: the method row, the
// charge and spin row and the pages of the layer's option stack.

#include "dialogs/setup/duvardialog.h"

#include "utils/core/persistentdata.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

const Qt::Alignment LeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment RightCentred = Qt::AlignRight | Qt::AlignVCenter;

// The pattern is a printf format with one %d for the layer: "charge%d_label" with layer 2 gives
// "charge2_label". This keeps the names of the same control apart between layers.
QString LayerText(const char* pattern, int layer)
{
    return QString::asprintf(pattern, layer);
}

// The caption is shown as passed, so callers translate it first. The box belongs to the parent,
// and the layer's field merely points to it.
QCheckBox* LayerCheckBox(const QString& caption, QWidget* parent, const char* pattern, int layer)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(LayerText(pattern, layer));
    return box;
}

QLabel* LayerLabel(const QString& text, QWidget* parent, const char* pattern, int layer)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(LayerText(pattern, layer));
    return label;
}

// A row of a label and a field that keeps to the left of its cell.
QHBoxLayout* LabelledRow(QLabel* label, QWidget* field)
{
    // Created without a parent; the layout it is added to with addLayout takes ownership.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label, 0, RightCentred);
    row->addWidget(field, 0, RightCentred);
    row->addStretch();
    return row;
}

// The borderless column every option frame of a layer stacks its controls in.
QVBoxLayout* OptionColumn(QFrame* frame, int spacing)
{
    // Passing the frame installs the column as its layout. A widget holds one layout, so this is
    // for frames that have none yet.
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

} // namespace

// Creates every method control a layer may need, side by side in one row, and stores them in the
// layer's fields. Just the label and the excited-state box start out visible; the others are
// hidden at the end, and whoever loads or changes the method has to show those that apply.
void CDuvarDialog::BuildMethodRow(QFrame* frame, int layer)
{
    CDuvarLayerControls& c = Layer(layer);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_dialogSpacing);

    // The nobr tag makes QLabel read the text as rich text and keeps it on one line.
    c.methodLabel = LayerLabel(tr("<nobr>Method:"), frame, "method%d_label", layer);
    row->addWidget(c.methodLabel);
    row->addSpacing(m_dialogSpacing);
    c.excited = LayerCombo(frame, "excited%d", layer,
                           {"Ground State", "ZINDO", "CIS", "SAC-CI", "TD-SCF", "EOM-CCSD"});
    row->addWidget(c.excited);

    c.method = LayerCombo(frame, "method%d", layer,
                          {"Mechanics...", "Semi-empirical...", "Hartree-Fock", "DFT...", "MP2", "MP4", "CCSD",
                           "BD", "CASSCF", "Compound...", "External job...", "Custom..."});
    // Lets the popup show the whole list without scrolling. QComboBox shows 10 entries by default,
    // and this list has 12. Taking the number from count() means an added method needs no change
    // here, but the call has to follow the filling of the box.
    c.method->setMaxVisibleItems(c.method->count());
    c.ruo = LayerCombo(frame, "ruo%d", layer, {"Default Spin", "Restricted", "Unrestricted", "Restricted-Open"});
    c.mmech = LayerCombo(frame, "mmech%d", layer, {"UFF", "Dreiding", "Amber"});
    c.semi = LayerCombo(frame, "semi%d", layer, {"PM6", "PDDG", "AM1", "PM3", "PM3MM", "INDO", "CNDO"});
    c.dftmeth = LayerCombo(frame, "dftmeth%d", layer,
                           {"LSDA", "BPV86", "B3LYP", "CAM-B3LYP", "B3PW91", "MPW1PW91", "PBEPBE", "HSEH1PBE",
                            "HCTH", "TPSSTPSS", "WB97XD"});
    // Equals the number of functionals listed above, so a new one needs a higher limit here to
    // stay visible without scrolling.
    c.dftmeth->setMaxVisibleItems(11);
    c.compound = LayerCombo(frame, "compound%d", layer,
                            {"CBS-4M", "CBS-Q", "CBS-QB3", "CBS-APNO", "W1BD", "W1U", "W1RO", "K1", "K2", "K3",
                             "K3S", "K4"});

    CPersistentData* lists = GlobalPersistentData();
    // The Latin-1 copy of the name is a temporary that lives until the end of this statement, so
    // the pointer is valid during the constructor call and no longer.
    c.externalJob = new TComboBox("{Unspecified}", frame, LayerText("external_job%d", layer).toLatin1().constData());
    // Filled with the list as it stands now; later changes reach the box through the
    // ExternalJobsChanged signal connected in ConnectSignals.
    c.externalJob->insertStringList(lists->GetExternalJobCommands(false), -1);
    c.customMethod = new TComboBox("{No Method}", frame, LayerText("custom_method%d", layer).toLatin1().constData());
    c.customMethod->insertStringList(lists->GetCustomMethods(false), -1);
    // Letters and digits of any script count as word characters.
    auto* validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[\\w\\,\\(\\)\\{\\}\\+\\-\\=\\*\\ ]+"),
                           QRegularExpression::UseUnicodePropertiesOption),
        c.customMethod);
    validator->setObjectName(QStringLiteral("cust_method_validator"));
    // The validator matches the whole text, so one character outside the set is enough to refuse
    // it: "B3LYP(a,b)" can be typed, while the slash in "B3LYP/a" is rejected. Besides word
    // characters the set holds comma, round and curly brackets, plus, minus, equals, asterisk and
    // space.
    c.customMethod->setValidator(validator);

    for (QWidget* hidden : std::initializer_list<QWidget*>{c.method, c.ruo, c.mmech, c.semi, c.dftmeth, c.compound,
                                                          c.externalJob, c.customMethod}) {
        // The order of this list is the order from left to right. Hidden widgets take no room in a
        // box layout, so the visible ones close up. An explicit hide() also survives the showing
        // of the dialog: each control needs its own show().
        row->addWidget(hidden);
        hidden->hide();
    }
    row->addStretch();
}

// Puts charge and spin multiplicity in one row. The spin has two lists in a stack, since an even
// number of electrons allows odd multiplicities and an odd number allows even ones; one list is
// visible at a time.
void CDuvarDialog::BuildChargeSpinRow(QFrame* frame, int layer)
{
    CDuvarLayerControls& c = Layer(layer);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_dialogSpacing);

    c.chargeLabel = LayerLabel(tr("Charge:"), frame, "charge%d_label", layer);
    // The last argument is the smallest int because a charge may be negative; the electron and
    // orbital counts pass 0 there, and the state counts pass 1.
    c.charge = LayerIntField(frame, "charge%d", layer, QStringLiteral("0"), "Charge",
                             std::numeric_limits<int>::min());
    c.charge->setFocusPolicy(Qt::StrongFocus);
    c.spinLabel = LayerLabel(tr("Spin:"), frame, "spin%d_label", layer);

    c.spinStack = new QStackedWidget(frame);
    c.spinStack->setObjectName(LayerText("spin%d_ws", layer));
    // The fixed vertical policy keeps the stack at the height of a combo box when the row has room
    // to spare.
    c.spinStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Entry i stands for the multiplicity 2i + 1: index 0 is a singlet (1), index 5 is "11-et",
    // index 9 "19-et". Entries have to stay in this order without gaps for that relation to hold.
    c.spinOdd = LayerCombo(c.spinStack, "spin%d_odd", layer,
                           {"Singlet", "Triplet", "Quintet", "Septet", "Nonet", "11-et", "13-et", "15-et", "17-et",
                            "19-et"});
    // Entry i stands for the multiplicity 2i + 2: index 0 is a doublet (2), index 5 is "12-et".
    // The same index therefore means a spin higher by one than in the odd list.
    c.spinEven = LayerCombo(c.spinStack, "spin%d_even", layer,
                            {"Doublet", "Quartet", "Sextet", "Octet", "Dectet", "12-et", "14-et", "16-et", "18-et",
                             "20-et"});
    // The order of the loop sets the page numbers: 0 for the odd multiplicities, 1 for the even
    // ones.
    for (TComboBox* spin : {c.spinOdd, c.spinEven}) {
        // Strong focus takes Tab and clicks but not the mouse wheel, so scrolling over the box
        // doesn't move the focus to it.
        spin->setFocusPolicy(Qt::StrongFocus);
        c.spinStack->addWidget(spin);
    }
    // Starts on the even list, at least until the parity of the electron count is known.
    c.spinStack->setCurrentIndex(1);

    row->addWidget(c.chargeLabel);
    row->addSpacing(m_dialogSpacing);
    row->addWidget(c.charge);
    row->addSpacing(10);
    row->addWidget(c.spinLabel);
    row->addSpacing(m_dialogSpacing);
    row->addWidget(c.spinStack);
    row->addStretch();
}

// Fills page 1 of the layer's option stack, for molecular mechanics. The embedding box is created
// for every layer, even where it is hidden, so its field is set for layer 0 too.
void CDuvarDialog::BuildMMOptions(QFrame* frame, int layer)
{
    CDuvarLayerControls& c = Layer(layer);
    QVBoxLayout* column = OptionColumn(frame, m_dialogSpacing);

    auto* qeqRow = new QHBoxLayout;
    qeqRow->addWidget(new QLabel(QStringLiteral("QEq Charges:  "), frame));
    c.qeq = LayerCombo(frame, "qeq%d", layer, {"Don't use", "All atoms", "Untyped atoms", "Uncharged atoms"});
    qeqRow->addWidget(c.qeq);
    qeqRow->addStretch();
    column->addLayout(qeqRow);

    c.embed = LayerCheckBox(tr("Use electronic embedding"), frame, "embed%d", layer);
    column->addWidget(c.embed, 0, LeftCentred);
    // The whole system has no outer layer to embed in.
    if (layer == 0)
        c.embed->hide();
}

// Fills page 2 of the option stack with its single check box.
void CDuvarDialog::BuildSparseOptions(QFrame* frame, int layer)
{
    CDuvarLayerControls& c = Layer(layer);
    QVBoxLayout* column = OptionColumn(frame, m_dialogSpacing);
    c.sparse = LayerCheckBox(tr("Use sparse matrices"), frame, "sparse%d", layer);
    column->addWidget(c.sparse, 0, LeftCentred);
}

// Fills page 3 of the option stack. The MP4 and excited-state pages have a box with the same
// caption but a field of their own, so the three settings are independent and the code that reads
// them has to pick the one that fits the method.
void CDuvarDialog::BuildMP2Options(QFrame* frame, int layer)
{
    CDuvarLayerControls& c = Layer(layer);
    QVBoxLayout* column = OptionColumn(frame, m_dialogSpacing);
    c.mp2All = LayerCheckBox(tr("Include all electrons"), frame, "mp2all%d", layer);
    column->addWidget(c.mp2All, 0, LeftCentred);
}

// Fills page 4 of the option stack. The triples choice is read by position: index 0 excludes them,
// index 1 includes them.
void CDuvarDialog::BuildMP4Options(QFrame* frame, int layer)
{
    CDuvarLayerControls& c = Layer(layer);
    QVBoxLayout* column = OptionColumn(frame, m_dialogSpacing);
    c.mp4Triples = LayerCombo(frame, "mp4trip%d", layer, {"Exclude Triples", "Include Triples"});
    c.mp4All = LayerCheckBox(tr("Include all electrons"), frame, "mp4all%d", layer);
    column->addWidget(c.mp4Triples, 0, LeftCentred);
    column->addWidget(c.mp4All, 0, LeftCentred);
}

// Fills page 5 of the option stack as a grid: labels in column 0, number fields in column 1, check
// boxes in column 3.
void CDuvarDialog::BuildCASOptions(QFrame* frame, int layer)
{
    CDuvarLayerControls& c = Layer(layer);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(m_dialogSpacing);

    c.elecsLabel = LayerLabel(tr("Number of Electrons: "), frame, "elecs%d_label", layer);
    c.elecs = LayerIntField(frame, "elecs%d", layer, QStringLiteral("0"), "Number of Electrons", 0);
    c.useMOsForCas = LayerCheckBox(tr("Use Orbitals Selected in MOs Dialog"), frame, "useMOsForCas%d", layer);
    c.orbsLabel = LayerLabel(tr("Number of Orbitals: "), frame, "orbs%d_label", layer);
    c.orbs = LayerIntField(frame, "orbs%d", layer, QStringLiteral("0"), "Number of Orbitals", 0);
    c.casRFO = LayerCheckBox(tr("RFO Quadratic Step"), frame, "casrfo%d", layer);

    grid->addWidget(c.elecsLabel, 0, 0);
    grid->addWidget(c.elecs, 0, 1);
    grid->addWidget(c.useMOsForCas, 0, 3);
    grid->addWidget(c.orbsLabel, 1, 0);
    grid->addWidget(c.orbs, 1, 1);
    grid->addWidget(c.casRFO, 1, 3);
    // Column 2 holds no widget and serves as the gap between fields and check boxes: with a
    // spacing of 6 it is at least 18 wide. The stretch on column 3 sends spare width to the right,
    // so the fields stay next to their labels.
    grid->setColumnMinimumWidth(2, 3 * m_dialogSpacing);
    grid->setColumnStretch(3, 1);

    // The clicked signal comes from the user's action and not from setChecked(), so loading a
    // description doesn't run the slot. The boxes of all layers share it, and the signal carries
    // the checked state but not the layer.
    connect(c.useMOsForCas, &QCheckBox::clicked, this, &CDuvarDialog::UseSelectedMOsForCASSlot);
}

// Fills page 6 of the option stack, used for excited-state methods and for CCSD. Since these need
// different parts of the page, every control stored in a field is created here and hidden at the
// end, and has to be shown one by one. A control added to this page belongs in that final list
// too, or it will appear for every method.
void CDuvarDialog::BuildExcitedStateOptions(QFrame* frame, int layer)
{
    CDuvarLayerControls& c = Layer(layer);
    QVBoxLayout* column = OptionColumn(frame, m_dialogSpacing);

    // The first two entries match the MP4 box; index 2 exists here alone, so an index can't be
    // carried over blindly from one box to the other.
    c.ccsdTriples = LayerCombo(frame, "ccsdtrip%d", layer,
                               {"Exclude Triples", "Include Triples", "Include MP4 Triples"});
    c.ccsdAll = LayerCheckBox(tr("Include all electrons"), frame, "ccsdall%d", layer);
    column->addWidget(c.ccsdTriples, 0, LeftCentred);
    column->addWidget(c.ccsdAll, 0, LeftCentred);

    auto* statesRow = new QHBoxLayout;
    statesRow->setSpacing(m_dialogSpacing);
    c.statesLabel = LayerLabel(tr("States:"), frame, "states%d_label", layer);
    c.states = LayerCombo(frame, "states%d", layer,
                          {"Singlet Only", "Triplet Only", "Singlets & Triplets", "Default"});
    statesRow->addWidget(c.statesLabel, 0, RightCentred);
    statesRow->addWidget(c.states, 0, RightCentred);
    statesRow->addStretch();
    column->addLayout(statesRow);

    // Four groups follow, each of a check box, a label and a number field. The check box says
    // whether the number is wanted; the field holds a starting value either way.
    c.nstatesCheck = LayerCheckBox(tr("Solve for More States,"), frame, "nstates_check%d", layer);
    c.nstatesLabel = LayerLabel(tr("N ="), frame, "nstates%d_label", layer);
    c.nstates = LayerIntField(frame, "nstates%d", layer, QStringLiteral("1"), "Number of States", 1);
    c.rootCheck = LayerCheckBox(tr("State of Interest,"), frame, "root%d_check", layer);
    c.rootLabel = LayerLabel(tr("Root ="), frame, "root%d_label", layer);
    c.root = LayerIntField(frame, "root%d", layer, QStringLiteral("1"), "Root", 1);
    c.nstpirCheck = LayerCheckBox(tr("Specify Number of Symmetry States,"), frame, "nstpir%d_check", layer);
    c.nstpirLabel = LayerLabel(tr("N ="), frame, "nstpir%d_label", layer);
    // Starts at 2 where the other three numbers start at 1, while the last argument is 1 for all
    // four.
    c.nstpir = LayerIntField(frame, "nstpir%d", layer, QStringLiteral("2"), "Number of Symm States", 1);
    c.cisstateCheck = LayerCheckBox(tr("Number of CIS States,"), frame, "cisstate%d_check", layer);
    c.cisstateLabel = LayerLabel(tr("N ="), frame, "cisstate%d_label", layer);
    c.cisstate = LayerIntField(frame, "cisstate%d", layer, QStringLiteral("1"), "Number of CIS States", 1);

    auto* grid = new QGridLayout;
    grid->setSpacing(m_dialogSpacing);
    grid->addWidget(c.nstatesCheck, 0, 0, LeftCentred);
    // Label and field share one cell as a small row that ends in a stretch, so they stay together
    // at the left when the column grows.
    grid->addLayout(LabelledRow(c.nstatesLabel, c.nstates), 0, 1);
    grid->addWidget(c.rootCheck, 0, 3, LeftCentred);
    grid->addLayout(LabelledRow(c.rootLabel, c.root), 0, 4);
    grid->addWidget(c.nstpirCheck, 1, 0, LeftCentred);
    grid->addLayout(LabelledRow(c.nstpirLabel, c.nstpir), 1, 1);
    grid->addWidget(c.cisstateCheck, 1, 3, LeftCentred);
    grid->addLayout(LabelledRow(c.cisstateLabel, c.cisstate), 1, 4);
    // The same scheme as on the CAS page: an empty column as the gap between the left and right
    // groups, and the spare width given to the last column.
    grid->setColumnMinimumWidth(2, 3 * m_dialogSpacing);
    grid->setColumnStretch(4, 1);
    column->addLayout(grid);

    // Check boxes for reading, saving and restarting; they are independent of each other here, as
    // no button group ties them together.
    auto* amplitudeRow = new QHBoxLayout;
    c.readAmp = LayerCheckBox(tr("Read Amplitudes"), frame, "readamp%d", layer);
    c.saveAmp = LayerCheckBox(tr("Save Amplitudes"), frame, "saveamp%d", layer);
    c.newCIS = LayerCheckBox(tr("New CIS Calculation"), frame, "newcis%d", layer);
    amplitudeRow->addWidget(c.readAmp);
    amplitudeRow->addWidget(c.saveAmp);
    amplitudeRow->addWidget(c.newCIS);
    amplitudeRow->addStretch();
    column->addLayout(amplitudeRow);

    // What an excited-state method or CCSD needs is shown by the page rules.
    for (QWidget* control : std::initializer_list<QWidget*>{
             c.ccsdTriples, c.ccsdAll, c.statesLabel, c.states, c.nstatesCheck, c.nstatesLabel, c.nstates,
             c.rootCheck, c.rootLabel, c.root, c.nstpirCheck, c.nstpirLabel, c.nstpir, c.cisstateCheck,
             c.cisstateLabel, c.cisstate, c.readAmp, c.saveAmp, c.newCIS})
        control->hide();
}
