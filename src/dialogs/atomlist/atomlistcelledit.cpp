// The steps every cell edit of the atom list editor shares, and the edits of
// highlights, display states, tags, elements, masses and atom groups.

#include "dialogs/atomlist/atomlistcelledit.h"

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/tables/table.h"
#include "dialogs/tables/tableitems.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/isotopes.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"

#include <QMenu>
#include <QStatusBar>
#include <cmath>

namespace {

// Carries out one cell edit in the atom list table, from the text typed or picked to the message
// and redraw that follow. Run finds the atom behind the row, refuses molecule-changing columns
// while results show or the molecule is being modified, then picks a handler by column number.
// Handlers do not refresh the table or molecule themselves: they record messages and flags in
// m_Outcome, and Report acts on these once at the end. The pending atom takes a separate path in
// several handlers, which write to it directly and ask only for a table refresh.
constexpr int CellMessageTime = 3000;

// "Default" (no stored mass, HUGE_VAL), a whole number (a mass number) or
// another number (an explicit mass, held negative). Only masses above 0 are
// taken: a negative mass number would read back as an explicit mass.
bool ParseMass(const QString& input, double& value)
{
    // HUGE_VAL acts as the marker for "no mass", so later code can compare and store it like any
    // other value.
    if (input == QLatin1String("Default")) {
        value = HUGE_VAL;
        return true;
    }
    bool ok = false;
    const int whole = input.toInt(&ok);
    if (ok) {
        value = whole;
        // "0" and "-5" end here as refused, although value has already been written; callers must
        // ignore it when the result is false.
        return whole > 0;
    }
    const double mass = input.toDouble(&ok);
    // Writing the test as !(mass > 0.0) also rejects NaN, for which every ordering comparison is
    // false; isfinite then rejects infinity.
    if (!ok || !(mass > 0.0) || !std::isfinite(mass))
        return false;
    value = -mass;
    return true;
}

} // namespace

// m_List is built from m_Molecule, so the class must declare m_Molecule before it: members are
// initialised in declaration order, not in the order written here. Without a molecule the list
// stays null, and Run stops early.
CAtomListCellEdit::CAtomListCellEdit(CAtomListEditor& editor, int row, int col)
    : m_Editor(editor)
    , m_Molecule(editor.Molecule())
    , m_List(m_Molecule ? m_Molecule->GetAtomList() : nullptr)
    , m_Table(editor.Table())
    , m_Row(row)
    , m_Col(col)
{
}

void CAtomListCellEdit::Run()
{
    if (m_Molecule && m_Row >= 0 && m_Row < m_Table->numRows() && m_Col >= 0 && m_Col < CALEColumn::KindCount)
        m_Atom = m_Editor.AtomOfRow(m_Row);
    // Leaving here skips Report, which dereferences m_Molecule without a check of its own.
    if (!m_Atom || !m_List) {
        m_Table->SetTmpItem(nullptr);
        return;
    }
    m_Pending = m_Atom == m_List->PendingAtom();
    // The tag is kept from before the edit, because moving an atom changes its position and the
    // status messages must still name the atom by its old tag.
    m_Tag = m_Atom->Tag();
    const bool resultsShowing = GlobalViewCtrl()->ResultsShowing(m_Molecule);
    const bool modifying = m_Molecule->IsModifying();
    BuildEditSet();

    // The pending atom is exempt from this lock, as are columns not marked as modifying the
    // molecule. When both conditions hold, the message about results wins.
    if (!m_Pending && m_Editor.m_Columns[m_Col].m_ModifiesMolecule && (resultsShowing || modifying)) {
        Fail(resultsShowing
                 ? QStringLiteral("Molecule cannot be modified because results are currently showing.")
                 : QStringLiteral("Molecule cannot modified here because it is currently being modified elsewhere."));
    } else {
        m_Input = ReadInput();
        // The case numbers are column indexes and must stay in step with the order of m_Columns.
        // Columns without a case change nothing, but still pass through Report.
        switch (m_Col) {
        case 1:
            EditHighlight();
            break;
        case 2:
            EditDisplay();
            break;
        case 3:
            EditTag();
            break;
        case 4:
            EditSymbol();
            break;
        case 5: case 6: case 7: case 8: case 9: case 10:
            EditMass();
            break;
        case 11: case 12: case 13:
            EditReference();
            break;
        case 14: case 15: case 16:
            EditInternalValue();
            break;
        case 17: case 18: case 19:
            EditCartesian();
            break;
        case 20:
        case 43:
            EditGroup();
            break;
        case 21: case 22: case 23:
            EditFractional();
            break;
        case 24:
            EditLayer();
            break;
        case 25:
            EditModelSymbol();
            break;
        case 26: case 27: case 28:
            EditModelMMType();
            break;
        case 29:
            EditModelCharge();
            break;
        case 30:
            EditLinkPartner();
            break;
        case 31:
            EditModelDistance();
            break;
        case 32: case 33: case 34:
            EditMMType();
            break;
        case 35:
            EditMMCharge();
            break;
        default:
            break;
        }
    }
    // Refused edits come through here as well, so that the cell is refreshed after an error.
    Report();
    m_Editor.UpdateAddRow();
}

