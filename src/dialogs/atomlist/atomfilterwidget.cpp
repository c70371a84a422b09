// Binding the sublist filter window, its filter rows, the transfers between
// the offered descriptor texts and the current filter, and writing back.

#include "dialogs/atomlist/atomfilterwidget.h"

#include "dialogs/atomlist/atomtageditor.h"
#include "dialogs/common/helpdialog.h"
#include "main/app/appicon.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/atoms/atomdescriptor.h"
#include "utils/atoms/atomfilterdata.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/listview.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>

// Edits atom filters in a tree whose top-level check rows are filters and whose children are
// descriptor texts; the tree is the working copy until Apply or OK rebuilds the filter data from
// it. SetFilterData loads the rows and takes the backup that Cancel assigns back. Transfers act on
// m_CurrentFilter, and SetCurrentFilter ends in Refresh, so the offered texts, buttons and active
// label follow. The offered texts come from the bound molecule, less those the current filter
// holds; under the tag-list criterion the tag editor's text is the one candidate.
CAtomFilterWidget::CAtomFilterWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
    m_Backup = new CAtomFilterData(this);
    BuildControls();
    setWindowIcon(QIcon(AppIcon(3)));
    setCaption(QString());
    Refresh();
}

CAtomFilterWidget::~CAtomFilterWidget()
{
    // The lists empty themselves as they go, after some of the buttons their
    // signals would update are gone.
    m_FilterList->disconnect(this);
    m_DescriptorList->disconnect(this);
    m_TagEditor->disconnect(this);
}

void CAtomFilterWidget::setCaption(const QString& prefix)
{
    setWindowTitle(prefix + QStringLiteral(" - Sublist Filters"));
}

// ---- binding ----

void CAtomFilterWidget::DisconnectMolecule()
{
    CMolecule* molecule = m_Molecule.data();
    if (!molecule)
        return;
    molecule->disconnect(this);
    // The cell is a sender of its own, connected separately in SetMolecule, so dropping the
    // molecule's connections does not cover it.
    if (CPBCData* cell = molecule->GetPBCData())
        cell->disconnect(this);
}

// The old connections go before the pointer changes, because DisconnectMolecule works on
// m_Molecule; binding the same molecule again therefore does not double its signals. Null unbinds,
// and the descriptor list then has no candidates.
void CAtomFilterWidget::SetMolecule(CMolecule* molecule)
{
    DisconnectMolecule();
    m_Molecule = molecule;
    if (molecule) {
        connect(molecule, &CMolecule::signalUpdate, this, &CAtomFilterWidget::MoleculeUpdatedSlot);
        if (CPBCData* cell = molecule->GetPBCData())
            connect(cell, &CPBCData::cellUpdated, this, &CAtomFilterWidget::MoleculeUpdatedSlot);
        connect(molecule, &QObject::destroyed, this, &CAtomFilterWidget::MoleculeDestroyedSlot);
    }
    m_TagEditor->SetMolecule(molecule);
    Refresh();
    if (!IsTagListCriterion()) {
        if (m_DescriptorList->count() > 0)
            m_DescriptorList->setFocus();
        else
            m_CriterionBox->setFocus();
    }
}

// Replaces all rows; null just empties the list and leaves the backup as it was. The backup is
// taken here and not in ApplySlot, so Cancel returns to the state at the latest call of this
// method, even when Apply was pressed in between.
void CAtomFilterWidget::SetFilterData(CAtomFilterData* filterData)
{
    m_Target = filterData;
    if (filterData)
        *m_Backup = *filterData;
    // The current filter goes with the rows.
    m_CurrentFilter = nullptr;
    m_FilterList->clear();
    if (filterData) {
        const CAtomFilterList filters = filterData->GetFilters();
        for (int i = 0; i < filters.Count(); ++i) {
            const CAtomFilter filter = filters.FilterAt(i);
            QStringList texts;
            for (const CAtomDescriptor& descriptor : filter.Descriptors())
                texts.append(descriptor.Text());
            AddFilterItem(filter.GetName(), filter.IsEnabled(), texts);
        }
    }
    // With no filters FilterRow(0) is null, which leaves no current filter but still refreshes the
    // controls.
    SetCurrentFilter(FilterRow(0), true);
}

