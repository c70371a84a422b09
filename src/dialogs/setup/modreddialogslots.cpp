// The redundant-coordinate editor at work: attaching to a molecule's list,
// the active row, list edits, OK and Cancel.

#include "dialogs/setup/modreddialog.h"

#include "dialogs/setup/modredtableview.h"
#include "dialogs/setup/mrwidget.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/modcoord.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"

#include <QLabel>
#include <QToolButton>

// Runs an editing session on a molecule's list. SetMolecule attaches the list and copies it for
// Cancel, and setActiveRowSlot makes one coordinate active and hands it to the table, the row
// editor and the status line. The tool buttons change the list and then go back through
// setActiveRowSlot, directly or by TableUpdate. OK drops invalid coordinates and updates the
// molecule if the list differs from the copy; Cancel copies the saved list back; both let the list
// go with SetMolecule(nullptr). Depth counters stop slots from re-entering themselves.
CMolecule* CModRedDialog::ListMolecule() const
{
    return m_list ? m_molecule.data() : nullptr;
}

void CModRedDialog::SetMolecule(CModRedundant* list)
{
    // The table and row editor are used below even for a null list, so they must exist before the
    // first show.
    BuildWidgets();
    if (m_list)
        m_list->disconnect(this);
    if (m_molecule) {
        // A table update during OK or Cancel may have marked atoms again;
        // no slot numbers stay in the views once the list is let go.
        m_molecule->GetAtomList()->ClearMarkFlags(m_clientID);
        m_molecule->UpdateViews(false, false);
        m_molecule->SetModifying(false, false, false);
        m_molecule->SetModRedAction(false);
    }
    delete m_savedCopy.data();
    m_savedCopy = nullptr;

    m_list = list;
    m_molecule = list ? list->Molecule() : nullptr;
    // A newly attached list starts with its marks shown and clicks taken,
    // whatever row the editor ended on last time.
    if (list)
        m_highlight = true;
    m_table->SetList(list);
    m_table->Rebuild();
    // Needed for a null list too: it disconnects the old coordinate and empties the row editor.
    // The -1 ends up as row 0.
    setActiveRowSlot(-1);
    if (!list)
        return;

    if (m_molecule) {
        m_molecule->SetModifying(true, false, false);
        m_molecule->SetModRedAction(true);
    }
    list->SetChanged(false);
    connect(list, &CModRedundant::ModRedChanged, this, &CModRedDialog::updateSlot);
    connect(list, &CModRedundant::SelectionChanged, this, &CModRedDialog::hilightChangedSlot);
    connect(list, &QObject::destroyed, this, &CModRedDialog::destroyedSlot);
    m_savedCopy = CopyModRedundant(list);
}

void CModRedDialog::setActiveRowSlot(int row)
{
    if (m_setActiveRowDepth != 0)
        return;
    ++m_setActiveRowDepth;
    m_snapshot.reset();
    if (m_activeCoordinate) {
        // The coordinate may have left the list since it became active; only one still in the list
        // has its type inferred.
        if (m_list && m_list->Contains(m_activeCoordinate))
            m_activeCoordinate->InferType();
        m_activeCoordinate->disconnect(this);
    }
    m_activeCoordinate = nullptr;

    const int n = m_list ? m_list->Count() : 0;
    // Brings the row into 0 to n - 1: with 3 entries, row 5 becomes 2. An empty list gives -1 and
    // then 0, so m_activeRow is 0 there although no entry exists.
    if (row >= n)
        row = n - 1;
    if (row < 0)
        row = 0;
    // Going to another row turns the marks on again, while a refresh of the same row keeps the
    // user's choice.
    if (row != m_activeRow)
        m_highlight = true;
    m_activeRow = row;
    if (CModCoord* entry = m_list ? m_list->CoordAt(row) : nullptr) {
        m_snapshot = std::make_unique<CModCoord>(m_list->Molecule(), CModCoord::TagNumbering);
        m_snapshot->CopyFrom(*entry);
        m_activeCoordinate = entry;
        connect(entry, &CModCoord::MCoordChanged, this, &CModRedDialog::updateActiveRowSlot);
        connect(entry, &CModCoord::MCoordAtomChanged, this, &CModRedDialog::hilightChangedSlot);
    }
    m_table->SetActiveRow(row);
    m_rowEditor->SetCoordinate(m_activeCoordinate);
    m_deleteButton->setEnabled(n > 0);
    m_moveUpButton->setEnabled(row > 0);
    m_moveDownButton->setEnabled(row < n - 1);
    hilightChangedSlot();
    updateActiveRowSlot();
    --m_setActiveRowDepth;
}

void CModRedDialog::updateActiveRowSlot()
{
    if (!m_built)
        return;
    CModCoord* entry = m_list ? m_list->CoordAt(m_activeRow) : nullptr;
    if (entry) {
        const QString status = entry->Validate();
        m_statusLabel->setText(tr("Status:  ") + (status.isEmpty() ? tr("Valid") : status));
    } else {
        m_statusLabel->setText(tr("Add new coordinate (button in upper left corner)"));
    }
    m_table->RefreshRows();
}

void CModRedDialog::toggleHilightSlot()
{
    m_highlight = !m_highlight;
    hilightChangedSlot();
}