// Puts the edited atom first, then adds the atoms of other selected rows if the column allows
// multi-row edits and the edited row is itself selected. Editing a cell outside the selection
// therefore affects that one atom only.
void CAtomListCellEdit::BuildEditSet()
{
    m_Set = { m_Atom };
    const CTableColumn* column = m_Table->Column(m_Col);
    if (!column || !column->m_multiRowEdit || !m_Table->IsVisibleRowSelected(m_Row))
        return;
    // The table's last row is left out: with 5 rows, only rows 0 to 3 are examined.
    const int atomRows = m_Table->numRows() - 1;
    for (int row = 0; row < atomRows; ++row) {
        if (row == m_Row || !m_Table->IsVisibleRowSelected(row))
            continue;
        CAtom* atom = m_Editor.AtomOfRow(row);
        if (atom && atom != m_Atom)
            m_Set.push_back(atom);
    }
}

// The atoms of the rows as the list holds them now: a row whose atom has left
// the list (deleted before the table caught up) gives none, so the column's
// edit never reaches it.
std::vector<CAtom*> CAtomListCellEdit::LiveRowAtoms() const
{
    // The vector keeps one slot per row, with null for a missing atom, so an index in it still
    // equals the row number.
    std::vector<CAtom*> atoms(m_Editor.RowAtoms().size(), nullptr);
    for (size_t row = 0; row < atoms.size(); ++row)
        atoms[row] = m_Editor.AtomOfRow(int(row));
    return atoms;
}

QString CAtomListCellEdit::ReadInput() const
{
    const TBaseTableItem* item = m_Table->item(m_Row, m_Col);
    if (!item)
        return m_Table->text(m_Row, m_Col).trimmed();
    // The rtti value guards the static_cast below, which does no checking itself. Combo items are
    // read through currentText, other items through text.
    if (item->rtti() == 1001) {
        const QString text = static_cast<const TComboTableItem*>(item)->currentText();
        // The fixed choices of Display and Layer are taken as they are.
        return (m_Col == 2 || m_Col == 24) ? text : text.trimmed();
    }
    return item->text().trimmed();
}

// Clears the status so that only the error is left to show. The update and modified flags are not
// reset, so a handler should fail before it calls Changed.
void CAtomListCellEdit::Fail(const QString& error)
{
    m_Outcome.status.clear();
    m_Outcome.error = error;
}

void CAtomListCellEdit::Changed(bool undo)
{
    m_Outcome.update = true;
    m_Outcome.undo = undo;
    m_Outcome.modified = true;
}

// Gives the suffix only for counts above 1: a count of 1 yields an empty string, a count of 3 the
// added words.
QString CAtomListCellEdit::Others(int changed) const
{
    return changed > 1 ? QStringLiteral(" (and other selected atoms)") : QString();
}

