/*
 * Builds the window of a point-group dialog. The constructor calls BuildControls, which creates
 * the controls row by row from top to bottom, fills them from the data that ShownData returns, and
 * only then connects signals to slots. One preset table serves the list texts, PresetTolerance and
 * the handler that restores deleted entries, so list position and table index must stay equal.
 * Widgets and layouts are handed to a Qt parent as they are made, and the member pointers to them
 * own nothing.
 */
#include "dialogs/builder/pointgroupdialog.h"

#include "dialogs/builder/pointgroupdata.h"
#include "main/app/appicon.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/groupbox.h"
#include "utils/widgets/hebox.h"
#include "utils/widgets/sizegrip.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const int PointGroupMargin = 5;
const int PointGroupGap = 25;

struct ToleranceEntry
{
    const char* text;
    double tolerance;
};

// An entry's index is its meaning: index 2 is 0.01, both here and in the tolerance list. The array
// size comes from PresetToleranceCount, so a preset added or removed here needs that count changed
// with it.
const ToleranceEntry Presets[CPointGroupDialog::PresetToleranceCount] = {
    {"Very tight (0.0001)", 0.0001}, {"Tight (0.001)", 0.001},          {"Default (0.01)", 0.01},
    {"Loose (0.1)", 0.1},            {"Very loose (0.3)", 0.3},         {"Awfully loose (0.5)", 0.5},
    {"Do you feel lucky? (1.0)", 1.0},
};

// The parent layout takes ownership of the row at once, so the order of the AddRow calls is the
// order of the rows in the window.
QHBoxLayout* AddRow(QVBoxLayout* parent)
{
    auto* row = new QHBoxLayout;
    parent->addLayout(row);
    return row;
}

// The false is the counterpart of the true given to the editable tolerance list. StrongFocus
// accepts focus by Tab and by click but not by the mouse wheel.
TComboBox* ReadOnlyList(QWidget* parent, const char* name)
{
    auto* list = new TComboBox(false, parent, name);
    list->setFocusPolicy(Qt::StrongFocus);
    return list;
}

// The box gets a parent but no place in a layout; the caller must add it to a row.
QCheckBox* PointGroupCheckBox(const QString& text, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton* PointGroupButton(const QString& text, const char* name, RHEBox* box)
{
    auto* button = new QPushButton(text, box);
    button->setObjectName(QLatin1String(name));
    box->boxLayout()->addWidget(button);
    return button;
}

} // namespace

// CustomizeWindowHint switches off the default title bar hints, so the frame has just the parts
// listed: title, system menu and close button. m_OwnData is made in the initializer list, so it
// exists before BuildControls asks for the shown data.
CPointGroupDialog::CPointGroupDialog(QWidget* parent, const char* name)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_OwnData(std::make_unique<CPointGroupData>())
{
    if (name)
        setObjectName(QLatin1String(name));
    BuildControls();
    setWindowIcon(QIcon(AppIcon(3)));
    // An empty prefix leaves the bare title.
    setCaption(QString());
}

// Defined here, where pointgroupdata.h is included, so that deleting m_OwnData sees the complete
// type.
CPointGroupDialog::~CPointGroupDialog() = default;

// Index 3 gives 0.1, while -1 or an index past the table gives 0.0, a value no preset has, so a
// caller can tell that the entry was not a preset.
double CPointGroupDialog::PresetTolerance(int i)
{
    return i >= 0 && i < PresetToleranceCount ? Presets[i].tolerance : 0.0;
}

// The prefix is joined without a separator, so the caller must supply one: "A - " gives "A - Point
// Group Symmetry".
void CPointGroupDialog::setCaption(const QString& text)
{
    setWindowTitle(text + tr("Point Group Symmetry"));
}

