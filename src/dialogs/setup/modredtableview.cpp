// The coordinate table of the redundant-coordinate editor and the status
// pictures it shares with the editor.

#include "dialogs/setup/modredtableview.h"

#include "icons/iconfactory.h"
#include "rbuilder/building/modredundant.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace {

// Shows the coordinates as a table and reports what the user does with it. Rebuild makes one row
// per coordinate plus a last row with the Add button, while RefreshRows only updates the pictures
// and texts of rows that exist. Clicks and keys do not set the active row themselves: they emit
// rowChanged, toggleHilight or addNewCoord, and the editor answers through SetActiveRow. The
// status pictures sit in one process-wide store, loaded at first need and released with the
// application object.
std::unique_ptr<ModRedPixmaps>& PixmapStore()
{
    static std::unique_ptr<ModRedPixmaps> store;
    return store;
}

void ReleaseModRedPixmaps()
{
    PixmapStore().reset();
}

constexpr int MiscSizeCode = -1;
// The integer value of Qt::LeftButton, matching the form in which m_releasedButton keeps the
// button.
constexpr int LeftClickButton = 1;

} // namespace

void LoadModRedPixmaps()
{
    if (PixmapStore())
        return;
    auto pixmaps = std::make_unique<ModRedPixmaps>();
    IconFactory* icons = GlobalIconFactory();
    pixmaps->gray = icons->findPixmap(MiscSizeCode, QStringLiteral("ball-gray_10"), IconFactory::Plain);
    pixmaps->aqua = icons->findPixmap(MiscSizeCode, QStringLiteral("ball-aqua_10"), IconFactory::Plain);
    pixmaps->warning = icons->findPixmapForUse(IconFactory::MenuUse, QStringLiteral("warning"), IconFactory::Plain);
    pixmaps->editing = icons->findPixmapForUse(IconFactory::MenuUse, QStringLiteral("editing"), IconFactory::Plain);
    PixmapStore() = std::move(pixmaps);
    // Pixmaps must not outlive the GUI application, so Qt is asked to empty the store as the
    // application object is destroyed, ahead of the destruction of statics.
    qAddPostRoutine(ReleaseModRedPixmaps);
}

const ModRedPixmaps* SharedModRedPixmaps()
{
    return PixmapStore().get();
}

