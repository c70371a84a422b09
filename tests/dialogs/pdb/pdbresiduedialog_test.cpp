// The residue selection of the layer tool: reading the three entries, the
// refusal of residue numbers that do not read, the atoms the tool selects
// from the combinations, the first run's texts from the first atom, the texts
// that come back after every way of leaving without OK, and its layout.

#include "testsupport.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/pdb/pdbresiduedialog.h"
#include "dialogs/pdb/selectdialog.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "utils/widgets/inputfield.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using testsupport::ScopedModalAnswers;

// The warning is compared character by character, so the line break within it is part of the
// expected text.
const char* const NumberWarning = "Entry must be wildcard (blank or *) or be a comma-separated or\n"
                                  "space-separated list of residue numbers.";

// Finds an entry field by its visible label. The callers use the result without testing it for
// null, so the label must be one that the dialog has; a wrong one is reported here by name first.
RInputField* Field(QWidget* dialog, const char* label)
{
    for (RInputField* field : dialog->findChildren<RInputField*>()) {
        if (field->label() == QLatin1String(label))
            return field;
    }
    ADD_FAILURE() << "no field " << label;
    return nullptr;
}

// Replaces all three entries at once through setText, without focus or key events. Tests that
// depend on real typing use ResidueType instead.
void Enter(QWidget* dialog, const QString& symbols, const QString& chains, const QString& numbers)
{
    Field(dialog, "Residue Symbol(s)")->setText(symbols);
    Field(dialog, "Chain ID(s)")->setText(chains);
    Field(dialog, "Residue Number(s)")->setText(numbers);
}

// Reads the list the dialog holds after ValidateEntries, up to the -1 that marks its end. A
// wildcard and a refused entry both give an empty result, so the tests check the return value of
// ValidateEntries as well.
std::vector<int> Numbers(const CPDBResidueDialog& dialog)
{
    std::vector<int> numbers;
    for (int i = 0; dialog.ResidueNumber(i) != -1; ++i)
        numbers.push_back(dialog.ResidueNumber(i));
    return numbers;
}

// An entry, whether it is accepted, and the numbers expected in the order the dialog lists them.
// For refused entries the list must be empty: no part of a bad entry is kept.
struct ResidueNumberCase
{
    const char* entry;
    bool accepted;
    std::vector<int> numbers;
};

class ResidueNumbers : public ::testing::TestWithParam<ResidueNumberCase>
{
};

TEST_P(ResidueNumbers, ReadOrRefused)
{
    // A tool without a molecule is enough here, because reading the entries needs no atoms.
    CSelectDialog tool(nullptr, "select_dialog", false);
    CPDBResidueDialog dialog(&tool);
    Enter(&dialog, QString(), QString(), QString::fromLatin1(GetParam().entry));
    // No answers are queued. The object is there to record the warning, and for accepted entries
    // to show that none came up.
    ScopedModalAnswers answers;
    EXPECT_EQ(dialog.ValidateEntries(), GetParam().accepted);
    EXPECT_EQ(Numbers(dialog), GetParam().numbers);
    if (GetParam().accepted) {
        EXPECT_TRUE(answers.Asked().empty());
    } else {
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("PDB Residue Selection:  Residue Number(s)"));
        EXPECT_EQ(answers.Asked()[0].text, QString::fromLatin1(NumberWarning));
    }
}

// "1-3 7" expands the range to 1, 2, 3 and adds 7, while "10,8;12" keeps the typed order and takes
// the semicolon as a separator too. "3-1" is read as the range 1 to 3. A range lacking either end,
// such as "5-" or "-5", is refused, so a minus sign does not make a negative number.
INSTANTIATE_TEST_SUITE_P(Entries, ResidueNumbers,
                         ::testing::Values(ResidueNumberCase{ "1-3 7", true, { 1, 2, 3, 7 } },
                                           ResidueNumberCase{ "10,8;12", true, { 10, 8, 12 } },
                                           ResidueNumberCase{ "3-1", true, { 1, 2, 3 } },
                                           ResidueNumberCase{ " * ", true, {} },
                                           ResidueNumberCase{ "", true, {} },
                                           ResidueNumberCase{ "5-", false, {} },
                                           ResidueNumberCase{ "-5", false, {} },
                                           ResidueNumberCase{ "A", false, {} }));

