// Cell edits of the atom list editor, typed into the real table: what each
// column changes, which rows join an edit, the texts on the status bar, the
// refusals with their beep, the undo steps and the modified mark; and the
// edits that the column descriptors apply themselves.

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/tables/table.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/core/beep.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// Atoms on a zigzag (no three neighbours on one line), tags 1, 2, ...
void FillForEdit(CMolecule& molecule, int count)
{
    // Index i gets x = 1.3 * i, so atom 2 sits at (1.3, 0.9, 0) and atom 5 at (5.2, 0, 0). Tests
    // below compare with these numbers, so a change of the pattern changes their expected texts
    // too.
    CAtomList& atoms = *molecule.GetAtomList();
    atoms.Reset(count);
    for (int i = 0; i < count; ++i)
        atoms.AtomAt(i)->Set(6, 1.3 * i, (i % 2) * 0.9, (i % 3 == 2) ? 0.7 : 0.0);
    // Tags follow the list order from here on: index i has tag i + 1, which is also what links a
    // table row to the tag passed to Atom().
    atoms.RenumberTags();
}

// It does not derive from a gtest class, so that plain and parametrised fixtures can both combine
// it with their own gtest base without ending up with two Test objects.
class CellEditsBase
{
protected:
    // The body runs while the members still exist, so the settings are saved with the fixture's
    // own settings store in place. Being protected and not virtual, the destructor rules out
    // deleting a fixture through this base.
    ~CellEditsBase() { CAtomListEditor::SaveSettings(); }

    // The order matters: atoms first, then their Z-matrix rows, then the molecule's update, and
    // the editor last, so that its table is filled from finished data. Each test calls this before
    // it uses Atom() or the table.
    void Bind(CMolecule& target, int count)
    {
        molecule = &target;
        FillForEdit(target, count);
        // A null result means that the rows were made. ASSERT_EQ leaves just this helper on a
        // failure; the calling test goes on.
        ASSERT_EQ(target.GetAtomList()->UpdateInternalCoordinateData(true, 0, -1, 180.0, false), nullptr);
        // A first update counts the electrons, which marks the molecule.
        target.Update(false);
        editor.SetMolecule(&target);
        editor.show();
        // Cleared last, because the steps above may mark the molecule. A later IsModified() then
        // tells about the edit under test alone.
        target.SetModified(false, false);
    }
    // The tag is looked up at the time of the call. After an edit that renumbers atoms the same
    // number can give another atom, so tests that follow one atom keep its pointer.
    CAtom* Atom(int tag) const { return molecule->GetAtomList()->AtomByTag(tag); }
    TTable* Table() const { return editor.Table(); }
    QString Text(int row, int col) const { return Table()->CellText(row, col); }
    QString Status() const { return editor.statusBar()->currentMessage(); }
    // Rows count from 0 while tags count from 1: Select({ 3, 6 }) takes atoms 4 and 7. Adding
    // one-row ranges allows gaps between the rows, and an empty list just clears the selection.
    void Select(std::initializer_list<int> rows)
    {
        Table()->clearSelection();
        for (int row : rows) {
            int first = row, last = row;
            Table()->AddRowRangeSelection(first, last);
        }
    }
    // Types the text over the cell and presses Return, as a user does.
    void Type(int row, int col, const QString& text)
    {
        // Without this, a text left by an earlier edit could pass for the answer to this one, and
        // a test for an empty status bar would fail.
        editor.statusBar()->clearMessage();
        TTable* table = Table();
        table->showColumn(col);
        table->setCurrentCell(row, col);
        // Typing over the cell opens its editor; the text is typed afresh.
        QTest::keyClick(table, Qt::Key_Space);
        QWidget* cell = table->cellWidget(row, col);
        // A cell that opened no editor stops the helper here, with the row and column in the
        // failure text. The calling test still runs on.
        ASSERT_NE(cell, nullptr) << row << "," << col;
        // A column edits through a combo box or through a line edit. An editable combo box takes
        // free text, so refusals can be tried there; a fixed one is set by finding the entry, and
        // a text that is not in its list selects nothing.
        if (auto* combo = qobject_cast<QComboBox*>(cell)) {
            if (combo->isEditable())
                combo->setEditText(text);
            else
                combo->setCurrentIndex(combo->findText(text));
            QTest::keyClick(combo, Qt::Key_Return);
        } else {
            auto* line = qobject_cast<QLineEdit*>(cell);
            ASSERT_NE(line, nullptr);
            // Clears what the cell held and what the opening key may have left. With an empty text
            // nothing is typed afterwards, and Return then commits an empty cell, which is how the
            // ONIOM test removes a link.
            line->clear();
            QTest::keyClicks(line, text);
            QTest::keyClick(line, Qt::Key_Return);
        }
        // Ends the edit if Return left it open, so that the checks after Type() look at a finished
        // edit.
        table->FinishEditing(true);
    }
    void Choose(int id) { CAtomListEditor::MenuItem(editor.ViewMenu(), id)->trigger(); }
    // Marks are kept per client, so this asks for the highlight that belongs to this editor and
    // not for one set by another client.
    bool Highlighted(int tag) const { return Atom(tag)->GetMarks().IsHighlighted(editor.MarksClient()); }

