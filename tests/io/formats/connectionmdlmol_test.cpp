/*
 * Checks how CConnectionMDLMol turns Mol, SD and reaction files into titles, atoms and bonds, and
 * how it reports files it cannot read. Apart from the factory test, reads go through ReadMdl,
 * which builds a reader on a path and takes its message; a null message means the records can be
 * used. Where a file holds several molecules, a ScopedSelectionAnswer set up before the read
 * supplies the choice and records what was asked. Inputs are fixture files, or text built here in
 * fixed columns so that single fields and line numbers can be controlled.
 */
#include "../textfile.h"
#include "io/connection/connectionfactory.h"
#include "io/formats/connectionmdlmol.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "selectionanswer.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

const QString FailureText = QStringLiteral("Failure reading molecule(s) from MDL file");

QString MdlFixture(const char* name)
{
    // The two adjacent literals are joined at compile time, so the macro has to expand to a string
    // literal, not to a variable or a call.
    return QStringLiteral(VELORIX_TEST_DATA_DIR "/io/mdl/") + QLatin1String(name);
}

// Record and Atoms take structure numbers from 1, while AtomAt on the returned list counts from 0.
// Neither helper checks for a missing record, so a test asserts on message before it calls them.
// The raw pointers come from the reader and must not be used after this struct is gone.
struct MdlResult
{
    std::unique_ptr<CConnectionMDLMol> reader;
    std::unique_ptr<CError> message;
    CResultData* Record(int structure) const { return reader->GetResultData(structure); }
    CAtomList* Atoms(int structure) const { return Record(structure)->atomList.get(); }
};

MdlResult ReadMdl(const QString& path)
{
    MdlResult result;
    result.reader = std::make_unique<CConnectionMDLMol>(path, CFileOpenInfo(path, 19, 0));
    // Construction alone does the reading, so the message can be taken straight away. Taking it
    // moves ownership into the result.
    result.message = result.reader->TakeResultMessage();
    return result;
}

// Positions count from 1, as in the bond lines of the file. Only the bond list of the first atom
// is searched, so swapping the arguments checks the entry kept by the other atom. The result is
// null when there is no such bond.
const CBond* BondBetween(CAtomList* list, int first, int second)
{
    return list->AtomAt(first - 1)->GetBondList().FindBond(list->AtomAt(second - 1), 0);
}

// A Mol block line by line, in the fixed columns of the format.
QByteArray AtomLine(const char* symbol, double x, double y, double z)
{
    // Three coordinates of ten columns, a space, then the symbol padded to three: 0.1173 becomes
    // four spaces and "0.1173". rightJustified pads but does not cut, so a longer number would
    // shift the columns after it.
    return QByteArray::number(x, 'f', 4).rightJustified(10) + QByteArray::number(y, 'f', 4).rightJustified(10)
        + QByteArray::number(z, 'f', 4).rightJustified(10) + ' ' + QByteArray(symbol).leftJustified(3)
        + " 0  0  0  0  0  0  0  0  0  0  0  0\n";
}

const QByteArray WaterHeader = "Water\n  program\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n";
const QByteArray WaterAtoms
    = AtomLine("O", 0, 0, 0.1173) + AtomLine("H", 0, 0.7572, -0.4692) + AtomLine("H", 0, -0.7572, -0.4692);

} // namespace

TEST(ConnectionMDLMolTest, FactoryMakesTheReaderForCodeNineteen)
{
    const QString path = MdlFixture("water.mol");
    std::unique_ptr<CConnection> connection = NewConnection(19, path, CFileOpenInfo(path, 19, 0), true);
    ASSERT_TRUE(dynamic_cast<CConnectionMDLMol*>(connection.get()));
    EXPECT_FALSE(connection->TakeResultMessage());
    EXPECT_EQ(connection->StructureCount(), 1);
}

// A Mol file without an end line and an SD file of one molecule read without
// asking which molecule.
class MDLSingleMoleculeTest : public testing::TestWithParam<const char*>
{
};

