/*
 * Selects and deselects atoms of one molecule, singly, by rubber band or all at once. The state
 * lives on the atoms under the molecule's ID, as a mark and as an entry with a selected flag and a
 * level, and SetAtom writes both. The selecting operations check that a molecule is bound, change
 * the atoms through SetAtom and then call Announce to report the change. The mouse mode is kept
 * here and passed to the molecule as its current action.
 */
#include "dialogs/atomselectionwidget.h"

#include "graphics/glviewwidget.h"
#include "graphics/graphicview.h"
#include "graphics/viewctrl.h"
#include "main/appicon.h"

#include <QIcon>
#include "rbuilder/atom.h"
#include "rbuilder/atomlist.h"
#include "rbuilder/atommarks.h"
#include "rbuilder/atomselectiondata.h"
#include "rbuilder/molecule.h"

CAtomSelectionWidget::CAtomSelectionWidget(QWidget* parent, const char* name)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    if (name)
        setObjectName(QLatin1String(name));
    setWindowTitle(QStringLiteral("Atom Selection Editor"));
    setWindowIcon(QIcon(AppIcon(3)));
}

void CAtomSelectionWidget::setCaption(const QString& caption)
{
    setWindowTitle(caption + QStringLiteral("Atom Selection Editor"));
}

CMolecule* CAtomSelectionWidget::Molecule() const
{
    return m_Molecule.data();
}

bool CAtomSelectionWidget::ClickSelectionActive() const
{
    return m_Molecule && m_MouseMode == 1;
}

bool CAtomSelectionWidget::RubberbandSelectionActive() const
{
    return m_Molecule && m_MouseMode == 2;
}

void CAtomSelectionWidget::SetMolecule(CMolecule* molecule)
{
    // The QPointer becomes null when the molecule is destroyed, which is why the operations test
    // it before use.
    m_Molecule = molecule;
}

void CAtomSelectionWidget::SetMouseSelectionMode(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    // A mode outside 0 to 2 leaves the old one in force; a valid one reaches the molecule at once
    // through the slot.
    m_MouseMode = mode;
    SelectionInViewSlot();
}

void CAtomSelectionWidget::SetRubberbandOptions(bool deselectionAllowed, bool additive)
{
    m_RubberbandDeselection = deselectionAllowed;
    m_AdditiveRubberband = additive;
}

void CAtomSelectionWidget::SelectionInViewSlot()
{
    Redraw();
    CMolecule* molecule = m_Molecule.data();
    if (!molecule)
        return;
    // Mode 0 resets the molecule only if it is in one of the two selection actions, so that
    // another action in progress is not cut off.
    if (m_MouseMode == 1)
        molecule->SetAction(CMolecule::ClickSelectionAction, false);
    else if (m_MouseMode == 2)
        molecule->SetAction(CMolecule::RubberBandSelectionAction, false);
    else if (molecule->CurrentActionMode() == CMolecule::ClickSelectionAction
             || molecule->CurrentActionMode() == CMolecule::RubberBandSelectionAction)
        molecule->SetAction(CMolecule::DefaultAction, false);
}

bool CAtomSelectionWidget::IsMarked(const CAtom* atom) const
{
    return atom->HasMarks() && atom->GetMarks().IsSelected(m_Molecule->ID());
}

// The entry is written even when the mark stays the same, because the level may differ; ToggleAtom
// relies on this to lower the level of selected atoms. The result tells only of the mark. The
// molecule must be bound, as its ID is the key.
bool CAtomSelectionWidget::SetAtom(CAtom* atom, bool selected, int level, bool removeEntry)
{
    const BRUtil_UniqueID& key = m_Molecule->ID();
    const bool changed = IsMarked(atom) != selected;
    if (changed) {
        CAtomMarkMap marks = atom->GetMarks();
        marks.SetSelected(selected, key);
        atom->SetMarks(marks);
    }
    CAtomSelectionData data = atom->GetSelectionData();
    if (removeEntry)
        data.remove(key);
    else
        data[key] = CAtomSelectionEntry{selected ? 1 : 0, level};
    atom->SetSelectionData(data);
    atom->ReleaseEmptySelectionData();
    return changed;
}

