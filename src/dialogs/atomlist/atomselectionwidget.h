#ifndef VELORIX_DIALOGS_ATOMLIST_ATOMSELECTIONWIDGET_H
#define VELORIX_DIALOGS_ATOMLIST_ATOMSELECTIONWIDGET_H

#include "utils/core/uniqueid.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class CAtom;
class CAtomList;
class CAtomTagEditor;
class CMolecule;
class QCheckBox;
class QMenu;
class QPushButton;
class RInputField;
class TComboBox;
class TSlider;

// The atom selection editor, a tool window of a view window: selects atoms of
// the view's molecule (all, none, by group, by tag list, by clicks or a rubber
// band in the view) and grows the selection by bonds, by distance from a
// centre atom or by whole PDB residues. The selection lives in the atoms,
// under the molecule's identity: the selected mark, and an entry {selected,
// level} whose level says from which growth step the atom came (1 = chosen
// directly, 0 = selected but no longer a growth start). The view window owns
// the editor; the molecule is only watched.
//
// The implementation is spread over files by concern: atomselectionwidget.cpp
// (window, widgets, binding, modes), atomselectionmarks.cpp (choosing and
// dropping atoms) and atomselectiongrowth.cpp (growing the selection).
class CAtomSelectionWidget : public QWidget
{
    Q_OBJECT

public:
    enum MouseMode { DefaultMouseMode = 0, ClickMouseMode = 1, RubberbandMouseMode = 2 };
    enum GrowthMode { BondGrowth = 0, DistanceGrowth = 1, ResidueGrowth = 2 };

    explicit CAtomSelectionWidget(QWidget* parent = nullptr, const char* name = nullptr);

    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const;
    const BRUtil_UniqueID& ID() const { return m_ID; }

    // Atoms whose entry is selected or has a level; without all, 1 as soon as
    // one is found.
    int CountSelectedAtoms(bool all) const;
    // The atom of the bound molecule is counted by CountSelectedAtoms.
    bool IsGenerallySelected(const CAtom* atom) const;
    // Lists of atoms from the view and the table editors; null entries are
    // skipped.
    void SelectAtoms(const std::vector<CAtom*>& atoms);
    void DeselectAtoms(const std::vector<CAtom*>& atoms);
    // A click on an atom in click mode: selects it as the new growth start,
    // or deselects it when click deselection is allowed.
    void ToggleAtom(CAtom* atom);
    // A click on a whole fragment: the same as toggling its atoms one by one
    // in this order (the last newly selected atom is the growth start), in
    // one pass with one announcement and one redraw.
    void ToggleAtoms(const std::vector<CAtom*>& atoms);
    // The end of a rubber band over the atoms.
    void SelectInRectangle(const std::vector<CAtom*>& atoms);

    // 0 default, 1 click atoms, 2 rubber band.
    int MouseSelectionMode() const;
    void SetMouseSelectionMode(int mode);
    bool ClickSelectionActive() const;
    bool RubberbandSelectionActive() const;
    bool ClearSelectionsAfterUse() const;
    bool ClickDeselectionAllowed() const;
    bool RubberbandDeselectionAllowed() const;
    bool AdditiveRubberband() const;

    // The first showing takes the minimum size; every showing switches the
    // view to click selection.
    void setVisible(bool visible) override;

