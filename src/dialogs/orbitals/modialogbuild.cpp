// The orbital editor's widgets: the preview and diagram, the charge and spin
// row, the tabs with the Diagram and Calculation controls, and the buttons.

#include "dialogs/orbitals/modialog.h"

#include "dialogs/orbitals/moview.h"
#include "dialogs/plots/viewpostool.h"
#include "graphics/surfaces/surfaceview.h"
#include "utils/validators/doublevalidator.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/groupbox.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/inputfield.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSizeGrip>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A push button whose popup offers the texts, each action carrying its
// position as id; the button is wide enough for its text padded by blanks.
QPushButton* PopupButton(const QString& text, const QStringList& entries, QWidget* parent, QMenu** menu)
{
    // The menu is a child of the button, so both go together and the pointer handed back through
    // menu is valid only while the button lives.
    auto* button = new QPushButton(text, parent);
    *menu = new QMenu(button);
    // The position is what the slots later receive as a plain number: of "by Energy", "by
    // Occupancy" and "by CI" the last arrives as 2. Reordering the texts therefore changes what a
    // choice does.
    for (int id = 0; id < entries.size(); ++id)
        (*menu)->addAction(entries.at(id))->setData(id);
    button->setMenu(*menu);
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(text + QStringLiteral("        ")));
    return button;
}

// A row of widgets between two stretches.
QHBoxLayout* CentredRow(QBoxLayout* column)
{
    // Only the leading stretch is added here. The caller has to add the closing one after its own
    // widgets, otherwise they end up pushed to the right edge instead of centred.
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    row->addStretch(1);
    return row;
}

// The items keep the order of the list, and other methods read a choice by its index, so a list
// may not be reordered without changing those readers.
TComboBox* Choice(const QStringList& items, QWidget* parent, const char* name)
{
    auto* choice = new TComboBox(false, parent, name);
    choice->insertStringList(items);
    return choice;
}

} // namespace

// Builds the whole window from top to bottom, each part being appended to one column. The order
// also matters for pointers: m_diagram has to exist before BuildDiagramTab connects buttons to it,
// and the tab pages before their builders fill them.
void CMODialog::BuildWidgets()
{
    // A second call must do nothing: a new central widget would replace the first one and delete
    // the widgets it holds.
    if (m_built)
        return;
    auto* central = new QFrame(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(5, 5, 5, 5);

    auto* splitter = new QSplitter(Qt::Horizontal, central);
    m_viewBox = new CSurfaceViewBox(splitter, "surfaceview_box");
    m_diagram = new CMOView(splitter, "mo_view");
    // All spare width goes to the preview when the window grows; the diagram has factor 0 and
    // keeps its width until the user drags the handle.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // The parts below are added with stretch 0, so extra height goes to the splitter and the rows
    // of controls stay compact.
    column->addWidget(splitter, 100);

    column->addWidget(BuildChargeSpinRow(central));

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("mo_tabs"));
    // Titles become tab positions 0 to 3 in this order, and the constants NewMOsTab to DiagramTab
    // used below index the same pages. The two have to be changed together.
    for (const QString& title : {tr("New MOs"), tr("Visualize"), tr("Calculation"), tr("Diagram")}) {
        auto* page = new QFrame(m_tabs);
        m_tabs->addTab(page, title);
    }
    BuildNewMOsTab(m_tabs->widget(NewMOsTab));
    BuildVisualizeTab(m_tabs->widget(VisualizeTab));
    BuildCalculationTab(m_tabs->widget(CalculationTab));
    BuildDiagramTab(m_tabs->widget(DiagramTab));
    column->addWidget(m_tabs);

    auto* line = new QFrame(central);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    column->addWidget(line);
    // This appends to the layout of central itself, so it runs last to land below the separator
    // line.
    BuildButtonRow(central);
    m_built = true;
}

