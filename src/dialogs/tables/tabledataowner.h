#ifndef VELORIX_DIALOGS_TABLES_TABLEDATAOWNER_H
#define VELORIX_DIALOGS_TABLES_TABLEDATAOWNER_H

class QString;

// The window behind a TTable whose cells store nothing: the table asks it, on
// the GUI thread and synchronously, for an item whenever it paints or edits a
// cell.
class TTableDataOwner
{
public:
    virtual ~TTableDataOwner() = default;
    // With a null pStr: create the cell's item (or none) and hand it to the
    // table with TTable::SetTmpItem. With a string: write the cell's text there.
    virtual void NeedTmpCellItemSlot(int row, int col, bool asEditItem, QString* pStr) = 0;
};

#endif
