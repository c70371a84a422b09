// The PDB residue editor's edits, driven as a user drives them: Highlight
// clicks with and without Exclusive Highlighting, the Display and
// protonation drop-downs with their undo steps, the refusals while results
// show or another tool modifies the molecule, and deleting residues or their
// hydrogens.

#include "pdbresupport.h"

#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "utils/core/beep.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QStatusBar>

namespace {

using namespace pdbresupport;

// Residues 1 GLY, 2 LYS, 3 HIP, 4 ALA (one peptide), 5 GLY, 6 ASP, 7 ALA and
// 8 GLY, 9 ASP, 10 ALA (two tripeptides), 11 to 16 HOH.
class PDBRESixteen
{
public:
    explicit PDBRESixteen(CMolecule& molecule) : m_File(molecule, QStringLiteral("sixteen.pdb")) {}

private:
    PDBREFile m_File;
};

// Each test gets its own editor and reads the effect of an edit back from the atoms' marks and
// data as well as from the table. Bind has to come first, since Atoms() goes through the editor's
// molecule. Table rows count from 0 and residues from 1, so in the unsorted table row 3 is residue
// 4.
class PDBREEdits : public PDBResidueEditorTest
{
protected:
    // Column 2 is made visible because the display tests open its drop-down, and the wait gives
    // the table a real layout before clicks are aimed at its cells. A failed assertion here
    // returns from Bind alone, not from the calling test.
    void Bind(CMolecule& molecule)
    {
        editor.SetMolecule(&molecule);
        editor.show();
        editor.Table()->showColumn(2);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }
    CAtomList* Atoms() const { return editor.Molecule()->GetAtomList(); }
    QString Status() const { return editor.statusBar()->currentMessage(); }
    int Residue(const CAtom* atom) const { return atom->GetPDBData().m_ResidueIndex; }
    // The pointers still belong to the molecule's list, so use the result before an edit that
    // removes atoms.
    std::vector<CAtom*> AtomsOf(int residue) const
    {
        std::vector<CAtom*> atoms;
        for (int i = 0; i < Atoms()->Count(); ++i) {
            if (Residue(Atoms()->AtomAt(i)) == residue)
                atoms.push_back(Atoms()->AtomAt(i));
        }
        return atoms;
    }
    // The residues whose atoms all carry the highlight, and those all hidden.
    std::vector<int> Residues(bool hidden) const
    {
        std::vector<int> residues;
        for (int r = 1; r <= Atoms()->GetPDBData().ResidueCount(); ++r) {
            bool all = true;
            for (const CAtom* atom : AtomsOf(r)) {
                const CAtomMarkMap& marks = atom->GetMarks();
                // One atom without the mark drops its whole residue, so a half-marked residue is
                // missing from the result. Marks are looked up under this editor's ID, and display
                // state 1 is the hidden one.
                all = all && (hidden ? marks.DisplayState(editor.EditorID()) == 1
                                     : marks.IsHighlighted(editor.EditorID()));
            }
            // With no atoms the inner loop never runs and "all" stays true, so an empty residue
            // has to be kept out here.
            if (all && !AtomsOf(r).empty())
                residues.push_back(r);
        }
        return residues;
    }
    // Opens the cell's drop-down with the space key, as a user may (an open
    // one is kept, with the rows selected meanwhile); null when it has none.
    QComboBox* OpenCombo(int row, int col)
    {
        if (auto* open = qobject_cast<QComboBox*>(editor.Table()->cellWidget(row, col)))
            return open;
        // Setting the current cell to the one already current is no change for Qt, so the detour
        // through column 5 makes the cell be entered afresh. These moves can also replace the row
        // selection, which is why a test that needs several rows opens the drop-down first and
        // selects afterwards.
        editor.Table()->setCurrentCell(row, 5);
        editor.Table()->setCurrentCell(row, col);
        QTest::keyClick(editor.Table(), Qt::Key_Space);
        return qobject_cast<QComboBox*>(editor.Table()->cellWidget(row, col));
    }
    // Picks the entry in the open drop-down, as a user does, and leaves the cell.
    void Choose(int row, int col, const QString& text)
    {
        // An old message would otherwise pass for the result of this edit. It also gives an empty
        // status a meaning: the choice was made and the editor reported nothing.
        editor.statusBar()->clearMessage();
        QComboBox* combo = OpenCombo(row, col);
        ASSERT_NE(combo, nullptr) << row << ", " << col;
        const int index = combo->findText(text);
        // findText gives -1 for an entry that is not offered, and setting that index would just
        // blank the drop-down instead of failing.
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        QTest::keyClick(combo, Qt::Key_Return);
        editor.Table()->FinishEditing(true);
    }
    void SelectRows(std::initializer_list<int> rows)
    {
        editor.Table()->clearSelection();
        // Each row is added as a range of its own, so rows that are not neighbours can be selected
        // together.
        for (int row : rows) {
            int first = row, last = row;
            editor.Table()->AddRowRangeSelection(first, last);
        }
    }
    // The action is triggered without opening the menu. Qt ignores trigger() on a disabled action,
    // so a test that then sees a deletion or a refusal text has also shown that the item was
    // enabled.
    void Trigger(int id) { CPDBTableEditor::MenuItem(deleteMenu(), id)->trigger(); }
    QMenu* deleteMenu() const
    {
        return CPDBTableEditor::MenuItem(editor.EditMenu(), CPDBTableEditor::DeleteItem)->menu();
    }