    // Declared before the editor, so it exists when the editor is constructed and is still there
    // when the editor is destroyed.
    testsupport::ScopedSettingsStore store;
    testsupport::ScopedMessageCapture quiet;
    // Set by Bind() and not owned: the molecule belongs to the derived fixture or, in the tests
    // with results, to a molecule group.
    CMolecule* molecule = nullptr;
    CAtomListEditor editor{ nullptr, "atom_list_editor", true };
};

class CellEdits : public CellEditsBase, public ::testing::Test
{
protected:
    // This overload hides the base's Bind(), hence the qualified call.
    void Bind(int count) { CellEditsBase::Bind(own, count); }
    CMolecule own;
};

// ---- values that change nothing ----

struct SameValueCase
{
    // Table column number. The status texts in the tests below show what some of them edit: 3 is
    // the tag, 4 the element symbol, 11 the reference NA and 17 the Cartesian X coordinate.
    int col;
    const char* text;
};

class CellEditsSameValue : public CellEditsBase, public ::testing::TestWithParam<SameValueCase>
{
protected:
    CMolecule own;
};

// Another spelling of the value a cell holds changes nothing and says nothing.
TEST_P(CellEditsSameValue, ChangesNothingAndShowsNoText)
{
    Bind(own, 4);
    // Undo steps and beeps are running counts, so the checks compare them with the values taken
    // before the edit.
    const int undoSteps = own.UndoCount();
    const int beeps = BeepCount();
    Type(1, GetParam().col, QString::fromLatin1(GetParam().text));
    EXPECT_EQ(own.UndoCount(), undoSteps);
    EXPECT_FALSE(own.IsModified());
    EXPECT_EQ(BeepCount(), beeps);
    EXPECT_TRUE(Status().isEmpty()) << qPrintable(Status());
    // The exact starting value is expected, since even a tiny shift would mean that the coordinate
    // was written again.
    EXPECT_DOUBLE_EQ(Atom(2)->Position()[0], 1.3);
}

// Each text reads as what atom 2 already holds: "02" is tag 2, " C " is its symbol with blanks,
// "0.90" is y = 0.9, "-0" is group 0, and "01" is atom 1, the one earlier atom it can refer to.
INSTANTIATE_TEST_SUITE_P(Columns, CellEditsSameValue,
                         ::testing::Values(SameValueCase{ 3, "02" }, SameValueCase{ 4, " C " },
                                           SameValueCase{ 17, "1.3" }, SameValueCase{ 18, "0.90" },
                                           SameValueCase{ 20, "-0" }, SameValueCase{ 11, "01" }));

// ---- tags ----

