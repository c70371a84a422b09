// The tab pages after "Method": Title, Link 0, General, Guess, NBO, PBC,
// Solvation and Add. Inp.

#include "dialogs/setup/duvardialog.h"

#include "dialogs/setup/link0widget.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/groupbox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/meminputwidget.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

// An alignment given to addWidget keeps the widget at its preferred size instead of filling the
// cell; the solvent stack on the Solvation page uses this one.
const Qt::Alignment PagesLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;

// The parent owns the box, so the members that hold these pointers never delete them. The object
// name is what findChild matches.
QCheckBox* CheckBox(const QString& caption, QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The name is optional. The captions built below without one are also those not kept in a member,
// as nothing here refers to them again.
QLabel* Label(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

// The order of the items is part of the contract: the page rules compare positions as plain
// numbers, so an entry inserted in the middle renumbers all those after it.
TComboBox* Combo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = new TComboBox(false, parent, name);
    combo->insertStringList(items, -1);
    return combo;
}

// Installs the column as the page's layout, which a widget can have only once, so call it once per
// page and add everything else to the column it returns.
QVBoxLayout* PageColumn(QFrame* page, int margin, int spacing)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(margin, margin, margin, margin);
    // A negative spacing, which is also Row's default, leaves the gap to the widget style; 0 would
    // really mean no gap.
    if (spacing >= 0)
        column->setSpacing(spacing);
    return column;
}

// A row of the widgets followed by a stretch.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, int spacing = -1)
{
    // The row has no parent yet; it gets one when the caller hands it to addLayout, which takes
    // ownership of it and parents its widgets to the page.
    auto* row = new QHBoxLayout;
    if (spacing >= 0)
        row->setSpacing(spacing);
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    // The stretch soaks up the spare width, so the widgets stay together at the left instead of
    // spreading over the page.
    row->addStretch();
    return row;
}

} // namespace

void CDuvarDialog::BuildTitlePage(QFrame* page)
{
    QVBoxLayout* column = PageColumn(page, 0, -1);
    column->addSpacing(m_dialogSpacing);
    // QLabel recognises the tags and shows the caption bold and unbroken; a translation has to
    // keep them.
    column->addLayout(Row({Label(tr("<nobr><b>Job Title:"), page)}));
    m_titleEdit = new QPlainTextEdit(page);
    m_titleEdit->setObjectName(QStringLiteral("title_edit"));
    m_titleEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* editorRow = new QHBoxLayout;
    editorRow->addWidget(m_titleEdit);
    // Stretch factor 1 gives all spare height to the editor, while the caption row above keeps its
    // natural height.
    column->addLayout(editorRow, 1);
}

void CDuvarDialog::BuildLink0Page(QFrame* page)
{
    QVBoxLayout* column = PageColumn(page, 0, -1);
    column->addSpacing(m_dialogSpacing);
    m_link0Widget = new CLink0Widget(page, "link0_widget");
    // No overwrite warning until the guess type says the checkpoint is read.
    m_link0Widget->guessOverwritesCheckpoint = false;
    auto* row = new QHBoxLayout;
    row->addWidget(m_link0Widget);
    column->addLayout(row);
}

// Lays the check boxes out in two grid columns and puts the MaxDisk row below them. The final
// stretch keeps both blocks at the top when the dialog grows.
void CDuvarDialog::BuildGeneralPage(QFrame* page)
{
    QVBoxLayout* column = PageColumn(page, 0, m_dialogSpacing);
    column->addSpacing(m_dialogSpacing);

    m_qcscf = CheckBox(tr("Use Quadratically Convergent SCF"), page, "qcscf");
    m_modred = CheckBox(tr("Use Modified Redundant Coordinates"), page, "modred");
    m_nosym = CheckBox(tr("Ignore Symmetry"), page, "nosym");
    m_counterpoise = CheckBox(QStringLiteral("Use Counterpoise"), page, "counterpoise");
    m_fragdata = CheckBox(QStringLiteral("Write Korvane Fragment Data"), page, "fragdata");
    m_verbose = CheckBox(tr("Additional Print"), page, "verbose");
    m_connectivity = CheckBox(tr("Write Connectivity"), page, "connectivity");
    m_polar = CheckBox(tr("Compute polarizabilities"), page, "polar");
    m_pdbdata = CheckBox(tr("Write PDB Data"), page, "pdbdata");

    auto* grid = new QGridLayout;
    grid->setSpacing(m_dialogSpacing);
    // The place in the array is the grid row, so the two arrays alone decide the layout. The loop
    // limits 5 and 4 are their lengths written out: a box added to either array needs its limit
    // raised too, or it gets no grid cell.
    QCheckBox* const left[] = {m_qcscf, m_modred, m_nosym, m_counterpoise, m_fragdata};
    QCheckBox* const right[] = {m_verbose, m_connectivity, m_polar, m_pdbdata};
    for (int row = 0; row < 5; ++row)
        grid->addWidget(left[row], row, 0);
    for (int row = 0; row < 4; ++row)
        grid->addWidget(right[row], row, 1);
    column->addLayout(grid);

    m_useMaxdisk = CheckBox(tr("Use MaxDisk="), page, "use_maxdisk");
    m_maxdisk = new CMemInputWidget(page, "maxdisk");
    column->addLayout(Row({m_useMaxdisk, m_maxdisk}));
    column->addStretch();
}

