/*
 * Shows one set of fragment placement rules in two combo boxes and fourteen check boxes, and
 * writes the user's choices straight into the attached CBuilderData. SetData() links the page to
 * an instance, whose dataChanged() leads back to ShowData(); that redraws the controls from the
 * instance, or from the defaults when none is attached. User input arrives through
 * FragmentPlacementModeSlot() for the mode and UpdateDataSlot() for the rest. Both hang on signals
 * that setChecked() and setCurrentIndex() do not send, so a redraw never writes back.
 */
#include "dialogs/builder/builderdatawidget.h"

#include "dialogs/builder/builderdata.h"
#include "dialogs/common/helpdialog.h"
#include "utils/widgets/groupbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The check boxes in the page's order, each with the rule it shows.
struct OptionEntry
{
    const char* text;
    // A pointer to member lets one loop read or write the rule in whichever settings object it is
    // given: data.*Options[0].member is data.m_ExactJoinBondTypeMatch.
    bool CBuilderSettings::*member;
};

// The row number is also the check box index, so the order matters: row 6 must stay the hot atom
// rule because AutoSelectHotAtomBox points to it, rows 0 to 5 fill the Before tab and rows 7 to 13
// the After tab. The two integer rules have no row; the combo boxes handle them.
const OptionEntry Options[CBuilderDataWidget::CheckBoxCount] = {
    { "Target and Fragment Join-Bond Types Must Match", &CBuilderSettings::m_ExactJoinBondTypeMatch },
    { "Fragment Join-Bonds Can Be Any Terminal Bonds", &CBuilderSettings::m_AllowTerminalJoinBonds },
    { "Create Fragment Join-Bonds If Necessary", &CBuilderSettings::m_CreateJoinBonds },
    { "Terminal Hot Atoms Define Join-Bonds", &CBuilderSettings::m_TerminalHotAtomsForJoinBonds },
    { "Bond To Target Atom Instead of Deleting It", &CBuilderSettings::m_BondToTargetAtom },
    { "Delete Any Terminal Atoms Bonded to Target Atom", &CBuilderSettings::m_DeleteAnyTargetTerminals },
    { "Automatically Select Hot Atom", &CBuilderSettings::m_AutoSelectHotAtom },
    { "Use Fragment Join-Bond Type For New Bond", &CBuilderSettings::m_FavorFragmentJoinBondType },
    { "Delete Terminal Valence Atoms to Satisfy Valency", &CBuilderSettings::m_DeleteValenceAtomsForValency },
    { "Delete Terminal Atoms to Satisfy Valency", &CBuilderSettings::m_DeleteTerminalsForValency },
    { "Add Hydrogens to Satisfy Valency", &CBuilderSettings::m_AddHydrogensForValency },
    { "Optimize Dihedral Angle About New Bond", &CBuilderSettings::m_OptimizeDihedralForNewBond },
    { "Apply \"Clean\" Around Hot Atom", &CBuilderSettings::m_CleanHotAtomAfterPlacement },
    { "Apply \"Clean\" to Whole Structure", &CBuilderSettings::m_CleanAfterPlacement },
};

} // namespace

CBuilderDataWidget::CBuilderDataWidget(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    setObjectName(name);
    BuildControls();
    ShowData();
}

void CBuilderDataWidget::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new RGroupBox(tr("<nobr>Fragment Placement Options:"), this);
    layout->addWidget(box);
    auto* boxLayout = new QVBoxLayout(box);

    auto* modeRow = new QHBoxLayout;
    modeRow->addStretch();
    modeRow->addWidget(new QLabel(tr("Mode:  "), box));
    m_ModeCombo = new QComboBox(box);
    // The item index is stored as the mode, so the items must keep the order of
    // FragmentPlacementMode: Custom is item 2, CustomPlacement.
    m_ModeCombo->addItems({ tr("Default"), tr("Old"), tr("Custom") });
    modeRow->addWidget(m_ModeCombo);
    modeRow->addStretch();
    m_HelpButton = new QPushButton(tr("&Help"), box);
    modeRow->addWidget(m_HelpButton);
    modeRow->addStretch();
    boxLayout->addLayout(modeRow);
    boxLayout->addSpacing(10);

    m_Tabs = new QTabWidget(box);
    auto* before = new QWidget(m_Tabs);
    auto* beforeLayout = new QVBoxLayout(before);
    beforeLayout->setContentsMargins(5, 5, 5, 5);
    auto* after = new QWidget(m_Tabs);
    auto* afterLayout = new QVBoxLayout(after);
    afterLayout->setContentsMargins(5, 5, 5, 5);
    for (int i = 0; i < CheckBoxCount; ++i) {
        // Box 6 gets the Before page as parent but matches neither branch below, because it shares
        // a row with the scope combo further down. Box 5 goes into the Before column, box 7 into
        // the After column.
        const bool isBefore = i <= AutoSelectHotAtomBox;
        m_CheckBoxes[i] = new QCheckBox(QString::fromLatin1(Options[i].text), isBefore ? before : after);
        connect(m_CheckBoxes[i], &QCheckBox::clicked, this, &CBuilderDataWidget::UpdateDataSlot);
        if (i < AutoSelectHotAtomBox)
            beforeLayout->addWidget(m_CheckBoxes[i]);
        else if (!isBefore)
            afterLayout->addWidget(m_CheckBoxes[i]);
    }
    auto* hotAtomRow = new QHBoxLayout;
    hotAtomRow->addWidget(m_CheckBoxes[AutoSelectHotAtomBox]);
    hotAtomRow->addSpacing(5);
    m_ScopeCombo = new QComboBox(before);
    m_ScopeCombo->addItems({ tr("For Bio Fragments"), tr("For All Fragments") });
    hotAtomRow->addWidget(m_ScopeCombo);
    hotAtomRow->addStretch();
    beforeLayout->addLayout(hotAtomRow);
    beforeLayout->addStretch();
    afterLayout->addStretch();
    m_Tabs->addTab(before, tr("Before"));
    m_Tabs->addTab(after, tr("After"));
    boxLayout->addWidget(m_Tabs);

    connect(m_ScopeCombo, QOverload<int>::of(&QComboBox::activated), this, &CBuilderDataWidget::UpdateDataSlot);
    connect(m_ModeCombo, QOverload<int>::of(&QComboBox::activated), this,
            &CBuilderDataWidget::FragmentPlacementModeSlot);
    connect(m_HelpButton, &QPushButton::clicked, this, &CBuilderDataWidget::HelpSlot);
}

