/*
 * Checks the PDB reader and writer end to end. Each reading test makes a file, either a fixture or
 * a text built column by column, and passes it to ReadPdb, which constructs the reader and takes
 * its message; a null message means the atoms and record can be examined. Windows the reader would
 * open are answered by a scoped helper or a hook, so a test can also check what was asked. The
 * writer tests build a molecule in memory, write it, compare the text line by line and read it
 * back.
 */
#include "io/formats/connectionpdb.h"

#include "../textfile.h"
#include "dialogs/common/selectfromlist.h"
#include "io/connection/connectionfactory.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/spacegroup.h"
#include "testsupport.h"
#include "utils/math/mathutil.h"

#include "rbuilder/atoms/symmetryorigin.h"

#include <QFile>
#include <QTreeWidget>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

QString PdbFixture(const char* name)
{
    return QStringLiteral(VELORIX_TEST_DATA_DIR "/io/pdb/") + QLatin1String(name);
}

// Keeps the reader alive beside its message, because the pointers that Atoms and Record return
// belong to the reader's results. Structures are numbered from 1. Neither accessor checks for a
// missing record, so a test first asserts that there is no message.
struct PdbResult
{
    std::unique_ptr<CConnectionPDB_V2> reader;
    std::unique_ptr<CError> message;
    CAtomList* Atoms(int structure = 1) const { return reader->GetResultData(structure)->atomList.get(); }
    CResultData* Record(int structure = 1) const { return reader->GetResultData(structure); }
};

// Construction alone does the reading; no separate call follows. Taking the message moves it into
// the result, where null stands for success. Code 11 is the same one the factory test uses for
// this reader.
PdbResult ReadPdb(const QString& path, int flags)
{
    PdbResult result;
    result.reader = std::make_unique<CConnectionPDB_V2>(path, CFileOpenInfo(path, 11, flags));
    result.message = result.reader->TakeResultMessage();
    return result;
}

// A fixed-column atom line.
QByteArray PdbAtomLine(const char* record, int serial, const char* name, const char* residue, char chain, int number,
                    double x, double y, double z, const char* element)
{
    // The fields add up to 78 characters and a newline, well inside the buffer. Counted from 0,
    // the name starts at 12, the alternate location is the blank at 16, x, y and z start at 30, 38
    // and 46, and the element is right-justified at 76. Tests below overwrite fields at these
    // offsets, so a change of the format must be carried over to them.
    char line[100];
    std::snprintf(line, sizeof line, "%-6s%5d %-4s %3s %c%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s\n", record,
                  serial, name, residue, chain, number, x, y, z, element);
    return QByteArray(line);
}

// An atom without a bond list counts as unbonded, so the list is asked for only after HasBondList.
// The search covers the list of the first atom alone; swapping the arguments checks the opposite
// direction.
const CBond* PdbBondBetween(const CAtom* a, const CAtom* b)
{
    return a->HasBondList() ? a->GetBondList().FindBond(b, 0) : nullptr;
}

struct ElementCase
{
    const char* element; // columns 77-78
    const char* name;    // columns 13-14
    const char* residue;
    // Atomic number, or 0 when neither field yields an element.
    int expected;
};

class PDBElementTest : public ::testing::TestWithParam<ElementCase>
{
};