TEST(ResidueEntries, ARangeOfMoreNumbersThanAnyStructureHoldsIsRefusedUnread)
{
    CSelectDialog tool(nullptr, "select_dialog", false);
    CPDBResidueDialog dialog(&tool);
    // Expanding this range would take two thousand million numbers. It must be refused with a
    // message of its own, and the list must stay empty.
    Enter(&dialog, QString(), QString(), QStringLiteral("1-2000000000"));
    ScopedModalAnswers answers;
    EXPECT_FALSE(dialog.ValidateEntries());
    EXPECT_TRUE(Numbers(dialog).empty());
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("PDB Residue Selection:  Residue Number(s)"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Entry lists more than 100000 residue numbers."));

    // The limit itself is still allowed: 1-100000 holds exactly 100000 numbers. The same dialog is
    // used again, so an earlier refusal must not affect the next reading.
    Enter(&dialog, QString(), QString(), QStringLiteral("1-100000"));
    EXPECT_TRUE(dialog.ValidateEntries());
    EXPECT_EQ(Numbers(dialog).size(), 100000u);
}

TEST(ResidueEntries, SymbolsAreUpperCasedAndChainsSplit)
{
    CSelectDialog tool(nullptr, "select_dialog", false);
    CPDBResidueDialog dialog(&tool);
    // The outer blanks must not create empty symbols: " ala gly " gives ALA at 0, GLY at 1 and an
    // empty string past the end. One real entry makes a criterion, even with a wildcard for the
    // numbers.
    Enter(&dialog, QStringLiteral(" ala gly "), QStringLiteral("A B"), QStringLiteral("*"));
    ASSERT_TRUE(dialog.ValidateEntries());
    EXPECT_EQ(dialog.ResidueSymbol(0), QStringLiteral("ALA"));
    EXPECT_EQ(dialog.ResidueSymbol(1), QStringLiteral("GLY"));
    EXPECT_EQ(dialog.ResidueSymbol(2), QString());
    EXPECT_EQ(dialog.ChainID(1), QStringLiteral("B"));
    EXPECT_TRUE(dialog.HasCriteria());

    // Shows the three spellings of a wildcard together: a star, an empty text and a blank. With
    // nothing but wildcards there is no criterion.
    Enter(&dialog, QStringLiteral("*"), QString(), QStringLiteral(" "));
    ASSERT_TRUE(dialog.ValidateEntries());
    EXPECT_FALSE(dialog.HasCriteria());
}

// Residues ALA 1 (chain A, atoms 1-2), GLY 2 (A, atom 3), LYS 3 (B, atom 4),
// a lower-case ala 4 (B, atom 5), HOH 5 (B, atom 6), LYS 9 (A, atom 7), LYS 3
// (C, atom 8) and HOH 6 (C, atom 9).
class ResidueSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        molecule.SetResultData(new CResultData(), false, true);
        CAtomList* atoms = molecule.GetAtomList();
        struct Row
        {
            const char* name;
            char chain;
            int number;
        };
        // Row i describes the atom at position i, which the tests count from 1. LYS 3 occurs in
        // chains B and C so that a chain entry can be told from a number entry.
        const Row rows[] = { { "ALA", 'A', 1 }, { "ALA", 'A', 1 }, { "GLY", 'A', 2 },
                             { "LYS", 'B', 3 }, { "ala", 'B', 4 }, { "HOH", 'B', 5 },
                             { "LYS", 'A', 9 }, { "LYS", 'C', 3 }, { "HOH", 'C', 6 } };
        const int count = int(sizeof(rows) / sizeof(rows[0]));
        atoms->Reset(count);
        // The residue data is kept in two places: each atom carries its own record, and the atom
        // list holds the residues as a whole. Both are filled from the same row so that they
        // agree.
        CPDBData residues;
        for (int i = 0; i < count; ++i) {
            CAtom* atom = atoms->AtomAt(i);
            atom->Set(6, 2.0 * i, 0, 0);
            atom->SetTag(i + 1);
            CPDBAtomData pdb;
            pdb.m_ResidueName = QString::fromLatin1(rows[i].name);
            pdb.m_ChainID = rows[i].chain;
            pdb.m_ResidueNumber = rows[i].number;
            atom->SetPDBData(pdb);
            // The residue is named by a fixed layout with the number padded to four places, for
            // example "ALA A   1 ". The first two rows yield the same text, as both atoms belong
            // to one residue.
            residues.AddResidue(QString::asprintf("%s %c%4d ", rows[i].name, rows[i].chain, rows[i].number));
        }
        atoms->SetPDBData(residues);
        // The tool is opened after the residue data is in place, since Run expects to find its
        // button for residues enabled.
        molecule.OpenSelectDialog();
        tool = molecule.SelectDialog();
    }

    // Runs the residue dialog from the tool with the entries and OK (or
    // Cancel); the positions of the selected atoms.
    std::vector<int> Run(const QString& symbols, const QString& chains, const QString& numbers, bool ok = true)
    {
        ScopedModalAnswers answers;
        // The click further down starts the residue dialog, and this inspector fills it in and
        // closes it while that click is still being handled. The captures by reference are valid
        // because all of this happens within Run.
        answers.SetInspector([&](QDialog& shown) {
            Enter(&shown, symbols, chains, numbers);
            auto* dialog = qobject_cast<CPDBResidueDialog*>(&shown);
            // A failed assertion in here leaves the lambda alone and not Run, so the checks after
            // the click still take place.
            ASSERT_NE(dialog, nullptr);
            if (ok)
                dialog->OkaySlot();
            else
                dialog->CancelSlot();
        });
        QPushButton* button = nullptr;
        for (QPushButton* candidate : tool->findChildren<QPushButton*>()) {
            if (candidate->text() == QLatin1String("Select PDB Residues..."))
                button = candidate;
        }
        EXPECT_TRUE(button && button->isEnabled());
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        // Exactly one dialog means that the residue dialog was shown and no warning followed it.
        EXPECT_EQ(answers.Asked().size(), 1u);
        std::vector<int> selected;
        for (int i = 0; i < molecule.GetAtomList()->Count(); ++i) {
            // The result of the run is read from the flags on the atoms, not from the dialog, so
            // it covers the whole way from the entries to the selection. The positions count from
            // 1, like the tags.
            if (molecule.GetAtomList()->AtomAt(i)->HasFlag(CAtom::LayerSelectedFlag))
                selected.push_back(i + 1);
        }
        // Removes the selection once it has been read, so that another run in the same test starts
        // without selected atoms.
        molecule.ClearLayerSelection();
        return selected;
    }

    CMolecule molecule;
    // Points to the tool that the molecule opened. The fixture does not delete it.
    CSelectDialog* tool = nullptr;
};

