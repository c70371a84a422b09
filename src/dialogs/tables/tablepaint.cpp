/*
 * Paints the cells of a table on screen and on paper through the same code. The view enters by
 * PaintFromView, printing by PrintTable and PrintPages; both move the painter to the cell's corner
 * and call paintCell, which picks a palette and then draws the stored item, a temporary item asked
 * for on the spot, or a plain background. A non-null m_printer marks printing for the whole run,
 * and paintCell reads it. PrintPageRows splits the rows into pages before anything is drawn.
 */
#include "dialogs/tables/table.h"

#include "dialogs/tables/tableitems.h"
#include "dialogs/tables/tablemodel.h"
#include "utils/core/modalanswer.h"

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <memory>

// ---- painting ----

void TTable::PaintFromView(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    // Cells draw from (0, 0), so the origin moves to the cell's corner first. The focus frame
    // below uses option.rect in view coordinates and therefore has to come after the restore.
    painter->translate(option.rect.topLeft());
    paintCell(painter, index.row(), index.column(), option.rect, selected);
    painter->restore();
    if ((option.state & QStyle::State_HasFocus) && index == currentIndex()) {
        QStyleOptionFocusRect focus;
        focus.rect = option.rect;
        focus.palette = option.palette;
        focus.state = option.state;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
}

void TTable::paintCell(QPainter* painter, int row, int col, const QRect& rect, bool selected)
{
    if (rect.isEmpty() || rowHeight(row) == 0 || columnWidth(col) == 0)
        return;
    QPalette colours = palette();
    // The later choice wins: window state first, then the style's wish to grey a selection without
    // focus, and last the disabled group, which overrides both.
    colours.setCurrentColorGroup(isActiveWindow() ? QPalette::Active : QPalette::Inactive);
    if (!m_activeSelection && style()->styleHint(QStyle::SH_ItemView_ChangeHighlightOnFocus, nullptr, this))
        colours.setCurrentColorGroup(QPalette::Inactive);
    TBaseTableItem* cell = item(row, col);
    if (cell && !cell->isEnabled())
        colours.setCurrentColorGroup(QPalette::Disabled);
    paintCell(painter, row, col, rect, selected, colours);
}

void TTable::paintCell(QPainter* painter, int row, int col, const QRect& rect, bool selected,
                       const QPalette& colours)
{
    // Checked again because this overload can be called directly with a palette, without the
    // checks of the other one.
    if (rowHeight(row) == 0 || columnWidth(col) == 0)
        return;
    // The current cell shows as not selected while the table has the focus.
    if (selected && !m_printer && row == currentRow() && col == currentColumn()
        && (hasFocus() || viewport()->hasFocus()))
        selected = false;
    // A stored item paints itself and ends the work. The save and restore keep its pen, font or
    // clipping from leaking into the next cell.
    if (TBaseTableItem* cell = item(row, col)) {
        painter->save();
        cell->paint(painter, colours, rect, selected);
        painter->restore();
        return;
    }
    const bool inCurrentColumn = col == m_ownCol;
    const QPalette::ColorRole plainBackground
        = CellBackgroundRole(selected, inCurrentColumn, IsMultiRowEditColumn(col), true);
    // Without temporary items, or where a widget covers the cell, the background is enough and no
    // item is requested.
    if (!m_tmpItems || cellWidget(row, col)) {
        painter->fillRect(0, 0, rect.width(), rect.height(), colours.brush(plainBackground));
        return;
    }
    // The requested item belongs to this call and is deleted on return, so nothing may keep a
    // pointer to it. A null answer paints as an empty cell.
    std::unique_ptr<TBaseTableItem> answer(RequestItem(row, col, false));
    if (!answer) {
        painter->fillRect(0, 0, rect.width(), rect.height(), colours.brush(plainBackground));
        return;
    }
    // Flag, row and column are set before painting, so the item knows its place although the table
    // doesn't store it.
    answer->SetTemporary(true);
    answer->setRow(row);
    answer->setCol(col);
    PaintTemporaryItem(painter, answer.get(), col, rect, selected, colours);
}

void TTable::PaintTemporaryItem(QPainter* painter, TBaseTableItem* cell, int col, const QRect& rect, bool selected,
                                const QPalette& colours)
{
    const bool inCurrentColumn = col == m_ownCol;
    const bool multiRow = IsMultiRowEditColumn(col);
    // The rtti value decides the cast: 1002 is treated as TCheckTableItem, 1000 as TTableItem, and
    // whatever else as TComboTableItem. An item of another class with its own rtti value needs a
    // branch here first, or the static_cast would be invalid.
    if (cell->rtti() == 1002) {
        PaintCheckCell(painter, colours, rect, selected, CellBackgroundRole(selected, inCurrentColumn, multiRow, true),
                       *static_cast<TCheckTableItem*>(cell));
        return;
    }
    QPalette shown(colours);
    // Only the copy of the palette changes: a cell that can never be edited gets the disabled
    // window colour as its base.
    if (cell->editType() == TBaseTableItem::Never)
        shown.setColor(QPalette::Base, QApplication::palette().color(QPalette::Disabled, QPalette::Window));
    QColor textColour;
    QString shownText;
    bool editCondition = true;
    if (cell->rtti() == 1000) {
        auto* textItem = static_cast<TTableItem*>(cell);
        textColour = textItem->Colour();
        shownText = textItem->text();
        // False only for a text item that is never editable and has no pixmap; it feeds the choice
        // of background role below.
        editCondition = cell->editType() != TBaseTableItem::Never || !cell->pixmap().isNull();
    } else {
        auto* comboItem = static_cast<TComboTableItem*>(cell);
        textColour = comboItem->Colour();
        shownText = comboItem->currentText();
    }
    // An item's own colour replaces the highlighted text colour too, so it stays the same when the
    // cell is selected.
    if (textColour.isValid()) {
        shown.setColor(QPalette::Text, textColour);
        shown.setColor(QPalette::HighlightedText, textColour);
    }
    PaintTextCell(painter, shown, rect, selected, CellBackgroundRole(selected, inCurrentColumn, multiRow, editCondition),
                  cell->pixmap(), shownText, cell->alignment(), cell->wordWrap());
}

// ---- printing ----

std::vector<std::pair<int, int>> PrintPageRows(int rowCount, const std::function<int(int)>& rowHeight,
                                               int printableHeight, int firstVisibleHeight)
{
    // Each pair holds the first and last row of a page, both inclusive. With 100 pixels of
    // printable height and rows of 30, the sum reaches 90 after three rows and 90 + 30 exceeds
    // 100, so the pages are 0 to 2, 3 to 5 and so on. No rows give no pages.
    std::vector<std::pair<int, int>> pages;
    int row = 0;
    while (row < rowCount) {
        const int first = row;
        int sum = 0;
        // A page can't break before it holds a visible row, so each pass takes at least one row
        // and the outer loop ends even when a row is taller than the page.
        bool holdsVisibleRow = false;
        while (row < rowCount) {
            const int height = rowHeight(row);
            // Hidden rows stay with the page before them: a page of hidden
            // rows alone would print as an empty page.
            if (holdsVisibleRow && height > 0 && sum + firstVisibleHeight > printableHeight)
                break;
            sum += height;
            holdsVisibleRow = holdsVisibleRow || height > 0;
            ++row;
        }
        pages.emplace_back(first, row - 1);
    }
    return pages;
}

QString TTable::PrintTitle() const
{
    // The nearest non-empty window title wins, starting at the table itself and going up through
    // its parents. The result ends in a space because PrintPages appends the page number.
    for (const QWidget* widget = this; widget; widget = widget->parentWidget()) {
        if (!widget->windowTitle().isEmpty())
            return widget->windowTitle() + QStringLiteral(", page ");
    }
    return QStringLiteral("Page ");
}

void TTable::PrintTable()
{
    // The modal dialog runs an event loop, in which a second print request could arrive; the
    // pointer set below turns it away.
    if (m_printer)
        return;
    m_printer = new QPrinter(QPrinter::ScreenResolution);
    m_printer->setFullPage(true);
    {
        QPrintDialog dialog(m_printer, this);
        if (ExecModal(dialog) == QDialog::Accepted) {
            QPainter painter;
            if (painter.begin(m_printer)) {
                PrintPages(painter, [this] { return m_printer->newPage(); });
                painter.end();
            }
        }
    }
    // The dialog holds this printer, so it goes out of scope in the block above before the printer
    // is deleted. Resetting the pointer allows the next print and ends the printing state for
    // paintCell.
    delete m_printer;
    m_printer = nullptr;
}

void TTable::PrintPages(QPainter& painter, const std::function<bool()>& newPage)
{
    const QPaintDevice& page = *painter.device();
    // Both operands are ints, so pixels per millimetre is a whole number: 794 pixels over 210 mm
    // give 3, and 3 * 25.4 is cut to a margin of 76. The qMax keeps a device that reports 0 mm
    // from dividing by zero.
    const int marginX = static_cast<int>((page.width() / qMax(1, page.widthMM())) * 25.4);
    const int marginY = static_cast<int>((page.height() / qMax(1, page.heightMM())) * 25.4);
    const int printableHeight = page.height() - 2 * marginY;
    const QString title = PrintTitle();
    // From here on (0, 0) is the inner corner of the margins.
    painter.translate(marginX, marginY);
    if (NumVisibleRows() == 0)
        return;
    const int firstHeight = rowHeight(FirstVisibleRow());
    // A header with height 0 uses its size hint, so the column titles still get room on paper.
    const int headerHeight = m_header->height() > 0 ? m_header->height() : m_header->sizeHint().height();
    int tableWidth = 0;
    for (int col = 0; col < numCols(); ++col) {
        if (columnWidth(col) >= 1)
            tableWidth += columnWidth(col);
    }
    const auto pages = PrintPageRows(numRows(), [this](int row) { return rowHeight(row); }, printableHeight,
                                     firstHeight);
    const int pageCount = static_cast<int>(pages.size());
    const QBrush background = viewport()->palette().brush(viewport()->backgroundRole());
    for (int k = 0; k < pageCount; ++k) {
        // The painter already stands on the first page when it begins; only the following ones are
        // asked for.
        if (k > 0)
            newPage();
        // A negative y lies in the top margin: with a margin of 76 the baseline is 38 pixels above
        // the header.
        painter.drawText(0, -(marginY / 2), title + QString::number(k + 1) + QStringLiteral(" of ")
                                                + QString::number(pageCount));
        int x = 0;
        for (int col = 0; col < numCols(); ++col) {
            const int width = columnWidth(col);
            if (width < 1)
                continue;
            m_header->PaintSection(&painter, QRect(x, 0, width, headerHeight), col);
            x += width;
        }
        const auto [firstRow, lastRow] = pages[static_cast<size_t>(k)];
        int rowsHeight = 0;
        for (int row = firstRow; row <= lastRow; ++row)
            rowsHeight += rowHeight(row);
        // The background goes down for the whole block of rows first, since the cells are drawn
        // over it.
        painter.fillRect(0, headerHeight, tableWidth, rowsHeight, background);
        int y = headerHeight;
        for (int row = firstRow; row <= lastRow; ++row) {
            const int height = rowHeight(row);
            if (height == 0)
                continue;
            int columnX = 0;
            for (int col = 0; col < numCols() && columnX < tableWidth; ++col) {
                const int width = columnWidth(col);
                if (width < 1)
                    continue;
                painter.save();
                painter.translate(columnX, y);
                // Always unselected, so the selection on screen doesn't show on paper.
                paintCell(&painter, row, col, QRect(columnX, y, width, height), false);
                painter.restore();
                columnX += width;
            }
            y += height;
        }
    }
}
