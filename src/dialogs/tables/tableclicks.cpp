// The table's click report: a finished click on a cell, with the button that
// made it (1 left, 2 right, 4 middle) and the point in the viewport.

#include "dialogs/tables/table.h"

#include <QMouseEvent>

void TTable::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    const int row = rowAt(event->pos().y());
    const int col = columnAt(event->pos().x());
    if (row >= 0 && col >= 0)
        emit clicked(row, col, int(event->button()), event->pos());
}
