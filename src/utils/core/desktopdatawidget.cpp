/*
 * Edits one scope of an attached CDesktopData at a time through a row of check boxes on two tabs.
 * A click writes the boxes into the object without signals, while a change made elsewhere comes
 * back through dataChanged and resets the boxes. With no object attached the boxes show the
 * defaults and clicks are not stored. Saving and applying are left to the holder of the object.
 */
#include "utils/core/desktopdatawidget.h"

#include "dialogs/common/helpdialog.h"
#include "platform/useraccount.h"
#include "utils/core/desktopdata.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/groupbox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

namespace {

constexpr int Margin = 5;
constexpr int AssociatedFlag = AssociationTable::AssociatedFlag;

// Puts the boxes for firstKind up to, but not including, endKind into the shared array at their
// kind number. The two calls cover 0 to 6 and 7 to 16, so no entry stays null for the loops that
// run over all kinds.
QFrame* NewKindPage(QTabWidget* tabs, const QString& title, int firstKind, int endKind, QCheckBox** boxes)
{
    auto* page = new QFrame(tabs);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(Margin, Margin, Margin, Margin);
    for (int kind = firstKind; kind < endKind; ++kind) {
        boxes[kind] = new QCheckBox(FileKindText(kind, 0), page);
        layout->addWidget(boxes[kind]);
    }
    layout->addStretch();
    tabs->addTab(page, title);
    return page;
}

} // namespace

CDesktopDataWidget::CDesktopDataWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
    // The controls must exist first, as ShowData sets every box.
    BuildControls();
    ShowData();
}

void CDesktopDataWidget::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, Margin, Margin, Margin);

    auto* scopeRow = new QHBoxLayout;
    scopeRow->addStretch();
    scopeRow->addWidget(new QLabel(tr("Scope:  "), this));
    m_ScopeBox = new TComboBox(false, this, "scope_box");
    // The order of the items matters: the index of an item is the scope number used in the tables.
    m_ScopeBox->insertItem(tr("Current User"));
    m_ScopeBox->insertItem(tr("System Default"));
    scopeRow->addWidget(m_ScopeBox);
    scopeRow->addStretch();
    layout->addLayout(scopeRow);
    connect(m_ScopeBox, QOverload<int>::of(&QComboBox::activated), this, &CDesktopDataWidget::ScopeSlot);

    auto* group = new RGroupBox(tr("<nobr>File Extension Association:"), this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* frame = new QFrame(group);
    groupLayout->addWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(Margin, Margin, Margin, Margin);
    m_Tabs = new QTabWidget(frame);
    frameLayout->addWidget(m_Tabs);
    layout->addWidget(group);

    m_FirstPage = NewKindPage(m_Tabs, tr("Korvane Files"), 0, FirstTabKinds, m_Boxes);
    m_SecondPage = NewKindPage(m_Tabs, tr("Other Files"), FirstTabKinds, KindCount, m_Boxes);
    // clicked comes from the user only, not from setChecked, so ShowData can set the boxes without
    // writing them back.
    for (QCheckBox* box : m_Boxes)
        connect(box, &QCheckBox::clicked, this, &CDesktopDataWidget::UpdateDataSlot);
    EnablePages();
}

void CDesktopDataWidget::EnablePages()
{
    // Per-user choices need no special rights here; only the whole
    // computer's do.
    const bool enabled = m_Scope == 0 || IsUserAdministrator();
    // The scope box lies outside both pages and stays usable, so the user can always switch back.
    m_FirstPage->setEnabled(enabled);
    m_SecondPage->setEnabled(enabled);
}

void CDesktopDataWidget::UpdateDataSlot()
{
    CDesktopData* data = m_Data.data();
    if (!data)
        return;
    // Written without notification on purpose: a signal after kind 0 would run ShowData, which
    // would set a just clicked box 5 back to its old value before the loop reached it.
    for (int kind = 0; kind < KindCount; ++kind) {
        if (m_Boxes[kind]->isChecked())
            data->SetFlags(m_Scope, kind, AssociatedFlag, false);
        else
            data->ClearFlags(m_Scope, kind, AssociatedFlag, false);
    }
}

void CDesktopDataWidget::ShowData()
{
    CDesktopData defaults;
    const CDesktopData* shown = m_Data.data();
    if (!shown) {
        // A new object starts with the saved table, so the defaults have to be asked for.
        defaults.ResetToDefaults();
        shown = &defaults;
    }
    for (int kind = 0; kind < KindCount; ++kind)
        m_Boxes[kind]->setChecked(shown->TestFlags(m_Scope, kind, AssociatedFlag));
}

void CDesktopDataWidget::ScopeSlot(int index)
{
    if (index < 0 || index > 1)
        return;
    // The boxes still show the old scope, so they are stored before m_Scope changes; the other way
    // round they would overwrite the new scope's values.
    UpdateDataSlot();
    m_Scope = index;
    ShowData();
    EnablePages();
}

void CDesktopDataWidget::SetData(CDesktopData* data)
{
    // Attaching the same object again must not connect it twice; the boxes are still refreshed.
    if (data != m_Data.data()) {
        if (m_Data)
            m_Data->disconnect(this);
        m_Data = data;
        if (data) {
            connect(data, &CDesktopData::dataChanged, this, &CDesktopDataWidget::DataChangedSlot);
            connect(data, &QObject::destroyed, this, &CDesktopDataWidget::DataDestroyedSlot);
        }
    }
    ShowData();
}

void CDesktopDataWidget::DataChangedSlot()
{
    ShowData();
}

void CDesktopDataWidget::DataDestroyedSlot()
{
    // The signal is sent from the CDesktopData destructor, before QPointer clears itself, so the
    // pointer is reset by hand to keep ShowData off the dying object.
    m_Data = nullptr;
    ShowData();
}

void CDesktopDataWidget::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/desktoppreferences"), true, true);
}
