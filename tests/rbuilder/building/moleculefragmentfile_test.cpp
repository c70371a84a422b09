// Reading a fragment file into a molecule: atoms, bonds, the hot atom and
// Z-matrix rows; bad files leave the molecule as it was and say why.

#include "../atomlistsupport.h"
#include "../moleculesupport.h"
#include "testsupport.h"

#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test a temporary directory of its own to write fragment files into, which
// QTemporaryDir deletes with the fixture. The tests pass the written path to ReadFragmentFile and
// then look at the molecule.
class MoleculeFragmentFile : public ::testing::Test
{
protected:
    QString Write(const char* name, const QByteArray& text)
    {
        const QString path = m_Dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion can only be used in a
        // function returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The QFile is destroyed on return, which flushes and closes it, so the text is on disk
        // before the caller reads the path.
        return path;
    }

    QTemporaryDir m_Dir;
};

// The layout is a title, the atom count, one line per atom (element, x, y, z and an optional hot),
// the bond count, one line per bond (two atom numbers from 1 and a type), then optional Z-matrix
// rows that begin with the atom they place.
const QByteArray Methanol = "methanol\n"
                            "6\n"
                            "6  0.000  0.000  0.000\n"
                            "8  1.430  0.000  0.000 hot\n"
                            "1 -0.360  1.030  0.000\n"
                            "1 -0.360 -0.510  0.890\n"
                            "1 -0.360 -0.510 -0.890\n"
                            "1  1.750  0.000  0.900\n"
                            "5\n"
                            "1 2 1\n1 3 1\n1 4 1\n1 5 9\n2 6 1\n"
                            "Z-Matrix\n"
                            "1\n"
                            "2 1\n"
                            "3 1 2\n"
                            "4 1 2 3\n"
                            "5 1\n"      // too short: does not count
                            "6 2 1 3\n";

TEST_F(MoleculeFragmentFile, ReadsAtomsBondsHotAtomAndZMatrixRows)
{
    CMolecule molecule;
    ASSERT_TRUE(molecule.ReadFragmentFile(0, Write("methanol.frg", Methanol)));
    const CAtomList* list = molecule.GetAtomList();
    ASSERT_EQ(list->Count(), 6);
    EXPECT_EQ(list->AtomAt(1)->AtomicNumber(), 8);
    EXPECT_DOUBLE_EQ(list->AtomAt(1)->Position()[0], 1.43);
    EXPECT_TRUE(list->AreBonded(list->AtomAt(0), list->AtomAt(1)));
    // The file's bond 1-5 has type 9. The bond is still made, but it is stored as NoBond.
    EXPECT_EQ(list->AtomAt(0)->GetBondList().FindBond(list->AtomAt(4), 0)->m_Type, CBond::NoBond);

    // The hot marker stands on the second atom line. It must show up both in the list's lookup and
    // in the atom's marks for this list's client ID.
    EXPECT_EQ(list->FindHotAtom(), list->AtomAt(1));
    EXPECT_TRUE(list->AtomAt(1)->GetMarks().IsHotAtom(list->ClientID()));
    EXPECT_FALSE(list->AtomAt(0)->HasFlag(CAtom::HotAtomFlag));

    // The row "6 2 1 3" places atom 6 from atom 2, which is index 1 in the list. The short row for
    // atom 5 before it does not stop this row from being read.
    EXPECT_EQ(list->AtomAt(5)->GetInternalCoord().m_NA, list->AtomAt(1)); // the file's row
    EXPECT_TRUE(molecule.IsModified());
}

TEST_F(MoleculeFragmentFile, WithoutAMarkerTheDefaultHotAtomIsChosen)
{
    CMolecule molecule;
    // Open valence 3 on carbon 2: carbon 2 is the default hot atom.
    ASSERT_TRUE(molecule.ReadFragmentFile(0, Write("ethyl.frg", "ethyl\n3\n6 0 0 0\n6 1.5 0 0\n-1 2.5 0 0\n2\n1 2 1\n2 3 1\n")));
    const CAtomList* list = molecule.GetAtomList();
    EXPECT_EQ(list->FindHotAtom(), list->AtomAt(1));
    EXPECT_TRUE(list->AtomAt(1)->GetMarks().IsHotAtom(list->ClientID()));
    // Element -1 in the file is stored as atomic number 112.
    EXPECT_EQ(list->AtomAt(2)->AtomicNumber(), 112);
}