void CAtomListCellEdit::Report()
{
    Outcome& outcome = m_Outcome;
    // An error takes precedence over a status, and it requests a cell refresh so the table redraws
    // the cell after the refused input.
    if (!outcome.error.isEmpty()) {
        Beep();
        m_Editor.statusBar()->showMessage(outcome.error, CellMessageTime);
        outcome.refreshCell = true;
    } else if (!outcome.status.isEmpty()) {
        m_Editor.statusBar()->showMessage(outcome.status, CellMessageTime);
    }
    // The modified flag is set before the update below. The second argument is false when a full
    // update follows and true when none does.
    if (outcome.modified)
        m_Molecule->SetModified(true, !outcome.update);
    // Only the widest requested refresh runs: a molecule update first, then row, cell and column.
    // If a handler sets both update and refreshCell, the cell branch is skipped.
    if (outcome.update) {
        m_Molecule->Update(outcome.undo);
    } else if (outcome.refreshRow) {
        m_Table->UpdateRow(m_Row);
    } else if (outcome.refreshCell) {
        m_Table->updateCell(m_Row, m_Col);
        m_Molecule->UpdateViews(false, false);
    } else if (outcome.refreshColumn) {
        m_Table->UpdateColumn(m_Col);
        m_Molecule->UpdateViews(false, false);
    }
}

void CAtomListCellEdit::EditHighlight()
{
    if (m_Pending)
        return;
    // The new state is the opposite of the atom's current one for this editor's marks client; the
    // cell's text plays no part.
    const bool on = !m_Atom->GetMarks().IsHighlighted(m_Editor.MarksClient());
    auto option = [this](int id) {
        return CAtomListEditor::MenuItem(m_Editor.ViewMenu(), id)->isChecked();
    };
    // The three menu options are read at the moment of the edit and passed on to the column, which
    // applies the highlight and returns the count used for the message suffix.
    const int count = m_Editor.m_Columns[1].ApplyEdit(
        m_Atom, QVariant(on), false, &m_Editor, LiveRowAtoms(), QVariant(option(CAtomListEditor::ExclusiveItem)),
        QVariant(option(CAtomListEditor::ZMatrixLinksItem)), QVariant(option(CAtomListEditor::OniomLinkItem)));
    m_Editor.ApplyHighlightMarks();
    m_Outcome.status = QString::asprintf(on ? "Highlighting atom %d" : "Unhighlighting atom %d", m_Tag) + Others(count)
                       + QStringLiteral(" (Shift + Right Click)");
}

void CAtomListCellEdit::EditDisplay()
{
    // State 0 means shown and 1 hidden. Text other than the three known choices is ignored without
    // an error.
    const bool hideOthers = m_Input == QLatin1String("Hide Others");
    int state = 0;
    if (m_Input == QLatin1String("Hide"))
        state = 1;
    else if (!hideOthers && m_Input != QLatin1String("Show"))
        return;
    const BRUtil_UniqueID& client = m_Editor.MarksClient();
    const bool active = m_Editor.isVisible();
    // Works on a copy of the atom's marks and writes the whole map back. Whether the client had an
    // entry is read before the state is set; only a new entry takes its active flag from the
    // window's visibility, while an existing one keeps its own.
    auto setState = [&client, active](CAtom* atom, int value) {
        CAtomMarkMap marks = atom->GetMarks();
        const bool known = marks.HasEntry(client);
        marks.SetDisplayState(value, client);
        if (!known)
            marks.SetActive(active, client);
        atom->SetMarks(marks);
    };

    if (hideOthers) {
        // Hiding must come before showing. With 10 atoms and 2 in the edit set, visible atoms
        // among all 10 are hidden first, then the 2 are shown again; the reverse order would leave
        // them hidden.
        for (int i = 0; i < m_List->Count(); ++i) {
            CAtom* atom = m_List->AtomAt(i);
            if (atom->GetMarks().DisplayState(client) != 1)
                setState(atom, 1);
        }
        for (CAtom* atom : m_Set) {
            if (atom->GetMarks().DisplayState(client) != 0)
                setState(atom, 0);
        }
        m_Editor.ApplyHighlightMarks();
        m_Outcome.status =
            m_Set.size() == 1
                ? QString::asprintf("\"Show\" atom %d and \"Hide\" all other atoms", m_Tag)
                : QString::asprintf("\"Show\" atom %d (and other selected atoms) and \"Hide\" all other atoms", m_Tag);
        return;
    }
    // The edited atom decides for the whole set: if it already has the requested state, the other
    // selected atoms are left alone even when theirs differs.
    if (m_Atom->GetMarks().DisplayState(client) == state)
        return;
    int changed = 0;
    for (CAtom* atom : m_Set) {
        if (atom->GetMarks().DisplayState(client) != state) {
            setState(atom, state);
            ++changed;
        }
    }
    if (changed == 0)
        return;
    m_Outcome.status = QString::asprintf(state == 1 ? "Changing display from \"Show\" to \"Hide\" for atom %d"
                                                    : "Changing display from \"Hide\" to \"Show\" for atom %d",
                                         m_Tag)
                       + Others(changed);
    m_Editor.ApplyHighlightMarks();
}

