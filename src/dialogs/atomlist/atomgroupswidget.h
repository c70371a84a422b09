#ifndef VELORIX_DIALOGS_ATOMLIST_ATOMGROUPSWIDGET_H
#define VELORIX_DIALOGS_ATOMLIST_ATOMGROUPSWIDGET_H

#include "utils/core/uniqueid.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class CAtomGroup;
class CAtomGroupList;
class CAtomList;
class CGraphicView;
class CMolecule;
class QCheckBox;
class QMenu;
class QPushButton;
class QToolButton;
class TComboBox;
class TTable;

// The "Atom Group Editor" of one view window: shows the groups of one atom
// group class of the bound molecule's current atom list, edits classes,
// groups, membership, fragment charge and spin, and switches the highlight
// and hide states that the views honour. It keeps no group data: the model is
// read again at every refresh. Every change to classes, groups, membership,
// charge and spin and visual states is mirrored into the molecule's current
// undo snapshot, so that undo and redo keep it. Owned by its view window; the molecule is only
// watched.
//
// The implementation is spread over files by concern: atomgroupswidget.cpp
// (window, controls, binding), atomgroupswidgettable.cpp (table, actions
// state, cell edits) and atomgroupswidgetactions.cpp (class and group
// actions, membership from the selection).
class CAtomGroupsWidget : public QWidget
{
    Q_OBJECT

public:
    // Table columns.
    enum Column {
        GroupIdColumn = 0,
        HighlightColumn,
        DisplayColumn,
        AtomTagsColumn,
        AtomCountColumn,
        ChargeColumn,
        ElectronsColumn,
        SpinMultColumn,
        UnpairedSpinsColumn,
        SelectedAtomsColumn,
        ColumnCount
    };
    // Built-in classes by their position in the class list.
    enum { ONIOMClass = 0, FreezeClass, CounterpoiseClass, InitialGuessClass, NMRClass, NormalModesClass,
           FragmentClass };

    explicit CAtomGroupsWidget(QWidget* parent = nullptr, const char* name = nullptr);
    ~CAtomGroupsWidget() override;

    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const { return m_Molecule.data(); }
    void FollowSelectionId(const BRUtil_UniqueID& id);
    void UnfollowSelectionId(const BRUtil_UniqueID& id);

    // The first showing chooses "Korvane Fragment" and takes the size hint.
    void setVisible(bool visible) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool IsShownOnce() const { return m_ShownOnce; }
    bool IsEditorVisible() const { return m_Visible; }

    // "Singlet" ... "20-et"; the odd and the even ones.
    static const QStringList& MultiplicityNames();
    static const QStringList& OddMultiplicityNames();
    static const QStringList& EvenMultiplicityNames();

    // The controls, for the view window and for tests.
    TComboBox* ClassCombo() const { return m_ClassCombo; }
    QCheckBox* ExclusiveBox() const { return m_Exclusive; }
    QCheckBox* PersistentVisualsBox() const { return m_PersistentVisuals; }
    QPushButton* ClassActionsButton() const { return m_ClassActions; }
    QPushButton* GroupActionsButton() const { return m_GroupActions; }
    QMenu* ClassMenu() const { return m_ClassMenu; }
    QMenu* GroupMenu() const { return m_GroupMenu; }
    TTable* Table() const { return m_Table; }
    QPushButton* OkButton() const { return m_Ok; }
    QPushButton* HelpButton() const { return m_Help; }
    QToolButton* AddButton(int row) const;
    QToolButton* RemoveButton(int row) const;

public slots:
    void setCaption(const QString& prefix);
    void resize(int w, int h);
    void resize(const QSize& size) { resize(size.width(), size.height()); }