TEST_F(CellEdits, TagMovesTheAtomAndRenumbersTheOthers)
{
    Bind(10);
    // Pointers are taken before the edit because the tags are about to change: Atom(5) would later
    // give the former atom 4.
    CAtom* moved = Atom(5);
    CAtom* second = Atom(2);
    CAtom* fourth = Atom(4);
    // The list has ten atoms, so 11 is one past the highest valid tag. The refused text must not
    // stay in the cell either.
    Type(4, 3, QStringLiteral("11"));
    EXPECT_EQ(Status(), QStringLiteral("Atom 5, invalid tag change:  \"11\".  A valid tag is in the range:  [1, 10]"));
    EXPECT_EQ(moved->Tag(), 5);
    EXPECT_EQ(Text(4, 3), QStringLiteral("5"));

    // Taken after the refused edit, so the one step expected below belongs to the accepted change.
    const int undoSteps = own.UndoCount();
    // Atom 5 takes tag 2 and the atoms from 2 to 4 move up by one: 2 becomes 3 and 4 becomes 5.
    // Atoms above 5 need no new tag.
    Type(4, 3, QStringLiteral("2"));
    EXPECT_EQ(Status(), QStringLiteral("Atom 5, changing tag from 5 to 2"));
    EXPECT_EQ(moved->Tag(), 2);
    EXPECT_EQ(second->Tag(), 3);
    EXPECT_EQ(fourth->Tag(), 5);
    EXPECT_EQ(own.UndoCount(), undoSteps + 1);
    EXPECT_TRUE(own.IsModified());
}

// ---- Z-matrix references ----

TEST_F(CellEdits, ReferenceRangeEndsBelowTheSmallestTagOfTheEdit)
{
    Bind(8);
    // A copy, so it keeps the old references whatever the edits do to the atom.
    const CInternalCoord before = Atom(7)->GetInternalCoord();
    // Rows 3 and 6 are atoms 4 and 7. A reference must come before each atom it is given to, so
    // atom 4 limits the range to 1 to 3, and the 5 typed below is refused although it would suit
    // atom 7 alone.
    Select({ 3, 6 });
    Type(6, 11, QStringLiteral("5"));
    EXPECT_EQ(Status(), QStringLiteral("Invalid NA change for atom 7:  \"5\".  A valid NA is in the range:  [1, 3]"));
    EXPECT_EQ(Atom(7)->GetInternalCoord().m_NA, before.m_NA);
    // Text that is no number gets its own message, which names the same range.
    Type(6, 11, QStringLiteral("x"));
    EXPECT_EQ(Status(), QStringLiteral("Invalid NA change for atom 7:  \"x\".  Valid NA input is an integer in the "
                                       "range:  [1, 3]"));

    // Atom 2 lies before both edited atoms, so one typed value sets NA for the two of them.
    Type(6, 11, QStringLiteral("2"));
    EXPECT_EQ(Status(), QStringLiteral("Changing NA to 2 for atom 7 (and other selected atoms)"));
    EXPECT_EQ(Atom(7)->GetInternalCoord().m_NA, Atom(2));
    EXPECT_EQ(Atom(4)->GetInternalCoord().m_NA, Atom(2));
}

TEST_F(CellEdits, ReferenceAlreadyHeldElsewhereExchangesPlaces)
{
    Bind(6);
    const CInternalCoord before = Atom(5)->GetInternalCoord();
    // Both references are dereferenced or compared below, so the test stops here if the Z-matrix
    // row lacks one.
    ASSERT_NE(before.m_NA, nullptr);
    ASSERT_NE(before.m_NB, nullptr);
    // Column 12 holds NB. Typing the tag that NA already has would name one atom twice, so the two
    // trade places: (NA, NB, NC) becomes (NB, NA, NC).
    Type(4, 12, QString::number(before.m_NA->Tag()));
    const CInternalCoord& after = Atom(5)->GetInternalCoord();
    EXPECT_EQ(after.m_NA, before.m_NB);
    EXPECT_EQ(after.m_NB, before.m_NA);
    EXPECT_EQ(after.m_NC, before.m_NC);
    // The stored values follow the new references.
    const double* a = Atom(5)->Position();
    // The expected bond length is worked out from the positions, as the distance to the new NA. A
    // length left over from the old reference would differ from it.
    const double* b = after.m_NA->Position();
    EXPECT_NEAR(after.m_BondLength, std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1])
                                              + (a[2] - b[2]) * (a[2] - b[2])),
                1e-9);
}

