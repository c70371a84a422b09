#ifndef VELORIX_DIALOGS_PDB_PDBSSECOLUMN_H
#define VELORIX_DIALOGS_PDB_PDBSSECOLUMN_H

#include "dialogs/tables/tablecolumn.h"

#include <QVariant>
#include <vector>

class CPDBSecondaryStructureEditor;

// One column of the PDB secondary-structure editor: the table's descriptor
// with the flag that an edit in the column changes the molecule (such edits
// are refused while results show or another tool modifies the molecule).
class CPDBSSEColumn : public CTableColumn
{
public:
    // Columns 0 .. ColumnCount - 1.
    static constexpr int ColumnCount = 16;
    enum { HighlightColumn = 3, DisplayColumn = 4 };

    CPDBSSEColumn();
    CPDBSSEColumn(unsigned dataType, bool emptyAllowed, bool editable, int columnId, const QString& title,
                  bool readOnly, int editKind, bool multiRowEdit, int changesMolecule);
    CPDBSSEColumn(const CPDBSSEColumn& other);
    // The descriptor of column number col (the default one outside 0 .. 15).
    explicit CPDBSSEColumn(int col);
    ~CPDBSSEColumn() override;
    CPDBSSEColumn& operator=(const CPDBSSEColumn& other);

    void SetDefaults() override;
    virtual void CopyColumn(const CPDBSSEColumn& other);
    virtual void AssignColumn(const CPDBSSEColumn& other);
    virtual bool EqualColumn(const CPDBSSEColumn& other) const;
    virtual bool NotEqualColumn(const CPDBSSEColumn& other) const;
    // Sets value (Highlight: a bool, Display: a state) on the atoms of item
    // and, when the column applies to selected rows, of the items of the
    // taken rows (all rows, else the selected visible ones). Returns the
    // number of items named, 0 when nothing could be applied. For Highlight,
    // option true (Exclusive Highlighting) clears this editor's marks first
    // and highlights only the first item that has atoms.
    virtual int ApplyEdit(int item, const QVariant& value, bool allRows, CPDBSecondaryStructureEditor* editor,
                          std::vector<int>* rowMap, const QVariant& option, const QVariant& unused1,
                          const QVariant& unused2) const;
    // Sorts the items of the selected visible rows (or of all rows) by this
    // column's key and writes them back into the same row positions; the
    // other rows keep theirs. True when the order may have changed.
    virtual bool Sort(bool ascending, bool allRows, CPDBSecondaryStructureEditor* editor,
                      std::vector<int>* rowMap) const;

    int m_ChangesMolecule = 0;
};

#endif