// ElementOfAtomLine is static, so the rule is tested on bare fields without any file. The same
// name "CA" must give 6 in ALA and 20 in LIG, which shows that the residue takes part in the
// decision.
TEST_P(PDBElementTest, ElementFromFieldNameAndResidue)
{
    const ElementCase& c = GetParam();
    EXPECT_EQ(CConnectionPDB_V2::ElementOfAtomLine(c.element, c.name, QLatin1String(c.residue)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PDBElementTest,
    ::testing::Values(ElementCase{ "", "CA", "ALA", 6 },    // alpha carbon of a standard residue
                      ElementCase{ "", "CA", "LIG", 20 },   // calcium elsewhere
                      ElementCase{ "", " C", "LIG", 6 },    // right-justified name
                      ElementCase{ " C", "FE", "HEM", 6 },  // right-justified element field decides
                      ElementCase{ "C ", "FE", "HEM", 26 }, // left-justified one is ignored
                      ElementCase{ "", "1H", "ALA", 1 },    // digit before the letter
                      ElementCase{ "", "  ", "LIG", 0 }));

TEST(ConnectionPDBTest, FactoryMakesTheReaderForCodeEleven)
{
    const QString path = PdbFixture("dipeptide.pdb");
    // The code is given twice, to the factory and in the open info; the cast below proves which
    // class it selects.
    std::unique_ptr<CConnection> connection = NewConnection(11, path, CFileOpenInfo(path, 11, 0x20), true);
    ASSERT_TRUE(dynamic_cast<CConnectionPDB_V2*>(connection.get()));
    EXPECT_FALSE(connection->TakeResultMessage());
}

TEST(ConnectionPDBTest, DipeptideWithResidueBondingLayersTitleAndNoPlaceholderCell)
{
    testsupport::ScopedModalAnswers answers;
    PdbResult result = ReadPdb(PdbFixture("dipeptide.pdb"), CConnectionPDB_V2::StandardBonding | CConnectionPDB_V2::LoadUnitCell);
    // The streamed text is evaluated only when the assertion fails, that is when there is a
    // message to dereference. The same holds for indexing the list of questions below.
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    // The placeholder cell warns of nothing.
    EXPECT_TRUE(answers.Asked().empty()) << qPrintable(answers.Asked()[0].caption + answers.Asked()[0].text);
    CAtomList* atoms = result.Atoms();
    ASSERT_EQ(atoms->Count(), 11);
    EXPECT_FALSE(result.Record()->pbcData);
    EXPECT_EQ(result.Record()->title, QLatin1String("ALANINE DIPEPTIDE"));
    // Fewer than 500 atoms, none High: all become High.
    EXPECT_EQ(atoms->CountAtomsInLayer(CONIOMData::High), 11);

    const CAtom* n1 = atoms->AtomAt(0);
    const CAtom* ca1 = atoms->AtomAt(1);
    const CAtom* c1 = atoms->AtomAt(2);
    const CAtom* o1 = atoms->AtomAt(3);
    const CAtom* n2 = atoms->AtomAt(5);
    EXPECT_EQ(ca1->AtomicNumber(), 6);
    ASSERT_TRUE(PdbBondBetween(n1, ca1));
    EXPECT_EQ(PdbBondBetween(c1, o1)->m_Type, CBond::Double);
    ASSERT_TRUE(PdbBondBetween(c1, n2));
    EXPECT_EQ(PdbBondBetween(n2, c1)->m_Type, CBond::Single);
    // All nine bonds lie among the first ten atoms, since the eleventh, the water, has none.
    EXPECT_EQ(atoms->BondCount(false), 9);
    EXPECT_EQ(atoms->AtomAt(10)->GetBondList().CountBonds(false), 0); // water, left to distance bonding
    EXPECT_EQ(atoms->AtomAt(6)->GetPDBData().m_ResidueNumber, 2);
    EXPECT_EQ(atoms->GetPDBData().ResidueCount(), 3);
}

TEST(ConnectionPDBTest, WithoutStandardBondingOnlyConectBondsAndWaterSkipped)
{
    // Leaving out the water takes the count from 11 to 10. The nine bonds of the previous test
    // vanish with the StandardBonding flag, so they came from residue bonding and not from CONECT
    // lines.
    PdbResult result = ReadPdb(PdbFixture("dipeptide.pdb"), CConnectionPDB_V2::SkipWater);
    ASSERT_FALSE(result.message);
    EXPECT_EQ(result.Atoms()->Count(), 10);
    EXPECT_EQ(result.Atoms()->BondCount(false), 0);
}

TEST(ConnectionPDBTest, ChosenModelAndTitleAndTheTwoRefusals)
{
    // The hook plays the user: it drops any selection already in the window, picks the second row
    // (index 1) and returns the code of the Okay button.
    SetSelectFromListAnswerHook([](CSelectFromList& window) {
        window.listView()->clearSelection();
        window.listView()->topLevelItem(1)->setSelected(true);
        return int(CSelectFromList::Okay);
    });
    PdbResult chosen = ReadPdb(PdbFixture("models.pdb"), 0);
    ASSERT_FALSE(chosen.message);
    // Just the chosen model becomes a record, so the second model of the file is structure 1 of
    // the result.
    EXPECT_EQ(chosen.reader->RecordCount(), 1);
    EXPECT_EQ(chosen.Atoms()->Count(), 2);
    EXPECT_DOUBLE_EQ(chosen.Atoms()->AtomAt(0)->Position()[0], 1.0);
    // The MODEL line is appended to the file's title, which tells the models apart once loaded.
    EXPECT_EQ(chosen.Record()->title, QLatin1String("TWO MODELS\nMODEL        2"));

    // Okay with nothing selected is reported with its own text, unlike Cancel below, which gives a
    // message of Information severity.
    SetSelectFromListAnswerHook([](CSelectFromList& window) {
        window.listView()->clearSelection();
        return int(CSelectFromList::Okay);
    });
    PdbResult none = ReadPdb(PdbFixture("models.pdb"), 0);
    ASSERT_TRUE(none.message);
    EXPECT_TRUE(none.message->Text().contains(
        QLatin1String("Reading PDB File\nMultiple models in PDB file.  User selected none.")));

    SetSelectFromListAnswerHook([](CSelectFromList&) { return int(CSelectFromList::Cancelled); });
    PdbResult cancelled = ReadPdb(PdbFixture("models.pdb"), 0);
    ASSERT_TRUE(cancelled.message);
    EXPECT_EQ(cancelled.message->Severity(), CError::Information);
    // Removes the hook so that it does not answer windows opened by later tests.
    SetSelectFromListAnswerHook(nullptr);
}

TEST(ConnectionPDBTest, UnbalancedModelLinesAreFatal)
{
    // One MODEL line and no ENDMDL. The atom line itself is well formed, so the refusal can come
    // only from the unequal pair.
    TextFile file("MODEL        1\n" + PdbAtomLine("ATOM", 1, "CA", "ALA", 'A', 1, 0, 0, 0, "C"));
    PdbResult result = ReadPdb(file.Path(), 0);
    ASSERT_TRUE(result.message);
    EXPECT_TRUE(result.message->Text().contains(QLatin1String("Reading PDB File\nBad MODEL/ENDMDL records")));
}

TEST(ConnectionPDBTest, BiologicalUnitReplicatesChainsAndTheirConectBonds)
{
    PdbResult result = ReadPdb(PdbFixture("biounit.pdb"), CConnectionPDB_V2::LoadBiologicalUnit);
    ASSERT_FALSE(result.message);
    CAtomList* atoms = result.Atoms();
    // The matrices are kept whether or not they are applied: the read without the flag at the end
    // of this test also finds four, but has 3 atoms instead of 9.
    EXPECT_EQ(atoms->GetPDBData().BioMatrixCount(), 4);
    ASSERT_EQ(atoms->Count(), 9);
    // The second block applied to chain A gives chain C at x = 20 - x.
    const CAtom* copy = atoms->AtomAt(3);
    EXPECT_EQ(copy->GetPDBData().m_ChainID, 'C');
    EXPECT_EQ(copy->GetPDBData().m_BioUnitOperation, 0);
    // The source atom lies at x = 1, so the operation gives 20 - 1 = 19.
    EXPECT_DOUBLE_EQ(copy->Position()[0], 19.0);
    // The CONECT pair in the asymmetric unit and in both copies of chain A.
    EXPECT_TRUE(PdbBondBetween(atoms->AtomAt(0), atoms->AtomAt(1)));
    EXPECT_TRUE(PdbBondBetween(atoms->AtomAt(3), atoms->AtomAt(4)));
    EXPECT_TRUE(PdbBondBetween(atoms->AtomAt(6), atoms->AtomAt(7)));
    // Copied bonds must join atoms of the same copy. A CONECT pair resolved by serial number alone
    // could tie an original atom to a copied one.
    EXPECT_FALSE(PdbBondBetween(atoms->AtomAt(0), atoms->AtomAt(4)));

    PdbResult asymmetric = ReadPdb(PdbFixture("biounit.pdb"), 0);
    EXPECT_EQ(asymmetric.Atoms()->Count(), 3);
    EXPECT_EQ(asymmetric.Atoms()->GetPDBData().BioMatrixCount(), 4);
}

TEST(ConnectionPDBTest, ConectBondTypeFromDistanceCappedByElements)
{
    auto read = [](int element, const char* symbol) {
        // Both calls place the atoms at 0.85 of the sum of the bond radii, so the relative
        // distance is equal and only the element can explain the different bond types: double for
        // oxygen, single for hydrogen.
        const double sum = ElementBondRadius(6) + ElementBondRadius(element);
        TextFile file(PdbAtomLine("HETATM", 1, "C1", "LIG", 'A', 1, 0, 0, 0, "C")
                      + PdbAtomLine("HETATM", 2, "X2", "LIG", 'A', 1, 0.85 * sum, 0, 0, symbol) + "CONECT    1    2\n");
        // No flags are set, so the bond has to come from the CONECT line, whose 1 and 2 are the
        // serial numbers of the two atom lines.
        PdbResult result = ReadPdb(file.Path(), 0);
        const CBond* bond = PdbBondBetween(result.Atoms()->AtomAt(0), result.Atoms()->AtomAt(1));
        // -1 marks a missing bond, so that case fails the comparison instead of dereferencing
        // null.
        return bond ? bond->m_Type : -1;
    };
    EXPECT_EQ(read(8, "O"), CBond::Double);
    EXPECT_EQ(read(1, "H"), CBond::Single);
}

TEST(ConnectionPDBTest, UnitCellImagesOnlyOnRequest)
{
    PdbResult cell = ReadPdb(PdbFixture("crystal.pdb"), CConnectionPDB_V2::LoadUnitCell);
    ASSERT_FALSE(cell.message) << qPrintable(cell.message->Text());
    ASSERT_TRUE(cell.Record()->pbcData);
    // One atom in the file becomes four in the cell. The last image points back to the atom it was
    // generated from, which stays first in the list.
    EXPECT_EQ(cell.Atoms()->Count(), 4);
    EXPECT_EQ(cell.Atoms()->AtomAt(3)->GetSymmetryOrigin().m_FirstSource, cell.Atoms()->AtomAt(0));

    PdbResult plain = ReadPdb(PdbFixture("crystal.pdb"), 0);
    EXPECT_FALSE(plain.Record()->pbcData);
    EXPECT_EQ(plain.Atoms()->Count(), 1);
}

// The space-group symbol of a CRYST1 line fills columns 56-66; read from
// column 55 for ten characters, "P 21 21 21" would lose its last digit and
// build the cell with the operations of P 21 21 2.
struct PdbCrystalSymbolCase
{
    const char* symbol;
    double beta;
    bool trailingCut; // the line ends after the symbol, as editors leave it
    // Expected space group number, for example 19 for "P 21 21 21"; the shortened symbol "P 21 21
    // 2" would give another one.
    int number;
};

class PDBCrystalSymbolTest : public ::testing::TestWithParam<PdbCrystalSymbolCase>
{
};

TEST_P(PDBCrystalSymbolTest, SymbolComesFromItsColumns)
{
    char line[100];
    // Counted from 0, the three lengths take 6 to 32, the angles 33 to 53, a blank 54, and the
    // symbol 55 to 65, padded to eleven characters. The number 4 follows at 66 to 69.
    std::snprintf(line, sizeof line, "CRYST1%9.3f%9.3f%9.3f%7.2f%7.2f%7.2f %-11s%4d\n", 10.0, 11.0, 12.0, 90.0,
                  GetParam().beta, 90.0, GetParam().symbol, 4);
    QByteArray cryst(line);
    // Cuts right behind the symbol: for "P 21 21 21" that leaves 55 + 10 = 65 characters, one
    // short of the full width of the field. The reader must accept a line that ends there.
    if (GetParam().trailingCut)
        cryst = cryst.left(55 + int(qstrlen(GetParam().symbol))) + '\n';
    TextFile file(cryst + PdbAtomLine("HETATM", 1, "NA", "NA", 'A', 1, 1.0, 2.0, 3.0, "NA"));
    testsupport::ScopedModalAnswers answers;
    PdbResult result = ReadPdb(file.Path(), CConnectionPDB_V2::LoadUnitCell);
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    // A symbol that is understood raises no question, with or without the rest of the line.
    EXPECT_TRUE(answers.Asked().empty());
    ASSERT_TRUE(result.Record()->pbcData);
    const CSpaceGroup* group = result.Record()->pbcData->ActiveSpaceGroupRecord(3);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->m_number, GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Symbols, PDBCrystalSymbolTest,
                         ::testing::Values(PdbCrystalSymbolCase { "P 21 21 21", 90.0, false, 19 },
                                           PdbCrystalSymbolCase { "P 21 21 21", 90.0, true, 19 },
                                           PdbCrystalSymbolCase { "P 1 21 1", 100.0, false, 4 },
                                           PdbCrystalSymbolCase { "C 1 2 1", 100.0, true, 5 }));

TEST(ConnectionPDBTest, BadAtomLinesAlternateLocationsAndDuplicates)
{
    QByteArray shortLine = PdbAtomLine("ATOM", 2, "CB", "ALA", 'A', 1, 1, 0, 0, "C");
    // The replacement is exactly eight characters long, so the later columns keep their places and
    // the bad number is the sole defect. The line number in the expected text counts from 1 in the
    // file.
    shortLine.replace(46, 8, "   x.yyy"); // z does not scan
    TextFile bad(PdbAtomLine("ATOM", 1, "CA", "ALA", 'A', 1, 0, 0, 0, "C") + shortLine);
    PdbResult fatal = ReadPdb(bad.Path(), 0);
    ASSERT_TRUE(fatal.message);
    EXPECT_TRUE(fatal.message->Text().contains(
        QLatin1String("Parsing PDB File\nBad atomic data in PDB file:  load canceled\nLine Number 2")))
        << qPrintable(fatal.message->Text());

    // The C library reads these as numbers, but they are no position.
    for (const char* field : { "     nan", "    -inf" }) {
        QByteArray notFinite = PdbAtomLine("ATOM", 2, "CB", "ALA", 'A', 1, 1, 0, 0, "C");
        // Offset 38 is the y field; both texts are padded to its eight characters.
        notFinite.replace(38, 8, field);
        TextFile file(PdbAtomLine("ATOM", 1, "CA", "ALA", 'A', 1, 0, 0, 0, "C") + notFinite);
        PdbResult refused = ReadPdb(file.Path(), 0);
        ASSERT_TRUE(refused.message) << field;
        EXPECT_TRUE(refused.message->Text().contains(
            QLatin1String("Parsing PDB File\nBad atomic data in PDB file:  load canceled\nLine Number 2")))
            << qPrintable(refused.message->Text());
    }

    QByteArray alternate = PdbAtomLine("ATOM", 2, "CB", "ALA", 'A', 1, 1.5, 0, 0, "C");
    // Offset 16 is the alternate location column, which PdbAtomLine leaves blank. The first atom
    // keeps its blank and survives, while the atom marked B is dropped.
    alternate[16] = 'B';
    TextFile withAlternate(PdbAtomLine("ATOM", 1, "CA", "ALA", 'A', 1, 0, 0, 0, "C") + alternate);
    {
        testsupport::ScopedModalAnswers answers({ QMessageBox::Ok });
        PdbResult kept = ReadPdb(withAlternate.Path(), 0);
        ASSERT_FALSE(kept.message);
        EXPECT_EQ(kept.Atoms()->Count(), 1);
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].text,
                  QLatin1String("Alternate atom location specified in PDB file.  Will keep only the 'A' atom."));
    }
    {
        // The same file with the other button: Cancel gives up the whole read instead of dropping
        // the atom.
        testsupport::ScopedModalAnswers answers({ QMessageBox::Cancel });
        PdbResult refused = ReadPdb(withAlternate.Path(), 0);
        ASSERT_TRUE(refused.message);
        EXPECT_TRUE(refused.message->Text().contains(
            QLatin1String("Parsing PDB File\nUndesired alternate atom location specified in PDB file")));
    }
}