    CPDBResidueEditor editor;
};

// ---- highlight ----

struct PDBREHighlightCase
{
    const char* name;
    bool exclusive;
    std::vector<int> highlightFirst; // rows clicked before
    std::vector<int> selectFirst;    // rows selected before
    int row;
    Qt::KeyboardModifiers keys;
    // Residue indexes, each one above its row.
    std::vector<int> highlighted;
    const char* status;
};

class PDBREHighlight : public PDBREEdits, public ::testing::WithParamInterface<PDBREHighlightCase>
{
};

TEST_P(PDBREHighlight, AClickOnTheHighlightCellTogglesTheResidues)
{
    const PDBREHighlightCase& c = GetParam();
    CMolecule molecule;
    PDBRESixteen file(molecule);
    Bind(molecule);
    if (c.exclusive)
        CPDBTableEditor::MenuItem(editor.ViewMenu(), CPDBTableEditor::ExclusiveItem)->trigger();
    for (int row : c.highlightFirst)
        ClickCell(editor, row, 1);
    // The first click is plain and starts a new selection; the later ones hold Ctrl and add to it.
    // They go to column 5 because a click in column 1 would toggle a highlight.
    for (size_t k = 0; k < c.selectFirst.size(); ++k)
        ClickCell(editor, c.selectFirst[k], 5, k == 0 ? Qt::NoModifier : Qt::ControlModifier);
    // Taken after the preparing clicks, so the last check covers the tested click alone:
    // highlighting must not add an undo step.
    const int undo = molecule.UndoCount();
    ClickCell(editor, c.row, 1, c.keys);
    EXPECT_EQ(Residues(false), c.highlighted);
    EXPECT_EQ(Status(), QLatin1String(c.status));
    EXPECT_EQ(editor.Table()->CellText(c.row, 1), QStringLiteral("Yes"));
    EXPECT_EQ(molecule.UndoCount(), undo);
}

// With rows 1 and 8 selected, a Ctrl click on row 4 acts on rows 1, 4 and 8, which are residues 2,
// 5 and 9. The same click without Ctrl first reduces the selection to row 4 and highlights residue
// 5 only. In the last two cases residue 3 is already highlighted when row 6 is clicked: it stays
// beside residue 7 normally, and goes when the exclusive option is on.
INSTANTIATE_TEST_SUITE_P(
    PDBResidueEditor, PDBREHighlight,
    ::testing::Values(
        PDBREHighlightCase{ "OneResidue", false, {}, {}, 3, Qt::NoModifier, { 4 }, "Highlighting residue 4" },
        PDBREHighlightCase{ "CtrlClickAddsTheSelectedOnes", false, {}, { 1, 8 }, 4, Qt::ControlModifier,
                            { 2, 5, 9 }, "Highlighting residue 5 (and other selected residues)" },
        PDBREHighlightCase{ "PlainClickSelectsItsRowAlone", false, {}, { 1, 8 }, 4, Qt::NoModifier, { 5 },
                            "Highlighting residue 5" },
        PDBREHighlightCase{ "KeepsTheOthersWithoutTheOption", false, { 2 }, {}, 6, Qt::NoModifier, { 3, 7 },
                            "Highlighting residue 7" },
        PDBREHighlightCase{ "ExclusiveLeavesOnlyTheNewOne", true, { 2 }, {}, 6, Qt::NoModifier, { 7 },
                            "Highlighting residue 7" }),
    [](const ::testing::TestParamInfo<PDBREHighlightCase>& info) { return std::string(info.param.name); });

TEST_F(PDBREEdits, ASecondClickUnhighlightsAndTheBallTurnsGrey)
{
    CMolecule molecule;
    PDBRESixteen file(molecule);
    Bind(molecule);
    ClickCell(editor, 3, 1);
    ASSERT_EQ(Residues(false), std::vector<int>({ 4 }));
    // The same cell now reads "Yes", so the same click takes the opposite direction.
    ClickCell(editor, 3, 1);
    EXPECT_EQ(Status(), QStringLiteral("Unhighlighting residue 4"));
    EXPECT_TRUE(Residues(false).empty());
    EXPECT_EQ(editor.Table()->CellText(3, 1), QStringLiteral("No"));
    // A right click is no toggle.
    QTest::mouseClick(editor.Table()->viewport(), Qt::RightButton, Qt::NoModifier,
                      editor.Table()->visualRect(editor.Table()->model()->index(3, 1)).center());
    EXPECT_TRUE(Residues(false).empty());
}

TEST_F(PDBREEdits, ToggleResidueHighlightAnswersByRow)
{
    CMolecule molecule;
    PDBRESixteen file(molecule);
    Bind(molecule);
    // Rows 1 and 2 are residues 2 and 3. If the call acted on the selection as a click can, they
    // would be highlighted along with residue 5.
    SelectRows({ 1, 2 });
    EXPECT_EQ(editor.ToggleResidueHighlight(5), 1);
    EXPECT_EQ(Residues(false), std::vector<int>({ 5 })) << "the selection is cleared first";
    // The call also moves the current cell to the residue's row, 5 - 1 = 4, in the Highlight
    // column.
    EXPECT_EQ(editor.Table()->currentRow(), 4);
    EXPECT_EQ(editor.Table()->currentColumn(), 1);
    EXPECT_EQ(editor.ToggleResidueHighlight(5), 1);
    EXPECT_TRUE(Residues(false).empty());
    // Residues run from 1 to 16 here, so 17 and 0 are the nearest values outside; both give -1.
    EXPECT_EQ(editor.ToggleResidueHighlight(17), -1);
    EXPECT_EQ(editor.ToggleResidueHighlight(0), -1);
    // Row 6 is residue 7. It exists but its row is hidden, which gives 0 rather than -1 and leaves
    // the highlight alone.
    editor.Table()->hideRow(6);
    EXPECT_EQ(editor.ToggleResidueHighlight(7), 0);
    EXPECT_TRUE(Residues(false).empty());
}

// ---- display ----

TEST_F(PDBREEdits, HideOthersShowsTheSelectedResiduesAndHidesTheRest)
{
    CMolecule molecule;
    PDBRESixteen file(molecule);
    Bind(molecule);
    const int undo = molecule.UndoCount();
    // Opened before the rows are selected, because entering the cell could undo the selection.
    // Choose then finds this drop-down still open and uses it with both rows selected.
    ASSERT_NE(OpenCombo(11, 2), nullptr);
    SelectRows({ 11, 14 });
    Choose(11, 2, QStringLiteral("Hide Others"));
    // Rows 11 and 14 are residues 12 and 15, so the other fourteen are expected to be hidden.
    std::vector<int> others;
    for (int r = 1; r <= 16; ++r) {
        if (r != 12 && r != 15)
            others.push_back(r);
    }
    EXPECT_EQ(Residues(true), others);
    EXPECT_EQ(Status(),
              QStringLiteral("\"Show\" residue 12 (and other selected residues) and \"Hide\" all other residues"));
    // Display is a mark on the atoms, so like a highlight it adds no undo step.
    EXPECT_EQ(molecule.UndoCount(), undo);
    EXPECT_EQ(editor.Table()->CellText(11, 2), QStringLiteral("Show"));
    EXPECT_EQ(editor.Table()->CellText(0, 2), QStringLiteral("Hide"));

    // Without a selection the edit reaches its own row only, and the status loses its "other
    // selected residues" part.
    editor.Table()->clearSelection();
    Choose(0, 2, QStringLiteral("Show"));
    EXPECT_EQ(Status(), QStringLiteral("\"Show\" residue 1"));
    EXPECT_EQ(editor.Table()->CellText(0, 2), QStringLiteral("Show"));
    EXPECT_EQ(molecule.UndoCount(), undo);
}

// ---- protonation ----

TEST_F(PDBREEdits, TheHistidineOffersItsThreeStatesAndOneChangeIsOneUndoStep)
{
    CMolecule molecule;
    PDBRESixteen file(molecule);
    Bind(molecule);
    TTable* table = editor.Table();
    // Row 2 is the histidine, rows 5 and 8 are the aspartates. Columns 10, 11 and 12 hold the
    // amino-terminal, carboxyl-terminal and sidechain protonation.
    ASSERT_EQ(table->CellText(2, 12), QStringLiteral("Yes/Yes"));
    ASSERT_EQ(table->CellText(5, 12), QStringLiteral("No"));
    ASSERT_EQ(table->CellText(8, 12), QStringLiteral("No"));
    QComboBox* combo = OpenCombo(2, 12);
    ASSERT_NE(combo, nullptr);
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    // "No/No" is not among the entries: a histidine keeps at least one of its two ring hydrogens.
    EXPECT_EQ(entries, QStringList({ "No/Yes", "Yes/No", "Yes/Yes" }));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Yes/Yes"));
    table->FinishEditing(false);
    // Not amino-terminal: nothing to choose.
    EXPECT_EQ(OpenCombo(1, 10), nullptr);
    // Residue 2 sits inside the peptide, so its amino-terminal cell is empty and has no drop-down.
    EXPECT_EQ(table->CellText(1, 10), QString());

    const int undo = molecule.UndoCount();
    Choose(2, 12, QStringLiteral("Yes/No"));
    EXPECT_EQ(Status(), QStringLiteral("Changing sidechain protonation state to \"Yes/No\" for AA residue 3"));
    EXPECT_EQ(table->CellText(2, 12), QStringLiteral("Yes/No"));
    EXPECT_EQ(molecule.UndoCount(), undo + 1);

    // With two aspartates selected: only the histidine changes, and the
    // text has no suffix.
    ASSERT_NE(OpenCombo(2, 12), nullptr);
    SelectRows({ 2, 5, 8 });
    // Counted while the histidine is at "Yes/No". Going to "Yes/Yes" must add exactly one atom;
    // more would mean that an aspartate was protonated too.
    const int atoms = Atoms()->Count();
    Choose(2, 12, QStringLiteral("Yes/Yes"));
    EXPECT_EQ(Status(), QStringLiteral("Changing sidechain protonation state to \"Yes/Yes\" for AA residue 3"));
    EXPECT_EQ(table->CellText(2, 12), QStringLiteral("Yes/Yes"));
    EXPECT_EQ(table->CellText(5, 12), QStringLiteral("No"));
    EXPECT_EQ(table->CellText(8, 12), QStringLiteral("No"));
    EXPECT_EQ(Atoms()->Count(), atoms + 1) << "one hydrogen, on the histidine";
    EXPECT_EQ(molecule.UndoCount(), undo + 2);

    // The shown value again: nothing, no step.
    Choose(2, 12, QStringLiteral("Yes/Yes"));
    // Choose cleared the status line first, so an empty text shows that no edit was reported.
    EXPECT_EQ(Status(), QString());
    EXPECT_EQ(molecule.UndoCount(), undo + 2);

    // This must take back the step from "Yes/No" to "Yes/Yes". Had the repeated choice added a
    // step of its own, one undo would still leave "Yes/Yes" and the extra hydrogen.
    CPDBTableEditor::MenuItem(editor.EditMenu(), CPDBTableEditor::UndoItem)->trigger();
    EXPECT_EQ(editor.Table()->CellText(2, 12), QStringLiteral("Yes/No"));
    EXPECT_EQ(Atoms()->Count(), atoms);
}

TEST_F(PDBREEdits, TerminalProtonationChangesBackAndForth)
{
    CMolecule molecule;
    PDBRESixteen file(molecule);
    Bind(molecule);
    TTable* table = editor.Table();
    ASSERT_EQ(table->CellText(0, 10), QStringLiteral("Yes"));
    ASSERT_EQ(table->CellText(3, 11), QStringLiteral("No"));
    // The steps build on each other: the last one turns residue 1 back to "Yes" and needs the
    // first to have set it to "No". The status of a terminal change names the old and the new
    // value, while that of a sidechain change names the new one only.
    const struct
    {
        int row;
        int col;
        const char* choice;
        const char* status;
    } steps[] = {
        { 0, 10, "No", "Changing amino-terminal protonation state from \"Yes\" to \"No\" for AA residue 1" },
        { 3, 11, "Yes", "Changing carboxyl-terminal protonation state from \"No\" to \"Yes\" for AA residue 4" },
        { 0, 10, "Yes", "Changing amino-terminal protonation state from \"No\" to \"Yes\" for AA residue 1" },
    };
    for (const auto& step : steps) {
        // Read again for each step, so each change has to add exactly one undo step by itself.
        const int undo = molecule.UndoCount();
        Choose(step.row, step.col, QLatin1String(step.choice));
        EXPECT_EQ(Status(), QLatin1String(step.status));
        EXPECT_EQ(table->CellText(step.row, step.col), QLatin1String(step.choice));
        EXPECT_EQ(molecule.UndoCount(), undo + 1);
    }
}

// ---- refusals ----

enum class PDBREBusy { Results, OtherTool };
// Each attempt is paired with both kinds of busy state; the test's switch turns it into the user
// action.
enum class PDBREAttempt { Display, DeleteResidues, DeleteHydrogens };

struct PDBRERefusalCase
{
    const char* name;
    PDBREBusy busy;
    PDBREAttempt attempt;
    const char* status;
};

class PDBRERefusal : public PDBREEdits, public ::testing::WithParamInterface<PDBRERefusalCase>
{
protected:
    // The molecule lives in a global group here, so the editor lets go of it before the views, the
    // active molecule and the groups are cleared. Otherwise the editor would still be bound while
    // its molecule goes away, and the global state would reach the next test.
    void TearDown() override
    {
        editor.SetMolecule(nullptr);
        GlobalViewCtrl()->CloseViews(nullptr);
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        // RemoveGroup shortens the list, so the first group is taken anew each time until none is
        // left.
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        // Objects given to deleteLater() wait for an event loop, which may not run again before
        // the next test; this deletes them now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(PDBRERefusal, EditsThatChangeTheMoleculeAreRefusedButHighlightingWorks)
{
    const PDBRERefusalCase& c = GetParam();
    // Results are looked up through the global view controller, so the molecule is made in a
    // global group rather than on the stack. TearDown removes it with its group.
    CMolecule* molecule = GlobalMolGroupCtrl()->NewGroup()->NewMolecule(false, true, nullptr);
    PDBRESixteen file(*molecule);
    if (c.busy == PDBREBusy::Results) {
        CGraphicView* view = GlobalViewCtrl()->CreateView(molecule);
        QWidget* summary = view->OpenToolWindow(
            CGraphicView::SummaryWindow, "stand_in", [](QWidget* parent) { return new QWidget(parent, Qt::Window); },
            nullptr);
        // A visible summary window is enough to count as showing results. The assertion guards the
        // setup, since an edit of a free molecule would not be refused.
        summary->show();
        ASSERT_TRUE(GlobalViewCtrl()->ResultsShowing(molecule));
    } else {
        // Sets the busy state directly, with no real tool open.
        molecule->SetModifying(true, false, false);
    }
    Bind(*molecule);
    const int atoms = molecule->GetAtomList()->Count();
    const int undo = molecule->UndoCount();
    const int beeps = BeepCount();
    // Two rows are selected, yet one attempt must give one beep and one message, not one for each
    // residue.
    SelectRows({ 2, 3 });
    switch (c.attempt) {
    case PDBREAttempt::Display:
        // The drop-down still opens and takes the choice; the refusal comes when the value is
        // applied, so the cell has to read "Show" again.
        Choose(2, 2, QStringLiteral("Hide"));
        EXPECT_EQ(editor.Table()->CellText(2, 2), QStringLiteral("Show"));
        EXPECT_TRUE(Residues(true).empty());
        break;
    case PDBREAttempt::DeleteResidues:
        Trigger(CPDBTableEditor::DeleteSelectedItem);
        break;
    case PDBREAttempt::DeleteHydrogens:
        Trigger(CPDBTableEditor::DeleteHydrogensItem);
        break;
    }
    EXPECT_EQ(Status(), QLatin1String(c.status));
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(molecule->GetAtomList()->Count(), atoms);
    EXPECT_EQ(molecule->GetAtomList()->GetPDBData().ResidueCount(), 16);
    EXPECT_EQ(molecule->UndoCount(), undo);

    // Highlighting leaves the molecule itself unchanged, so it goes through in the same busy
    // state: row 4, residue 5.
    ClickCell(editor, 4, 1);
    EXPECT_EQ(Residues(false), std::vector<int>({ 5 }));
    EXPECT_EQ(Status(), QStringLiteral("Highlighting residue 5"));
    // Run for both kinds of case, so that TearDown never meets a molecule marked as being
    // modified.
    molecule->SetModifying(false, false, false);
}

// Both texts are compared in full, so they have to match the editor's wording letter for letter.
const char PDBREResultsText[] = "Molecule cannot be modified because results are currently showing.";
const char PDBREOtherToolText[] = "Molecule cannot modified here because it is currently being modified elsewhere.";

INSTANTIATE_TEST_SUITE_P(
    PDBResidueEditor, PDBRERefusal,
    ::testing::Values(
        PDBRERefusalCase{ "DisplayWithResults", PDBREBusy::Results, PDBREAttempt::Display, PDBREResultsText },
        PDBRERefusalCase{ "DisplayWhileModified", PDBREBusy::OtherTool, PDBREAttempt::Display, PDBREOtherToolText },
        PDBRERefusalCase{ "ResiduesWithResults", PDBREBusy::Results, PDBREAttempt::DeleteResidues, PDBREResultsText },
        PDBRERefusalCase{ "ResiduesWhileModified", PDBREBusy::OtherTool, PDBREAttempt::DeleteResidues,
                          PDBREOtherToolText },
        PDBRERefusalCase{ "HydrogensWithResults", PDBREBusy::Results, PDBREAttempt::DeleteHydrogens,
                          PDBREResultsText },
        PDBRERefusalCase{ "HydrogensWhileModified", PDBREBusy::OtherTool, PDBREAttempt::DeleteHydrogens,
                          PDBREOtherToolText }),
    [](const ::testing::TestParamInfo<PDBRERefusalCase>& info) { return std::string(info.param.name); });

// ---- deleting ----

// Six residues of chain A, numbers 1 to 6, each a carbon and a hydrogen,
// without chain records. Items: 1 helix 1-2, 2 helix 3-4, 3 helix 6-6,
// 4 strand 5-6.
class PDBREDeletion : public PDBREEdits
{
protected:
    // The order matters: residues and atoms are built together so that their indexes agree, then
    // the structure items are added in the order their numbers assume, and the editor is bound
    // last, to a finished molecule.
    void SetUp() override
    {
        CAtomList& atoms = *molecule.GetAtomList();
        CPDBData data;
        for (int r = 1; r <= 6; ++r) {
            // Gives "GLY A   1 " for the first residue: name, chain, the number in four places and
            // a closing blank.
            data.AppendResidue(QString::asprintf("GLY A%4d ", r));
            for (int element : { 6, 1 }) {
                auto* atom = new CAtom(element, 3.0 * r, element == 1 ? 1.0 : 0.0, 0.0);
                CPDBAtomData pdb;
                // Counts from 1 in step with AppendResidue; the atom finds its residue by this
                // index.
                pdb.m_ResidueIndex = r;
                pdb.m_ResidueName = QStringLiteral("GLY");
                pdb.m_ChainID = 'A';
                pdb.m_ResidueNumber = r;
                for (int item : ItemsOf(r))
                    pdb.AddStructureItem(item);
                atom->SetPDBData(pdb);
                molecule.InsertAtom(atom, false, false);
            }
        }
        // PDB records have fixed columns, so the blanks inside and between the two literals count.
        // The number at the end is the helix length: 2, 2 and 1 residues.
        data.AddHelixFromPDB(QStringLiteral("HELIX    1   1 GLY A    1  GLY A    2  1"
                                            "                                   2"));
        data.AddHelixFromPDB(QStringLiteral("HELIX    2   2 GLY A    3  GLY A    4  1"
                                            "                                   2"));
        data.AddHelixFromPDB(QStringLiteral("HELIX    3   3 GLY A    6  GLY A    6  1"
                                            "                                   1"));
        // Added after the three helices, so it becomes item 4. It overlaps helix 3 on residue 6,
        // which gives that residue two items.
        data.AddSheetStrandFromPDB(QStringLiteral("SHEET    1   A 1 GLY A   5  GLY A   6  0"));
        atoms.SetPDBData(data);
        // The first snapshot, for Undo to return to.
        molecule.Update(true);
        ASSERT_EQ(atoms.GetPDBData().SecondaryStructureCount(), 4);
        ASSERT_TRUE(atoms.GetPDBData().m_Chains.isEmpty());
        Bind(molecule);
    }
    // Repeats by hand the item numbers that result from the records in SetUp; change the two
    // together. The default stands for residue 6, which is in helix 3 and in the strand.
    static std::vector<int> ItemsOf(int residue)
    {
        switch (residue) {
        case 1:
        case 2:
            return { 1 };
        case 3:
        case 4:
            return { 2 };
        case 5:
            return { 4 };
        default:
            return { 3, 4 };
        }
    }
    // Residue index, element and item numbers of every atom, in order.
    std::vector<std::vector<int>> AtomRecords() const
    {
        // Records differ in length: the carbon of residue 6 gives { 6, 6, 3, 4 }, and an atom
        // without items gives just two numbers.
        std::vector<std::vector<int>> records;
        for (int i = 0; i < Atoms()->Count(); ++i) {
            const CAtom* atom = Atoms()->AtomAt(i);
            std::vector<int> record{ Residue(atom), atom->AtomicNumber() };
            for (int item : atom->GetPDBData().m_StructureItems)
                record.push_back(item);
            records.push_back(record);
        }
        return records;
    }

    // As a member of the derived class it is destroyed before the editor in the base class.
    CMolecule molecule;
};

TEST_F(PDBREDeletion, DeletingResiduesRenumbersTheAtomsAndDropsTheirStaleItems)
{
    const int undo = molecule.UndoCount();
    // Rows 4 and 2 are residues 5 and 3, selected in descending order. Each is one end of an item,
    // helix 3-4 and strand 5-6, so both items are dropped from the residues that remain.
    SelectRows({ 4, 2 });
    Trigger(CPDBTableEditor::DeleteSelectedItem);
    // Residue 4 becomes 3 and 6 becomes 4; helix 3-4 and the strand go, helix
    // 6-6 becomes item 2.
    EXPECT_EQ(AtomRecords(), (std::vector<std::vector<int>>{
                                 { 1, 6, 1 }, { 1, 1, 1 }, { 2, 6, 1 }, { 2, 1, 1 }, { 3, 6 }, { 3, 1 },
                                 { 4, 6, 2 }, { 4, 1, 2 } }));
    const CPDBData& data = Atoms()->GetPDBData();
    EXPECT_EQ(data.ResidueCount(), 4);
    // ResidueNumber counts positions from 0, unlike the atoms' index. Position 2 is the third
    // residue left, which keeps its PDB number 4 although its index is now 3.
    EXPECT_EQ(data.ResidueNumber(2), 4);
    EXPECT_EQ(data.ResidueNumber(3), 6);
    EXPECT_EQ(data.SecondaryStructureCount(), 2);
    EXPECT_EQ(data.m_SheetStrands.size(), 0);
    EXPECT_EQ(PDBRETags(editor), std::vector<int>({ 1, 2, 3, 4 }));
    // Two residues deleted together make one step, so the single Undo below brings back all twelve
    // atoms.
    EXPECT_EQ(molecule.UndoCount(), undo + 1);

    molecule.Undo();
    EXPECT_EQ(Atoms()->Count(), 12);
    EXPECT_EQ(Atoms()->GetPDBData().ResidueCount(), 6);
}

TEST_F(PDBREDeletion, DeletingEveryResidueClearsTheList)
{
    CPDBTableEditor::MenuItem(editor.RowsMenu(), CPDBTableEditor::SelectAllItem)->trigger();
    Trigger(CPDBTableEditor::DeleteSelectedItem);
    EXPECT_EQ(Atoms()->Count(), 0);
    EXPECT_EQ(Atoms()->GetPDBData().ResidueCount(), 0);
    EXPECT_EQ(editor.Table()->numRows(), 0);
}

TEST_F(PDBREDeletion, HydrogensOfTheResiduesShownInTheSelectedRowsGo)
{
    // Sorted in descending order, rows 0 and 1 show residues 6 and 5. Taking a row for a residue
    // index would strip residues 1 and 2 instead.
    editor.SortRows(6, false, true);
    ASSERT_EQ(PDBRETags(editor), std::vector<int>({ 6, 5, 4, 3, 2, 1 }));
    const int undo = molecule.UndoCount();
    SelectRows({ 0, 1 });
    Trigger(CPDBTableEditor::DeleteHydrogensItem);
    std::vector<std::vector<int>> left;
    for (int r = 1; r <= 6; ++r) {
        std::vector<int> carbon{ r, 6 }, hydrogen{ r, 1 };
        for (int item : ItemsOf(r)) {
            carbon.push_back(item);
            hydrogen.push_back(item);
        }
        left.push_back(carbon);
        // Residues 5 and 6 keep only their carbon, which leaves 6 carbons and 4 hydrogens, 10
        // atoms. The residues and their items stay as they were.
        if (r < 5)
            left.push_back(hydrogen);
    }
    EXPECT_EQ(AtomRecords(), left);
    EXPECT_EQ(Atoms()->GetPDBData().ResidueCount(), 6);
    EXPECT_EQ(molecule.UndoCount(), undo + 1);

    // Nothing selected: nothing goes.
    editor.Table()->clearSelection();
    Trigger(CPDBTableEditor::DeleteHydrogensItem);
    EXPECT_EQ(Atoms()->Count(), 10);
    EXPECT_EQ(molecule.UndoCount(), undo + 1);
}

} // namespace
