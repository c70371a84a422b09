#ifndef VELORIX_DIALOGS_ATOMSELECTIONWIDGET_H
#define VELORIX_DIALOGS_ATOMSELECTIONWIDGET_H

#include "utils/uniqueid.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class CAtom;
class CMolecule;

// The atom selection editor of a view window: selects atoms of its molecule
// under the molecule's general-selection identity, with a growth level per
// atom. For now it has no widgets of its own: the view window creates it
// hidden, binds it to its molecule, and the view's keys and rubber band drive
// it through the operations below.
class CAtomSelectionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CAtomSelectionWidget(QWidget* parent = nullptr, const char* name = nullptr);

    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const;
    const BRUtil_UniqueID& ID() const { return m_ID; }

    // 0 default, 1 click atoms, 2 rubber band.
    int MouseSelectionMode() const { return m_MouseMode; }
    void SetMouseSelectionMode(int mode);
    bool ClickSelectionActive() const;
    bool RubberbandSelectionActive() const;
    bool ClickDeselectionAllowed() const { return m_ClickDeselection; }
    bool RubberbandDeselectionAllowed() const { return m_RubberbandDeselection; }
    bool AdditiveRubberband() const { return m_AdditiveRubberband; }
    void SetRubberbandOptions(bool deselectionAllowed, bool additive);
    int CountSelectedAtoms(bool all) const;
    // The end of a rubber band over the atoms (null entries are skipped).
    void SelectInRectangle(const std::vector<CAtom*>& atoms);
    void setCaption(const QString& caption);
    bool ClearSelectionsAfterUse() const; // the "Clear Selections After Use" box
    // A click on an atom in click mode: selects it as the new growth start,
    // or deselects it when click deselection is allowed.
    void ToggleAtom(CAtom* atom);

public slots:
    void DeselectAllAtomsSlot();
    void SelectAllAtomsSlot();
    void SelectionInViewSlot();

private:
    bool IsMarked(const CAtom* atom) const;
    // Marks or unmarks the atom with its entry {selected, level}; true when
    // the mark changed.
    bool SetAtom(CAtom* atom, bool selected, int level, bool removeEntry = false);
    void Announce();
    void Redraw();

    BRUtil_UniqueID m_ID{true};
    QPointer<CMolecule> m_Molecule;
    int m_GrowthLevel = 1;
    int m_MouseMode = 0;
    bool m_ClickDeselection = true;
    bool m_RubberbandDeselection = false;
    bool m_AdditiveRubberband = true;
};

#endif