CModRedTableView::CModRedTableView(QWidget* parent, const char* name)
    : QTableWidget(parent)
{
    setObjectName(QLatin1String(name));
    LoadModRedPixmaps();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFocusPolicy(Qt::WheelFocus);

    setColumnCount(2);
    // A temporary row, added only to measure the default row height, which the size hints need
    // even while the table is empty.
    setRowCount(1);
    m_rowHeight = rowHeight(0);
    setRowCount(0);

    const int w = fontMetrics().horizontalAdvance(QLatin1Char('X'));
    const int f = frameWidth();
    setHorizontalHeaderLabels({tr("Status"), tr("Coordinate")});
    // Widths follow the font: with an X 8 pixels wide and a frame of 1, the columns are set to 49
    // and 481 pixels, and the last one stretches to fill the view.
    setColumnWidth(0, f + 6 * w);
    setColumnWidth(1, f + 60 * w);

    QHeaderView* top = horizontalHeader();
    top->setSectionsMovable(false);
    top->setSectionsClickable(false);
    top->setSectionResizeMode(QHeaderView::Interactive);
    top->setStretchLastSection(true);
    QHeaderView* side = verticalHeader();
    side->setSectionsMovable(false);
    side->setSectionResizeMode(QHeaderView::Fixed);
    side->setSectionsClickable(true);

    connect(this, &QTableWidget::cellClicked, this,
            [this](int row, int column) { tableClickedSlot(row, column, m_releasedButton); });
    connect(side, &QHeaderView::sectionClicked, this, &CModRedTableView::verticalHeaderClickedSlot);

    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QSize CModRedTableView::SizeForRows(int rows) const
{
    const int w = fontMetrics().horizontalAdvance(QLatin1Char('X'));
    const int f = frameWidth();
    // Allows two columns of 33 characters beside the row header and scroll bar: with an X of 8
    // pixels and a frame of 1, 2 * (264 + 2) = 532 pixels.
    const int width = verticalHeader()->sizeHint().width() + verticalScrollBar()->sizeHint().width()
                      + 2 * (33 * w + 2 * f);
    const int height = horizontalHeader()->sizeHint().height() + rows * m_rowHeight;
    return QSize(width, height);
}

QSize CModRedTableView::sizeHint() const
{
    return SizeForRows(8);
}

QSize CModRedTableView::minimumSizeHint() const
{
    return SizeForRows(8);
}

void CModRedTableView::ClearItems()
{
    // The table owns its items; dropping the rows deletes them.
    m_statusItems.clear();
    m_coordItems.clear();
    setRowCount(0);
}

void CModRedTableView::Rebuild()
{
    ClearItems();
    const int n = m_list ? m_list->Count() : 0;
    // The extra row n holds the Add button, so an empty list still has one row.
    setRowCount(n + 1);
    const Qt::ItemFlags readOnly = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    for (int i = 0; i <= n; ++i)
        setVerticalHeaderItem(i, new QTableWidgetItem(SharedModRedPixmaps()->gray, QString()));
    for (int i = 0; i < n; ++i) {
        // This picture and the (Empty) text are placeholders that RefreshRows replaces at the end.
        auto* status = new QTableWidgetItem(SharedModRedPixmaps()->warning, QString());
        status->setFlags(readOnly);
        status->setTextAlignment(Qt::AlignCenter);
        auto* coordinate = new QTableWidgetItem(tr("(Empty)"));
        coordinate->setFlags(readOnly);
        coordinate->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setItem(i, 0, status);
        setItem(i, 1, coordinate);
        m_statusItems.append(status);
        m_coordItems.append(coordinate);
        resizeRowToContents(i);
    }
    // Removed rows free their cell widgets only later, so a click on the old
    // button may still be finishing while this one replaces it.
    auto* button = new QPushButton(tr("Add"), this);
    connect(button, &QPushButton::clicked, this, &CModRedTableView::addNewCoordSlot);
    setCellWidget(n, 0, button);
    m_addButton = button;
    // Dropping the rows lost the selection. Row n is allowed because the editor uses row 0 for an
    // empty list, and that is then the Add row.
    if (m_activeRow >= 0 && m_activeRow <= n)
        SelectRow(m_activeRow);
    RefreshRows();
}

QString CModRedTableView::RowText(int row) const
{
    const CModCoord* coord = m_list ? m_list->CoordAt(row) : nullptr;
    return coord ? coord->Description() : QString();
}

void CModRedTableView::RefreshRows()
{
    const ModRedPixmaps* pixmaps = SharedModRedPixmaps();
    // Runs over the status items rather than the table's rows, which leaves out the Add row.
    for (int i = 0; i < m_statusItems.size(); ++i) {
        const bool aqua = i == m_activeRow && m_highlight;
        if (QTableWidgetItem* header = verticalHeaderItem(i))
            header->setIcon(aqua ? pixmaps->aqua : pixmaps->gray);
        // The active row shows the editing picture even if its coordinate is invalid; the warning
        // appears once another row is active.
        const QPixmap& status = i == m_activeRow                         ? pixmaps->editing
                                : m_list && !m_list->IsValidAt(i)        ? pixmaps->warning
                                                                          : pixmaps->empty;
        m_statusItems[i]->setIcon(status);
        m_coordItems[i]->setText(RowText(i));
    }
    viewport()->update();
}

void CModRedTableView::SelectRow(int row)
{
    // The program makes this selection, so the table's own signals are held back and cannot pass
    // for a user's action.
    const QSignalBlocker blocker(this);
    clearSelection();
    if (row < 0 || row >= rowCount())
        return;
    setRangeSelected(QTableWidgetSelectionRange(row, 0, row, 1), true);
    // Key navigation starts from the current cell, so that cell follows the active row. NoUpdate
    // leaves the selection made above alone, and max turns column -1, meaning no current cell,
    // into 0.
    if (currentRow() != row)
        setCurrentCell(row, std::max(currentColumn(), 0), QItemSelectionModel::NoUpdate);
}

void CModRedTableView::SetActiveRow(int row)
{
    if (m_setActiveRowDepth != 0)
        return;
    ++m_setActiveRowDepth;
    m_activeRow = row;
    if (QTableWidgetItem* cell = item(row, 0))
        scrollToItem(cell);
    SelectRow(row);
    RefreshRows();
    --m_setActiveRowDepth;
}

void CModRedTableView::tableClickedSlot(int row, int, int button)
{
    if (button != LeftClickButton)
        return;
    verticalHeaderClickedSlot(row);
}

void CModRedTableView::verticalHeaderClickedSlot(int row)
{
    // A second click on the active row switches its marks instead. A click on the Add row below 3
    // coordinates sends row 3, which the editor clamps to 2.
    if (row == m_activeRow)
        emit toggleHilight();
    else
        emit rowChanged(row);
}

void CModRedTableView::addNewCoordSlot()
{
    emit addNewCoord();
}

void CModRedTableView::mouseReleaseEvent(QMouseEvent* event)
{
    // The click signal carries no button; it is emitted from inside this call.
    m_releasedButton = int(event->button());
    QTableWidget::mouseReleaseEvent(event);
    m_releasedButton = 0;
}

void CModRedTableView::keyPressEvent(QKeyEvent* event)
{
    // Signals are held back while the key moves the current cell, so the editor hears a single
    // rowChanged with the final row.
    const bool blocked = blockSignals(true);
    QTableWidget::keyPressEvent(event);
    blockSignals(blocked);
    // Sent after any key that arrives here, even if the row stayed the same; without a current
    // cell it carries -1, which the editor turns into 0.
    emit rowChanged(currentRow());
}
