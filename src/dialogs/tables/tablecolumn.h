#ifndef VELORIX_DIALOGS_TABLES_TABLECOLUMN_H
#define VELORIX_DIALOGS_TABLES_TABLECOLUMN_H

#include "dialogs/tables/tableitems.h"

#include <QString>
#include <QStringList>

// Describes one column of a table editor built on TTable: the kind of value its
// cells hold, its header, its choices, whether and how its cells are edited, and
// the sample text that sets its width. Each editor derives its own column kind;
// TTable keeps a copy of the base fields of every column.
class CTableColumn
{
public:
    CTableColumn();
    CTableColumn(unsigned dataType, bool emptyAllowed, bool editable, int columnId, const QString& title,
                 bool readOnly, int cellKind, bool multiRowEdit);
    CTableColumn(const CTableColumn& other);
    virtual ~CTableColumn();

    virtual CTableColumn& operator=(const CTableColumn& other);
    // Every field but the editable flag takes part.
    virtual bool operator==(const CTableColumn& other) const;
    virtual bool operator!=(const CTableColumn& other) const;
    virtual void Copy(const CTableColumn& other);
    virtual void SetDefaults();

    // The width sample that suits the data type.
    void SetWidthSampleByType();
    // How the column's cell items are edited: never when read-only or not
    // editable, else once the cell is current.
    TBaseTableItem::EditType ItemEditType() const;

    unsigned m_dataType;
    int m_number;
    QString m_defaultText;
    QStringList m_choices;
    QStringList m_secondList;
    bool m_flag;
    bool m_emptyAllowed;
    bool m_editable;
    int m_columnId;
    bool m_multiRowEdit;
    QString m_title;
    bool m_readOnly;
    QString m_widthSample;
    // 0 no editable cell, 1 text cell, 3 choice list, 4 checked choice list,
    // 5 marker cell.
    int m_cellKind;
};

#endif
