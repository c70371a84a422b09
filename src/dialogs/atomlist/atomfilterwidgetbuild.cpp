// The controls of the sublist filter window and their connections.

#include "dialogs/atomlist/atomfilterwidget.h"

#include "dialogs/atomlist/atomtageditor.h"
#include "utils/atoms/atomdescriptor.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/listview.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Lays out the window as three columns, descriptor choices, transfer buttons and the filter tree,
// above a status line and the dialog buttons. BuildControls creates the widgets and stores the
// ones used later in members, then calls ConnectControls as its last step, so no slot can run
// while a member it may use is still null. Widgets get a Qt parent as they are created, and that
// parent deletes them. The two helpers only make buttons; what a button does is decided in
// ConnectControls.
QPushButton* TransferButton(const QString& text, const QString& tip, QWidget* parent, QVBoxLayout* layout)
{
    auto* button = new QPushButton(text, parent);
    button->setToolTip(tip);
    layout->addWidget(button);
    return button;
}

// The button is only given the box as parent and is not added to a layout here, so its placing is
// left to RHEBox. The name becomes the object name, by which the button can be looked up.
QPushButton* BoxButton(const QString& text, RHEBox* box, const char* name)
{
    auto* button = new QPushButton(text, box);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// Meant to run once per window, since it installs the top layout and overwrites the control
// members. The row height and list width measured in the left column are reused by the other two,
// so the left column has to be built first.
void CAtomFilterWidget::BuildControls()
{
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(5, 5, 5, 5);
    auto* frames = new QHBoxLayout;
    mainLayout->addLayout(frames);

    // Left: the criterion and what it offers.
    auto* left = new QFrame(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* criterionRow = new QHBoxLayout;
    criterionRow->addStretch(1);
    criterionRow->addWidget(new QLabel(QStringLiteral("Criteria:  "), left));
    m_CriterionBox = new TComboBox(left, "criterion_box");
    // Entries go in by ascending group id without gaps. The setCurrentIndex call below passes a
    // group id as a row number, which picks the right entry only while Tags is 0; a new group must
    // keep ids and rows in step.
    for (int id = CAtomDescriptorGroup::Tags; id <= CAtomDescriptorGroup::MM; ++id)
        m_CriterionBox->insertItem(CAtomDescriptorGroup::GroupName(id));
    m_CriterionBox->setCurrentIndex(CAtomDescriptorGroup::Elements);
    criterionRow->addWidget(m_CriterionBox);
    criterionRow->addStretch(1);
    leftLayout->addLayout(criterionRow);
    // Measured after the box has its entries, because the widest entry counts towards the combo
    // box's size hint.
    const QSize criterionSize = criterionRow->sizeHint();
    // Comes to 1.25 times the width of the criterion row, cut to whole pixels: a row 210 wide
    // gives 262. Both lists use it as their minimum width, so the outer columns start out alike.
    const int listWidth = static_cast<int>(criterionSize.width() * 2.5 * 0.5);
    m_Stack = new QStackedWidget(left);
    m_DescriptorList = new QListWidget(m_Stack);
    m_DescriptorList->setObjectName(QStringLiteral("descriptor_list"));
    m_DescriptorList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_DescriptorList->setMinimumWidth(listWidth);
    // A stacked widget makes the first page added its current one, so the descriptor list shows
    // until the tag editor's page is chosen.
    m_Stack->addWidget(m_DescriptorList);
    m_TagEditor = new CAtomTagEditor(CAtomTagEditor::AtomList, m_Stack);
    m_Stack->addWidget(m_TagEditor);
    leftLayout->addWidget(m_Stack, 1);
    frames->addWidget(left, 1);

    // Middle: the transfer buttons.
    auto* middle = new QFrame(this);
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    // Moves the first transfer button down past the criterion row, so that the buttons stand
    // beside the lists and not beside the row above them.
    middleLayout->addSpacing(criterionSize.height() + 5);
    m_AddButton = TransferButton(QStringLiteral(">"), QStringLiteral("Add"), middle, middleLayout);
    m_AddAllButton = TransferButton(QStringLiteral(">>"), QStringLiteral("Add All"), middle, middleLayout);
    middleLayout->addSpacing(30);
    m_RemoveButton = TransferButton(QStringLiteral("<"), QStringLiteral("Remove"), middle, middleLayout);
    m_RemoveAllButton = TransferButton(QStringLiteral("<<"), QStringLiteral("Remove All"), middle, middleLayout);
    middleLayout->addStretch(1);
    // Measured with the button's own font, so the limit follows the style and font size. The
    // widest text plus blanks sets one limit for all four buttons and keeps the middle column
    // narrow.
    const int buttonWidth = m_AddButton->fontMetrics().horizontalAdvance(QStringLiteral("   >>   "));
    for (QPushButton* button : { m_AddButton, m_AddAllButton, m_RemoveButton, m_RemoveAllButton })
        button->setMaximumWidth(buttonWidth);
    frames->addWidget(middle);

    // Right: the filters.
    auto* right = new QFrame(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* filterRow = new QHBoxLayout;
    filterRow->addStretch(1);
    m_NewFilterButton = new QPushButton(QStringLiteral("New Filter"), right);
    filterRow->addWidget(m_NewFilterButton);
    filterRow->addStretch(1);
    m_RemoveFilterButton = new QPushButton(QStringLiteral("Remove Filter"), right);
    filterRow->addWidget(m_RemoveFilterButton);
    filterRow->addStretch(1);
    rightLayout->addLayout(filterRow);
    // Fills up the difference between the two top rows so that both lists start at about the same
    // height: with a criterion row of 30 and a button row of 24, 6 pixels are added. A taller
    // button row would give a negative gap, which is cut to 0.
    rightLayout->addSpacing(std::max(0, criterionSize.height() - filterRow->sizeHint().height()));
    m_FilterList = new TListView(right, "filter_list");
    m_FilterList->setMinimumWidth(listWidth);
    m_FilterList->setColumnCount(1);
    m_FilterList->setHeaderLabels(QStringList{ QStringLiteral("Filters") });
    m_FilterList->setRootIsDecorated(true);
    m_FilterList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows must stay in the order they were added, since filters are also addressed by row index.
    m_FilterList->setSortingEnabled(false);
    m_FilterList->setIndentation(30);
    m_FilterList->setHeaderHidden(true);
    rightLayout->addWidget(m_FilterList, 1);
    frames->addWidget(right, 1);

    // The active filters line and the dialog buttons.
    mainLayout->addSpacing(5);
    auto* activeRow = new QHBoxLayout;
    m_ActiveLabel = new QLabel(QStringLiteral("Active Sublist Filters:  None"), this);
    activeRow->addWidget(m_ActiveLabel);
    activeRow->addStretch(1);
    mainLayout->addLayout(activeRow);
    mainLayout->addSpacing(10);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    mainLayout->addWidget(line);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    auto* box = new RHEBox(this, 5, "hequal_boxlayout");
    m_OkayButton = BoxButton(QStringLiteral("Ok"), box, "okay_button");
    m_ApplyButton = BoxButton(QStringLiteral("Apply"), box, "apply_button");
    m_CancelButton = BoxButton(QStringLiteral("Cancel"), box, "cancel_button");
    m_HelpButton = BoxButton(QStringLiteral("Help"), box, "help_button");
    buttonRow->addWidget(box);
    buttonRow->addStretch(1);
    auto* grip = new QSizeGrip(this);
    grip->setObjectName(QStringLiteral("size_grip"));
    buttonRow->addWidget(grip, 0, Qt::AlignBottom);
    mainLayout->addLayout(buttonRow);

    ConnectControls();
}

// Must run once, after all controls exist: these connections are not unique, so a second call
// would make one click on Add run AddToFilterSlot twice. FilterToggledSlot and the molecule slots
// get no connection here.
void CAtomFilterWidget::ConnectControls()
{
    // The activated signal comes only from a choice by the user. Code that calls setCurrentIndex
    // has to refresh the descriptors itself.
    connect(m_CriterionBox, QOverload<int>::of(&QComboBox::activated), this,
            &CAtomFilterWidget::DescriptorGroupSlot);
    connect(m_TagEditor, &CAtomTagEditor::TagsEditedSignal, this, &CAtomFilterWidget::DescriptorsTagInputSlot);
    connect(m_DescriptorList, &QListWidget::itemSelectionChanged, this,
            &CAtomFilterWidget::DescriptorsListSelectionChangedSlot);
    // Selection and current item are separate in Qt and can change independently, so the tree
    // reports both. Unlike activated, these signals also fire when code changes the rows.
    connect(m_FilterList, &QTreeWidget::itemSelectionChanged, this, &CAtomFilterWidget::FilterSelectionChangedSlot);
    // The signal also carries the previous item, which the lambda drops. The current item is null
    // when the tree has none left, so FilterSlot has to accept null.
    connect(m_FilterList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { FilterSlot(current); });
    connect(m_AddButton, &QPushButton::clicked, this, &CAtomFilterWidget::AddToFilterSlot);
    connect(m_AddAllButton, &QPushButton::clicked, this, &CAtomFilterWidget::AddAllToFilterSlot);
    connect(m_RemoveButton, &QPushButton::clicked, this, &CAtomFilterWidget::RemoveFromFilterSlot);
    connect(m_RemoveAllButton, &QPushButton::clicked, this, &CAtomFilterWidget::RemoveAllFromFilterSlot);
    connect(m_NewFilterButton, &QPushButton::clicked, this, &CAtomFilterWidget::NewFilterSlot);
    connect(m_RemoveFilterButton, &QPushButton::clicked, this, &CAtomFilterWidget::RemoveFilterSlot);
    connect(m_OkayButton, &QPushButton::clicked, this, &CAtomFilterWidget::OkaySlot);
    connect(m_ApplyButton, &QPushButton::clicked, this, &CAtomFilterWidget::ApplySlot);
    connect(m_CancelButton, &QPushButton::clicked, this, &CAtomFilterWidget::CancelSlot);
    connect(m_HelpButton, &QPushButton::clicked, this, &CAtomFilterWidget::HelpSlot);
}