// Builds the page from top to bottom: the method chooser, the input checkpoint row in a frame of
// its own, then the options group. The slots are connected last, so nothing done while building
// can reach them.
void CDuvarDialog::BuildGuessPage(QFrame* page)
{
    QVBoxLayout* column = PageColumn(page, 0, -1);
    column->addSpacing(5);

    // Position 5, the last entry, reads an input checkpoint file, the file that the row below asks
    // for; positions 3 and 4 read the checkpoint.
    m_guessmeth = Combo(page, "guessmeth",
                        {"Default", "Core Hamiltonian", "Extended Huckel", "Read checkpoint file",
                         "Read checkpoint; otherwise generate", "Read input checkpoint file"});
    auto* methodRow = new QHBoxLayout;
    methodRow->addWidget(Label(tr("Guess Method:"), page));
    methodRow->addSpacing(m_dialogSpacing);
    methodRow->addWidget(m_guessmeth);
    methodRow->addStretch();
    column->addLayout(methodRow);
    column->addSpacing(10);

    // The caption, the field and the button share this frame, so the whole row can be shown,
    // hidden or disabled with a single call.
    m_inputchkFrame = new QFrame(page);
    m_inputchkFrame->setObjectName(QStringLiteral("inputchk_frame"));
    auto* fileRow = new QHBoxLayout(m_inputchkFrame);
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileRow->setSpacing(5);
    m_inputchk = new RInputField(m_inputchkFrame, 0, "Input Checkpoint File", "inputchk");
    m_inputchkBrowse = new QPushButton(tr(" ... "), m_inputchkFrame);
    m_inputchkBrowse->setObjectName(QStringLiteral("inputchk_browse"));
    m_inputchkBrowse->setFixedWidth(20);
    // Never shown: the field stays in the description, but the user does not
    // choose it here.
    m_inputchkFullpath = CheckBox(QStringLiteral("Full Path"), m_inputchkFrame, "inputchk_fullpath");
    m_inputchkFullpath->hide();
    fileRow->addWidget(Label(QStringLiteral("Input Chkpoint File:"), m_inputchkFrame));
    fileRow->addWidget(m_inputchk);
    fileRow->addWidget(m_inputchkBrowse);
    fileRow->addSpacing(5);
    fileRow->addWidget(m_inputchkFullpath);
    column->addWidget(m_inputchkFrame);
    column->addSpacing(5);

    // The group box gets one child here, the inner frame. The grid is installed on that frame and
    // the check boxes are its children.
    m_guessOptions = new RGroupBox(1, Qt::Horizontal, QStringLiteral("<nobr>Options:"), page, "guess_options");
    auto* optionsFrame = new QFrame(m_guessOptions);
    auto* grid = new QGridLayout(optionsFrame);
    grid->setContentsMargins(0, 0, 0, 0);
    m_guessMix = CheckBox(tr("Mix HOMO and LUMO orbitals"), optionsFrame, "guess_mix");
    m_guessAlways = CheckBox(tr("Always generate guess in optimizations"), optionsFrame, "guess_always");
    m_guessOnly = CheckBox(tr("Only do guess (no SCF)"), optionsFrame, "guess_only");
    m_guessLocal = CheckBox(tr("Localize orbitals"), optionsFrame, "guess_local");
    m_guessSave = CheckBox(tr("Save orbitals to checkpoint file"), optionsFrame, "guess_save");
    m_guessPermute = CheckBox(tr("Permuted orbitals from MOs Dialog"), optionsFrame, "guess_permute");
    m_guessFragment =
        CheckBox(QStringLiteral("Use fragments (atom groups) for generating guess"), optionsFrame, "guess_fragment");
    grid->addWidget(m_guessMix, 0, 0);
    grid->addWidget(m_guessAlways, 0, 2);
    grid->addWidget(m_guessOnly, 1, 0);
    grid->addWidget(m_guessLocal, 1, 2);
    grid->addWidget(m_guessSave, 2, 0);
    grid->addWidget(m_guessPermute, 2, 2);
    grid->addWidget(m_guessFragment, 3, 0);
    // Grid column 1 holds no widget: it is a gutter of at least 5 pixels between the two columns
    // of boxes. Column 0 alone stretches, so extra width goes there and column 2 keeps its
    // preferred width.
    grid->setColumnMinimumWidth(1, 5);
    grid->setColumnStretch(0, 1);
    column->addWidget(m_guessOptions);
    column->addStretch(2);

    connect(m_inputchk, &RInputField::textUpdated, this, &CDuvarDialog::InputChkFileEditSlot);
    connect(m_inputchkBrowse, &QPushButton::clicked, this, &CDuvarDialog::InputChkFileBrowseSlot);
    // QCheckBox emits clicked for a click but not for setChecked, so filling the box from the
    // description does not run this slot.
    connect(m_inputchkFullpath, &QCheckBox::clicked, this, &CDuvarDialog::WriteFullPathForInputChkFileSlot);
}

