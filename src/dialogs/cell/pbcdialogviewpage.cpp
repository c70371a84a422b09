// The cell editor's View page: its controls, their help texts and their
// share of the central update. The slots are in pbcdialogviewslots.cpp.

#include "dialogs/cell/pbcdialog.h"
#include "dialogs/cell/pbcdialogwidgets.h"
#include "rbuilder/periodic/spacegroup.h"
#include "utils/widgets/groupbox.h"
#include "utils/widgets/spinbox.h"
#include "utils/widgets/widgetutil.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

using namespace PBCDialogWidgets;

namespace {

// Builds the page's controls, attaches their help and copies the model's state into them.
// BuildViewPage sets the member pointers that AddViewPageHelp and UpdateViewPage use, so it has to
// run first. User edits leave through the connected slots; state comes back through UpdateViewPage
// without starting a slot, because its fills are either blocked or touch controls whose connected
// signals only user action raises. The six replication controls share one index k, and a position
// in a list box is the number handed to the model, so the order of entries matters.
const int ViewPageMargin = 5;
const int Gap = 5;
const int MaxReplication = 99;
// Box order +a, +b, +c, -a, -b, -c.
const char* const RepNames[6] = { "a", "b", "c", "-a", "-b", "-c" };

// The caption also serves as the object name. The initial state is set before the caller connects
// anything, so it reaches no slot.
QCheckBox* AddCheck(QHBoxLayout* row, const QString& text, bool checked, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(text);
    box->setChecked(checked);
    row->addWidget(box);
    return box;
}

// Fills a list box anew and shows entry i; an entry outside the list shows
// the first.
void Refill(TComboBox* box, const QStringList& texts, int i)
{
    // Clearing and refilling would report index changes. Comparing the lists first spares the
    // rebuild when only the shown entry differs.
    const QSignalBlocker blocker(box);
    if (box->stringList() != texts) {
        box->clear();
        box->insertStringList(texts);
    }
    box->setCurrentIndex(i >= 0 && i < texts.size() ? i : 0);
}

// Unlike Refill, this does no range check; it is for boxes whose entries were fixed when the page
// was built.
void ShowChoice(TComboBox* box, int i)
{
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(i);
}

} // namespace