// A refusal after some atoms of the edit moved keeps them moved, and records
// them: one undo step and the modified mark, while the refusal is shown.
TEST_F(CellEdits, BondEditFailingHalfwayRecordsTheAtomsItMoved)
{
    Bind(6);
    CAtom* late = Atom(6);
    const CAtom* partner = late->GetInternalCoord().m_NA;
    ASSERT_NE(partner, nullptr);
    // Puts atom 6 exactly on its bond partner. A bond of length zero has no direction along which
    // it could be stretched, so the edit must fail at this atom.
    late->SetPosition(partner->Position());
    // Rows 3 and 5 are atoms 4 and 6: atom 4 is set to 2.5 before atom 6 brings the refusal.
    Select({ 3, 5 });
    const int undoSteps = own.UndoCount();
    Type(3, 14, QStringLiteral("2.5"));
    EXPECT_EQ(Status(), QStringLiteral("Invalid atoms for changing bond length"));
    // Measured from the positions, so this shows that atom 4 really moved and not just that a
    // stored value changed.
    EXPECT_NEAR(Atom(4)->GetInternalCoord().MeasuredValue(0), 2.5, 1e-9);
    EXPECT_EQ(own.UndoCount(), undoSteps + 1);
    EXPECT_TRUE(own.IsModified());
}

// ---- which rows an edit takes ----

TEST_F(CellEdits, SymbolTakesSelectedRowsButCoordinatesOnlyAnEditedSelectedRow)
{
    Bind(6);
    // Atoms 2 and 3 are selected while the edit happens in row 4, atom 5, outside the selection.
    // The symbol goes to the edited row and the selected ones, so atoms 2, 3 and 5 become
    // nitrogen.
    Select({ 1, 2 });
    Type(4, 4, QStringLiteral("N"));
    EXPECT_EQ(Status(), QStringLiteral("Changing element symbol from C to N for atom 5 (and other selected atoms)"));
    for (int tag = 1; tag <= 6; ++tag)
        EXPECT_EQ(Atom(tag)->AtomicNumber(), (tag == 2 || tag == 3 || tag == 5) ? 7 : 6) << tag;

    Select({ 1, 2 });
    // With the same selection an X value typed in an unselected row stays with that row: atom 5
    // goes from 1.3 * 4 = 5.2 to 9.5, and atoms 2 and 3 keep their places.
    Type(4, 17, QStringLiteral("9.5"));
    EXPECT_EQ(Status(), QStringLiteral("Changing Cartesian X coordinate from 5.200000 to 9.500000 for atom 5"));
    EXPECT_DOUBLE_EQ(Atom(5)->Position()[0], 9.5);
    EXPECT_DOUBLE_EQ(Atom(2)->Position()[0], 1.3);
    EXPECT_DOUBLE_EQ(Atom(3)->Position()[0], 2.6);

    Type(4, 4, QStringLiteral("Xx"));
    EXPECT_EQ(Status(), QStringLiteral("Atom 5, invalid element symbol change:  \"Xx\""));
}

TEST_F(CellEdits, MassOfALaterIsotopologueTakesSelectedAtomsOfTheSameElement)
{
    Bind(5);
    Atom(3)->SetAtomicNumber(8);
    // The new element changes the electron count, which marks the molecule. Updating now and
    // clearing the mark keeps that apart from the mass edit.
    own.Update(false);
    own.SetModified(false, false);
    // Atoms 1, 3 and 4 are selected and atom 2 is edited. Atom 3 is oxygen and drops out, atom 5
    // is carbon but not selected, so atoms 1, 2 and 4 get the mass 13.
    Select({ 0, 2, 3 });
    const int undoSteps = own.UndoCount();
    Type(1, 7, QStringLiteral("13"));
    EXPECT_EQ(Status(), QStringLiteral("Changing mass from Default to 13 for atom 2 of Isotopologue 2 (and other "
                                       "selected atoms with the same atomic number)"));
    for (int tag = 1; tag <= 5; ++tag)
        EXPECT_EQ(Text(tag - 1, 7), QLatin1String(tag == 3 || tag == 5 ? "Default" : "13")) << tag;
    // The mass of a later isotopologue can be undone but does not mark the molecule as modified,
    // unlike a mass of isotopologue 0 in the next test.
    EXPECT_EQ(own.UndoCount(), undoSteps + 1);
    EXPECT_FALSE(own.IsModified());

    // With no selection the way back to Default concerns atom 2 alone, and atom 1 keeps its 13.
    Table()->clearSelection();
    Type(1, 7, QStringLiteral("Default"));
    EXPECT_EQ(Status(), QStringLiteral("Changing mass from 13 to Default for atom 2 of Isotopologue 2"));
    EXPECT_EQ(Text(1, 7), QStringLiteral("Default"));
    EXPECT_EQ(Text(0, 7), QStringLiteral("13"));

    // A number with a fraction is an explicit mass and no mass number; it is stored with a
    // negative sign, so 13.5 is read back as -13.5.
    Type(1, 7, QStringLiteral("13.5"));
    EXPECT_DOUBLE_EQ(Atom(2)->massData.GetMass(2, true, true), -13.5);
}