// The three entries, whether the dialog is left with OK or Cancel, and the positions of the atoms
// expected to be selected, counted from 1.
struct ResidueCombinationCase
{
    const char* symbols;
    const char* chains;
    const char* numbers;
    bool ok;
    std::vector<int> selected;
};

class ResidueCombinations : public ResidueSelection, public ::testing::WithParamInterface<ResidueCombinationCase>
{
};

TEST_P(ResidueCombinations, SelectTheMatchingAtoms)
{
    const ResidueCombinationCase& c = GetParam();
    EXPECT_EQ(Run(QLatin1String(c.symbols), QLatin1String(c.chains), QLatin1String(c.numbers), c.ok), c.selected);
}

// "ala gly" leaves out atom 5, whose residue name is in lower case, because entries are
// upper-cased and names are not. "AB" without a blank is not split: it selects in chain A alone,
// so LYS gives atom 7 and not 4. The number 0 with HOH takes both waters, 5 and 6, but alone it
// selects nothing, as do wildcards in all fields.
INSTANTIATE_TEST_SUITE_P(
    Entries, ResidueCombinations,
    ::testing::Values(ResidueCombinationCase{ "ala gly", "", "", true, { 1, 2, 3 } },
                      // Chains A and B, whatever the numbers; not chain C.
                      ResidueCombinationCase{ "LYS", "A B", "", true, { 4, 7 } },
                      ResidueCombinationCase{ "LYS", "AB", "", true, { 7 } },
                      ResidueCombinationCase{ "", "AB", "1-3", true, { 1, 2, 3 } },
                      ResidueCombinationCase{ "HOH", "", "0", true, { 6, 9 } },
                      ResidueCombinationCase{ "", "", "0", true, {} },
                      ResidueCombinationCase{ "*", " * ", "", true, {} },
                      ResidueCombinationCase{ "ala", "", "", false, {} }));