// Accepts null data: the counts then start at 1 for the plus directions and 0 for the minus ones,
// and the check boxes start clear. The two position lists stay empty here, since their texts
// depend on the space group, and are filled by UpdateViewPage. The widgets belong to their Qt
// parents, so nothing is deleted here.
QWidget* CPBCDialog::BuildViewPage()
{
    CanBuildPage();
    CPBCData* data = CurrentData();
    auto* page = new QWidget(m_pPBCTabWidget);
    page->setObjectName(QStringLiteral("view_page"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(ViewPageMargin, ViewPageMargin, ViewPageMargin, ViewPageMargin);

    auto* group = new RGroupBox(tr("<nobr>Cell Replication:"), page);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(ViewPageMargin, ViewPageMargin, ViewPageMargin, ViewPageMargin);
    auto* repRow = new QHBoxLayout;
    for (int k = 0; k < 6; ++k) {
        if (k == 3)
            repRow->addSpacing(Gap);
        const QString axis = QLatin1String(RepNames[k]);
        AddLabel(repRow, k == 0 ? axis : QStringLiteral("  ") + axis, group);
        // Held in a local so that the pointer from constData stays valid while the spin box is
        // constructed.
        const QByteArray name = (QStringLiteral("Cell Replication ") + axis).toLatin1();
        m_pCellRepSpin[k] = new TSpinBox(k < 3 ? 1 : 0, MaxReplication, 1, group, name.constData());
        // RepCount is one more than the number shown: a stored count of 3 appears as 2.
        // CellRepChanged adds the one back.
        m_pCellRepSpin[k]->setValue(data ? data->RepCount(k) - 1 : (k < 3 ? 1 : 0));
        repRow->addWidget(m_pCellRepSpin[k]);
        repRow->addStretch();
    }
    repRow->addSpacing(Gap);
    m_pCombineButton = new QPushButton(tr("Combine"), group);
    m_pCombineButton->setObjectName(QStringLiteral("Combine"));
    repRow->addWidget(m_pCombineButton);
    groupLayout->addLayout(repRow);
    layout->addWidget(group);
    layout->addStretch();

    auto* showRow = new QHBoxLayout;
    m_pShowCellEdgesBox
        = AddCheck(showRow, tr("Show Reference Cell Edges"), data && data->ShowCellEdges(), page);
    showRow->addStretch();
    m_pShowRepCellEdgesBox
        = AddCheck(showRow, tr("Show Replicate Cell Edges"), data && data->ShowRepCellEdges(), page);
    showRow->addStretch();
    m_pShowRepBoundaryAtomsBox
        = AddCheck(showRow, tr("Show All Boundary Atoms"), data && data->ShowRepBoundaryAtoms(), page);
    layout->addLayout(showRow);
    layout->addStretch();

    auto* viewRow = new QHBoxLayout;
    m_pViewAlongButton = new QPushButton(tr("View Along"), page);
    m_pViewAlongButton->setObjectName(QStringLiteral("View Along Button"));
    // The ids follow this order: 0 to 2 are the cell axes, 3 to 5 the Cartesian ones.
    // ViewAlongSlot decodes them that way, and UpdateViewPage expects the cell axes to be the
    // first three actions.
    m_pViewAlongMenu = IdMenu({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                  QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") },
        QStringLiteral("View Along Menu"), m_pViewAlongButton, QStringLiteral("View Along ...      "));
    viewRow->addWidget(m_pViewAlongButton);
    viewRow->addStretch();
    AddLabel(viewRow, tr("Replicate Contents Display:  "), page);
    m_pRepContentsViewBox = AddBox(viewRow, "Replicate Contents Display", page);
    // The index goes unchanged to SetRepContentsView, so Low Layer is mode 2. Inserting an entry
    // in the middle would shift the meaning of the later modes.
    m_pRepContentsViewBox->insertStringList(
        { tr("None"), tr("Normal"), tr("Low Layer"), tr("Medium Layer"), tr("High Layer"), tr("Dull") });
    layout->addLayout(viewRow);
    layout->addStretch();

    auto* generalRow = new QHBoxLayout;
    QLabel* generalLabel = AddLabel(generalRow, tr("General Positions:  "), page);
    m_pGeneralPositionsBox = AddBox(generalRow, "General Positions", page);
    // The other items in the row have no stretch, so the spare width goes to the position list,
    // whose texts can be long.
    generalRow->setStretchFactor(m_pGeneralPositionsBox, 3);
    AddLabel(generalRow, tr("Display:  "), page);
    m_pViewAsymUnitBox = AddBox(generalRow, "General Positions Display", page);
    m_pViewAsymUnitBox->insertStringList({ tr("Show All"), tr("Show Current"), tr("Highlight Current"),
        tr("Tube Format for Remainder of Cell"), tr("Show None") });
    layout->addLayout(generalRow);
    layout->addStretch();

    auto* specialRow = new QHBoxLayout;
    QLabel* specialLabel = AddLabel(specialRow, tr("Special Positions:  "), page);
    m_pSpecialPositionsBox = AddBox(specialRow, "Special Positions", page);
    specialRow->setStretchFactor(m_pSpecialPositionsBox, 3);
    AddLabel(specialRow, tr("Display:  "), page);
    m_pViewSpecialPositionsBox = AddBox(specialRow, "Special Positions Display", page);
    // Show None has to stay first: UpdateViewPage shows index 0 when there is no valid special
    // position.
    m_pViewSpecialPositionsBox->insertStringList(
        { tr("Show None"), tr("Show Current"), tr("Show Current and Equivalents"), tr("Show All") });
    layout->addLayout(specialRow);
    layout->addStretch();

    // Equal label widths let the list boxes of the two rows start at the same place.
    EqualizeMinimumWidthsOfTwo(generalLabel, specialLabel, true);
    EqualizeMinimumWidthsOfTwo(m_pViewAsymUnitBox, m_pViewSpecialPositionsBox, true);

    // Same order as RepNames. Each slot passes its own fixed index to CellRepChanged, so entry k
    // here must be the slot that passes k.
    const std::array<void (CPBCDialog::*)(), 6> repSlots
        = { &CPBCDialog::CellRepSlot_a, &CPBCDialog::CellRepSlot_b, &CPBCDialog::CellRepSlot_c,
              &CPBCDialog::CellRepSlot_ma, &CPBCDialog::CellRepSlot_mb, &CPBCDialog::CellRepSlot_mc };
    // Connected only after the initial values are set, so building the page does not write counts
    // back to the model.
    for (int k = 0; k < 6; ++k)
        connect(m_pCellRepSpin[k], QOverload<int>::of(&QSpinBox::valueChanged), this, repSlots[k]);
    // The check boxes use clicked, which setChecked does not emit; UpdateViewPage can therefore
    // set them without a signal blocker.
    connect(m_pCombineButton, &QPushButton::clicked, this, &CPBCDialog::CombineCellsSlot);
    connect(m_pShowCellEdgesBox, &QCheckBox::clicked, this, &CPBCDialog::ShowCellEdgesSlot);
    connect(m_pShowRepBoundaryAtomsBox, &QCheckBox::clicked, this, &CPBCDialog::ShowRepBoundaryAtomsSlot);
    connect(m_pShowRepCellEdgesBox, &QCheckBox::clicked, this, &CPBCDialog::ShowRepCellEdgesSlot);
    // The activated signal comes from a user's choice, not from setCurrentIndex, and it also comes
    // when the entry already shown is chosen again.
    connect(m_pGeneralPositionsBox, QOverload<int>::of(&QComboBox::activated), this,
        &CPBCDialog::AsymmetricUnitSlot);
    connect(m_pRepContentsViewBox, QOverload<int>::of(&QComboBox::activated), this,
        &CPBCDialog::RepContentsViewSlot);
    connect(m_pSpecialPositionsBox, QOverload<int>::of(&QComboBox::activated), this,
        &CPBCDialog::SpecialPositionsSlot);
    connect(m_pViewAsymUnitBox, QOverload<int>::of(&QComboBox::activated), this,
        &CPBCDialog::ViewAsymmetricUnitSlot);
    // The menu reports an action, so the id that IdMenu stored as its data is turned back into an
    // axis number.
    connect(m_pViewAlongMenu, &QMenu::triggered, this,
        [this](QAction* action) { ViewAlongSlot(action->data().toInt()); });
    connect(m_pViewSpecialPositionsBox, QOverload<int>::of(&QComboBox::activated), this,
        &CPBCDialog::ViewSpecialPositionsSlot);
    return page;
}

// Controls given one text use it for both the status tip and What's This; the two display mode
// boxes pass a longer second text.
void CPBCDialog::AddViewPageHelp()
{
    // RepNames already holds the minus sign, so only the first three need a plus: k = 0 gives +a,
    // k = 3 gives -a.
    for (int k = 0; k < 6; ++k)
        SetHelp(m_pCellRepSpin[k],
            tr("Set the number of cells to show along the <b>%1%2</b> axis.  Spin box is "
               "editable.")
                .arg(k < 3 ? QStringLiteral("+") : QString(), QLatin1String(RepNames[k])));
    SetHelp(m_pCombineButton, tr("Combine all of the displayed cells into one \"supercell\"."));
    SetHelp(m_pGeneralPositionsBox,
        tr("List of equivalent positions (in fractional coordinates) for the current "
           "(constraint) space group."));
    SetHelp(
        m_pRepContentsViewBox, tr("Specify how the atoms and bonds in replicate cells should be displayed."));
    SetHelp(m_pShowCellEdgesBox, tr("Show cell edges and vertices of the reference cell."));
    SetHelp(m_pShowRepBoundaryAtomsBox, tr("Show all atoms on cell boundaries."));
    SetHelp(m_pShowRepCellEdgesBox, tr("Show cell edges and vertices of all replicate cells."));
    SetHelp(m_pSpecialPositionsBox,
        tr("List of special positions (in fractional coordinates) for the current "
           "(constraint) space group."));
    SetHelp(m_pViewAlongButton,
        tr("Align the specified Cartesian or cell axis of the system with the axis "
           "perpendicular to the screen."));
    SetHelp(m_pViewAsymUnitBox,
        tr("Specify how to view the asymmetric units corresponding to the <em>General Positions</em>."),
        tr("<p>Specify how to view the asymmetric units corresponding to the <em>General Positions</em> for "
           "the "
           "current (constraint) space group.</p>"));
    SetHelp(m_pViewSpecialPositionsBox, tr("Specify how to view the <em>Special Positions</em>."),
        tr("<p>Specify how to view the <em>Special Positions</em> for the current (constraint) space "
           "group.</p>"));
}

// Needs current data and a built page. It only reads the model: values that do not fit are
// replaced in the controls, not in the data.
void CPBCDialog::UpdateViewPage()
{
    const CPBCData* data = CurrentData();
    const int n = data->LatticeDimension();
    for (int k = 0; k < 6; ++k) {
        // Box k stands for direction k % 3, which exists below the dimension.
        const bool used = k % 3 < n;
        // Without the blocker, setValue would start CellRepChanged, which can redraw and call
        // UpdateControls in the middle of this refresh.
        const QSignalBlocker blocker(m_pCellRepSpin[k]);
        // In a two-dimensional lattice k = 2 and k = 5 are unused, so c and -c are disabled and
        // their counts are not read.
        m_pCellRepSpin[k]->setValue(used ? data->RepCount(k) - 1 : 0);
        m_pCellRepSpin[k]->setEnabled(used);
    }

    // The record may be null; both position lists are then emptied and the special position
    // controls disabled.
    const CSpaceGroup* group = data->ActivePossibleSpaceGroupRecord(n);
    Refill(m_pGeneralPositionsBox, group ? group->OperationTexts() : QStringList(), data->AsymUnitMode());
    ShowChoice(m_pRepContentsViewBox, data->RepContentsView());
    m_pShowCellEdgesBox->setChecked(data->ShowCellEdges());
    m_pShowRepBoundaryAtomsBox->setChecked(data->ShowRepBoundaryAtoms());
    m_pShowRepCellEdgesBox->setChecked(data->ShowRepCellEdges());

    const QStringList special = group ? group->SpecialPositionTexts() : QStringList();
    const int entry = data->SpecialPosEntry();
    // With four special positions, entries 0 to 3 are valid. For -1 or 4 the list falls back to
    // its first text, the display box shows Show None, and both are disabled.
    const bool hasEntry = entry >= 0 && entry < special.size();
    Refill(m_pSpecialPositionsBox, special, hasEntry ? entry : 0);
    m_pSpecialPositionsBox->setEnabled(hasEntry);
    const QList<QAction*> axes = m_pViewAlongMenu->actions();
    // Only the cell axes depend on the dimension; x, y and z stay available. With n = 1 just a is
    // enabled among the first three.
    for (int i = 0; i < 3; ++i)
        axes[i]->setEnabled(n > i);
    ShowChoice(m_pViewAsymUnitBox, data->ViewAsymUnitMode());
    ShowChoice(m_pViewSpecialPositionsBox, hasEntry ? data->ViewSpecialPosMode() : 0);
    m_pViewSpecialPositionsBox->setEnabled(hasEntry);
}
