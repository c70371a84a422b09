/*
 * Checks the files that CConnection::WriteMDLMol and WriteSybylMol2 produce, byte for byte and by
 * reading them back, and what happens when they cannot write. MakeMolecule builds the input in
 * memory, a test saves it into its own temporary directory, and Contents or a reader then looks at
 * the result. Both writers return an error object, so a null pointer means the save succeeded.
 * Atoms of element 110 are dummies that the writers skip, which renumbers the atoms after them and
 * drops their bonds. Failed saves must leave the path as it was.
 */
#include "io/connection/connection.h"
#include "io/formats/connectionmdlmol.h"
#include "io/formats/connectionsybylmol2.h"
#include "io/results/resultdata.h"
#include "main/app/product.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"

#include "filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct AtomInput
{
    int element;
    double x, y, z;
};

struct BondInput
{
    int first; // 1-based positions in the list
    int second;
    // One of the CBond constants, not a type number of either file format.
    int type;
};

// A molecule whose current atoms are the given ones, bonded as given.
std::unique_ptr<CMolecule> MakeMolecule(
    const std::vector<AtomInput>& atoms, const std::vector<BondInput>& bonds)
{
    auto molecule = std::make_unique<CMolecule>();
    CAtomList* list = molecule->GetAtomList();
    // Reset has to come first, since it gives the list the atoms that AtomAt then fills in.
    list->Reset(int(atoms.size()));
    for (std::size_t i = 0; i < atoms.size(); ++i)
        list->AtomAt(int(i))->Set(atoms[i].element, atoms[i].x, atoms[i].y, atoms[i].z);
    for (const BondInput& bond : bonds) {
        CAtom* a = list->AtomAt(bond.first - 1);
        CAtom* b = list->AtomAt(bond.second - 1);
        // A bond is kept by both of its atoms. Each gets an entry with itself as the first atom
        // and its partner as the second, the same layout the MDL reader produces.
        for (CAtom* owner : { a, b }) {
            // This is a local copy, so the added bond reaches the atom only through SetBondList.
            CBondList bondList = owner->GetBondList();
            bondList.AddBond(owner, owner == a ? b : a, bond.type, 0);
            owner->SetBondList(bondList);
        }
    }
    return molecule;
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one in a failed
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// C, a dummy atom, O, H: the dummy atom and its bond are left out.
std::unique_ptr<CMolecule> MethanolPiece()
{
    // Once the dummy at position 2 is gone, O moves from 3 to 2 and H from 4 to 3. Bond 1-3 is
    // then written as 1-2 and bond 3-4 as 2-3. The last coordinate has five decimals to show the
    // rounding to four.
    return MakeMolecule(
        { { 6, 0.0, 0.0, 0.0 }, { 110, 5.0, 5.0, 5.0 }, { 8, 1.43, 0.0, 0.0 }, { 1, 1.75, 0.89, -0.12345 } },
        { { 1, 2, CBond::Single }, { 1, 3, CBond::Single }, { 3, 4, CBond::WeakSingle } });
}

} // namespace

TEST(ConnectionMolWritersTest, MDLFileLeavesOutDummyAtomsAndEndsWithEndLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("piece.mol"));
    auto molecule = MethanolPiece();
    ASSERT_FALSE(CConnection::WriteMDLMol(path, QStringLiteral("First line\nsecond line"), molecule.get()));
    // Only the first line of the title is kept, as a second one would push the counts line out of
    // its fixed fourth place. The counts are those of what is written, 3 atoms and 2 bonds, not
    // the 4 and 3 of the molecule. The weak single bond goes out as type 9, which the reader turns
    // into order 0.5.
    const QByteArray expected = "First line\n"
                                "\n"
                                "Created by "
        + ProductFullVersionString().toLatin1() + "\n"
        + "  3  2  0  0  0  0  0  0  0  0  0    0\n"
          "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
          "    1.4300    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
          "    1.7500    0.8900   -0.1235 H   0  0  0  0  0  0  0  0  0  0  0  0\n"
          "  1  2  1  0  0  0  0\n"
          "  2  3  9  0  0  0  0\n"
          "M  END\n";
    EXPECT_EQ(Contents(path), expected) << Contents(path).constData();
}

TEST(ConnectionMolWritersTest, TitleIsCutToItsColumns)
{
    QTemporaryDir dir;
    auto molecule = MethanolPiece();
    const QString title(100, QLatin1Char('t'));
    const QString mol = dir.filePath(QStringLiteral("long.mol"));
    const QString mol2 = dir.filePath(QStringLiteral("long.mol2"));
    ASSERT_FALSE(CConnection::WriteMDLMol(mol, title, molecule.get()));
    ASSERT_FALSE(CConnection::WriteSybylMol2(mol2, title, molecule.get()));
    // The limit applies to the whole line: 80 characters of title in the Mol file, but 78 in the
    // Mol2 file, where "# " takes the first two.
    EXPECT_EQ(Contents(mol).split('\n').front(), QByteArray(80, 't'));
    EXPECT_EQ(Contents(mol2).split('\n').front(), "# " + QByteArray(78, 't'));
}