void CAtomFilterWidget::MoleculeUpdatedSlot()
{
    Refresh();
}

void CAtomFilterWidget::MoleculeDestroyedSlot()
{
    // QObject::destroyed is emitted from the base destructor, when the molecule's own part is
    // already gone, so both this window and the tag editor have to drop it here.
    SetMolecule(nullptr);
}

// ---- filter rows ----

int CAtomFilterWidget::FilterRowCount() const
{
    return m_FilterList->topLevelItemCount();
}

// The cast relies on top-level items being check rows, as AddFilterRow makes them. An index
// outside the list gives null, which SetFilterData and RemoveFilterSlot use when no filter is
// left.
TCheckListItem* CAtomFilterWidget::FilterRow(int index) const
{
    return static_cast<TCheckListItem*>(m_FilterList->topLevelItem(index));
}

TCheckListItem* CAtomFilterWidget::AddFilterRow(const QString& name, bool enabled)
{
    auto* row = new TCheckListItem(m_FilterList, name);
    // A new check row comes first; filters keep the order they were made in.
    m_FilterList->takeTopLevelItem(m_FilterList->indexOfTopLevelItem(row));
    m_FilterList->addTopLevelItem(row);
    connect(row, &TCheckListItem::toggled, this, &CAtomFilterWidget::FilterToggledSlot);
    // The row has no children yet, so a toggle signal from here cannot list it as active; the
    // later Refresh does that once its descriptors are in place.
    row->setOn(enabled);
    // Expansion is kept by the view, so it has to be set after the row is back in the tree.
    row->setExpanded(true);
    return row;
}

void CAtomFilterWidget::AddFilterItem(const QString& name, bool enabled, const QStringList& descriptors)
{
    TCheckListItem* row = AddFilterRow(name, enabled);
    QTreeWidgetItem* last = nullptr;
    // Each text goes in after the previous one, which keeps the order of the descriptors.
    for (const QString& text : descriptors)
        last = new TListViewItem(row, last, QStringList{ text });
}

// Makes filter the target of transfers, highlights it with its children and clears the mark on the
// other rows. Null means no current filter. Pass makeCurrentItem as false when the list's own
// current item should stay, as in FilterSlot, where a descriptor row would otherwise lose it to
// its parent.
void CAtomFilterWidget::SetCurrentFilter(TCheckListItem* filter, bool makeCurrentItem)
{
    for (int i = 0; i < FilterRowCount(); ++i) {
        TCheckListItem* row = FilterRow(i);
        const bool mark = row == filter;
        row->m_highlight = mark;
        for (int child = 0; child < row->childCount(); ++child)
            static_cast<TListItemBase*>(row->child(child))->m_highlight = mark;
    }
    // The highlight is a plain field of the rows, so the repaint has to be requested.
    m_FilterList->viewport()->update();
    // Assigned before setCurrentItem, so that slots run by the list's signals already see the new
    // filter.
    m_CurrentFilter = filter;
    if (makeCurrentItem && filter)
        m_FilterList->setCurrentItem(filter);
    Refresh();
}

void CAtomFilterWidget::FilterSlot(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The tree is two levels deep, so a descriptor row stands for the filter it belongs to.
    QTreeWidgetItem* row = item->parent() ? item->parent() : item;
    SetCurrentFilter(static_cast<TCheckListItem*>(row), false);
}

void CAtomFilterWidget::FilterToggledSlot()
{
    UpdateActiveLabel();
}