QWidget* CMODialog::BuildChargeSpinRow(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(tr("Charge:"), frame));
    m_chargeField = new RInputField(QStringLiteral("0"), frame, 4, "Charge", "charge_field");
    m_chargeField->setValidator(new RIntValidator(m_chargeField));
    controls->addWidget(m_chargeField);
    controls->addSpacing(10);
    controls->addWidget(new QLabel(tr("Spin:"), frame));
    // Two lists share one place because the electron count fixes whether the multiplicity is odd
    // or even. Page 0 holds the odd multiplicities and page 1 the even ones, so m_spinParity
    // serves directly as the page index.
    m_spinStack = new QStackedWidget(frame);
    m_spinStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Index n stands for multiplicity 2n + 1: Triplet at 1 gives 3, and 19-et at 9 gives 19.
    // ShownMultiplicity and ShowMultiplicity compute with this, so no entry may be left out or
    // moved.
    m_oddSpin = Choice({tr("Singlet"), tr("Triplet"), tr("Quintet"), tr("Septet"), tr("Nonet"), tr("11-et"),
                        tr("13-et"), tr("15-et"), tr("17-et"), tr("19-et")},
                       m_spinStack, "odd_spin");
    // Index n stands for multiplicity 2n + 2: Quartet at 1 gives 4, and 20-et at 9 gives 20.
    m_evenSpin = Choice({tr("Doublet"), tr("Quartet"), tr("Sextet"), tr("Octet"), tr("Dectet"), tr("12-et"),
                         tr("14-et"), tr("16-et"), tr("18-et"), tr("20-et")},
                        m_spinStack, "even_spin");
    m_spinStack->addWidget(m_oddSpin);
    m_spinStack->addWidget(m_evenSpin);
    m_spinStack->setCurrentIndex(m_spinParity);
    controls->addWidget(m_spinStack);
    controls->addStretch(1);
    row->addLayout(controls, 0);

    m_statusLine = new QStatusBar(frame);
    m_statusLine->setObjectName(QStringLiteral("mo_status_line"));
    m_statusLine->setSizeGripEnabled(false);
    row->addWidget(m_statusLine, 1);

    connect(m_chargeField, &RInputField::textUpdated, this, &CMODialog::ChargeSlot);
    // The signal textActivated comes only from a choice by the user. ShowMultiplicity can
    // therefore set either list from code without starting SpinSlot and writing the value back.
    for (TComboBox* choice : {m_oddSpin, m_evenSpin})
        connect(choice, &QComboBox::textActivated, this, &CMODialog::SpinSlot);
    // The signal also comes with an empty text when a timed message runs out, not only when a new
    // one appears.
    connect(m_statusLine, &QStatusBar::messageChanged, this, &CMODialog::StatusBarMessageChangedSlot);
    return frame;
}

void CMODialog::BuildDiagramTab(QWidget* tab)
{
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(5, 5, 5, 5);

    QHBoxLayout* first = CentredRow(column);
    first->addWidget(new QLabel(tr("Degeneracy Threshold:"), tab));
    m_degenField = new RInputField(QStringLiteral("0.0"), tab, 6, "Degeneracy Threshold", "degen_thresh_field");
    m_degenField->setValidator(new RDoubleValidator(m_degenField));
    // The minimum is fixed at the size hint, so a narrow window cannot squeeze the threshold out
    // of sight.
    m_degenField->setMinimumSize(m_degenField->sizeHint());
    first->addWidget(m_degenField);
    m_arrangeButton = PopupButton(tr("Arrange MOs"), {tr("by Energy"), tr("by Occupancy"), tr("by CI")}, tab,
                                  &m_arrangeMenu);
    first->addWidget(m_arrangeButton);
    first->addStretch(1);

    QHBoxLayout* second = CentredRow(column);
    auto* saveData = new QPushButton(tr("Save Data..."), tab);
    auto* exportPicture = new QPushButton(tr("Export Picture..."), tab);
    second->addWidget(saveData);
    second->addWidget(exportPicture);
    second->addStretch(1);

    connect(m_degenField, &RInputField::textUpdated, this, &CMODialog::ViewMOs_DegenThreshSlot);
    // One connection serves the whole menu; the id stored by PopupButton tells the slot which
    // entry was chosen.
    connect(m_arrangeMenu, &QMenu::triggered, this,
            [this](QAction* action) { ViewMOs_ArrangeSlot(action->data().toInt()); });
    // These two go straight to the diagram without passing through the dialog, which is why the
    // diagram must already have been built.
    connect(saveData, &QPushButton::clicked, m_diagram, &CMOView::SaveData);
    connect(exportPicture, &QPushButton::clicked, m_diagram, &CMOView::ExportPicture);
}