void CDuvarDialog::BuildNBOPage(QFrame* page)
{
    QVBoxLayout* column = PageColumn(page, 0, m_dialogSpacing);
    column->addSpacing(m_dialogSpacing);
    // Position 0 of both choosers is the entry that asks for nothing: no analysis here, and
    // nothing saved in the one below.
    m_nbotype = Combo(page, "nbotype", {"None", "Full NBO", "NPA only"});
    m_nbosave = Combo(page, "nbosave", {"Don't save", "Save NLMOs", "Save NBOs", "Save Mixture of NLMOs and NBOs"});
    auto* grid = new QGridLayout;
    grid->setSpacing(m_dialogSpacing);
    grid->addWidget(Label(tr("Type:  "), page), 0, 0);
    grid->addWidget(m_nbotype, 0, 1);
    grid->addWidget(Label(tr("Checkpoint Save:  "), page), 1, 0);
    grid->addWidget(m_nbosave, 1, 1);
    // An empty last row and column take the slack, packing the cells top left.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);
    column->addLayout(grid, 1);
}

// The captions of the two k-point controls are kept in members along with the controls, so that a
// caption can change state together with its field.
void CDuvarDialog::BuildPBCPage(QFrame* page)
{
    QVBoxLayout* column = PageColumn(page, 5, -1);
    column->addSpacing(m_dialogSpacing);
    // This box alone does not make a job periodic. The rules read its state and also require the
    // molecule to have a cell with a lattice dimension above 0.
    m_usepbc = CheckBox(tr("Use PBC"), page, "usepbc");
    m_kpointMethodLabel = Label(QStringLiteral("k-Space Integration Method:  "), page, "kpoint_method_label");
    m_kpointMethod = Combo(page, "kpoint_method", {"Default", "Gamma Point Only (k = 0)", "Specify Number of Points"});
    m_kpointCountLabel = Label(QStringLiteral("Number of k Points = "), page, "kpoint_count_label");
    m_kpointCount = new RInputField(QStringLiteral("1"), page, 4, "Number of k Points Input", "kpoint_count");
    // The range starts at 1, which is also the field's starting text, and ends at the largest int,
    // so a number within it fits an int.
    m_kpointCount->setValidator(new RIntValidator(m_kpointCount, 1, std::numeric_limits<int>::max(), true, true));
    column->addLayout(Row({m_usepbc}));
    column->addLayout(Row({m_kpointMethodLabel, m_kpointMethod}));
    column->addLayout(Row({m_kpointCountLabel, m_kpointCount}));
    column->addStretch();
}