// Promethium's default weight is 145.0: its mass number 145 is still a change.
TEST_F(CellEdits, MassNumberEqualToTheElementsDefaultWeightIsStored)
{
    Bind(3);
    Atom(2)->SetAtomicNumber(61);
    Atom(3)->SetAtomicNumber(61);
    own.Update(false);
    own.SetModified(false, false);
    // Atoms 2 and 3 have the same element, so the edit typed at atom 2 must reach both. A
    // comparison by value with the default weight would drop it as no change.
    Select({ 1, 2 });
    Type(1, 5, QStringLiteral("145"));
    EXPECT_EQ(Status(), QStringLiteral("Changing mass from Default to 145 for atom 2 of Isotopologue 0 (and other "
                                       "selected atoms with the same atomic number)"));
    EXPECT_EQ(Text(1, 5), QStringLiteral("145"));
    EXPECT_EQ(Text(2, 5), QStringLiteral("145"));
    // Masses of isotopologue 0 belong to the molecule's own data, so this edit sets the modified
    // mark.
    EXPECT_TRUE(own.IsModified());
}

struct BadMassCase
{
    // True types into the add row, where the atom is still pending; false types at atom 2 of the
    // list.
    bool addRow;
    const char* text;
};

class CellEditsBadMass : public CellEditsBase, public ::testing::TestWithParam<BadMassCase>
{
protected:
    CMolecule own;
};

// Only masses above 0 are taken: "-3" would be read back as an explicit mass.
TEST_P(CellEditsBadMass, IsRefusedAndStoresNothing)
{
    Bind(own, 3);
    // Three atoms fill rows 0 to 2, so row 3 is the add row.
    const int row = GetParam().addRow ? 3 : 1;
    CAtom* atom = GetParam().addRow ? own.GetAtomList()->PendingAtom() : Atom(2);
    // The pending atom gets an element first, so that a refusal is due to the typed mass and not
    // to a missing element.
    if (GetParam().addRow)
        atom->SetAtomicNumber(6);
    const int beeps = BeepCount();
    Type(row, 5, QString::fromLatin1(GetParam().text));
    EXPECT_EQ(Status(), QString::asprintf("Atom %d, invalid mass change:  \"%s\"", atom->Tag(), GetParam().text));
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_FALSE(atom->massData.HasMass(0));
    EXPECT_FALSE(own.IsModified());
}

// Zero is the edge that just fails "above 0", and "heavy" is no number at all. The add row gets
// the numeric cases too, as its atom is not in the list yet.
INSTANTIATE_TEST_SUITE_P(Inputs, CellEditsBadMass,
                         ::testing::Values(BadMassCase{ false, "-3" }, BadMassCase{ false, "0" },
                                           BadMassCase{ false, "heavy" }, BadMassCase{ true, "-3" },
                                           BadMassCase{ true, "0" }));

TEST_F(CellEdits, HideOthersShowsExactlyTheSelectedRows)
{
    Bind(6);
    Select({ 1, 2, 3 });
    // The edited row 2 belongs to the selection, so the visible set is atoms 2 to 4. Display state
    // 0 is shown and 1 is hidden.
    Type(2, 2, QStringLiteral("Hide Others"));
    EXPECT_EQ(Status(), QStringLiteral("\"Show\" atom 3 (and other selected atoms) and \"Hide\" all other atoms"));
    for (int tag = 1; tag <= 6; ++tag)
        EXPECT_EQ(Atom(tag)->GetMarks().DisplayState(editor.MarksClient()), (tag >= 2 && tag <= 4) ? 0 : 1) << tag;
}

// ---- groups ----

struct GroupCase
{
    int col;
    const char* text;
    int value; // the atom's group afterwards
    const char* status;
};

class CellEditsGroups : public CellEditsBase, public ::testing::TestWithParam<GroupCase>
{
protected:
    CMolecule own;
};