// The entries of the dialog while it runs from the tool.
QStringList ResidueFieldTexts(QWidget* dialog)
{
    // Lists the texts in the order in which Enter takes them: symbols, chains, numbers.
    return { Field(dialog, "Residue Symbol(s)")->text(), Field(dialog, "Chain ID(s)")->text(),
             Field(dialog, "Residue Number(s)")->text() };
}

// Replaces a field's text by typing, as a user would.
void ResidueType(RInputField* field, const QString& text)
{
    field->setFocus();
    // Selecting everything first lets a single Delete clear the field. Without it the new text
    // would be mixed with the old, as the second run types "lys" over "gly".
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// The text must include the ampersand of the shortcut, as in "&Ok". When no button matches,
// nothing is clicked and nothing is reported, so callers check the effect.
void ResidueClick(QWidget& dialog, const char* text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QLatin1String(text))
            QTest::mouseClick(button, Qt::LeftButton);
}

// Runs the dialog from the tool's button, shown, and hands it to act; the
// other dialogs it asks (the warning) are recorded in answers.
void ResidueRunShown(CSelectDialog* tool, ScopedModalAnswers& answers,
                     const std::function<void(CPDBResidueDialog&)>& act)
{
    // The function is captured by reference, so this inspector is meant for the run started below;
    // each later run sets its own before it clicks.
    answers.SetInspector([&act](QDialog& shown) {
        // A warning raised by the residue dialog reaches the inspector as well and is passed over
        // here, though it is still counted in the answers.
        auto* dialog = qobject_cast<CPDBResidueDialog*>(&shown);
        if (!dialog)
            return;
        // Shown explicitly because the tests check visibility, move the focus and measure the
        // layout, none of which works on a hidden dialog.
        dialog->show();
        act(*dialog);
    });
    for (QPushButton* candidate : tool->findChildren<QPushButton*>()) {
        if (candidate->text() == QLatin1String("Select PDB Residues..."))
            QTest::mouseClick(candidate, Qt::LeftButton);
    }
}

// A way of leaving the dialog without OK. The name becomes part of the test's name, so it must
// consist of letters, digits or underscores.
struct ResidueLeaveCase
{
    const char* name;
    std::function<void(CPDBResidueDialog&)> leave;
};

class ResidueLeaving : public ResidueSelection, public ::testing::WithParamInterface<ResidueLeaveCase>
{
};