TEST_P(MDLSingleMoleculeTest, ReadsWithoutSelectionWindow)
{
    // An answer is set up although none should be needed: the asked counter then shows whether the
    // reader put the question.
    ScopedSelectionAnswer answer({ 0 });
    MdlResult result = ReadMdl(MdlFixture(GetParam()));
    ASSERT_FALSE(result.message) << qPrintable(result.message->GetFullText());
    EXPECT_EQ(answer.asked, 0);
    EXPECT_EQ(result.reader->StructureCount(), 1);
    EXPECT_EQ(result.reader->RecordCount(), 1);
    // With no question asked, no target was chosen, and -1 is the value for that.
    EXPECT_EQ(result.reader->LoadTarget(), -1);
    CAtomList* atoms = result.Atoms(1);
    ASSERT_EQ(atoms->Count(), 3);
    EXPECT_EQ(atoms->CoordinateSource(), 4);
    EXPECT_EQ(atoms->CountNonDefaultOptFlags(true), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, MDLSingleMoleculeTest, testing::Values("water.mol", "one.sdf"));

TEST(ConnectionMDLMolTest, MolFileGivesElementsCoordinatesBondsAndTrimmedTitle)
{
    MdlResult result = ReadMdl(MdlFixture("water.mol"));
    ASSERT_FALSE(result.message);
    EXPECT_EQ(result.Record(1)->title, QStringLiteral("Water"));
    CAtomList* atoms = result.Atoms(1);
    ASSERT_EQ(atoms->Count(), 3);
    const int elements[3] = { 8, 1, 1 };
    const double y[3] = { 0.0, 0.7572, -0.7572 };
    const double z[3] = { 0.1173, -0.4692, -0.4692 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(atoms->AtomAt(i)->AtomicNumber(), elements[i]);
        EXPECT_DOUBLE_EQ(atoms->AtomAt(i)->Position()[0], 0.0);
        EXPECT_DOUBLE_EQ(atoms->AtomAt(i)->Position()[1], y[i]);
        EXPECT_DOUBLE_EQ(atoms->AtomAt(i)->Position()[2], z[i]);
    }
    // The pairs are asked for from both ends, 1 to 2 but 3 to 1, so a bond stored on the oxygen
    // alone would fail here.
    ASSERT_TRUE(BondBetween(atoms, 1, 2));
    ASSERT_TRUE(BondBetween(atoms, 3, 1));
    EXPECT_FALSE(BondBetween(atoms, 2, 3));
    EXPECT_EQ(BondBetween(atoms, 1, 3)->m_Type, CBond::Single);
}

TEST(ConnectionMDLMolTest, ThirdOfThreeChosenGivesOneStructureWithTheThirdName)
{
    // The choice counts from 0, so 2 is the third molecule. The 4 is the load target handed back;
    // it differs from the preset target of 1 checked below, so LoadTarget can only match if the
    // answer was taken over.
    ScopedSelectionAnswer answer({ 2 }, 4);
    MdlResult result = ReadMdl(MdlFixture("three.sdf"));
    ASSERT_FALSE(result.message) << qPrintable(result.message->GetFullText());
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(answer.caption, QStringLiteral("Reading MDL SDF File"));
    EXPECT_EQ(answer.items, QStringList({ "Water", "Hydrogen cyanide", "Ethene" }));
    EXPECT_EQ(answer.presetTarget, 1);
    EXPECT_TRUE(answer.prompts.contains(QStringLiteral("The MDL File:  \"") + MdlFixture("three.sdf")
        + QStringLiteral("\" contains 3 molecules.\n\nPlease specify which "
                         "molecules you would like to load.")));
    EXPECT_EQ(result.reader->LoadTarget(), 4);
    // Only chosen molecules become structures, and they are numbered afresh: the third molecule of
    // the file is structure 1 here.
    ASSERT_EQ(result.reader->StructureCount(), 1);
    EXPECT_EQ(result.Record(1)->title, QStringLiteral("Ethene"));
    CAtomList* atoms = result.Atoms(1);
    ASSERT_EQ(atoms->Count(), 6);
    EXPECT_EQ(BondBetween(atoms, 1, 2)->m_Type, CBond::Double);
    EXPECT_EQ(BondBetween(atoms, 2, 6)->m_Type, CBond::Single);
}

TEST(ConnectionMDLMolTest, FirstAndThirdChosenGiveTwoStructuresWithTrimmedTitles)
{
    ScopedSelectionAnswer answer({ 0, 2 });
    MdlResult result = ReadMdl(MdlFixture("three.sdf"));
    ASSERT_FALSE(result.message);
    ASSERT_EQ(result.reader->StructureCount(), 2);
    ASSERT_EQ(result.reader->RecordCount(), 2);
    EXPECT_EQ(result.Record(1)->title, QStringLiteral("Water"));
    EXPECT_EQ(result.Record(2)->title, QStringLiteral("Ethene"));
    EXPECT_EQ(result.Atoms(1)->Count(), 3);
    EXPECT_EQ(result.Atoms(2)->Count(), 6);
    // Ethene is third in the file but second among those loaded, so its structure number is 2, not
    // 3.
    EXPECT_EQ(result.Record(2)->structureNumber, 2);
}

TEST(ConnectionMDLMolTest, RefusedOrEmptySelectionCancelsAndKeepsNoRecord)
{
    // The first pass refuses the question, the second accepts it with nothing selected. Both must
    // end as a cancellation, which is a message of Information severity and not an error, so a
    // caller cannot take a non-null message for a failure without looking at its severity.
    for (const bool okay : { false, true }) {
        ScopedSelectionAnswer answer({}, 0, okay);
        MdlResult result = ReadMdl(MdlFixture("three.sdf"));
        ASSERT_TRUE(result.message);
        EXPECT_EQ(result.message->Severity(), CError::Information);
        EXPECT_EQ(result.message->Text(),
            QStringLiteral("CConnectionMDLMol::ReadMolecule()\n"
                           "Canceled reading molecule(s) from MDL file"));
        EXPECT_EQ(result.reader->RecordCount(), 0);
    }
}

TEST(ConnectionMDLMolTest, ReactionGivesReactantsAndProductsInFileOrder)
{
    // No selection answer is set up: the molecules of a reaction are loaded together, two
    // reactants and then one product.
    MdlResult result = ReadMdl(MdlFixture("bromination.rxn"));
    ASSERT_FALSE(result.message) << qPrintable(result.message->GetFullText());
    ASSERT_EQ(result.reader->StructureCount(), 3);
    const char* titles[3] = { "Ethene", "Bromine", "1,2-Dibromoethane" };
    const int counts[3] = { 6, 2, 4 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(result.Record(i + 1)->title, QLatin1String(titles[i]));
        EXPECT_EQ(result.Atoms(i + 1)->Count(), counts[i]);
    }
    EXPECT_EQ(result.Atoms(2)->AtomAt(1)->AtomicNumber(), 35);
}

TEST(ConnectionMDLMolTest, BondTypesGiveTheirOrders)
{
    // Types 1 to 9 between the first atom and nine others.
    QByteArray text = "Types\n\n\n 10  9\n" + AtomLine("C", 0, 0, 0);
    for (int i = 1; i <= 9; ++i)
        text += AtomLine("C", i, 0, 0);
    for (int type = 1; type <= 9; ++type)
        text += QByteArray::number(1).rightJustified(3) + QByteArray::number(type + 1).rightJustified(3)
            + QByteArray::number(type).rightJustified(3) + "\n";
    TextFile file(text, QStringLiteral("types.mol"));
    MdlResult result = ReadMdl(file.Path());
    ASSERT_FALSE(result.message) << qPrintable(result.message->GetFullText());
    // Entry 0 is a filler so that the index is the bond type. Type 4, for example, joins atoms 1
    // and 5 and must give order 1.5.
    const double orders[10] = { 0, 1.0, 2.0, 3.0, 1.5, 1.5, 1.0, 2.0, 1.0, 0.5 };
    for (int type = 1; type <= 9; ++type) {
        const CBond* bond = BondBetween(result.Atoms(1), 1, type + 1);
        ASSERT_TRUE(bond) << type;
        EXPECT_DOUBLE_EQ(bond->m_Order, orders[type]) << type;
        EXPECT_EQ(bond->m_Type, CBond::TypeForOrder(orders[type])) << type;
    }
}

// A pair listed again from its other end is one bond on each atom, of the
// later line's order, in the place of its first listing.
TEST(ConnectionMDLMolTest, PairListedAgainFromTheOtherEndTakesTheLaterOrder)
{
    // Pair 1-2 comes first as type 2 and returns in the last line as 2-1 with type 3. Atom 1 must
    // end with two bonds, first the triple one to atom 2, then the one to atom 3.
    const QByteArray text = "Twice\n\n\n  3  3\n" + AtomLine("C", 0, 0, 0) + AtomLine("C", 1.3, 0, 0)
        + AtomLine("O", 0, 1.2, 0) + "  1  2  2\n  1  3  1\n  2  1  3\n";
    TextFile file(text, QStringLiteral("twice.mol"));
    MdlResult result = ReadMdl(file.Path());
    ASSERT_FALSE(result.message) << qPrintable(result.message->GetFullText());
    CAtomList* atoms = result.Atoms(1);
    const CBondList& first = atoms->AtomAt(0)->GetBondList();
    ASSERT_EQ(first.CountBonds(false), 2);
    EXPECT_EQ(first.GetBond(0)->m_SecondAtom, atoms->AtomAt(1));
    EXPECT_EQ(first.GetBond(0)->m_Type, CBond::Triple);
    EXPECT_DOUBLE_EQ(first.GetBond(0)->m_Order, 3.0);
    EXPECT_EQ(first.GetBond(1)->m_SecondAtom, atoms->AtomAt(2));
    const CBondList& second = atoms->AtomAt(1)->GetBondList();
    ASSERT_EQ(second.CountBonds(false), 1);
    // The list of an atom names its owner as the first atom, whichever way round the file gave the
    // pair.
    EXPECT_EQ(second.GetBond(0)->m_FirstAtom, atoms->AtomAt(1));
    EXPECT_EQ(second.GetBond(0)->m_SecondAtom, atoms->AtomAt(0));
    EXPECT_EQ(second.GetBond(0)->m_Type, CBond::Triple);
    EXPECT_DOUBLE_EQ(second.GetBond(0)->m_Order, 3.0);
}

// Malformed files fail whole, with the line where reading stopped.
struct MDLFailureCase
{
    const char* name;
    QByteArray text;
    // Counted from 1; 0 means that the message has no line number at all.
    int line;
};

class MDLFailureTest : public testing::TestWithParam<MDLFailureCase>
{
};

TEST_P(MDLFailureTest, FailsWithLineNumberAndFileName)
{
    TextFile file(GetParam().text, QStringLiteral("bad.sdf"));
    MdlResult result = ReadMdl(file.Path());
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->Severity(), CError::Error);
    const QString line
        = GetParam().line > 0 ? QStringLiteral("\nLine Number %1").arg(GetParam().line) : QString();
    EXPECT_EQ(result.message->Text(),
        QStringLiteral("CConnectionMDLMol::ReadMolecule()\n") + FailureText + line
            + QStringLiteral("\nFile:  ") + file.Path());
    // Molecules read before the failure are dropped too: one reaction case has a complete first
    // molecule and still expects no record.
    EXPECT_EQ(result.reader->RecordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, MDLFailureTest,
    testing::Values(MDLFailureCase { "Empty", "", 0 },
        MDLFailureCase { "AtomCountZeroOfV3000",
            "V3000\n  program\n\n  0  0  0     0  0            999 V3000\n"
            "M  V30 BEGIN CTAB\n",
            4 },
        MDLFailureCase { "BondTypeTen", WaterHeader + WaterAtoms + "  1  2 10  0\n  1  3  1  0\n", 8 },
        MDLFailureCase { "BondToItself", WaterHeader + WaterAtoms + "  1  2  1  0\n  3  3  1  0\n", 9 },
        MDLFailureCase { "BondAtomOutOfRange", WaterHeader + WaterAtoms + "  1  4  1  0\n  1  3  1  0\n", 8 },
        MDLFailureCase {
            "UnknownElement", WaterHeader + AtomLine("O", 0, 0, 0) + AtomLine("Qq", 1, 0, 0), 6 },
        MDLFailureCase {
            "CoordinateNoNumber", WaterHeader + "    0.0000       abc    0.1173 O   0\n" + WaterAtoms, 5 },
        MDLFailureCase { "AtomLinesMissing", WaterHeader + AtomLine("O", 0, 0, 0), 4 },
        MDLFailureCase { "BondLinesMissing", WaterHeader + WaterAtoms + "  1  2  1  0\n", 8 },
        MDLFailureCase { "NoCountsLine", "Name\n  program\n", 2 },
        MDLFailureCase { "ReactionWithoutMolecules", "$RXN\n\n\n\n  0  0\n", 5 },
        MDLFailureCase { "ReactionSecondMoleculeMissing",
            "$RXN\n\n\n\n  2  0\n$MOL\n" + WaterHeader + WaterAtoms + "  1  2  1  0\n  1  3  1  0\nM  END\n",
            16 },
        MDLFailureCase { "ReactionWithoutMolLine", "$rxn  \n\n\n\n  1  0\n" + WaterHeader + WaterAtoms, 6 }),
    [](const testing::TestParamInfo<MDLFailureCase>& info) { return std::string(info.param.name); });
