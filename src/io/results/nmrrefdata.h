#ifndef VELORIX_IO_RESULTS_NMRREFDATA_H
#define VELORIX_IO_RESULTS_NMRREFDATA_H

#include <QString>

#include <map>
#include <vector>

// One reference shielding: element symbol, label (method and basis) and the
// shielding value as the file writes it.
struct NmrRefDataItem
{
    QString symbol;
    QString label;
    QString value;
};

// The program-wide table of reference shieldings from which the NMR spectrum
// turns shieldings into chemical shifts, loaded on first use from "nmr.data"
// in the data directory and kept until exit. Lines: symbol, value and label
// (quoted when it holds blanks); "#" starts a comment line.
class CNmrRefData
{
public:
    using ItemList = std::vector<NmrRefDataItem>;

    // Reads the file into the table (emptied first unless keep); false, with
    // nothing changed, when the file cannot be read.
    static bool Load(const QString& path, bool keep);
    // The items of an element, in file order, or null; loads the table from
    // the data directory first while it is empty.
    static const ItemList* Lookup(int atomicNumber);
    // The widest label and value text seen while loading.
    static QString WidestLabel();
    static QString WidestValue();
    static int ElementCount() { return int(Table().size()); }
    // Empties the table and the width texts (the clean-up at exit).
    static void Release();

private:
    static std::map<int, ItemList>& Table();
    static QString& WidestLabelText();
    static QString& WidestValueText();
};

// The clean-up at exit of the reference table.
void ReleaseNmrRefData();

#endif