TEST_P(ResidueLeaving, TheNextRunShowsTheTextsOfTheLastOk)
{
    // One recorder serves all three runs, so its count adds up over them and is checked once at
    // the end.
    ScopedModalAnswers answers;
    // The first run sets the texts that are to come back. It has to pass validation, as a refused
    // number would keep the dialog open.
    ResidueRunShown(tool, answers, [](CPDBResidueDialog& dialog) {
        ResidueType(Field(&dialog, "Residue Symbol(s)"), QStringLiteral("gly"));
        ResidueType(Field(&dialog, "Chain ID(s)"), QStringLiteral("A"));
        ResidueType(Field(&dialog, "Residue Number(s)"), QStringLiteral("2"));
        ResidueClick(dialog, "&Ok");
    });
    ResidueRunShown(tool, answers, [](CPDBResidueDialog& dialog) {
        EXPECT_EQ(ResidueFieldTexts(&dialog), (QStringList{ "gly", "A", "2" }));
        // All three fields are changed before leaving, so a field whose old text is not restored
        // shows up in the third run.
        ResidueType(Field(&dialog, "Residue Symbol(s)"), QStringLiteral("lys"));
        ResidueType(Field(&dialog, "Chain ID(s)"), QStringLiteral("B"));
        ResidueType(Field(&dialog, "Residue Number(s)"), QStringLiteral("3"));
        GetParam().leave(dialog);
        EXPECT_FALSE(dialog.isVisible());
        // Cancel, Escape and the title bar must all end as a rejection, which the tool can tell
        // from OK by the result.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    });
    ResidueRunShown(tool, answers, [](CPDBResidueDialog& dialog) {
        // The texts return as they were typed, "gly" in lower case, although the symbol is
        // upper-cased when the entries are read.
        EXPECT_EQ(ResidueFieldTexts(&dialog), (QStringList{ "gly", "A", "2" }));
        dialog.reject();
    });
    EXPECT_EQ(answers.Asked().size(), 3u) << "no warning";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ResidueLeaving,
    ::testing::Values(ResidueLeaveCase{ "Cancel",
                                        [](CPDBResidueDialog& dialog) { ResidueClick(dialog, "&Cancel"); } },
                      // Escape in a field restores that field; on a button it leaves.
                      ResidueLeaveCase{ "Escape",
                                        [](CPDBResidueDialog& dialog) {
                                            // With the focus on a button, the key is not taken by
                                            // a field and reaches the dialog, which rejects on
                                            // Escape.
                                            dialog.HelpButton()->setFocus();
                                            QTest::keyClick(dialog.HelpButton(), Qt::Key_Escape);
                                        } },
                      ResidueLeaveCase{ "TitleBarClose", [](CPDBResidueDialog& dialog) { dialog.close(); } }),
    [](const ::testing::TestParamInfo<ResidueLeaveCase>& info) { return std::string(info.param.name); });

TEST_F(ResidueSelection, AResidueNumberThatDoesNotReadKeepsTheDialogOpen)
{
    ScopedModalAnswers answers;
    ResidueRunShown(tool, answers, [](CPDBResidueDialog& dialog) {
        ResidueType(Field(&dialog, "Residue Number(s)"), QStringLiteral("5-"));
        ResidueClick(dialog, "&Ok");
        // OK with a number that does not read must neither close the dialog nor clear the field,
        // so that the user can correct "5-" in place.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Field(&dialog, "Residue Number(s)")->text(), QStringLiteral("5-"));
        // The refused OK left the dialog open, so the test has to end the run itself.
        dialog.reject();
    });
    // The residue dialog was asked first, so the warning is entry 1.
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[1].caption, QStringLiteral("PDB Residue Selection:  Residue Number(s)"));
    EXPECT_EQ(answers.Asked()[1].text, QString::fromLatin1(NumberWarning));
}

TEST_F(ResidueSelection, HelpAndTheLabelsOfTheRows)
{
    ScopedModalAnswers answers;
    // The fixture gives the molecule no name, and both window titles then begin with question
    // marks.
    ASSERT_EQ(tool->windowTitle(), QStringLiteral("???? - Layer Selection Tool"));
    ResidueRunShown(tool, answers, [](CPDBResidueDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("???? - PDB Residue Selection"));
        QTest::mouseClick(dialog.HelpButton(), Qt::LeftButton);
        // The help window is looked up among the children of the residue dialog, so it must have
        // been created with that dialog as its parent or ancestor.
        auto* help = dialog.findChild<CHelpDialog*>();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->RequestedPage(), QStringLiteral("dialogs/pdbgroupselection"));
        std::vector<int> widths;
        QLabel* heading = nullptr;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            // Collects the labels in front of the fields, whose texts end in a colon and two
            // blanks, and the labels holding a single blank. The heading ends in a colon without
            // blanks and is not counted.
            if (label->text().endsWith(QLatin1String(":  ")) || label->text() == QLatin1String(" "))
                widths.push_back(label->minimumWidth());
            if (label->text() == QLatin1String("Select PDB atoms belonging to:"))
                heading = label;
        }
        EXPECT_EQ(widths.size(), 5u);
        // Counts how many widths equal the first one; five out of five means that the labels share
        // one minimum width.
        EXPECT_EQ(std::count(widths.begin(), widths.end(), widths.front()), 5);
        // The common width must hold this text in the dialog's own font, otherwise the label could
        // be cut off.
        EXPECT_GE(widths.front(), QFontMetrics(dialog.font()).horizontalAdvance(QStringLiteral("Residue Number(s):  ")));
        ASSERT_NE(heading, nullptr);
        EXPECT_TRUE(heading->font().bold());
        EXPECT_EQ(heading->alignment(), Qt::AlignCenter);

        // Each "and" sits centred under the three fields, which line up.
        const QRect symbol = Field(&dialog, "Residue Symbol(s)")->geometry();
        for (const char* other : { "Chain ID(s)", "Residue Number(s)" }) {
            EXPECT_EQ(Field(&dialog, other)->geometry().left(), symbol.left()) << other;
            EXPECT_EQ(Field(&dialog, other)->geometry().width(), symbol.width()) << other;
        }
        int ands = 0;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text() != QLatin1String("and"))
                continue;
            ++ands;
            // The centre of a rectangle is rounded to whole pixels, so widths of different parity
            // can put it one pixel off.
            EXPECT_NEAR(label->geometry().center().x(), symbol.center().x(), 1);
        }
        // Without this count the loop would pass even if no such label existed.
        EXPECT_EQ(ands, 2);
        dialog.reject();
    });
}