// The expected serial numbers follow from the order of writing: the two chain atoms take 1 and 2,
// the TER line takes 3, and the oxygen and hydrogen become 4 and 5. The CONECT lines must use
// these numbers and not positions in the atom list.
TEST(ConnectionPDBTest, WriterChainsTerLigandAndConectBeforeEnd)
{
    CMolecule molecule;
    CAtomList* atoms = molecule.GetAtomList();
    for (int i = 0; i < 2; ++i) {
        auto* atom = new CAtom(6, 1.5 * i, 0, 0);
        CPDBAtomData pdb;
        pdb.m_AtomName = i == 0 ? QStringLiteral("CA") : QStringLiteral("CB");
        pdb.m_ResidueName = QStringLiteral("ALA");
        pdb.m_ChainID = 'A';
        pdb.m_ResidueNumber = 1;
        atom->SetPDBData(pdb);
        atoms->AddAtom(atom, false, false);
    }
    // These two atoms get no PDB data, which is why they are expected as HETATM lines after the
    // TER, with blank residue name and chain and residue number 0.
    atoms->AddAtom(new CAtom(8, 5, 0, 0), false, false);
    atoms->AddAtom(new CAtom(1, 6, 0, 0), false, false);
    // A bond is stored once in the list of each partner, so it is added in both directions. The
    // list is copied, extended and set back on the atom, and the two directions appear in the file
    // as two CONECT lines.
    CBondList bonds(atoms->AtomAt(2)->GetBondList());
    bonds.AddBond(atoms->AtomAt(2), atoms->AtomAt(3), CBond::Single, 0);
    atoms->AtomAt(2)->SetBondList(bonds);
    CBondList back(atoms->AtomAt(3)->GetBondList());
    back.AddBond(atoms->AtomAt(3), atoms->AtomAt(2), CBond::Single, 0);
    atoms->AtomAt(3)->SetBondList(back);

    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("out.pdb")).toLocal8Bit();
    // A null result means success. Each line of the title becomes a TITLE record, numbered from
    // the second one on.
    ASSERT_FALSE(CConnection::WritePDB(path.constData(), QStringLiteral("First\nSecond"), &molecule));
    QFile file(QString::fromLocal8Bit(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 11);
    EXPECT_EQ(lines[0], QByteArray("TITLE      First"));
    EXPECT_EQ(lines[1], QByteArray("TITLE    2 Second"));
    EXPECT_TRUE(lines[2].startsWith("REMARK   1 File created by "));
    // The name CA starts in column 14, leaving column 13 blank, because its element has a single
    // letter; in columns 13-14 it could be taken for calcium. The element itself is
    // right-justified in columns 77-78.
    EXPECT_EQ(lines[3], QByteArray("ATOM      1  CA  ALA A   1       0.000   0.000   0.000                       C"));
    EXPECT_TRUE(lines[4].startsWith("ATOM      2  CB  ALA A   1"));
    EXPECT_EQ(lines[5], QByteArray("TER       3      ALA A   1"));
    EXPECT_EQ(lines[6].left(26), QByteArray("HETATM    4  O           0"));
    EXPECT_EQ(lines[7].left(16), QByteArray("HETATM    5  H  "));
    EXPECT_EQ(lines[8], QByteArray("CONECT    4    5"));
    EXPECT_EQ(lines[9], QByteArray("CONECT    5    4"));
    EXPECT_EQ(lines[10], QByteArray("END"));

    // Read back: the ligand bond survives through CONECT.
    PdbResult again = ReadPdb(QString::fromLocal8Bit(path), 0);
    // TER yields no atom, so serials 4 and 5 come back as list positions 2 and 3.
    ASSERT_FALSE(again.message);
    EXPECT_EQ(again.Atoms()->Count(), 4);
    EXPECT_TRUE(PdbBondBetween(again.Atoms()->AtomAt(2), again.Atoms()->AtomAt(3)));
}

TEST(ConnectionPDBTest, WriterRefusesAnEmptyMoleculeAndAnUnwritablePath)
{
    CMolecule empty;
    std::unique_ptr<CError> error = CConnection::WritePDB("/tmp/never.pdb", QString(), &empty);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Text(), QLatin1String("Cannot write requested PDB file:  no atoms."));
    CMolecule one;
    // With one atom the molecule passes the check for emptiness, so the failure comes from opening
    // the file.
    one.GetAtomList()->AddAtom(new CAtom(6, 0, 0, 0), false, false);
    error = CConnection::WritePDB("/nonexistent-dir/x.pdb", QString(), &one);
    ASSERT_TRUE(error);
    // Compares just the start, since the text after the blank line is not fixed here.
    EXPECT_TRUE(error->Text().startsWith(QLatin1String("Cannot open file for writing PDB data:\n\n")));
}

} // namespace