void CAtomFilterWidget::NewFilterSlot()
{
    // The count is read before the row is added: with two filters present the new one is "Filter
    // 3".
    TCheckListItem* row = AddFilterRow(QStringLiteral("Filter %1").arg(FilterRowCount() + 1), true);
    SetCurrentFilter(row, true);
}

void CAtomFilterWidget::RemoveFilterSlot()
{
    if (!m_CurrentFilter)
        return;
    TCheckListItem* gone = m_CurrentFilter;
    // Cleared before the row leaves the tree, so that slots run meanwhile do not use a row about
    // to be deleted.
    m_CurrentFilter = nullptr;
    // Out of the tree first, so that the list's own signals never see it half deleted.
    delete m_FilterList->takeTopLevelItem(m_FilterList->indexOfTopLevelItem(gone));
    // Taking the row out can move the list's current item and so set a neighbour as current; the
    // choice is made below, after the renumbering.
    m_CurrentFilter = nullptr;
    // Names follow position: removing the second of three filters turns "Filter 3" into "Filter
    // 2". Names that came with the filter data are replaced too.
    for (int i = 0; i < FilterRowCount(); ++i)
        FilterRow(i)->setText(0, QStringLiteral("Filter %1").arg(i + 1));
    SetCurrentFilter(FilterRow(0), true);
}

// ---- descriptor texts ----

int CAtomFilterWidget::Criterion() const
{
    return m_CriterionBox->currentIndex();
}

bool CAtomFilterWidget::IsTagListCriterion() const
{
    return Criterion() == CAtomDescriptorGroup::TagList;
}

QString CAtomFilterWidget::TagListCandidate() const
{
    return CAtomDescriptorGroup::WithTagListPrefix(m_TagEditor->Text());
}

// Shows the page for the criterion and refills the offered texts. With candidates A, B and C and a
// current filter holding B, A and C are offered. As Refresh calls this, an added text leaves the
// list and a removed one returns to it.
void CAtomFilterWidget::FillDescriptors(int criterion)
{
    if (criterion == CAtomDescriptorGroup::TagList) {
        // The typed list is the one candidate; the list box keeps its texts.
        m_Stack->setCurrentWidget(m_TagEditor);
        UpdateButtons();
        return;
    }
    QStringList candidates;
    if (m_Molecule)
        candidates = CAtomDescriptorGroup::DescriptorTexts(criterion, m_Molecule);
    m_Stack->setCurrentWidget(m_DescriptorList);
    m_DescriptorList->clear();
    QSet<QString> taken;
    if (m_CurrentFilter)
        for (int child = 0; child < m_CurrentFilter->childCount(); ++child)
            taken.insert(m_CurrentFilter->child(child)->text(0));
    QStringList offered;
    offered.reserve(candidates.size());
    for (const QString& text : candidates)
        if (!taken.contains(text))
            offered.append(text);
    m_DescriptorList->addItems(offered);
    if (m_DescriptorList->count() > 0) {
        // Preselecting the first text enables the Add button at once, so repeated adding works
        // down the list.
        m_DescriptorList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    }
    UpdateButtons();
}

void CAtomFilterWidget::DescriptorGroupSlot(int index)
{
    FillDescriptors(index);
    if (index != CAtomDescriptorGroup::TagList && m_DescriptorList->count() > 0 && !m_DescriptorList->hasFocus())
        m_DescriptorList->setFocus();
}

void CAtomFilterWidget::DescriptorsTagInputSlot(const std::vector<int>& tags)
{
    Q_UNUSED(tags);
    // The tags themselves are not needed: the candidate and the button state are read from the
    // editor's text.
    FillDescriptors(CAtomDescriptorGroup::TagList);
}

void CAtomFilterWidget::DescriptorsListSelectionChangedSlot()
{
    UpdateButtons();
}

void CAtomFilterWidget::FilterSelectionChangedSlot()
{
    UpdateButtons();
}

// ---- transfers ----