TEST(ConnectionMolWritersTest, Mol2FileHasItsHeaderAtomAndBondLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("piece.mol2"));
    auto molecule = MethanolPiece();
    ASSERT_FALSE(CConnection::WriteSybylMol2(path, QStringLiteral("Piece\nmore"), molecule.get()));
    // The title appears only in the leading comment; the molecule record carries the fixed text
    // "Molecule Name". Atom names join the symbol and the written position, so oxygen, third in
    // the molecule, is O2. The weak single bond is written as Wk.
    const QByteArray expected = "# Piece\n"
                                "# Created by "
        + ProductFullVersionString().toLatin1() + "\n"
        + "#\n\n#\n#\n\n"
          "@<TRIPOS>MOLECULE\n"
          "Molecule Name\n"
          "3 2\n"
          "SMALL\n"
          "NO_CHARGES\n\n\n"
          "@<TRIPOS>ATOM\n"
          "1 C1     0.0000     0.0000     0.0000 C\n"
          "2 O2     1.4300     0.0000     0.0000 O\n"
          "3 H3     1.7500     0.8900    -0.1235 H\n"
          "@<TRIPOS>BOND\n"
          "1 1 2 1\n"
          "2 2 3 Wk\n";
    EXPECT_EQ(Contents(path), expected) << Contents(path).constData();
}

// The title line is a comment: a record-type marker in it must not start a
// molecule when the file is read again.
TEST(ConnectionMolWritersTest, Mol2TitleHoldingAMarkerReadsBackAsOneMolecule)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marker.mol2"));
    auto molecule = MethanolPiece();
    ASSERT_FALSE(
        CConnection::WriteSybylMol2(path, QStringLiteral("copy of @<tripos>molecule"), molecule.get()));
    // A space after the @ breaks the marker while the rest of the title stays readable. The marker
    // is in lower case here, so the writer must look for it without regard to case.
    EXPECT_TRUE(Contents(path).startsWith("# copy of @ <tripos>molecule\n")) << Contents(path).constData();
    CConnectionSybylMol2 reader(path, CFileOpenInfo(path, 20, 0));
    std::unique_ptr<CError> message = reader.TakeResultMessage();
    ASSERT_FALSE(message) << qPrintable(message->Text());
    ASSERT_EQ(reader.StructureCount(), 1);
    EXPECT_EQ(reader.GetResultData(1)->atomList->Count(), 3);
}

// Without an atom that is written, nothing is written and an old file stays.
TEST(ConnectionMolWritersTest, NoAtomsReportsAndLeavesFileAlone)
{
    QTemporaryDir dir;
    // Two ways to have nothing to write: a list whose one atom is a dummy, and a molecule that was
    // given no atoms. Both must give the same error.
    auto onlyDummy = MakeMolecule({ { 110, 0, 0, 0 } }, {});
    CMolecule empty;
    const QString path = dir.filePath(QStringLiteral("old.mol"));
    for (CMolecule* molecule : { onlyDummy.get(), &empty }) {
        std::unique_ptr<CError> error = CConnection::WriteMDLMol(path, QString(), molecule);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Text(), QStringLiteral("Cannot write requested MDL Mol file:  no atoms."));
        EXPECT_EQ(error->Severity(), CError::Error);
        EXPECT_EQ(error->Source(), QStringLiteral("CConnection::WriteMDLMol()"));
        // Checked after each writer, since a file created before the atoms were counted would be
        // left behind empty.
        EXPECT_FALSE(QFile::exists(path));
        error = CConnection::WriteSybylMol2(path, QString(), molecule);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Text(), QStringLiteral("Cannot write requested Sybyl Mol2 file:  no atoms."));
        EXPECT_FALSE(QFile::exists(path));
    }
    {
        // The block closes the file, so its contents are on disk before the writer is called on
        // the same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents\n");
    }
    EXPECT_TRUE(CConnection::WriteMDLMol(path, QString(), &empty));
    EXPECT_EQ(Contents(path), QByteArray("old contents\n"));
}

TEST(ConnectionMolWritersTest, UnwritablePathNamesTheFile)
{
    QTemporaryDir dir;
    auto molecule = MethanolPiece();
    // The temporary directory has no subdirectory "missing", so the file cannot be created; the
    // writers are not expected to make the directory.
    const QString path = dir.filePath(QStringLiteral("missing/piece.mol"));
    std::unique_ptr<CError> error = CConnection::WriteMDLMol(path, QString(), molecule.get());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Text(), QStringLiteral("Cannot open file for writing MDL Mol data:\n\n") + path);
    error = CConnection::WriteSybylMol2(path, QString(), molecule.get());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Text(), QStringLiteral("Cannot open file for writing Sybyl Mol2 data:\n\n") + path);
}