void CAtomListCellEdit::EditTag()
{
    if (m_Pending)
        return;
    const int count = m_List->Count();
    bool ok = false;
    const int tag = m_Input.toInt(&ok);
    if (!ok) {
        Fail(QString::asprintf("Atom %d, invalid tag change:  \"%s\".  Valid tag input is an integer in the range:  "
                               "[1, %d]",
                               m_Tag, qUtf8Printable(m_Input), count));
        return;
    }
    if (tag < 1 || tag > count) {
        Fail(QString::asprintf("Atom %d, invalid tag change:  \"%d\".  A valid tag is in the range:  [1, %d]", m_Tag,
                               tag, count));
        return;
    }
    if (tag == m_Tag)
        return;
    // Tags count from 1 and list positions from 0, so changing tag 5 to 2 moves position 4 to
    // position 1. Only the edited atom is moved, whatever else is selected.
    m_List->MoveAtom(m_Tag - 1, tag - 1, true, true);
    m_Outcome.status = QString::asprintf("Atom %d, changing tag from %d to %d", m_Tag, m_Tag, tag);
    Changed();
}

void CAtomListCellEdit::EditSymbol()
{
    const int element = AtomicNumberFromSymbol(m_Input);
    const bool valid = element >= 1 && element <= 115;
    // The pending atom is changed directly, without Changed, so the molecule is neither marked
    // modified nor updated. Only here is "?" accepted, which sets the atomic number to 0.
    if (m_Pending) {
        if (valid) {
            m_Atom->SetAtomicNumber(element);
            m_Outcome.refreshRow = true;
        } else if (m_Input == QLatin1String("?")) {
            const QString old = QLatin1String(m_Atom->GetSymbol());
            m_Atom->SetAtomicNumber(0);
            m_Outcome.status = QString::asprintf("Changing element symbol from %s to %s for atom %d",
                                                 qUtf8Printable(old), qUtf8Printable(m_Input), m_Tag);
            m_Outcome.refreshCell = true;
        } else {
            Fail(QString::asprintf("Invalid element symbol:  \"%s\"", qUtf8Printable(m_Input)));
        }
        return;
    }
    const QString invalid =
        QString::asprintf("Atom %d, invalid element symbol change:  \"%s\"", m_Tag, qUtf8Printable(m_Input));
    if (!valid) {
        Fail(invalid);
        return;
    }
    if (element == m_Atom->AtomicNumber())
        return;
    // The old symbol has to be copied before ApplyEdit replaces the element, or the message would
    // name the new one twice.
    const QString old = QLatin1String(m_Atom->GetSymbol());
    const int changed =
        m_Editor.m_Columns[4].ApplyEdit(m_Atom, QVariant(element), false, &m_Editor, LiveRowAtoms());
    // A change count of 0 means the column took the edit for no atom, so it is reported as invalid
    // and the molecule stays unmarked.
    if (changed == 0) {
        Fail(invalid);
        return;
    }
    m_Outcome.status = QString::asprintf("Changing element symbol from %s to %s for atom %d", qUtf8Printable(old),
                                         qUtf8Printable(m_Input), m_Tag)
                       + Others(changed);
    Changed();
}

