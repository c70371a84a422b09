// Writing atoms as a fragment file and reading them back: elements (open
// valences too), coordinates, every bond type, the hot mark and the Z-matrix
// references; replacing a file keeps its permissions and leaves nothing else.

#include "dialogs/builder/fragmentwriter.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Open valences of all four kinds, bonds of types 1 to 8 and a Z-matrix.
const QByteArray Source = "source\n"
                          "8\n"
                          "6  0.1234567890123  -1.5000000000001  2.0000000000004\n"
                          "6  1.5400000000000   0.0000000000000  0.0000000000000\n"
                          "7  2.3000000000000   1.1000000000000  0.0000000000000\n"
                          "8  2.3000000000000  -1.1000000000000  0.0000000000000\n"
                          "-1 -0.9000000000000  0.0000000000000  0.0000000000000\n"
                          "-2  0.0000000000000  0.9000000000000  0.0000000000000\n"
                          "-3  0.0000000000000  0.0000000000000  0.9000000000000 hot\n"
                          "-4 -12345678.123456789  0.0000000000000 -0.9000000000000\n"
                          "8\n"
                          "1 2 1\n2 3 2\n2 4 3\n1 5 4\n1 6 5\n1 7 6\n1 8 7\n3 4 8\n"
                          "Z-Matrix\n1\n2 1\n3 2 1\n4 2 1 3\n5 1 2 3\n6 1 2 3\n7 1 2 3\n8 1 2 3\n";

// Puts fragment files in a temporary directory for the round trips below: a source text is read
// into a molecule, CFragmentWriter turns its atoms into text, and that text is either compared
// directly or read into a second molecule. Saving is tested apart from this, on plain bytes. The
// directory and its files go away with the fixture after each test.
class FragmentWriterTest : public ::testing::Test
{
protected:
    QString Write(const QString& name, const QByteArray& text)
    {
        const QString path = m_Dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Still buffered at this point; the QFile closes on return and flushes, so the reader gets
        // the complete text.
        file.write(text);
        return path;
    }

    QTemporaryDir m_Dir;
};

TEST_F(FragmentWriterTest, WrittenFragmentReadsBackWhole)
{
    CMolecule source;
    ASSERT_TRUE(source.ReadFragmentFile(0, Write(QStringLiteral("source.frg"), Source)));
    // Refers to the list inside the molecule, so source has to outlive each use of atoms.
    const CAtomList& atoms = *source.GetAtomList();
    const QByteArray text =
        CFragmentWriter::Text(atoms, QStringLiteral("desc"), QStringLiteral("name"), QStringLiteral("B"),
                              CFragmentWriter::FlaggedAtoms);
    // The three header texts are joined with "_;_" on one line, and the atom count follows on the
    // next.
    EXPECT_TRUE(text.startsWith("desc_;_name_;_B\n8\n"));
    // The source marks its seventh atom with a lower-case "hot"; the writer puts out the mark in
    // capitals, once.
    EXPECT_EQ(text.count(" HOT"), 1);

    CMolecule copy;
    ASSERT_TRUE(copy.ReadFragmentFile(0, Write(QStringLiteral("copy.frg"), text)));
    const CAtomList& read = *copy.GetAtomList();
    ASSERT_EQ(read.Count(), 8);
    // The source writes the open valences as -1 to -4, and the reader turns them into 112 to 115.
    // The writer puts out 112 to 115 themselves, so both forms have to be readable.
    const int elements[] = { 6, 6, 7, 8, 112, 113, 114, 115 };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.AtomAt(i)->AtomicNumber(), elements[i]);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(read.AtomAt(i)->Position()[k], atoms.AtomAt(i)->Position()[k], 1e-10);
    }
    // Index 6 is the seventh atom of the file, because the list counts from 0.
    EXPECT_EQ(read.FindHotAtom(), read.AtomAt(6));

    // Atom indexes count from 0 here but from 1 in the file: the source line "2 4 3" is the row {
    // 1, 3, Triple }.
    struct BondRow
    {
        int first, second, type;
    };
    for (const BondRow& b : { BondRow{ 0, 1, CBond::Single }, BondRow{ 1, 2, CBond::Double },
                              BondRow{ 1, 3, CBond::Triple }, BondRow{ 0, 4, CBond::Aromatic },
                              BondRow{ 0, 5, CBond::WeakSingle }, BondRow{ 0, 6, CBond::WeakDouble },
                              BondRow{ 0, 7, CBond::WeakTriple }, BondRow{ 2, 3, CBond::WeakAromatic } }) {
        const CBond* bond = read.AtomAt(b.first)->GetBondList().FindBond(read.AtomAt(b.second), 0);
        // An ASSERT, because the next check dereferences the bond.
        ASSERT_NE(bond, nullptr) << b.first << "-" << b.second;
        EXPECT_EQ(bond->m_Type, b.type);
    }
    // The rows above find the eight bonds that are wanted; the total shows that no further bond
    // was made.
    EXPECT_EQ(read.BondCount(false), 8);

    for (int i = 0; i < 8; ++i) {
        // The references point to atoms of two different molecules, so the pointers can't be
        // compared, only the index of each in its own list. The source line "4 2 1 3" must lead
        // back to atoms 2, 1 and 3. The first atoms name fewer references, and there both sides
        // have to agree as well.
        const CInternalCoord& expected = atoms.AtomAt(i)->GetInternalCoord();
        const CInternalCoord& got = read.AtomAt(i)->GetInternalCoord();
        EXPECT_EQ(read.IndexOf(got.m_NA, false), atoms.IndexOf(expected.m_NA, false)) << i;
        EXPECT_EQ(read.IndexOf(got.m_NB, false), atoms.IndexOf(expected.m_NB, false)) << i;
        EXPECT_EQ(read.IndexOf(got.m_NC, false), atoms.IndexOf(expected.m_NC, false)) << i;
    }
}