// A molecule of a few kilobytes waits in the file's buffer until the save
// ends; a disk that fills then must leave the old file, not a cut one, and
// the save must say it failed.
TEST(ConnectionMolWritersTest, SaveCutShortByAFullDiskKeepsTheOldFileAndSaysSo)
{
    QTemporaryDir dir;
    // An atom line is 70 bytes with its line end, so 100 atoms give about 7000 bytes, few enough
    // to stay buffered until the end of the save.
    std::vector<AtomInput> atoms(100, AtomInput { 6, 0, 0, 0 });
    for (std::size_t i = 0; i < atoms.size(); ++i)
        atoms[i].x = 1.5 * double(i);
    auto molecule = MakeMolecule(atoms, {});
    const QString path = dir.filePath(QStringLiteral("old.mol"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents\n");
    }
    // Declared outside the block so that it outlives the limit.
    std::unique_ptr<CError> error;
    {
        // The limit covers the save alone. The old file is written before it starts, and the
        // checks run after it has ended.
        testsupport::ScopedFileSizeLimit fullDisk;
        error = CConnection::WriteMDLMol(path, QString(), molecule.get());
    }
    ASSERT_TRUE(error);
    // The text is the same as for a path that cannot be opened, so it does not tell the two causes
    // apart.
    EXPECT_EQ(error->Text(), QStringLiteral("Cannot open file for writing MDL Mol data:\n\n") + path);
    EXPECT_EQ(Contents(path), QByteArray("old contents\n"));
    // Hidden entries are listed too, so a temporary file left by the failed save would show up
    // whatever its name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{ QStringLiteral("old.mol") });
}

TEST(ConnectionMolWritersTest, MoreAtomsThanTheCountColumnsHoldAreRefused)
{
    QTemporaryDir dir;
    // The counts line has three columns per number, which hold at most 999. The largest x is 1.5 *
    // 999 = 1498.5 and fits its columns, so the refusal can only come from the number of atoms.
    std::vector<AtomInput> atoms(1000, AtomInput { 6, 0, 0, 0 });
    for (std::size_t i = 0; i < atoms.size(); ++i)
        atoms[i].x = 1.5 * double(i);
    auto molecule = MakeMolecule(atoms, {});
    const QString path = dir.filePath(QStringLiteral("big.mol"));
    std::unique_ptr<CError> error = CConnection::WriteMDLMol(path, QString(), molecule.get());
    ASSERT_TRUE(error);
    EXPECT_FALSE(QFile::exists(path));
}

// A coordinate is written only when its text fits the ten columns: a minus
// sign takes one, so -10000 does not fit although 99999.9999 does.
struct CoordinateCase
{
    double value;
    bool fits;
};

class MDLCoordinateColumnsTest : public testing::TestWithParam<CoordinateCase>
{
};

TEST_P(MDLCoordinateColumnsTest, WrittenOnlyWhenTheColumnsHoldIt)
{
    QTemporaryDir dir;
    const CoordinateCase& c = GetParam();
    // The value under test is on the second atom, after one that fits, so a writer that checked
    // coordinates while already writing the file would leave a partial one. It is used for x and z
    // with a short y between them, so a shifted column would also spoil a neighbour.
    auto molecule = MakeMolecule({ { 6, 0.0, 1.0, 2.0 }, { 8, c.value, 0.5, c.value } }, {});
    const QString path = dir.filePath(QStringLiteral("far.mol"));
    std::unique_ptr<CError> error = CConnection::WriteMDLMol(path, QStringLiteral("Far"), molecule.get());
    if (!c.fits) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Source(), QStringLiteral("CConnection::WriteMDLMol()"));
        EXPECT_FALSE(QFile::exists(path));
        return;
    }
    ASSERT_FALSE(error) << qPrintable(error->Text());
    CConnectionMDLMol reader(path, CFileOpenInfo(path, 19, 0));
    std::unique_ptr<CError> message = reader.TakeResultMessage();
    ASSERT_FALSE(message) << qPrintable(message->Text());
    const CAtomList* list = reader.GetResultData(1)->atomList.get();
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->AtomAt(1)->AtomicNumber(), 8);
    // Half a unit of the fourth decimal is the most that rounding can change.
    EXPECT_NEAR(list->AtomAt(1)->Position()[0], c.value, 0.00005);
    EXPECT_NEAR(list->AtomAt(1)->Position()[1], 0.5, 0.00005);
    EXPECT_NEAR(list->AtomAt(1)->Position()[2], c.value, 0.00005);
}