void CAtomListCellEdit::EditMass()
{
    // Columns 5 to 10 map to isotopologues 0 to 5.
    const int isotopologue = m_Col - 5;
    const QString invalid = QString::asprintf("Atom %d, invalid mass change:  \"%s\"", m_Tag, qUtf8Printable(m_Input));
    double mass = HUGE_VAL;
    if (!ParseMass(m_Input, mass)) {
        Fail(invalid);
        return;
    }
    // Both sides use the same encoding, sign included, so a stored mass number 13 differs from an
    // explicit mass of 13.0, held as -13.0. "Default" on an atom without a stored mass also ends
    // here.
    if (CALEColumn::StoredMass(m_Atom, isotopologue) == mass)
        return;
    if (m_Pending) {
        // HUGE_VAL is never stored as a mass on this path; it removes the entry instead.
        if (mass == HUGE_VAL)
            m_Atom->massData.RemoveMass(isotopologue);
        else
            m_Atom->massData.SetMass(isotopologue, mass);
        m_Outcome.refreshRow = true;
        return;
    }
    const QString old = m_Atom->massData.MassText(isotopologue, 1, true);
    const int changed =
        m_Editor.m_Columns[m_Col].ApplyEdit(m_Atom, QVariant(mass), false, &m_Editor, LiveRowAtoms());
    if (changed == 0) {
        Fail(invalid);
        return;
    }
    m_Outcome.status = QString::asprintf("Changing mass from %s to %s for atom %d of Isotopologue %d",
                                         qUtf8Printable(old), qUtf8Printable(m_Input), m_Tag, isotopologue);
    if (changed > 1)
        m_Outcome.status += QStringLiteral(" (and other selected atoms with the same atomic number)");
    // The flags are set one by one because Changed would always mark the molecule modified. An
    // edit in column 7, isotopologue 2, updates with undo but leaves that mark unset.
    m_Outcome.update = true;
    m_Outcome.undo = true;
    // Only the first isotopologue's masses go into the engine's input.
    m_Outcome.modified = isotopologue == 0;
}

void CAtomListCellEdit::EditGroup()
{
    const bool freeze = m_Col == 20;
    const QString className = freeze ? QStringLiteral("Freeze") : QStringLiteral("Korvane Fragment");
    CAtomGroupList& groups = m_List->GetGroups();
    bool ok = false;
    const int value = m_Input.toInt(&ok);
    // Freeze takes values of 0 or below, the other class values of 1 or above. Text that is no
    // integer, a value on the wrong side, and a value no existing group has all give -1, so no
    // group is created here.
    const int index = ok && (freeze ? value <= 0 : value >= 1) ? groups.FindGroupByValue(className, value) : -1;
    const QString invalid = QString::asprintf(freeze ? "Atom %d, invalid Freeze atom group change:  \"%s\""
                                                     : "Atom %d, invalid Generic atom group change:  \"%s\"",
                                              m_Tag, qUtf8Printable(m_Input));
    if (index < 0) {
        Fail(invalid);
        return;
    }
    // An atom in no group of the class counts as having value 0, so entering 0 for it in the
    // Freeze column changes nothing.
    const int current = groups.FindGroupOfAtom(className, m_List, m_Atom) >= 0
                            ? groups.GroupValueOfAtom(className, m_List, m_Atom)
                            : 0;
    if (value == current)
        return;
    if (m_Pending) {
        // Passes on whether the class is exclusive, so that membership follows the class's own
        // rule.
        groups[size_t(index)].SetAtomMember(m_List, m_Atom, groups.IsClassExclusive(className));
        m_Outcome.refreshRow = true;
        return;
    }
    const int changed =
        m_Editor.m_Columns[m_Col].ApplyEdit(m_Atom, QVariant(value), false, &m_Editor, LiveRowAtoms());
    if (changed == 0) {
        Fail(invalid);
        return;
    }
    m_Outcome.status = QString::asprintf(freeze ? "Changing Freeze atom group from %d to %d for atom %d"
                                                : "Changing Generic atom group from %d to %d for atom %d",
                                         current, value, m_Tag)
                       + Others(changed);
    // Unlike the element edit, this one passes false for undo, which Report hands on to the
    // molecule's Update.
    Changed(false);
}