void CModRedDialog::TableUpdate()
{
    // The depth count keeps a list change signalled during the refresh, which arrives through
    // updateSlot, from starting another refresh.
    if (!m_list || !m_built || m_updateDepth != 0)
        return;
    ++m_updateDepth;
    setActiveRowSlot(m_activeRow);
    // Rebuild selects the table's active row again, so the row is settled first.
    m_table->Rebuild();
    --m_updateDepth;
}

void CModRedDialog::updateSlot()
{
    TableUpdate();
}

void CModRedDialog::MoveActiveRow(int step)
{
    const int target = m_activeRow + step;
    // At either end of the list the target is out of range: moving up from row 0 gives -1, and
    // nothing happens.
    if (!m_list || !m_list->IsValidIndex(target) || !m_list->IsValidIndex(m_activeRow))
        return;
    m_rowEditor->AcceptAll();
    m_list->MoveCoord(m_activeRow, target);
    setActiveRowSlot(target);
}

void CModRedDialog::moveUpSlot()
{
    MoveActiveRow(-1);
}

void CModRedDialog::moveDownSlot()
{
    MoveActiveRow(+1);
}

void CModRedDialog::newCoordSlot()
{
    if (!m_list)
        return;
    m_rowEditor->AcceptAll();
    m_list->AddCoord(m_activeRow + 1, CModCoord::TagNumbering);
    // From active row 1 the new coordinate becomes row 2. In an empty list the active row is 0, so
    // row 1 is asked for, and setActiveRowSlot brings it back to row 0 once there is one entry.
    setActiveRowSlot(m_activeRow + 1);
    TableUpdate();
}

void CModRedDialog::delCoordSlot()
{
    if (!m_list || !m_list->IsValidIndex(m_activeRow))
        return;
    m_list->RemoveCoord(m_activeRow);
    // The row number stays, so the coordinate after the deleted one becomes active; if the last
    // row was deleted, the number is clamped to the new last row.
    TableUpdate();
}

void CModRedDialog::destroyedSlot()
{
    // QObject clears its QPointers before it emits destroyed, so m_list is already null here and
    // SetMolecule does not touch the dying list.
    SetMolecule(nullptr);
}

bool CModRedDialog::ListDiffersFromSavedCopy() const
{
    if (!m_list || !m_savedCopy)
        return false;
    if (m_list->Count() != m_savedCopy->Count())
        return true;
    for (int i = 0; i < m_list->Count(); ++i) {
        CModCoord* edited = m_list->CoordAt(i);
        CModCoord* saved = m_savedCopy->CoordAt(i);
        // The atom pointers follow the tags; matching them on both sides
        // leaves a comparison of what the user can edit.
        edited->ResolveAtoms();
        saved->ResolveAtoms();
        if (*edited != *saved)
            return true;
    }
    return false;
}

void CModRedDialog::okaySlot()
{
    if (!m_built || m_okayDepth != 0)
        return;
    m_highlight = false;
    hilightChangedSlot();
    ++m_okayDepth;
    if (m_activeCoordinate)
        m_activeCoordinate->InferType();
    if (m_list) {
        if (!m_list->AllValid(CModCoord::TagNumbering)) {
            const int answer = report_warning_mb(
                tr("Invalid Coordinate(s)"),
                tr("Invalid coordinate(s) detected.  Exiting will delete these coordinate(s).  Continue editing?"),
                2);
            // An answer other than No means keep editing. The depth has to be lowered on this way
            // out too, or OK would do nothing from then on.
            if (answer != MessageBoxNo) {
                --m_okayDepth;
                return;
            }
        }
        m_list->RemoveInvalid(CModCoord::TagNumbering);
        // Every edit counts, not only added, deleted or moved coordinates:
        // each kept change is one undo step.
        if (ListDiffersFromSavedCopy()) {
            if (CMolecule* molecule = ListMolecule())
                molecule->Update(true);
        }
        // Read before SetMolecule deletes the saved copy; the signal is sent only if the list had
        // no scan when it was attached.
        const bool hadScan = m_savedCopy && m_savedCopy->HasScan();
        if (!hadScan && m_list && m_list->HasScan())
            emit scanCoordinateAdded();
        SetMolecule(nullptr);
        hide();
    }
    --m_okayDepth;
}

void CModRedDialog::RestoreActiveCoordinate()
{
    CModCoord* entry = m_list ? m_list->CoordAt(m_activeRow) : nullptr;
    if (m_snapshot && entry)
        entry->CopyFrom(*m_snapshot);
    setActiveRowSlot(m_activeRow);
}

void CModRedDialog::cancelSlot()
{
    if (m_built && m_cancelDepth == 0) {
        m_highlight = false;
        hilightChangedSlot();
        ++m_cancelDepth;
        RestoreActiveCoordinate();
        hide();
        --m_cancelDepth;
    }
    // Any edit, of any coordinate, is undone, not only a changed order.
    if (ListDiffersFromSavedCopy())
        CopyMCoordAll(m_savedCopy, m_list);
    // Deletes the saved copy, so it has to follow the comparison and the restoring above.
    SetMolecule(nullptr);
}
