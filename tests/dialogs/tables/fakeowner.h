/*
 * Supplies a table with cell contents on demand and records what the table asked for. The
 * constructor fills a grid of texts and registers with the table, which then calls
 * NeedTmpCellItemSlot for either a bare text or a new item. An edit comes back through cellUpdated
 * into the same grid, so later requests see the new value. Tests steer the answers by writing to
 * the public maps and read the counters afterwards.
 */
#ifndef VELORIX_TESTS_DIALOGS_TABLES_FAKEOWNER_H
#define VELORIX_TESTS_DIALOGS_TABLES_FAKEOWNER_H

#include "dialogs/tables/table.h"
#include "dialogs/tables/tabledataowner.h"
#include "dialogs/tables/tableitems.h"

#include <QString>
#include <map>
#include <set>
#include <utility>
#include <vector>

// An owner of a table whose cells store nothing: it keeps the values, answers
// item requests with the kind and edit type chosen per column, counts the
// requests, and takes committed values back on cellUpdated.
class FakeOwner : public TTableDataOwner
{
public:
    enum Kind { Text, Combo, Check };

    // The grid may have fewer rows than the table. The connection has no receiver object and
    // captures this, so the table must not emit cellUpdated once the owner is gone.
    FakeOwner(TTable& table, int rows, int cols)
        : m_table(table), m_values(rows, std::vector<QString>(cols))
    {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                m_values[r][c] = QStringLiteral("r%1c%2").arg(r).arg(c);
        table.SetOwner(this);
        QObject::connect(&table, &TTable::cellUpdated, [this](int row, int col) {
            ++m_updates[{row, col}];
            // The new text is read from the item during the signal. With no item in the cell only
            // the count rises and the stored value stays.
            if (TBaseTableItem* cell = m_table.item(row, col))
                m_values[row][col] = cell->text();
        });
    }

    void NeedTmpCellItemSlot(int row, int col, bool asEditItem, QString* text) override
    {
        const bool known = row >= 0 && row < static_cast<int>(m_values.size());
        // A text pointer means that only the text is wanted. Returning here keeps such requests
        // out of m_requests and makes no item.
        if (text) {
            ++m_textRequests;
            *text = known ? m_values[row][col] : QString();
            return;
        }
        ++m_requests;
        m_requestedColumns.insert(col);
        if (asEditItem)
            ++m_editRequests;
        // The request is already counted at this point, so rows beyond the grid show up in the
        // counters although they get no item.
        if (!known)
            return;
        // A column without an entry in the maps gets a text item that is edited when current.
        const Kind kind = m_kinds.count(col) ? m_kinds.at(col) : Text;
        const auto type = m_types.count(col) ? m_types.at(col) : TBaseTableItem::WhenCurrent;
        TBaseTableItem* made = nullptr;
        if (kind == Combo) {
            auto* combo = new TComboTableItem(&m_table, {QStringLiteral("Show"), QStringLiteral("Hide")}, true);
            combo->setCurrentItem(m_values[row][col]);
            combo->SyncText();
            combo->setEditType(type);
            made = combo;
        } else if (kind == Check) {
            made = new TCheckTableItem(&m_table, QString());
        } else {
            auto* text = new TTableItem(&m_table, type, m_values[row][col]);
            text->SetColour(m_colour);
            made = text;
        }
        m_table.SetTmpItem(made);
    }

    int Updates(int row, int col) const
    {
        const auto found = m_updates.find({row, col});
        return found == m_updates.end() ? 0 : found->second;
    }

    TTable& m_table;
    // Indexed by row, then column.
    std::vector<std::vector<QString>> m_values;
    std::map<int, Kind> m_kinds;
    std::map<int, TBaseTableItem::EditType> m_types;
    std::map<std::pair<int, int>, int> m_updates;
    std::set<int> m_requestedColumns;
    QColor m_colour;
    // Counts item requests, those for editing included; m_editRequests is the part asked with
    // asEditItem set, and m_textRequests is separate.
    int m_requests = 0;
    int m_editRequests = 0;
    int m_textRequests = 0;
};

#endif