    // The widgets, for the view window's keys and for tests.
    QPushButton* SelectAllButton() const { return m_SelectAll; }
    QPushButton* SelectNoneButton() const { return m_SelectNone; }
    QPushButton* SelectGroupButton() const { return m_SelectGroup; }
    QPushButton* DeselectGroupButton() const { return m_DeselectGroup; }
    QMenu* SelectGroupMenu() const { return m_SelectGroupMenu; }
    QMenu* DeselectGroupMenu() const { return m_DeselectGroupMenu; }
    TComboBox* MouseModeBox() const { return m_MouseMode; }
    QCheckBox* ClickDeselectionBox() const { return m_ClickDeselection; }
    QCheckBox* RubberbandDeselectionBox() const { return m_RubberbandDeselection; }
    QCheckBox* AdditiveRubberbandBox() const { return m_AdditiveRubberband; }
    QCheckBox* ClearAfterUseBox() const { return m_ClearAfterUse; }
    TSlider* GrowthSlider() const { return m_Slider; }
    RInputField* MaximumRadiusField() const { return m_MaximumRadius; }
    TComboBox* GrowthModeBox() const { return m_GrowthMode; }
    CAtomTagEditor* TagEditor() const { return m_TagEditor; }
    int GrowthLevel() const { return m_GrowthLevel; }

public slots:
    void setCaption(const QString& caption);
    void DeselectAllAtomsSlot();
    void SelectAllAtomsSlot();
    void AtomTagEditorSlot(const std::vector<int>& tags);
    void DeselectAtomGroupSlot(int index);
    void SelectionInViewSlot();
    void ExpandSelectionMaximumRadiusSlot();
    void ExpandSelectionModeSlot();
    void ExpandSelectionRadiusSlot();
    void HelpSlot();
    void MoleculeUpdatedSlot();
    void OkaySlot();
    void SelectAtomGroupSlot(int index);
    void AllowDeselectionInView_ClickSlot();
    void AllowDeselectionInView_RubberbandSlot();
    void AdditiveRubberbandSelectionSlot();
    void SelectionChangedSlot(const BRUtil_UniqueID& client);
    void MoleculeActionChangedSlot();
    void ClearSelectionsAfterUseSlot();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWidgets();
    bool Ready() const;
    CAtomList* Atoms() const;
    void Refresh();
    void RebuildGroupMenus();

    // The atom's mark and entry under the molecule's identity.
    bool IsMarked(const CAtom* atom) const;
    bool IsSelected(const CAtom* atom) const; // entry selected or with a level
    int LevelOf(const CAtom* atom) const;
    bool HasSelectedEntry(const CAtom* atom, int level) const; // {true, level}
    // Marks or unmarks the atom and gives it the entry {selected, level} (or
    // removes the entry); true when the mark changed.
    bool SetAtom(CAtom* atom, bool selected, int level, bool removeEntry = false);
    // Puts the slider where the editor wants it without growing from it.
    void ResetSlider(int value);

    void Announce();
    void Redraw();
    void ShowTags();

    void GrowByBonds(int target, bool wholeResidues, bool& changed);
    void GrowByDistance(int target, bool& changed);

    BRUtil_UniqueID m_ID{true};
    QPointer<CMolecule> m_Molecule;
    QPointer<CAtomList> m_AtomList;
    std::vector<QMetaObject::Connection> m_MoleculeConnections;
    int m_GrowthLevel = 1;
    // Compared, never followed: it may have left the molecule.
    const CAtom* m_DistanceCentre = nullptr;
    int m_ShownMouseMode = ClickMouseMode;
    bool m_Built = false;
    bool m_ShownBefore = false;

    QPushButton* m_SelectAll = nullptr;
    QPushButton* m_SelectNone = nullptr;
    QPushButton* m_SelectGroup = nullptr;
    QPushButton* m_DeselectGroup = nullptr;
    QMenu* m_SelectGroupMenu = nullptr;
    QMenu* m_DeselectGroupMenu = nullptr;
    TComboBox* m_MouseMode = nullptr;
    QCheckBox* m_ClickDeselection = nullptr;
    QCheckBox* m_RubberbandDeselection = nullptr;
    QCheckBox* m_AdditiveRubberband = nullptr;
    QCheckBox* m_ClearAfterUse = nullptr;
    TSlider* m_Slider = nullptr;
    RInputField* m_MaximumRadius = nullptr;
    TComboBox* m_GrowthMode = nullptr;
    CAtomTagEditor* m_TagEditor = nullptr;
};

#endif