TEST_F(FragmentWriterTest, FirstAtomMarkAndOneLineHeader)
{
    CMolecule source;
    ASSERT_TRUE(source.ReadFragmentFile(0, Write(QStringLiteral("source.frg"), Source)));
    // A line break in a header text would push the atom count off the second line, so it's written
    // as a blank. The empty last text still gets its "_;_".
    const QByteArray text = CFragmentWriter::Text(*source.GetAtomList(), QStringLiteral("two\nlines"),
                                                  QStringLiteral("n"), QString(), CFragmentWriter::FirstAtom);
    const QList<QByteArray> lines = text.split('\n');
    EXPECT_EQ(lines.at(0), QByteArray("two lines_;_n_;_"));
    EXPECT_TRUE(lines.at(2).endsWith(" HOT"));
    EXPECT_EQ(text.count(" HOT"), 1);
    // "%20.10f": ten decimals in a field of 20, whatever the locale.
    EXPECT_EQ(lines.at(2), QByteArray("6         0.1234567890        -1.5000000000         2.0000000000 HOT"));
    // This number fills all 20 places, so the blank after "115" has to be written apart from the
    // field, or the two would run together. The last digits differ from the source's because a
    // double can't hold them exactly at this size.
    EXPECT_EQ(lines.at(9), QByteArray("115 -12345678.1234567892         0.0000000000        -0.9000000000"));
}

TEST_F(FragmentWriterTest, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile)
{
    const QString path = Write(QStringLiteral("kept.frg"), "old\n");
    // Group and others may read. A new temporary file is commonly open to its owner alone, so
    // putting one in place of the old file without copying the permissions would show here.
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    ASSERT_TRUE(CFragmentWriter::Save(path, "new\n", true));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("new\n"));
        // Owner, group and others; the "user" flags only mirror the owner's.
    const QFile::Permissions modeBits(0x7077);
    EXPECT_EQ(QFile::permissions(path) & modeBits, permissions);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ "kept.frg" }));

    const QString missing = m_Dir.filePath(QStringLiteral("missing.frg"));
    // With the last argument true the file has to exist already: Save() fails and must not create
    // it.
    EXPECT_FALSE(CFragmentWriter::Save(missing, "x\n", true));
    EXPECT_FALSE(QFile::exists(missing));
    // With false a new file is allowed, but the missing folders aren't made, so this fails too.
    EXPECT_FALSE(CFragmentWriter::Save(m_Dir.filePath(QStringLiteral("no/such/dir.frg")), "x\n", false));
}

class FragmentWriterGermanDesktop : public testsupport::GermanDesktopTest
{
};

// Runs the reader and the writer where the desktop's decimal mark is a comma. Fragment files
// always use the point, so neither side may follow the locale.
TEST_F(FragmentWriterGermanDesktop, NumbersStayInTheCLocale)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("source.frg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Source);
    // Closed by hand, because the file is read again while this QFile is still in scope and its
    // text could otherwise still be in the buffer.
    file.close();
    CMolecule source;
    ASSERT_TRUE(source.ReadFragmentFile(0, path));
    // The header texts are empty, so any comma found below can only come from a number.
    const QByteArray text = CFragmentWriter::Text(*source.GetAtomList(), QString(), QString(), QString(),
                                                  CFragmentWriter::FlaggedAtoms);
    // Checks both directions: the digits appear only if the reader took the point as the decimal
    // mark and the writer wrote one.
    EXPECT_TRUE(text.contains("0.1234567890"));
    EXPECT_FALSE(text.contains(','));
}

} // namespace
