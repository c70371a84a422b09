#ifndef VELORIX_TESTS_TABLESUPPORT_H
#define VELORIX_TESTS_TABLESUPPORT_H

#include "dialogs/tables/table.h"

#include <vector>

namespace testsupport {

// Selects exactly the given whole rows of a table, each as a range of its own.
inline void SelectRows(TTable* table, const std::vector<int>& rows)
{
    table->clearSelection();
    for (int row : rows) {
        int first = row, last = row;
        table->AddRowRangeSelection(first, last);
    }
}

} // namespace testsupport

#endif