TEST_P(CellEditsGroups, TakeOnlyAValueOfAnExistingGroupOfTheClass)
{
    Bind(own, 4);
    const GroupCase& c = GetParam();
    Type(2, c.col, QString::fromLatin1(c.text));
    EXPECT_EQ(Status(), QString::fromLatin1(c.status));
    // The second class is named in the group list by its full name, while the status bar calls it
    // "Generic".
    const QString className = QLatin1String(c.col == 20 ? "Freeze" : "Korvane Fragment");
    const CAtomGroupList& groups = own.GetAtomList()->GetGroups();
    // A negative index means that the atom is in no group of the class; the check then counts its
    // value as 0, which is how the Freeze cases expect a refused atom.
    const int group = groups.FindGroupOfAtom(className, own.GetAtomList(), Atom(3));
    EXPECT_EQ(group >= 0 ? groups.GroupValueOfAtom(className, own.GetAtomList(), Atom(3)) : 0, c.value);
}

// A refused value leaves the atom as it was: group 0 for Freeze, and group 1 for the other class,
// where 0 itself is refused.
INSTANTIATE_TEST_SUITE_P(
    Values, CellEditsGroups,
    ::testing::Values(GroupCase{ 20, "1", 0, "Atom 3, invalid Freeze atom group change:  \"1\"" },
                      GroupCase{ 20, "-4", 0, "Atom 3, invalid Freeze atom group change:  \"-4\"" },
                      GroupCase{ 20, "-2", -2, "Changing Freeze atom group from 0 to -2 for atom 3" },
                      GroupCase{ 43, "0", 1, "Atom 3, invalid Generic atom group change:  \"0\"" },
                      GroupCase{ 43, "2", 2, "Changing Generic atom group from 1 to 2 for atom 3" }));

// ---- ONIOM links ----

TEST_F(CellEdits, LinkPartnerMustBeInAHigherLayerAndEmptyRemovesIt)
{
    Bind(5);
    for (int tag = 1; tag <= 5; ++tag) {
        // The data are copied, changed and set back as a whole. Atoms 1 and 3 end in the high
        // layer, the others in the low one, and atom 2 starts with a link to atom 1.
        CONIOMData data = Atom(tag)->GetONIOMData();
        data.m_Layer = tag == 1 || tag == 3 ? CONIOMData::High : CONIOMData::Low;
        if (tag == 2) {
            data.m_LinkElement = 1;
            data.m_LinkPartner = Atom(1);
            data.m_LinkMMTypes[0] = 5;
        }
        Atom(tag)->SetONIOMData(data);
    }
    // The atoms were changed directly, so the table has to catch up before a cell is edited.
    editor.UpdateTable();
    // Atom 5 is in the low layer like atom 2, so it cannot be the partner, and the link to atom 1
    // must survive the refusal.
    Type(1, 30, QStringLiteral("5"));
    EXPECT_EQ(Status(), QStringLiteral("Atom 2, invalid link atom tag input:  atom 5 is not in a higher layer"));
    EXPECT_EQ(Atom(2)->GetONIOMData().m_LinkPartner, Atom(1));

    Type(1, 30, QStringLiteral("3"));
    EXPECT_EQ(Status(), QStringLiteral("Atom 2, changing link atom tag to 3"));
    EXPECT_EQ(Atom(2)->GetONIOMData().m_LinkPartner, Atom(3));

    Type(1, 30, QString());
    EXPECT_EQ(Status(), QStringLiteral("Atom 2, removing link atom tag input"));
    // The molecule's update then gives the link atom its nearest partner of
    // a higher layer again: atom 1, no longer the typed 3.
    EXPECT_EQ(Atom(2)->GetONIOMData().m_LinkPartner, Atom(1));
}

// ---- highlights ----