// With four decimals, 99999.9999 and -9999.9999 are both exactly ten characters long. -10000.0000,
// -12345.6780 and 100000.0000 are eleven.
INSTANTIATE_TEST_SUITE_P(Values, MDLCoordinateColumnsTest,
    testing::Values(CoordinateCase { 99999.9999, true }, CoordinateCase { -9999.9999, true },
        CoordinateCase { -10000.0, false }, CoordinateCase { -12345.678, false },
        CoordinateCase { 100000.0, false }));

// What is written reads back: elements, coordinates to four decimals, bonds
// and their types, through both formats.
TEST(ConnectionMolWritersTest, WrittenFilesReadBack)
{
    QTemporaryDir dir;
    // The dummy stands before the sulphur, so sulphur moves from position 6 to 5 in the files. The
    // hydrogen's z of 0.00004 is written as zero, which is still within the tolerance below.
    const std::vector<AtomInput> atoms = { { 6, 0.123456, -1.0, 2.5 }, { 8, 1.2, 0.0, 0.0 },
        { 7, -1.3, 0.4, 0.0 }, { 1, 0.0, 1.1, 0.00004 }, { 110, 9.0, 9.0, 9.0 }, { 16, 2.0, 2.0, 2.0 } };
    // The bond 3-5 leads to the dummy and disappears. Bonds 3-6 and 2-6 lead to sulphur and come
    // back as 3-5 and 2-5.
    const std::vector<BondInput> bonds
        = { { 1, 2, CBond::Double }, { 1, 3, CBond::Aromatic }, { 1, 4, CBond::Single },
              { 3, 5, CBond::Single }, { 3, 6, CBond::Triple }, { 2, 6, CBond::WeakSingle } };
    auto molecule = MakeMolecule(atoms, bonds);
    const QString mol = dir.filePath(QStringLiteral("round.mol"));
    const QString mol2 = dir.filePath(QStringLiteral("round.mol2"));
    ASSERT_FALSE(CConnection::WriteMDLMol(mol, QStringLiteral("Round trip"), molecule.get()));
    ASSERT_FALSE(CConnection::WriteSybylMol2(mol2, QStringLiteral("Round trip"), molecule.get()));

    CConnectionMDLMol mdl(mol, CFileOpenInfo(mol, 19, 0));
    CConnectionSybylMol2 sybyl(mol2, CFileOpenInfo(mol2, 20, 0));
    for (CConnection* reader : std::initializer_list<CConnection*> { &mdl, &sybyl }) {
        std::unique_ptr<CError> message = reader->TakeResultMessage();
        ASSERT_FALSE(message) << qPrintable(message->Text());
        CResultData* record = reader->GetResultData(1);
        // The Mol2 reader takes the title from the molecule record, where the writer puts a fixed
        // text, so the given title survives only in the MDL file.
        EXPECT_EQ(
            record->title, reader == &mdl ? QStringLiteral("Round trip") : QStringLiteral("Molecule Name"));
        CAtomList* list = record->atomList.get();
        ASSERT_EQ(list->Count(), 5);
        const int kept[5] = { 0, 1, 2, 3, 5 }; // the dummy atom is not written
        for (int i = 0; i < 5; ++i) {
            // Maps the position read back to the position in the input: index 4 in the file is
            // index 5 here, the sulphur.
            const AtomInput& atom = atoms[std::size_t(kept[i])];
            EXPECT_EQ(list->AtomAt(i)->AtomicNumber(), atom.element);
            EXPECT_NEAR(list->AtomAt(i)->Position()[0], atom.x, 0.00005);
            EXPECT_NEAR(list->AtomAt(i)->Position()[1], atom.y, 0.00005);
            EXPECT_NEAR(list->AtomAt(i)->Position()[2], atom.z, 0.00005);
        }
        // Takes positions as written, counted from 1. A missing bond gives -1, so it shows up as a
        // failed comparison instead of a null pointer being followed.
        const auto type = [list](int first, int second) {
            const CBond* bond = list->AtomAt(first - 1)->GetBondList().FindBond(list->AtomAt(second - 1), 0);
            return bond ? bond->m_Type : -1;
        };
        EXPECT_EQ(type(1, 2), CBond::Double);
        EXPECT_EQ(type(1, 3), CBond::Aromatic);
        EXPECT_EQ(type(1, 4), CBond::Single);
        EXPECT_EQ(type(3, 5), CBond::Triple);
        EXPECT_EQ(type(2, 5), CBond::WeakSingle);
        // The nitrogen started with three bonds; those to carbon and sulphur remain. A third one
        // here would mean that the bond to the dummy had been attached to another atom.
        EXPECT_EQ(list->AtomAt(2)->GetBondList().CountBonds(), 2);
    }
}