void CAtomFilterWidget::AddTextsToFilter(const QStringList& texts)
{
    if (!m_CurrentFilter)
        return;
    TCheckListItem* filter = m_CurrentFilter;
    // Null only for a filter without descriptors; otherwise the new texts follow the existing
    // ones.
    QTreeWidgetItem* last = filter->childCount() > 0 ? filter->child(filter->childCount() - 1) : nullptr;
    for (const QString& text : texts)
        last = new TListViewItem(filter, last, QStringList{ text });
    filter->setExpanded(true);
    // The filter is set again although it has not changed: its new children need the highlight,
    // and the refresh takes their texts out of the offered list.
    SetCurrentFilter(filter, false);
    FocusAfterAdding();
}

// Runs after the refill, so the count is of what is still offered. Focus leaves an emptied
// descriptor list, and returns to one that still has texts.
void CAtomFilterWidget::FocusAfterAdding()
{
    if (IsTagListCriterion())
        return;
    if (m_DescriptorList->hasFocus() && m_DescriptorList->count() == 0) {
        if (FilterRowCount() > 0)
            m_FilterList->setFocus();
        else
            m_CriterionBox->setFocus();
    } else if (!m_DescriptorList->hasFocus() && m_DescriptorList->count() > 0) {
        m_DescriptorList->setFocus();
    }
}

void CAtomFilterWidget::AddToFilterSlot()
{
    if (IsTagListCriterion()) {
        // An empty typed list names no atom; the button is off for it.
        if (!m_TagEditor->Text().isEmpty())
            AddTextsToFilter(QStringList{ TagListCandidate() });
        return;
    }
    QStringList texts;
    // Walked by row and not through selectedItems(), so that the texts are added in the order
    // shown.
    for (int i = 0; i < m_DescriptorList->count(); ++i)
        if (m_DescriptorList->item(i)->isSelected())
            texts.append(m_DescriptorList->item(i)->text());
    AddTextsToFilter(texts);
}

void CAtomFilterWidget::AddAllToFilterSlot()
{
    if (IsTagListCriterion()) {
        // There is just one candidate here, so adding all is the same as adding it.
        AddToFilterSlot();
        return;
    }
    QStringList texts;
    for (int i = 0; i < m_DescriptorList->count(); ++i)
        texts.append(m_DescriptorList->item(i)->text());
    AddTextsToFilter(texts);
}

void CAtomFilterWidget::RemoveDescriptorRows(bool all)
{
    if (!m_CurrentFilter)
        return;
    TCheckListItem* filter = m_CurrentFilter;
    // Collected before any row is deleted, since taking a child out shifts the indexes of those
    // after it.
    QList<QTreeWidgetItem*> gone;
    for (int child = 0; child < filter->childCount(); ++child)
        if (all || filter->child(child)->isSelected())
            gone.append(filter->child(child));
    // The filter row takes the list's current item first, so that the rows'
    // going does not hand the current filter to a neighbour.
    m_FilterList->setCurrentItem(filter, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* row : gone)
        delete filter->takeChild(filter->indexOfChild(row));
    // Sets the current filter again in case the deletions moved it, and offers the removed texts
    // once more if they suit the criterion.
    SetCurrentFilter(filter, false);
    FocusAfterRemoving();
}

void CAtomFilterWidget::FocusAfterRemoving()
{
    if (IsTagListCriterion())
        return;
    if (m_FilterList->hasFocus() && FilterRowCount() == 0) {
        if (m_DescriptorList->count() > 0)
            m_DescriptorList->setFocus();
        else
            m_CriterionBox->setFocus();
    } else if (!m_FilterList->hasFocus() && FilterRowCount() > 0) {
        m_FilterList->setFocus();
    }
}

void CAtomFilterWidget::RemoveFromFilterSlot()
{
    if (!m_CurrentFilter)
        return;
    // A selected filter row stands for all its descriptors. With two of four descriptors selected
    // two remain, but if the filter row is selected as well, all four go.
    RemoveDescriptorRows(m_CurrentFilter->isSelected());
}