TEST_F(CellEdits, HighlightTogglesByClickAndReturnAndExclusiveKeepsToItsAtom)
{
    Bind(5);
    Select({ 0, 2 });
    const QRect cell = Table()->visualRect(Table()->model()->index(3, 1));
    // The signal is sent directly, as the table does for a click in the highlight column. Row 3 is
    // atom 4, and the selected atoms 1 and 3 join it.
    emit Table()->clicked(3, 1, Qt::LeftButton, cell.center());
    EXPECT_EQ(Status(), QStringLiteral("Highlighting atom 4 (and other selected atoms) (Shift + Right Click)"));
    for (int tag = 1; tag <= 5; ++tag)
        EXPECT_EQ(Highlighted(tag), tag == 1 || tag == 3 || tag == 4) << tag;

    // Return in the same cell toggles again: atom 4 was highlighted, so it and the selected atoms
    // go dark together.
    emit Table()->ReturnPressed(3, 1);
    for (int tag = 1; tag <= 5; ++tag)
        EXPECT_FALSE(Highlighted(tag)) << tag;

    // With exclusive highlighting on, the edit keeps to atom 3 although atoms 1 and 4 are selected
    // as well, and the text no longer mentions other atoms.
    Choose(CAtomListEditor::ExclusiveItem);
    Select({ 0, 2, 3 });
    emit Table()->ReturnPressed(2, 1);
    EXPECT_EQ(Status(), QStringLiteral("Highlighting atom 3 (Shift + Right Click)"));
    for (int tag = 1; tag <= 5; ++tag)
        EXPECT_EQ(Highlighted(tag), tag == 3) << tag;
}

TEST_F(CellEdits, HighlightAtomRowTogglesOnlyAVisibleRow)
{
    Bind(4);
    Select({ 0, 1 });
    // The result is 1 when the row was toggled, 0 when it is hidden and -1 when the atom is not in
    // the table. Atom 1 stays dark because the old selection is dropped before the toggle.
    EXPECT_EQ(editor.HighlightAtomRow(Atom(3)), 1);
    EXPECT_EQ(Table()->currentRow(), 2);
    EXPECT_EQ(Table()->currentColumn(), 1);
    EXPECT_FALSE(Table()->IsVisibleRowSelected(0)) << "the selection is cleared first";
    EXPECT_TRUE(Highlighted(3));
    EXPECT_FALSE(Highlighted(1));
    EXPECT_EQ(editor.HighlightAtomRow(Atom(3)), 1);
    EXPECT_FALSE(Highlighted(3));

    Table()->hideRow(1);
    EXPECT_EQ(editor.HighlightAtomRow(Atom(2)), 0);
    EXPECT_FALSE(Highlighted(2));
    CAtom stranger(6, 0.0, 0.0, 0.0);
    EXPECT_EQ(editor.HighlightAtomRow(&stranger), -1);
}

// An atom that left the list before the table caught up is not touched by
// an edit that takes the selected rows, nor counted among them.
TEST_F(CellEdits, EditOfSelectedRowsSkipsAnAtomDeletedMeanwhile)
{
    Bind(5);
    Select({ 4 });
    // The table is not updated here, so its selected row still stands for the atom that has just
    // gone.
    own.GetAtomList()->RemoveAtom(Atom(5), false);
    emit Table()->ReturnPressed(1, 1);
    EXPECT_EQ(Status(), QStringLiteral("Highlighting atom 2 (Shift + Right Click)"));
    EXPECT_TRUE(Highlighted(2));

    Select({ 4 });
    own.GetAtomList()->RemoveAtom(Atom(4), false);
    Type(1, 4, QStringLiteral("N"));
    EXPECT_EQ(Status(), QStringLiteral("Changing element symbol from C to N for atom 2"));
}

// ---- results showing ----

class CellEditsWithResults : public CellEditsBase, public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
        CMolecule* target = group->NewMolecule(false, true, nullptr);
        view = GlobalViewCtrl()->CreateView(target);
        Bind(*target, 4);
        // Opening the summary window is what makes the view count as showing results; a plain
        // widget is enough for that.
        QWidget* summary = view->OpenToolWindow(
            CGraphicView::SummaryWindow, "stand_in", [](QWidget* parent) { return new QWidget(parent, Qt::Window); },
            nullptr);
        summary->show();
        ASSERT_TRUE(GlobalViewCtrl()->ResultsShowing(target));
    }
    void TearDown() override
    {
        // The editor outlives this method, so it must let go of the molecule before the groups,
        // which own it, are removed. Views are closed ahead of the groups for the same reason.
        editor.SetMolecule(nullptr);
        GlobalViewCtrl()->CloseViews(nullptr);
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        // No event loop runs between tests, so objects waiting for a deferred delete are deleted
        // here and do not reach the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CGraphicView* view = nullptr;
};