int CAtomSelectionWidget::CountSelectedAtoms(bool all) const
{
    if (!m_Molecule)
        return 0;
    const CAtomList* atoms = m_Molecule->GetAtomList();
    int count = 0;
    for (int i = 0; i < atoms->Count(); ++i) {
        if (IsMarked(atoms->AtomAt(i))) {
            ++count;
            // Without all, one hit is enough, so the result is 0 or 1 and answers whether anything
            // is selected.
            if (!all)
                break;
        }
    }
    return count;
}

void CAtomSelectionWidget::SelectAllAtomsSlot()
{
    if (!m_Molecule)
        return;
    CAtomList* atoms = m_Molecule->GetAtomList();
    bool changed = false;
    // SetAtom stands before the || so that it runs for each atom; the other way round, the first
    // change would short-circuit the rest of the loop.
    for (int i = 0; i < atoms->Count(); ++i)
        changed = SetAtom(atoms->AtomAt(i), true, 1) || changed;
    m_GrowthLevel = 1;
    if (changed) {
        Announce();
        Redraw();
    }
}

void CAtomSelectionWidget::DeselectAllAtomsSlot()
{
    if (!m_Molecule)
        return;
    CAtomList* atoms = m_Molecule->GetAtomList();
    bool changed = false;
    // Removing the entry, not just clearing its flag, leaves no data under this molecule's key on
    // its atoms.
    for (int i = 0; i < atoms->Count(); ++i)
        changed = SetAtom(atoms->AtomAt(i), false, 0, true) || changed;
    m_GrowthLevel = 1;
    if (changed) {
        Announce();
        Redraw();
    }
}

void CAtomSelectionWidget::SelectInRectangle(const std::vector<CAtom*>& atoms)
{
    if (!m_Molecule)
        return;
    // The marks have to be noted before DeselectAllAtomsSlot wipes them, or the loop below could
    // not tell which atoms the band should turn off.
    std::vector<bool> markedBefore(atoms.size(), false);
    if (!m_AdditiveRubberband) {
        if (m_RubberbandDeselection) {
            for (std::size_t i = 0; i < atoms.size(); ++i)
                markedBefore[i] = atoms[i] && IsMarked(atoms[i]);
        }
        DeselectAllAtomsSlot();
    }
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        CAtom* atom = atoms[i];
        if (!atom)
            continue;
        // With deselection allowed, the band inverts the atoms it covers in both modes: a marked
        // one ends unselected, an unmarked one selected. Without it, covered atoms all end
        // selected. Atoms outside the band keep their state only in additive mode.
        const bool excluded = !m_AdditiveRubberband && m_RubberbandDeselection && markedBefore[i];
        if (!excluded && !IsMarked(atom))
            SetAtom(atom, true, m_GrowthLevel);
        else if (m_RubberbandDeselection)
            SetAtom(atom, false, 0);
    }
    Announce();
}

void CAtomSelectionWidget::ToggleAtom(CAtom* atom)
{
    if (!m_Molecule || !atom)
        return;
    // A click on a selected atom with click deselection off changes nothing, though the
    // announcement and redraw still follow.
    if (IsMarked(atom)) {
        if (m_ClickDeselection)
            SetAtom(atom, false, 0);
    } else {
        // The earlier picks stay selected but no longer seed growth.
        CAtomList* atoms = m_Molecule->GetAtomList();
        for (int i = 0; i < atoms->Count(); ++i) {
            CAtom* other = atoms->AtomAt(i);
            if (IsMarked(other))
                SetAtom(other, true, 0);
        }
        m_GrowthLevel = 1;
        SetAtom(atom, true, 1);
    }
    Announce();
    Redraw();
}

// The signal carries the widget's own ID, not the molecule's ID under which the marks are kept.
void CAtomSelectionWidget::Announce()
{
    if (m_Molecule)
        m_Molecule->GetAtomList()->EmitSelectionChanged(m_ID);
}

void CAtomSelectionWidget::Redraw()
{
    // The view refreshed is the active one, and there may be no such view or no GL view in it.
    CGraphicView* view = GlobalViewCtrl()->ActiveView();
    if (CGLViewWidget* glView = view ? view->CurrentGLView() : nullptr)
        glView->Refresh(false);
}