void CAtomFilterWidget::RemoveAllFromFilterSlot()
{
    RemoveDescriptorRows(true);
}

// ---- state of the controls ----

void CAtomFilterWidget::UpdateButtons()
{
    const bool hasFilters = FilterRowCount() > 0;
    if (IsTagListCriterion()) {
        m_AddButton->setEnabled(hasFilters && !m_TagEditor->Text().isEmpty());
        m_AddAllButton->setEnabled(false);
    } else {
        m_AddButton->setEnabled(hasFilters && !m_DescriptorList->selectedItems().isEmpty());
        m_AddAllButton->setEnabled(hasFilters && m_DescriptorList->count() > 0);
    }
    const bool hasDescriptors = m_CurrentFilter && m_CurrentFilter->childCount() > 0;
    bool descriptorSelected = false;
    if (m_CurrentFilter)
        for (int child = 0; child < m_CurrentFilter->childCount() && !descriptorSelected; ++child)
            descriptorSelected = m_CurrentFilter->child(child)->isSelected();
    // Mirrors RemoveFromFilterSlot: a selected filter row counts only if it has descriptors to
    // remove, otherwise one of its children must be selected.
    m_RemoveButton->setEnabled((hasDescriptors && m_CurrentFilter->isSelected()) || descriptorSelected);
    m_RemoveAllButton->setEnabled(hasDescriptors);
}

void CAtomFilterWidget::Refresh()
{
    // The refill comes first, because the button states depend on the count and selection it
    // leaves.
    FillDescriptors(Criterion());
    const bool hasFilters = FilterRowCount() > 0;
    m_FilterList->setEnabled(hasFilters);
    m_RemoveFilterButton->setEnabled(hasFilters);
    UpdateButtons();
    UpdateActiveLabel();
}

void CAtomFilterWidget::UpdateActiveLabel()
{
    QStringList names;
    for (int i = 0; i < FilterRowCount(); ++i) {
        TCheckListItem* row = FilterRow(i);
        // A checked filter without descriptors does not count. If "Filter 1" is checked but empty
        // and the next two are checked and filled, the label ends in "Filter 2 -> Filter 3".
        if (row->isOn() && row->childCount() > 0)
            names.append(row->text(0));
    }
    m_ActiveLabel->setText(QStringLiteral("Active Sublist Filters:  ")
                           + (names.isEmpty() ? QStringLiteral("None") : names.join(QStringLiteral(" -> "))));
}

// ---- writing back ----

void CAtomFilterWidget::WriteFilters(CAtomFilterData* target)
{
    if (!target)
        return;
    // Built anew in row order, with unchecked and empty filters included, and handed over in one
    // call, so the target is not updated row by row.
    CAtomFilterList filters;
    for (int i = 0; i < FilterRowCount(); ++i) {
        TCheckListItem* row = FilterRow(i);
        CAtomFilter filter;
        filter.SetName(row->text(0));
        filter.SetEnabled(row->isOn());
        for (int child = 0; child < row->childCount(); ++child) {
            CAtomDescriptor descriptor;
            descriptor.SetText(row->child(child)->text(0), true);
            filter.AppendDescriptor(descriptor);
        }
        filters.Append(filter);
    }
    target->SetFilters(filters, true);
}

void CAtomFilterWidget::ApplySlot()
{
    WriteFilters(m_Target);
}

void CAtomFilterWidget::OkaySlot()
{
    WriteFilters(m_Target);
    hide();
}

void CAtomFilterWidget::CancelSlot()
{
    // Undoes earlier applies as well, since the backup dates from SetFilterData. The call below
    // then rebuilds the rows, which discards edits that were never applied.
    if (CAtomFilterData* target = m_Target)
        target->Assign(*m_Backup, true);
    // A listener may have deleted the filter data meanwhile: the guarded one.
    SetFilterData(m_Target);
    hide();
}

void CAtomFilterWidget::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/atomsublistfilters"), true, true);
}
