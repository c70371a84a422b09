/*
 * Builds a palette of checkable buttons from a fragment table and reports which item is chosen.
 * BuildPalette loads the table if needed, takes the cells from GridCells and gives a button its
 * item's index as id, so ids and table indices are interchangeable. SelectItem and
 * CurrentItemPixmap build the palette first when that has not happened yet. An empty table leaves
 * the button group null, so these methods test it before use. A click and SelectItem both set
 * m_CurrentItem, emit fragmentChanged and call HideUnlessPinned.
 */
#include "dialogs/builder/fragmentdialog.h"

#include "dialogs/builder/fragmenttable.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

CFragmentDialog::CFragmentDialog(const QString& tablePath, QWidget* parent, const char* name, bool modal,
                                 Qt::WindowFlags flags)
    : CAbstractFragDialog(tablePath, parent, name, modal, flags)
    , m_Spacing(style()->pixelMetric(QStyle::PM_ButtonDefaultIndicator))
{
}

namespace {

// No palette is this wide or tall; a table position beyond it (a damaged or
// hand-edited table) would make the grid reserve that many lines.
constexpr int MaxGridLines = 1000;

// Row and column start at -1 in an item, so one whose table line gave no cell fails here and is
// placed by GridCells.
bool HasGridPosition(const CFragmentTableItem* item)
{
    return item->m_Row >= 0 && item->m_Column >= 0 && item->m_Row < MaxGridLines && item->m_Column < MaxGridLines;
}

// An item no table line described (a short file keeps the header's count):
// its button would be blank, and a damaged count would make thousands.
bool IsUndescribed(const CFragmentTableItem* item)
{
    return item->m_Name.isNull() && item->m_Button.isNull() && item->m_FragmentFile.isNull();
}

} // namespace

std::vector<std::pair<int, int>> CFragmentDialog::GridCells(const CFragmentTable& table)
{
    // With at most 1000 columns and row 999 as the last, a cell number is at most 999999 and fits
    // an int.
    const int columns = std::clamp(table.ColumnExtent() + 1, 1, MaxGridLines);
    std::vector<std::pair<int, int>> cells(size_t(std::max(0, table.ItemCount())));
    std::set<int> taken; // cells as row * columns + column
    int next = 0;
    for (int i = 0; i < table.ItemCount(); ++i) {
        const CFragmentTableItem* item = table.ItemAt(i);
        if (!HasGridPosition(item))
            continue;
        cells[size_t(i)] = {item->m_Row, item->m_Column};
        if (item->m_Column < columns) {
            const int cell = item->m_Row * columns + item->m_Column;
            taken.insert(cell);
            // next ends one past the last placed cell, so unplaced items do not fill gaps between
            // placed ones. With 3 columns and cells (0,0) and (1,1), the numbers are 0 and 4, next
            // is 5, and the unplaced items get (1,2), then (2,0).
            next = std::max(next, cell + 1);
        }
    }
    for (int i = 0; i < table.ItemCount(); ++i) {
        const CFragmentTableItem* item = table.ItemAt(i);
        if (HasGridPosition(item))
            continue;
        while (taken.count(next))
            ++next;
        taken.insert(next);
        cells[size_t(i)] = {next / columns, next % columns};
    }
    return cells;
}

void CFragmentDialog::BuildPalette()
{
    if (m_Built)
        return;
    if (!m_Table->IsLoaded())
        m_Table->Load();
    if (m_Table->ItemCount() <= 0) {
        ShowEmptyLabel();
        m_Built = true;
        return;
    }
    m_ButtonGroup = new QButtonGroup(this);
    m_ButtonGroup->setObjectName(QStringLiteral("bgroup"));
    m_ButtonGroup->setExclusive(true);

    QHBoxLayout* topRow = nullptr;
    auto* mainLayout = NewMainLayout(m_Spacing, "r1_layout", topRow);
    topRow->addStretch();

    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("grid"));
    grid->setSpacing(m_Spacing);
    mainLayout->addLayout(grid);

    const auto cells = GridCells(*m_Table);
    const int count = m_Table->ItemCount();
    for (int i = 0; i < count; ++i) {
        // The index is skipped, not reused, so the ids of later buttons still match their items.
        if (IsUndescribed(m_Table->ItemAt(i)))
            continue;
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("button%1").arg(i));
        button->setCheckable(true);
        SetButtonLook(button, m_Table->ItemAt(i));
        m_ButtonGroup->addButton(button, i);
        grid->addWidget(button, cells[size_t(i)].first, cells[size_t(i)].second);
    }
    // Pressing the hidden button releases every visible one.
    auto* none = new QToolButton(this);
    none->setObjectName(QStringLiteral("button%1").arg(count));
    none->setCheckable(true);
    none->hide();
    // The id is one past the last item index, so it cannot clash with an item's button.
    m_ButtonGroup->addButton(none, count);

    if (m_CurrentItem == -1)
        m_CurrentItem = m_Table->DefaultItem();
    m_Built = true;
    ShowCurrentItem(m_ShowCurrent);
    connect(m_ButtonGroup, &QButtonGroup::idClicked, this, &CFragmentDialog::buttonSelectedSlot);
    ConnectIconSize(SLOT(LoadIconsSlot()));
}

void CFragmentDialog::buttonSelectedSlot(int id)
{
    m_CurrentItem = id;
    emit fragmentChanged();
    HideUnlessPinned();
}

void CFragmentDialog::SelectItem(int index)
{
    if (!m_Built)
        BuildPalette();
    if (m_ButtonGroup) {
        if (QAbstractButton* button = m_ButtonGroup->button(index))
            button->setChecked(true);
    }
    // setChecked does not emit idClicked, so buttonSelectedSlot does not run and its steps are
    // done here. The index is kept even when no button has it.
    m_CurrentItem = index;
    emit fragmentChanged();
    HideUnlessPinned();
}

QPixmap CFragmentDialog::CurrentItemPixmap()
{
    if (!m_Built)
        BuildPalette();
    QAbstractButton* button = m_ButtonGroup ? m_ButtonGroup->button(m_CurrentItem) : nullptr;
    CFragmentTableItem* item = m_Table->ItemAt(m_CurrentItem);
    if (!button || !item || button->icon().isNull())
        return QPixmap();
    return item->Pixmap();
}

void CFragmentDialog::ShowCurrentItem(bool show)
{
    m_ShowCurrent = show;
    // Before the build only the flag is kept; BuildPalette passes it in again once the buttons
    // exist.
    if (!m_ButtonGroup)
        return;
    QAbstractButton* button = show ? m_ButtonGroup->button(m_CurrentItem) : nullptr;
    // Also reached when the current item has no button, as for an undescribed item.
    if (!button)
        button = m_ButtonGroup->button(m_Table->ItemCount());
    if (button)
        button->setChecked(true);
}

void CFragmentDialog::LoadIconsSlot()
{
    if (m_Built)
        LoadPinIcons();
}

void CFragmentDialog::CloseSlot()
{
    close();
}