// Whether the atoms carry residue data, and the symbol, chain and number the dialog must offer
// when it has not been run before.
struct ResidueFirstAtomCase
{
    const char* name;
    bool pdb;
    QStringList texts;
};

class ResidueFirstAtom : public ::testing::TestWithParam<ResidueFirstAtomCase>
{
};

TEST_P(ResidueFirstAtom, TheFirstRunOffersTheFirstAtomsResidue)
{
    // A molecule and a tool of its own for each case, so no texts of an earlier run can take the
    // place of the first offer.
    CMolecule molecule;
    molecule.SetResultData(new CResultData(), false, true);
    CAtomList* atoms = molecule.GetAtomList();
    atoms->Reset(2);
    for (int i = 0; i < 2; ++i)
        atoms->AtomAt(i)->Set(6, 1.5 * i, 0, 0);
    // The two atoms differ in name, chain and number, ALA A 12 against GLY B 13, so a text taken
    // from the second atom would be noticed.
    if (GetParam().pdb) {
        CPDBData residues;
        for (int i = 0; i < 2; ++i) {
            CPDBAtomData pdb;
            pdb.m_ResidueName = QString::fromLatin1(i == 0 ? "ALA" : "GLY");
            pdb.m_ChainID = i == 0 ? 'A' : 'B';
            pdb.m_ResidueNumber = i == 0 ? 12 : 13;
            atoms->AtomAt(i)->SetPDBData(pdb);
            residues.AddResidue(QString::asprintf("%s %c%4d ", i == 0 ? "ALA" : "GLY", pdb.m_ChainID,
                                                  pdb.m_ResidueNumber));
        }
        atoms->SetPDBData(residues);
    }
    molecule.OpenSelectDialog();
    CPDBResidueDialog dialog(molecule.SelectDialog());
    // The texts are read after the dialog is shown, which is the state in which a user first sees
    // them.
    dialog.show();
    EXPECT_EQ(ResidueFieldTexts(&dialog), GetParam().texts);
    dialog.reject();
}

// Without residue data the symbol and chain stay empty, which counts as a wildcard, but the number
// is offered as "1".
INSTANTIATE_TEST_SUITE_P(Molecules, ResidueFirstAtom,
                         ::testing::Values(ResidueFirstAtomCase{ "Residues", true, { "ALA", "A", "12" } },
                                           ResidueFirstAtomCase{ "NoResidues", false, { "", "", "1" } }),
                         [](const ::testing::TestParamInfo<ResidueFirstAtomCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
