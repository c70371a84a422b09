#ifndef VELORIX_DIALOGS_ATOMLIST_ATOMLISTCELLEDIT_H
#define VELORIX_DIALOGS_ATOMLIST_ATOMLISTCELLEDIT_H

#include <QString>
#include <vector>

class CAtom;
class CAtomList;
class CAtomListEditor;
class CMolecule;
class TTable;

// One edited cell of the atom list editor turned into a change of the
// molecule: checks the input, applies it to the row's atom (and the atoms of
// the other selected rows where the column allows), then reports on the
// editor's status bar and refreshes what the change touched. Made and run by
// CAtomListEditor::CellUpdatedSlot for one edit.
//
// atomlistcelledit.cpp holds the steps common to every column and the edits
// of marks, tags, elements, masses and groups; atomlistcelleditgeometry.cpp
// the Z-matrix, Cartesian and fractional edits; atomlistcelleditoniom.cpp
// the layer, link-atom, MM type and charge edits.
class CAtomListCellEdit
{
public:
    CAtomListCellEdit(CAtomListEditor& editor, int row, int col);
    void Run();

private:
    // What the edit did, acted on at its end.
    struct Outcome
    {
        QString error;
        QString status;
        bool modified = false;
        bool update = false;
        bool undo = false;
        bool refreshRow = false;
        bool refreshCell = false;
        bool refreshColumn = false;
    };

    void BuildEditSet();
    QString ReadInput() const;
    std::vector<CAtom*> LiveRowAtoms() const;
    void Report();
    void Fail(const QString& error);
    // The update that records an undo step and marks the molecule modified.
    void Changed(bool undo = true);
    QString Others(int changed) const;

    void EditHighlight();
    void EditDisplay();
    void EditTag();
    void EditSymbol();
    void EditMass();
    void EditGroup();

    void EditReference();
    void EditInternalValue();
    void EditPendingInternalValue(int kind, double value);
    void EditCartesian();
    void EditFractional();

    void EditLayer();
    void EditModelSymbol();
    void EditModelMMType();
    void EditModelCharge();
    void EditLinkPartner();
    void EditModelDistance();
    void EditMMType();
    void EditMMCharge();
    // The refresh of the MM type and charge edits by the number of atoms changed.
    void MMRefresh(int changed);

    CAtomListEditor& m_Editor;
    CMolecule* m_Molecule;
    CAtomList* m_List;
    TTable* m_Table;
    int m_Row;
    int m_Col;
    CAtom* m_Atom = nullptr;
    bool m_Pending = false;
    int m_Tag = 0;
    std::vector<CAtom*> m_Set;
    QString m_Input;
    Outcome m_Outcome;
};

#endif
