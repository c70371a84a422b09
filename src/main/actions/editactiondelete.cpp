// The Edit menu's Delete, Undo and Redo of the active molecule.

#include "main/actions/editaction.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"

#include <QAction>
#include <QPointer>

// Changes the active molecule by stepping through its undo history or by deleting. Delete removes
// only the selected atoms when ActiveSelection finds some; otherwise it removes the whole
// molecule, asking first if it is modified. Cut relies on the atom path.
void CEditAction::Undo()
{
    if (Allowed(m_Undo))
        ActiveMolecule()->Undo();
}

void CEditAction::Redo()
{
    if (Allowed(m_Redo))
        ActiveMolecule()->Redo();
}

void CEditAction::Delete()
{
    if (!Allowed(m_Delete))
        return;
    CMolecule* molecule = ActiveMolecule();
    if (CAtomSelectionWidget* selection = ActiveSelection()) {
        CAtomList* atoms = molecule->GetAtomList();
        CAtomPointerList selected;
        // The list is built before anything is removed, so the indices stay valid during the loop.
        for (int i = 0; i < atoms->Count(); ++i)
            if (selection->IsGenerallySelected(atoms->AtomAt(i)))
                selected.append(atoms->AtomAt(i));
        if (!selected.isEmpty()) {
            atoms->RemoveAtoms(selected, true, true);
            molecule->SetModified(true, true);
            molecule->Update(true);
        }
        ClearSelectionAfterUse();
        return;
    }

    // Guarded pointers, because the question below and RemoveGroupIfEmpty can each end with the
    // group gone; they turn null instead of dangling.
    QPointer<CMolGroup> group = molecule->Group();
    QPointer<CGraphicView> view = ActiveView();
    // Only a group can give its place to another molecule.
    if (!group)
        return;
    if (molecule->IsModified()) {
        const QString caption
            = (QStringLiteral("Deleting Molecule ") + molecule->CaptionPrefix().replace(QLatin1Char('-'), QLatin1Char(' ')))
                  .trimmed();
        const QPointer<CMolecule> asked = molecule;
        if (report_warning_mb(caption, tr("Are you sure you want to delete this molecule?\n"), 2) != MessageBoxYes)
            return;
        // A job that ended while the question was open may have deleted the
        // molecule or taken it out of its group: nothing is left to delete.
        if (!asked || !group || asked->Group() != group)
            return;
    }
    if (group->MoleculeCount() > 1) {
        const int number = group->MoleculeNumber(molecule);
        // The view moves to a neighbour before the molecule goes: deleting number 3 shows 2, and
        // deleting number 1 shows 2, which exists because the group has at least two.
        if (view)
            view->SetMolNum(number > 1 ? number - 1 : 2);
        GlobalViewCtrl()->UpdateGroupViews(group);
        GlobalMolGroupCtrl()->RemoveGroupIfEmpty(group);
        if (group)
            group->DeleteMolecule(molecule);
    } else {
        // A group's only molecule gives way to an empty one, and true has the old one deleted.
        ReplaceByEmpty(molecule, true);
    }
    if (group) {
        GlobalViewCtrl()->UpdateGroupViews(group);
        GlobalMolGroupCtrl()->RemoveGroupIfEmpty(group);
    }
    Update();
    if (view)
        view->SetActive(true);
}