TEST_F(CellEditsWithResults, EditsOfTheMoleculeAreRefusedButHighlightAndLaterMassesWork)
{
    // Tag 1 would be valid for atom 3 otherwise, so the refusal comes from the results alone. The
    // cell must go back to 3.
    Type(2, 3, QStringLiteral("1"));
    EXPECT_EQ(Status(), QStringLiteral("Molecule cannot be modified because results are currently showing."));
    EXPECT_EQ(Atom(3)->AtomicNumber(), 6);
    EXPECT_EQ(Text(2, 3), QStringLiteral("3"));
    EXPECT_EQ(Atom(1)->Tag(), 1);

    emit Table()->ReturnPressed(2, 1);
    EXPECT_TRUE(Highlighted(3));
    // Highlights and masses of later isotopologues stay editable; they neither mark the molecule
    // nor end the showing of results.
    Type(2, 8, QStringLiteral("13"));
    EXPECT_EQ(Text(2, 8), QStringLiteral("13"));
    EXPECT_FALSE(molecule->IsModified());
    EXPECT_TRUE(GlobalViewCtrl()->ResultsShowing(molecule));
}

// ---- the descriptors' own edits ----

struct ApplyCase
{
    int col;
    QVariant value;
    int expected; // -1: the number of collected atoms
};

class ColumnApplyEdit : public CellEditsBase, public ::testing::TestWithParam<ApplyCase>
{
protected:
    CMolecule own;
};

TEST_P(ColumnApplyEdit, ReturnsTheAtomsConcerned)
{
    Bind(own, 4);
    Select({ 0, 3 });
    const ApplyCase& c = GetParam();
    const double x = Atom(2)->Position()[0];
    // The descriptor is made from the column number alone and called without typing or an open
    // cell, so the result is its own and not the editor's.
    CALEColumn column(c.col);
    const int result = column.ApplyEdit(Atom(2), c.value, false, &editor, editor.RowAtoms());
    // For -1 the count is 3: the edited atom 2 and the selected atoms 1 and 4.
    EXPECT_EQ(result, c.expected < 0 ? 3 : c.expected);
    EXPECT_EQ(Atom(1)->AtomicNumber(), 6);
    // In the X case the call reports three atoms but moves none, so x is still 1.3 after it.
    EXPECT_DOUBLE_EQ(Atom(2)->Position()[0], x);
}

// Result 0 stands for nothing to do: group values that are refused, and atomic number 6 for an
// atom that is carbon already.
INSTANTIATE_TEST_SUITE_P(Columns, ColumnApplyEdit,
                         ::testing::Values(ApplyCase{ 20, QVariant(1), 0 }, ApplyCase{ 43, QVariant(0), 0 },
                                           ApplyCase{ 4, QVariant(6), 0 }, ApplyCase{ 17, QVariant(2.5), -1 }));

// A group joined after an undo is kept in the current step's snapshot, so a
// redo and a second undo still show it.
TEST_F(CellEdits, GroupMembershipSurvivesUndoAndRedo)
{
    Bind(4);
    // Records the starting state, so that the coordinate edit below has something to be undone to.
    own.Update(true);
    Type(0, 17, QStringLiteral("-1"));
    ASSERT_TRUE(own.Undo());
    // The undo changed the atoms outside the table, which must show them again before the next
    // cell is typed.
    editor.UpdateTable();
    Type(2, 20, QStringLiteral("-1"));
    ASSERT_EQ(Status(), QStringLiteral("Changing Freeze atom group from 0 to -1 for atom 3"));
    // Redo must still be possible here: joining a group after an undo may not discard the step
    // ahead.
    ASSERT_TRUE(own.Redo());
    ASSERT_TRUE(own.Undo());
    // The list and its atoms are fetched again after the undo and redo instead of using pointers
    // from before.
    CAtomList* list = own.GetAtomList();
    const CAtomGroupList& groups = list->GetGroups();
    ASSERT_GE(groups.FindGroupOfAtom(QStringLiteral("Freeze"), list, list->AtomByTag(3)), 0);
    EXPECT_EQ(groups.GroupValueOfAtom(QStringLiteral("Freeze"), list, list->AtomByTag(3)), -1);
}

} // namespace