// Puts the model chooser on top, the solvent row in a stack below it, and then the additional
// input box and the ONIOM PCM treatment. The rules read the model from the description and the
// treatment from its control.
void CDuvarDialog::BuildSolvationPage(QFrame* page)
{
    QVBoxLayout* column = PageColumn(page, 0, m_dialogSpacing);
    column->addSpacing(m_dialogSpacing);

    m_solventModelLabel = Label(tr("Model:"), page, "solvent_model_label");
    // The rules test these positions as numbers: 0 is no solvation, 4 is I-PCM, 5 is SCI-PCM and 7
    // reads the checkpoint file. Several job types, ground-state models and excited-state methods
    // are barred by them, so the order must not change.
    m_solvmod = Combo(page, "solvmod",
                      {"None", "Default", "IEFPCM", "SMD", "I-PCM Model", "SCI-PCM Model", "CPCM",
                       "Read checkpoint file"});
    auto* modelRow = new QHBoxLayout;
    modelRow->setSpacing(m_dialogSpacing);
    modelRow->addWidget(m_solventModelLabel);
    modelRow->addSpacing(m_dialogSpacing);
    modelRow->addWidget(m_solvmod);
    modelRow->addStretch();
    column->addLayout(modelRow);

    // Page 0 is a blank label and page 1 the solvent row. A stacked widget asks for the size of
    // its largest page, so turning to the blank page takes the solvent row away without moving the
    // rows below.
    m_solventStack = new QStackedWidget(page);
    m_solventStack->setObjectName(QStringLiteral("solvent_ws"));
    m_solventStack->addWidget(Label(QString(), m_solventStack, "solvent_spacer"));
    auto* solventFrame = new QFrame(m_solventStack);
    solventFrame->setObjectName(QStringLiteral("solvent_frame"));
    auto* solventRow = new QHBoxLayout(solventFrame);
    solventRow->setContentsMargins(0, 0, 0, 0);
    solventRow->setSpacing(m_dialogSpacing);
    m_solventLabel = Label(tr("Solvent:"), solventFrame, "solvent_label");
    // Default is position 0 and the closing "Other..." is position 20; the free text field for
    // another solvent stands right beside the list.
    m_solvent = Combo(solventFrame, "solvent",
                      {"Default", "Water", "DMSO", "Nitro-methane", "Acetonitrile", "Methanol", "Ethanol", "Acetone",
                       "Dichloro-methane", "Dichloro-ethane", "THF", "Aniline", "Chlorobenzene", "Chloroform",
                       "Diethyl ether", "Toluene", "Benzene", "CCl4", "Cyclohexane", "Heptane", "Other..."});
    m_otherSolvent = new RInputField(solventFrame, 0, nullptr, "other_solvent");
    solventRow->addWidget(m_solventLabel);
    solventRow->addWidget(m_solvent);
    solventRow->addWidget(m_otherSolvent);
    m_solventStack->addWidget(solventFrame);
    // Without the alignment the stack would be stretched over the full width of the page.
    column->addWidget(m_solventStack, 0, PagesLeftCentred);

    m_moreinp = CheckBox(tr("Read additional input"), page, "moreinp");
    column->addLayout(Row({m_moreinp}));
    m_oniompcmLabel = Label(QStringLiteral("ONIOM PCM Treatment:"), page, "oniompcm_label");
    // Positions 0 and 1, A and B, are what the rules look for: with a solvent set, either of them
    // keeps ONIOM and the optimisation and frequency jobs from being combined.
    m_oniompcm = Combo(page, "oniompcm", {"A", "B", "C", "X"});
    column->addLayout(Row({m_oniompcmLabel, m_oniompcm}));
    column->addStretch();

    // QComboBox emits activated when the user picks an entry, even the same one again, but not on
    // setCurrentIndex, so loading the page does not run the slot. QOverload names the int form
    // where the signal is overloaded.
    connect(m_solvent, QOverload<int>::of(&QComboBox::activated), this, &CDuvarDialog::SolventSelectedSlot);
}

// The page's margins are zero, so the gaps around the editor come from the explicit spacings:
// those in the row for the sides, those in the column for top and bottom.
void CDuvarDialog::BuildAdditionalInputPage(QFrame* page)
{
    QVBoxLayout* column = PageColumn(page, 0, m_dialogSpacing);
    column->addSpacing(m_dialogSpacing);
    m_addInputEdit = new QPlainTextEdit(page);
    m_addInputEdit->setObjectName(QStringLiteral("addinput_edit"));
    // The editor takes focus by Tab or by a click, but not from the mouse wheel turning over it.
    m_addInputEdit->setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout;
    row->addSpacing(m_dialogSpacing);
    row->addWidget(m_addInputEdit);
    row->addSpacing(m_dialogSpacing);
    column->addLayout(row, 1);
    column->addSpacing(m_dialogSpacing);
}