void CBuilderDataWidget::SetData(CBuilderData* data)
{
    // Drop the links to the old instance first, or its later changes would still redraw this page;
    // attaching the same instance again would also double its connections.
    if (m_Data)
        disconnect(m_Data, nullptr, this, nullptr);
    m_Data = data;
    if (m_Data) {
        connect(m_Data, &CBuilderData::dataChanged, this, &CBuilderDataWidget::DataChangedSlot);
        connect(m_Data, &QObject::destroyed, this, &CBuilderDataWidget::DataDestroyedSlot);
    }
    ShowData();
}

void CBuilderDataWidget::ShowData()
{
    if (m_Data) {
        ShowSettings(*m_Data);
    } else {
        ShowSettings(CBuilderData::DefaultSettings());
    }
}

void CBuilderDataWidget::ShowSettings(const CBuilderSettings& data)
{
    m_ModeCombo->setCurrentIndex(data.m_PlacementMode);
    for (int i = 0; i < CheckBoxCount; ++i)
        m_CheckBoxes[i]->setChecked(data.*Options[i].member);
    m_ScopeCombo->setCurrentIndex(data.m_AutoSelectHotAtomMode);
    m_ScopeCombo->setEnabled(m_CheckBoxes[AutoSelectHotAtomBox]->isChecked());
    const bool custom = m_ModeCombo->currentIndex() == CBuilderSettings::CustomPlacement;
    // The pages are disabled, not the tab widget, so in Default and Old mode the user can still
    // switch tabs and read the rules. The scope combo sits on the Before page and is disabled with
    // it.
    for (int tab = 0; tab < m_Tabs->count(); ++tab)
        m_Tabs->widget(tab)->setEnabled(custom);
}

void CBuilderDataWidget::DataDestroyedSlot()
{
    m_Data = nullptr;
    ShowData();
}

void CBuilderDataWidget::FragmentPlacementModeSlot(int index)
{
    if (!m_Data)
        return;
    // Set before the branches because the custom load leaves the mode alone: choosing item 2 gives
    // mode 2 whatever mode the stored copy carries.
    m_Data->m_PlacementMode = index;
    // Passing false keeps the fragment list, so the hot atoms chosen for table fragments survive a
    // switch to Default.
    if (index == CBuilderSettings::DefaultPlacement)
        m_Data->SetDefaults(false);
    else if (index == CBuilderSettings::OldPlacement)
        m_Data->SetOldPreset();
    else
        m_Data->LoadRegData(false, false); // the stored custom rules, mode kept
    m_Data->NotifyChanged();
}

void CBuilderDataWidget::UpdateDataSlot()
{
    // Comes before the null check so that the scope combo follows its check box even with no
    // instance attached.
    m_ScopeCombo->setEnabled(m_CheckBoxes[AutoSelectHotAtomBox]->isChecked());
    if (!m_Data)
        return;
    // Box 6 is left out because its old value is still needed for the comparison below.
    for (int i = 0; i < CheckBoxCount; ++i)
        if (i != AutoSelectHotAtomBox)
            m_Data->*Options[i].member = m_CheckBoxes[i]->isChecked();
    const bool autoSelect = m_CheckBoxes[AutoSelectHotAtomBox]->isChecked();
    const int scope = m_ScopeCombo->currentIndex();
    // Only a change of the automatic hot atom or its scope is announced; the other thirteen boxes
    // are stored without a signal. Both fields are written before the notice, since a redraw reads
    // them back.
    if (autoSelect != m_Data->m_AutoSelectHotAtom || scope != m_Data->m_AutoSelectHotAtomMode) {
        m_Data->m_AutoSelectHotAtom = autoSelect;
        m_Data->m_AutoSelectHotAtomMode = scope;
        m_Data->NotifyChanged();
    }
}

void CBuilderDataWidget::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("builder/placefragment"), true, true);
}