void CMODialog::BuildCalculationTab(QWidget* tab)
{
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(5, 5, 5, 5);

    QHBoxLayout* first = CentredRow(column);
    first->addWidget(new QLabel(tr("Wavefunction:  "), tab));
    m_wfnType = Choice({tr("Restricted"), tr("Unrestricted"), tr("Unrestricted (Alpha)")}, tab, "wfn_type");
    first->addWidget(m_wfnType);
    first->addStretch(1);
    // With a stretch before, between and after, the wavefunction choice and this button share the
    // free width in three equal parts. The ids are 0 for Aufbau and 1 for Original.
    m_adjustOccButton = PopupButton(tr("Adjust Occupancy"), {tr("Aufbau"), tr("Original")}, tab, &m_adjustOccMenu);
    first->addWidget(m_adjustOccButton);
    first->addStretch(1);

    auto* group = new RGroupBox(1, Qt::Horizontal, tr("<nobr>Permutation List:"), tab, "perm_group");
    column->addWidget(group);
    auto* frame = new QFrame(group);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    m_permType = Choice({tr("Occupancy (Alpha)"), tr("Occupancy (Beta)"), tr("CI")}, frame, "perm_type");
    row->addWidget(m_permType);
    row->addSpacing(10);
    m_permList = new RInputField(frame, 0, nullptr, "perm_list");
    m_permList->setEnabled(false);
    row->addWidget(m_permList, 1);

    connect(m_wfnType, &QComboBox::textActivated, this, &CMODialog::ViewMOs_WfnTypeSlot);
    connect(m_adjustOccMenu, &QMenu::triggered, this,
            [this](QAction* action) { ViewMOs_AdjustOccSlot(action->data().toInt()); });
    connect(m_permType, &QComboBox::textActivated, this, &CMODialog::ViewMOs_PermTypeSlot);
    connect(m_permList, &RInputField::textUpdated, this, &CMODialog::ViewMOs_PermListSlot);
    connect(m_permList, &RInputField::returnPressed, this, &CMODialog::ViewMOs_PermListSlot);
}

void CMODialog::BuildButtonRow(QWidget* parent)
{
    auto* row = new QHBoxLayout;
    // The cast is unchecked: parent must already have a box layout, as the central frame does from
    // the start of BuildWidgets.
    static_cast<QBoxLayout*>(parent->layout())->addLayout(row);
    row->addStretch(1);
    auto* box = new RHEBox(parent, 5, "hequal_boxlayout");
    // Each row ties a caption and an object name to a slot without arguments; the checked flag
    // that clicked carries is dropped. A further button needs only a further row here.
    const struct
    {
        QString text;
        const char* name;
        void (CMODialog::*slot)();
    } buttons[] = {
        {tr("&Ok"), "okay_button", &CMODialog::OkaySlot},
        {tr("&Cancel"), "cancel_button", &CMODialog::CancelSlot},
        {tr("&Help"), "help_button", &CMODialog::HelpSlot},
    };
    for (const auto& entry : buttons) {
        auto* button = new QPushButton(entry.text, box);
        button->setObjectName(QLatin1String(entry.name));
        connect(button, &QPushButton::clicked, this, entry.slot);
    }
    row->addWidget(box);
    row->addStretch(1);
    // The main window's own status bar stays hidden: the grip sits in the
    // button row instead.
    statusBar()->setSizeGripEnabled(false);
    // Asking a main window for its status bar creates one if there is none, so it has to be hidden
    // explicitly. Messages go to m_statusLine in the charge and spin row.
    statusBar()->hide();
    // Added after the closing stretch, the grip sits at the right edge while the buttons stay
    // centred.
    row->addWidget(new QSizeGrip(parent), 0, Qt::AlignBottom);
}
