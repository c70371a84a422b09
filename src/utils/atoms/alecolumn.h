#ifndef VELORIX_UTILS_ATOMS_ALECOLUMN_H
#define VELORIX_UTILS_ATOMS_ALECOLUMN_H

#include "dialogs/tables/tablecolumn.h"

#include <QList>
#include <QVariant>
#include <vector>

class CAtom;
class CAtomListEditor;

// One column kind of the atom list editor: the table's column descriptor with
// the flag that an edit in the column changes the molecule. The editor keeps
// the catalogue of all kinds (CALEColumnList) and copies each into its table.
class CALEColumn : public CTableColumn
{
public:
    // The number of column kinds, 0 .. KindCount - 1.
    static constexpr int KindCount = 44;

    CALEColumn();
    CALEColumn(unsigned dataType, bool emptyAllowed, bool available, int columnId, const QString& title,
               bool readOnly, int editKind, bool multiRowEdit, bool modifiesMolecule);
    CALEColumn(const CALEColumn& other);
    // The descriptor of a column kind; a kind outside 0 .. 43 gives the
    // default descriptor.
    explicit CALEColumn(int kind);
    ~CALEColumn() override;
    CALEColumn& operator=(const CALEColumn& other);

    virtual void SetDefaults() override;
    virtual void CopyColumn(const CALEColumn& other);
    virtual void AssignColumn(const CALEColumn& other);
    // The base equality, which leaves the available flag out, and an equal
    // molecule flag.
    virtual bool EqualColumn(const CALEColumn& other) const;
    // The base inequality only: the molecule flag is not compared.
    virtual bool NotEqualColumn(const CALEColumn& other) const;
    // Applies an edited value to the row's atom and, for a multi-row column,
    // the other selected (or all) rows; the number of atoms concerned.
    virtual int ApplyEdit(CAtom* atom, const QVariant& value, bool allRows, CAtomListEditor* editor, const std::vector<CAtom*>& rowAtoms, const QVariant& option1 = QVariant(), const QVariant& option2 = QVariant(), const QVariant& option3 = QVariant());
    // Sorts the atoms of all rows, or of the selected visible rows, by this
    // column's values and writes them back into those rows of rowAtoms; the
    // other rows keep their atoms. True when the sort reported a change.
    virtual bool Sort(bool ascending, bool allRows, CAtomListEditor* editor, std::vector<CAtom*>& rowAtoms);
    // The mass stored for an isotopologue as it is coded (mass number, or
    // an explicit mass held negative), HUGE_VAL when none is stored.
    static double StoredMass(const CAtom* atom, int isotopologue);

    bool m_ModifiesMolecule = false;
};

// The editor's catalogue: the descriptor of kind k at position k.
class CALEColumnList : public QList<CALEColumn>
{
public:
    CALEColumnList();
    void Fill();
};

#endif
