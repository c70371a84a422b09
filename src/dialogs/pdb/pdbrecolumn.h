#ifndef VELORIX_DIALOGS_PDB_PDBRECOLUMN_H
#define VELORIX_DIALOGS_PDB_PDBRECOLUMN_H

#include "dialogs/tables/tablecolumn.h"

#include <QVariant>

#include <vector>

class CPDBResidueEditor;

// One column of the PDB residue editor: the table's descriptor with the flag
// that an edit in the column changes the molecule (such edits are refused
// while results show or another tool modifies the molecule).
class CPDBREColumn : public CTableColumn
{
public:
    // Columns 0 .. ColumnCount - 1.
    static constexpr int ColumnCount = 13;

    CPDBREColumn();
    CPDBREColumn(unsigned dataType, bool emptyAllowed, bool editable, int columnId, const QString& title,
                 bool readOnly, int editKind, bool multiRowEdit, int changesMolecule);
    CPDBREColumn(const CPDBREColumn& other);
    // The descriptor of column number col (the default one outside 0 .. 12).
    static CPDBREColumn ForColumn(int col);
    ~CPDBREColumn() override;
    CPDBREColumn& operator=(const CPDBREColumn& other);

    void SetDefaults() override;
    virtual void CopyColumn(const CPDBREColumn& other);
    virtual void AssignColumn(const CPDBREColumn& other);
    virtual bool EqualColumn(const CPDBREColumn& other) const;
    // The base comparison only: the flag is left out.
    virtual bool NotEqualColumn(const CPDBREColumn& other) const;
    // Sorts the residues of the selected visible rows (or of all rows) by this
    // column's key and writes them back into the same row positions; the
    // other rows keep theirs. True when the order changed (for the two-group
    // columns: when the second group is not empty).
    virtual bool Sort(bool ascending, bool allRows, CPDBResidueEditor* editor, std::vector<int>& rowMap) const;
    // Gives the residue (and, for a column that applies edits to selected
    // rows, the residues of the selected visible rows, or of all rows) this
    // column's new value; the number of residues given it, 0 for none.
    // option1: the Exclusive Highlighting option (Highlight); option2: the
    // residue has two side-chain sites (R Protonated); option3 is unused.
    virtual int ApplyEdit(int residue, const QVariant& value, bool allRows, CPDBResidueEditor* editor,
                          const std::vector<int>& rowMap, const QVariant& option1, const QVariant& option2,
                          const QVariant& option3) const;

    int m_ChangesMolecule = 0;
};

#endif
