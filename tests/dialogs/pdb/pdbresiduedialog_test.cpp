// The residue selection of the layer tool: reading the three entries, the
// refusal of residue numbers that do not read, and the atoms the tool selects
// from the combinations.

#include "testsupport.h"

#include "dialogs/pdb/pdbresiduedialog.h"
#include "dialogs/pdb/selectdialog.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "utils/widgets/inputfield.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

using testsupport::ScopedModalAnswers;

const char* const NumberWarning = "Entry must be wildcard (blank or *) or be a comma-separated or\n"
                                  "space-separated list of residue numbers.";

RInputField* Field(QWidget* dialog, const char* label)
{
    for (RInputField* field : dialog->findChildren<RInputField*>()) {
        if (field->label() == QLatin1String(label))
            return field;
    }
    ADD_FAILURE() << "no field " << label;
    return nullptr;
}

void Enter(QWidget* dialog, const QString& symbols, const QString& chains, const QString& numbers)
{
    Field(dialog, "Residue Symbol(s)")->setText(symbols);
    Field(dialog, "Chain ID(s)")->setText(chains);
    Field(dialog, "Residue Number(s)")->setText(numbers);
}

std::vector<int> Numbers(const CPDBResidueDialog& dialog)
{
    std::vector<int> numbers;
    for (int i = 0; dialog.ResidueNumber(i) != -1; ++i)
        numbers.push_back(dialog.ResidueNumber(i));
    return numbers;
}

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
    CSelectDialog tool(nullptr, "select_dialog", false);
    CPDBResidueDialog dialog(&tool);
    Enter(&dialog, QString(), QString(), QString::fromLatin1(GetParam().entry));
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
    Enter(&dialog, QString(), QString(), QStringLiteral("1-2000000000"));
    ScopedModalAnswers answers;
    EXPECT_FALSE(dialog.ValidateEntries());
    EXPECT_TRUE(Numbers(dialog).empty());
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("PDB Residue Selection:  Residue Number(s)"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Entry lists more than 100000 residue numbers."));

    Enter(&dialog, QString(), QString(), QStringLiteral("1-100000"));
    EXPECT_TRUE(dialog.ValidateEntries());
    EXPECT_EQ(Numbers(dialog).size(), 100000u);
}

TEST(ResidueEntries, SymbolsAreUpperCasedAndChainsSplit)
{
    CSelectDialog tool(nullptr, "select_dialog", false);
    CPDBResidueDialog dialog(&tool);
    Enter(&dialog, QStringLiteral(" ala gly "), QStringLiteral("A B"), QStringLiteral("*"));
    ASSERT_TRUE(dialog.ValidateEntries());
    EXPECT_EQ(dialog.ResidueSymbol(0), QStringLiteral("ALA"));
    EXPECT_EQ(dialog.ResidueSymbol(1), QStringLiteral("GLY"));
    EXPECT_EQ(dialog.ResidueSymbol(2), QString());
    EXPECT_EQ(dialog.ChainID(1), QStringLiteral("B"));
    EXPECT_TRUE(dialog.HasCriteria());

    Enter(&dialog, QStringLiteral("*"), QString(), QStringLiteral(" "));
    ASSERT_TRUE(dialog.ValidateEntries());
    EXPECT_FALSE(dialog.HasCriteria());
}

// Residues ALA 1 (chain A, atoms 1-2), GLY 2 (A, atom 3), LYS 3 (B, atom 4),
// a lower-case ala 4 (B, atom 5) and HOH 5 (B, atom 6).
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
        const Row rows[] = { { "ALA", 'A', 1 }, { "ALA", 'A', 1 }, { "GLY", 'A', 2 },
                             { "LYS", 'B', 3 }, { "ala", 'B', 4 }, { "HOH", 'B', 5 } };
        atoms->Reset(6);
        CPDBData residues;
        for (int i = 0; i < 6; ++i) {
            CAtom* atom = atoms->AtomAt(i);
            atom->Set(6, 2.0 * i, 0, 0);
            atom->SetTag(i + 1);
            CPDBAtomData pdb;
            pdb.m_ResidueName = QString::fromLatin1(rows[i].name);
            pdb.m_ChainID = rows[i].chain;
            pdb.m_ResidueNumber = rows[i].number;
            atom->SetPDBData(pdb);
            residues.AddResidue(QString::asprintf("%s %c%4d ", rows[i].name, rows[i].chain, rows[i].number));
        }
        atoms->SetPDBData(residues);
        molecule.OpenSelectDialog();
        tool = molecule.SelectDialog();
    }

    // Runs the residue dialog from the tool with the entries and OK (or
    // Cancel); the positions of the selected atoms.
    std::vector<int> Run(const QString& symbols, const QString& chains, const QString& numbers, bool ok = true)
    {
        ScopedModalAnswers answers;
        answers.SetInspector([&](QDialog& shown) {
            Enter(&shown, symbols, chains, numbers);
            auto* dialog = qobject_cast<CPDBResidueDialog*>(&shown);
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
        EXPECT_EQ(answers.Asked().size(), 1u);
        std::vector<int> selected;
        for (int i = 0; i < molecule.GetAtomList()->Count(); ++i) {
            if (molecule.GetAtomList()->AtomAt(i)->HasFlag(CAtom::LayerSelectedFlag))
                selected.push_back(i + 1);
        }
        molecule.ClearLayerSelection();
        return selected;
    }

    CMolecule molecule;
    CSelectDialog* tool = nullptr;
};

TEST_F(ResidueSelection, CombinationsOfTheEntries)
{
    EXPECT_EQ(Run(QStringLiteral("ala gly"), QString(), QString()), (std::vector<int>{ 1, 2, 3 }));
    EXPECT_EQ(Run(QStringLiteral("LYS"), QStringLiteral("A B"), QString()), (std::vector<int>{ 4 }));
    EXPECT_EQ(Run(QString(), QStringLiteral("AB"), QStringLiteral("1-3")), (std::vector<int>{ 1, 2, 3 }));
    EXPECT_EQ(Run(QStringLiteral("HOH"), QString(), QStringLiteral("0")), (std::vector<int>{ 6 }));
    EXPECT_EQ(Run(QString(), QString(), QStringLiteral("0")), std::vector<int>{});
    EXPECT_EQ(Run(QStringLiteral("*"), QStringLiteral(" * "), QString()), std::vector<int>{});
    EXPECT_EQ(Run(QStringLiteral("ala"), QString(), QString(), false), std::vector<int>{});
}

TEST_F(ResidueSelection, TheNextRunShowsTheEntriesOfTheLastOk)
{
    Run(QStringLiteral("gly"), QStringLiteral("A"), QStringLiteral("2"));
    Run(QStringLiteral("lys"), QStringLiteral("B"), QStringLiteral("3"), false);
    auto* dialog = tool->findChild<CPDBResidueDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("???? - PDB Residue Selection"));
    dialog->RestoreEntries();
    EXPECT_EQ(Field(dialog, "Residue Symbol(s)")->text(), QStringLiteral("gly"));
    EXPECT_EQ(Field(dialog, "Chain ID(s)")->text(), QStringLiteral("A"));
    EXPECT_EQ(Field(dialog, "Residue Number(s)")->text(), QStringLiteral("2"));
}

} // namespace