void CPointGroupDialog::BuildControls()
{
    if (m_Built)
        return;
    // Set before any control is made, so a nested or later call returns at once instead of
    // creating a second set of controls.
    m_Built = true;
    const CPointGroupData* data = ShownData();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(PointGroupMargin, PointGroupMargin, PointGroupMargin, PointGroupMargin);

    QHBoxLayout* first = AddRow(layout);
    m_EnableBox = PointGroupCheckBox(tr("Enable Point Group Symmetry"), "pgsymm_enabled", this);
    first->addWidget(m_EnableBox);
    first->addStretch();
    first->addWidget(new QLabel(tr("Current point group:  "), this));
    m_GroupLabel = new QLabel(this);
    m_GroupLabel->setObjectName(QStringLiteral("current_group"));
    QFont bold = m_GroupLabel->font();
    bold.setWeight(QFont::Bold);
    m_GroupLabel->setFont(bold);
    // GroupRecord may be null; the label then stays empty, and the subgroup list below gets no
    // entries.
    if (const CPointGroup* record = data->GroupRecord())
        m_GroupLabel->setText(record->Name());
    first->addWidget(m_GroupLabel);
    first->addStretch();

    QHBoxLayout* second = AddRow(layout);
    second->addStretch();
    second->addWidget(new QLabel(tr("Constrain to subgroup:  "), this));
    m_SubgroupList = ReadOnlyList(this, "subgroup_list");
    m_SubgroupList->setMaxVisibleItems(20);
    m_SubgroupList->setMinimumWidth(60);
    if (const CPointGroup* record = data->GroupRecord()) {
        m_SubgroupList->insertStringList(record->SubgroupNames());
        // The index counts within the names just inserted, so the list must be filled first.
        m_SubgroupList->setCurrentItem(data->SubgroupIndex());
    }
    second->addWidget(m_SubgroupList);
    second->addSpacing(PointGroupGap);
    second->addStretch();
    second->addWidget(new QLabel(tr("For:  "), this));
    m_ModeList = ReadOnlyList(this, "constraint_mode_list");
    // Position is the meaning here too: 0 is no constraint and 1 is all changes.
    m_ModeList->insertStringList({tr("None"), tr("All changes")});
    m_ModeList->setCurrentItem(0);
    second->addWidget(m_ModeList);
    second->addStretch();
    layout->addStretch();

    auto* approximate = new RGroupBox(1, Qt::Horizontal, tr("<nobr>Approximate higher-order point groups:"), this,
                                      "approximate_box");
    auto* frame = new QFrame(approximate);
    auto* third = new QHBoxLayout(frame);
    third->setContentsMargins(PointGroupMargin, PointGroupMargin, PointGroupMargin, PointGroupMargin);
    m_CandidateList = ReadOnlyList(frame, "candidate_list");
    m_CandidateList->setMinimumWidth(60);
    third->addWidget(m_CandidateList);
    third->addStretch();
    third->addSpacing(PointGroupGap);
    third->addWidget(new QLabel(tr("Tolerance:  "), frame));
    m_ToleranceList = new TComboBox(true, frame, "tolerance_list");
    // Inserted in table order into an empty list, so list index i stands for Presets[i]; entries
    // appended later come after the presets.
    for (const auto& preset : Presets)
        m_ToleranceList->insertItem(tr(preset.text));
    m_ToleranceList->setToolTip(tr("Specify a tolerance for approximately belonging to a point group.\n"
                                   "The \"Tolerance\" list box is editable (e.g., you can type in 0.25)."));
    third->addWidget(m_ToleranceList);
    third->addStretch();
    third->addSpacing(PointGroupGap);
    m_SymmetrizeButton = new QPushButton(tr("Symmetrize"), frame);
    m_SymmetrizeButton->setObjectName(QStringLiteral("symmetrize_button"));
    third->addWidget(m_SymmetrizeButton);
    layout->addWidget(approximate);
    // Has to wait until the presets are in the list, since it shows the tolerance among them.
    ShowTolerance(data->Tolerance());

    QHBoxLayout* fourth = AddRow(layout);
    fourth->addStretch();
    m_AlwaysTrackBox = PointGroupCheckBox(tr("Always track point group symmetry"), "always_track", this);
    fourth->addWidget(m_AlwaysTrackBox);
    fourth->addStretch();
    m_IgnoreDummiesBox = PointGroupCheckBox(tr("Ignore Dummy Atoms"), "ignore_dummies", this);
    fourth->addWidget(m_IgnoreDummiesBox);
    fourth->addStretch();

    QHBoxLayout* fifth = AddRow(layout);
    fifth->addStretch();
    m_RebondBox = PointGroupCheckBox(tr("Rebond after Symmetrizing"), "rebond_after_symmetrizing", this);
    fifth->addWidget(m_RebondBox);
    fifth->addStretch();
    layout->addStretch();

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("hline"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    QHBoxLayout* actions = AddRow(layout);
    actions->addStretch();
    auto* buttons = new RHEBox(this, PointGroupMargin, "hequal_boxlayout");
    QPushButton* okay = PointGroupButton(tr("Ok"), "okay_button", buttons);
    QPushButton* help = PointGroupButton(tr("Help"), "help_button", buttons);
    actions->addWidget(buttons);
    actions->addStretch();
    // The stretch before it pushes the grip to the right end of the last row, and the alignment
    // keeps it at the bottom, which puts it in the window's corner.
    actions->addWidget(new CSizeGrip(this, "size_grip"), 0, Qt::AlignBottom);

    // Connected last, so nothing set during building can reach a slot. The Ok and Help buttons are
    // kept only in local variables, which is why they are connected here and not in
    // ConnectControls.
    ConnectControls();
    connect(okay, &QPushButton::clicked, this, &CPointGroupDialog::OkaySlot);
    connect(help, &QPushButton::clicked, this, &CPointGroupDialog::HelpSlot);
}

// Uses clicked and activated, which Qt emits for user actions but not for setChecked or a change
// of the current index from code. Controls can therefore be rewritten from the data without
// running their slots. All the controls named here must exist before the call.
void CPointGroupDialog::ConnectControls()
{
    // QComboBox can have more than one activated signal, so the overload that carries the index is
    // chosen explicitly.
    const auto activated = QOverload<int>::of(&QComboBox::activated);
    connect(m_EnableBox, &QCheckBox::clicked, this, &CPointGroupDialog::PGSymmEnabledSlot);
    connect(m_ToleranceList, activated, this, &CPointGroupDialog::ToleranceSlot);
    connect(m_CandidateList, activated, this, &CPointGroupDialog::PossiblePointGroupSlot);
    connect(m_SubgroupList, activated, this, &CPointGroupDialog::SubgroupSlot);
    connect(m_SymmetrizeButton, &QPushButton::clicked, this, &CPointGroupDialog::SymmetrizeSlot);
    connect(m_AlwaysTrackBox, &QCheckBox::clicked, this, &CPointGroupDialog::AlwaysTrackPGSymmSlot);
    connect(m_IgnoreDummiesBox, &QCheckBox::clicked, this, &CPointGroupDialog::IgnoreDummiesForPGSymmSlot);
    connect(m_ModeList, activated, this, &CPointGroupDialog::SymmConstraintModeSlot);
    connect(m_RebondBox, &QCheckBox::clicked, this, &CPointGroupDialog::RebondAfterPGSymmetrizingSlot);
    // The presets stand for their tolerances by position, so one deleted from
    // the open list comes back; after any deletion the list shows the
    // tolerance in force again rather than whatever entry moved up.
    connect(m_ToleranceList, &TComboBox::deleteItem, this, [this](int index) {
        // Deleting index 2 moves 0.1 down to 2; putting "Default (0.01)" back at 2 returns 0.1 to
        // index 3. An index past the presets is a later entry and stays deleted.
        if (index >= 0 && index < PresetToleranceCount)
            m_ToleranceList->insertItem(tr(Presets[index].text), index);
        ShowTolerance(ShownData()->Tolerance());
    });
}