    void AtomGroupClassSlot();
    void AtomGroupClassExclusiveSlot();
    void AtomGroupClassActionSlot(int id);
    void AtomGroupActionSlot(int id);
    void Table_CellEditedSlot(int row, int col);
    void Table_ValueChangedSlot(int row, int col);
    void Table_CurrentCellChangedSlot(int row, int col);
    void Table_CellClickedSlot(int row, int col, int button);
    void Table_ReturnPressedSlot(int row, int col);
    void OkaySlot();
    void HelpSlot();
    void MoleculeUpdatedSlot();
    void SelectionChangedSlot();
    bool HaveSelection();
    void AtomGroupHighlightColorSlot() {}

    void NewAtomGroupClassSlot();
    void ResetAtomGroupClassSlot();
    void RemoveAtomGroupClassSlot();
    void RenameAtomGroupClassSlot();
    void NewAtomGroupSlot();
    void RemoveAtomGroupSlot();
    void AddSelectionToAtomGroupSlot();
    void RemoveSelectionFromAtomGroupSlot();
    void SelectAtomGroupSlot();
    void DeselectAtomGroupSlot();
    void ClearAtomGroupSlot();
    void RenameAtomGroupSlot();

    void HighlightAtomGroupSlot();
    void HideAtomGroupSlot();
    void AtomGroupMembersSlot();
    void ChargeAtomGroupSlot();
    void SpinMultAtomGroupSlot();
    void BetaUnpairedAtomGroupSlot();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    // Runs a cell's edit slot on the row it was typed in, then refreshes the actions.
    void ApplyEditToRow(int row, void (CAtomGroupsWidget::*apply)());
    void MakeRow(int row);
    void ConnectMolecule(bool connect);
    bool Ready() const;
    CAtomList* Atoms() const;
    // The atom list of the molecule's current undo step, or none.
    CAtomList* SnapshotAtoms() const;
    // Runs change on the current atom list and, when there is one, on the
    // current undo snapshot's.
    void OnBothLists(const std::function<void(CAtomList* atoms)>& change) const;
    // The snapshot's group at the same index, or none.
    CAtomGroup* SnapshotGroup(int index) const;

    QString CurrentClass() const;
    int CurrentClassPosition() const;
    bool IsValidClass() const;
    // The current row, lowered to the last visible row.
    int CurrentGroupRow() const;
    // The index in the group list of the current row's group; -1 for none.
    int CurrentGroupIndex() const;
    bool IsTableRow(int row) const;

    void FillClassCombo();
    void FitClassComboWidth();
    void FillGroupTable();
    void FitGroupIdColumn();
    void UpdateActions();
    void SetGroupMenuTexts(const QString& quotedName);
    void SetActiveClassOnBoth(const QString& className);
    // Asks for a name; false on Cancel or when the bound molecule changed meanwhile.
    bool AskName(const QString& caption, const QString& label, const QString& initial, QString& name);
    void ChangeSelectedMembership(bool add);
    void SelectGroupAtoms(bool select);
    void ClearSelectionAfterUse();
    // The view window that owns this editor; the active one for none.
    CGraphicView* SelectionView() const;

    QPointer<CMolecule> m_Molecule;
    QPointer<CAtomList> m_ConnectedAtoms;
    bool m_Built = false;
    bool m_ShownOnce = false;
    bool m_Visible = false;
    // The row of the cell edit being taken in, -1 for none: an edit ended by
    // the table moving to another row (a row's "+" or "-" makes its row
    // current) arrives with that other row current already.
    int m_EditedRow = -1;
    std::vector<BRUtil_UniqueID> m_FollowedIds;

    TComboBox* m_ClassCombo = nullptr;
    QCheckBox* m_Exclusive = nullptr;
    QPushButton* m_ClassActions = nullptr;
    QPushButton* m_GroupActions = nullptr;
    QMenu* m_ClassMenu = nullptr;
    QMenu* m_GroupMenu = nullptr;
    TTable* m_Table = nullptr;
    QCheckBox* m_PersistentVisuals = nullptr;
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Help = nullptr;
    std::vector<QToolButton*> m_AddButtons;
    std::vector<QToolButton*> m_RemoveButtons;
};

#endif