// A count of zero atoms is a valid file, not a failed read: the call returns true and the atom put
// in beforehand is gone.
TEST_F(MoleculeFragmentFile, EmptyFragmentEmptiesTheMolecule)
{
    CMolecule molecule;
    testatomlist::Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0 } });
    ASSERT_TRUE(molecule.ReadFragmentFile(0, Write("empty.frg", "empty\n0\n0\n")));
    EXPECT_EQ(molecule.GetAtomList()->Count(), 0);
}

struct BadFragment
{
    const char* what;
    const char* text; // null: no such file
    // The start of the message, up to where the path follows, so the trailing spaces matter to the
    // comparison.
    const char* message;
};

// Derives from the fixture for Write and m_Dir, and from WithParamInterface to take a BadFragment
// for each run.
class MoleculeFragmentFileBad : public MoleculeFragmentFile, public ::testing::WithParamInterface<BadFragment>
{
};

TEST_P(MoleculeFragmentFileBad, ShowsTheErrorAndLeavesTheMoleculeUnchanged)
{
    CMolecule molecule;
    testatomlist::Fill(*molecule.GetAtomList(), { { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 } });
    testatomlist::Bond(*molecule.GetAtomList(), 1, 2);
    // A copy of the whole list, taken before the read so that the atoms can be compared
    // afterwards.
    const CAtomList before(*molecule.GetAtomList());
    // A null text writes nothing, so the path names a file that does not exist in the fresh
    // directory.
    const QString path = GetParam().text ? Write("bad.frg", GetParam().text) : m_Dir.filePath("missing.frg");

    testsupport::ScopedModalAnswers answers;
    EXPECT_FALSE(molecule.ReadFragmentFile(6, path));
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Error"));
    EXPECT_TRUE(answers.Asked()[0].text.contains(QString::fromLatin1(GetParam().message) + path))
        << answers.Asked()[0].text.toStdString();
    testmoleculedoc::ExpectSameAtoms(*molecule.GetAtomList(), before);
    EXPECT_FALSE(molecule.IsModified());
}

// The truncated file promises 3 atoms and ends after 2. The two bond cases bracket the valid atom
// numbers of a two-atom file: 3 is one past the end, and 0 is one below the first, since numbering
// starts at 1.
INSTANTIATE_TEST_SUITE_P(
    Files, MoleculeFragmentFileBad,
    ::testing::Values(
        BadFragment{ "missing", nullptr, "Failed to open fragment file:  " },
        BadFragment{ "truncated", "t\n3\n6 0 0 0\n6 1 0 0\n", "Failed to read fragment file:  " },
        BadFragment{ "bond past the atoms", "t\n2\n6 0 0 0\n6 1 0 0\n1\n1 3 1\n", "Failed to read fragment file:  " },
        BadFragment{ "bond to atom 0", "t\n2\n6 0 0 0\n6 1 0 0\n1\n0 1 1\n", "Failed to read fragment file:  " }),
    [](const ::testing::TestParamInfo<BadFragment>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so the spaces
        // are replaced.
        return QString::fromLatin1(info.param.what).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
    });

TEST_F(MoleculeFragmentFile, ALongTitleAndAZMatrixLineWithABadReferenceDoNotFail)
{
    CMolecule molecule;
    // The title has 300 characters, and the Z-matrix row for atom 2 refers to atom 7 in a molecule
    // of two atoms. Neither makes the read fail, and both atoms are kept.
    const QByteArray text = QByteArray(300, 't') + "\n2\n6 0 0 0\n6 1.5 0 0\n1\n1 2 1\nZ-Matrix\n1\n2 7\n";
    ASSERT_TRUE(molecule.ReadFragmentFile(0, Write("long.frg", text)));
    EXPECT_EQ(molecule.GetAtomList()->Count(), 2);
}

TEST_F(MoleculeFragmentFile, SubstituteElementReplacesElementZero)
{
    CMolecule molecule;
    const QByteArray text = "element\n3\n0 0 0 0\n1 1.09 0 0\n1 -0.36 1.03 0\n2\n1 2 1\n1 3 1\n";
    // The first argument replaces element 0 wherever the file has it: with 6, the first atom
    // becomes carbon and the hydrogens are left alone.
    ASSERT_TRUE(molecule.ReadFragmentFile(6, Write("element.frg", text)));
    EXPECT_EQ(molecule.GetAtomList()->AtomAt(0)->AtomicNumber(), 6);
    // Reading again into the same molecule replaces its atoms, so index 0 is the newly read atom.
    // With substitute 0 the element stays 0.
    ASSERT_TRUE(molecule.ReadFragmentFile(0, Write("element.frg", text)));
    EXPECT_EQ(molecule.GetAtomList()->AtomAt(0)->AtomicNumber(), 0);
}

} // namespace
