// The fragment file parser: atoms, bonds, hot marker, element and bond-type
// mapping, the optional Z-matrix section, the line limit and bad files.

#include "rbuilder/building/fragmentfile.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/building/internalcoord.h"
#include "utils/core/uniqueid.h"
#include "utils/math/mathutil.h"

#include "testsupport.h"

#include <QBuffer>
#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// Runs the parser on text held in memory, so the format cases need no file on disk. The result
// stays in the caller's object, and several tests below parse into the same one again, relying on
// each parse to replace what the last one left. A substitute of 0 leaves element 0 as written.
CFragmentFile::Status ParseText(CFragmentFile& file, const QByteArray& text, int substitute = 0)
{
    // QBuffer takes a pointer to a non-const array, so the const argument is copied first; the
    // copy has to outlive the buffer.
    QByteArray data = text;
    QBuffer buffer(&data);
    // Opened without QIODevice::Text, so carriage returns in the text reach the parser
    // untranslated.
    buffer.open(QIODevice::ReadOnly);
    return file.Parse(buffer, substitute);
}

// One sample that mixes the special spellings with plain ones: an upper-case marker, an open
// valence as element -1, a bond type outside the known range (9) and a weak one (5). Numbers are
// padded with leading blanks, which must not matter.
const QByteArray Ethene = "ethene fragment\n"
                          "6\n"
                          " 6  0.000  0.000  0.000\n"
                          " 6  1.330  0.000  0.000 HOT\n"
                          " 1 -0.550  0.930  0.000\n"
                          "-1 -0.550 -0.930  0.000\n"
                          " 1  1.880  0.930  0.000\n"
                          " 1  1.880 -0.930  0.000\n"
                          "5\n"
                          "1 2 2\n"
                          "1 3 1\n"
                          "1 4 9\n"
                          "2 5 1\n"
                          "2 6 5\n";

TEST(FragmentFile, ReadsAtomsBondsAndTheHotMarkerInAnyCase)
{
    CFragmentFile file;
    ASSERT_EQ(ParseText(file, Ethene), CFragmentFile::Read);

    // The sizes are asserted, not just expected, because the lines after index into the vectors.
    ASSERT_EQ(file.Atoms().size(), 6u);
    EXPECT_EQ(file.Atoms()[0].element, 6);
    EXPECT_DOUBLE_EQ(file.Atoms()[1].position[0], 1.33);
    EXPECT_DOUBLE_EQ(file.Atoms()[3].position[1], -0.93);
    EXPECT_EQ(file.Atoms()[3].element, 112); // -1: single open valence
    EXPECT_FALSE(file.Atoms()[0].hot);
    EXPECT_TRUE(file.Atoms()[1].hot);
    // The hot marker shows up twice: as a flag on the atom whose line carries it, and as this
    // answer for the whole file.
    EXPECT_TRUE(file.NamesHotAtom());
    EXPECT_FALSE(file.SubstitutedElement());

    ASSERT_EQ(file.Bonds().size(), 5u);
    // Bonds keep the file's atom numbers, which start at 1, while Atoms() is indexed from 0: bond
    // end 1 is Atoms()[0].
    EXPECT_EQ(file.Bonds()[0].first, 1);
    EXPECT_EQ(file.Bonds()[0].second, 2);
    EXPECT_EQ(file.Bonds()[0].type, 2);
    EXPECT_EQ(file.Bonds()[2].type, 0); // type 9 reads as None
    EXPECT_EQ(file.Bonds()[4].type, 5); // Weak Single kept
    EXPECT_TRUE(file.ZMatrixRows().empty());
}

TEST(FragmentFile, MapsElementNumbersAndBondTypes)
{
    // Codes -1 to -4 become 111 minus the code, so -4 gives 111 + 4 = 115. The next code down, -5,
    // comes back unchanged, and it is the parser that then refuses it as an element. A substitute
    // replaces element 0 but leaves a real element alone: 7 with substitute 6 stays 7.
    const int elements[][3] = {
        // file element, substitute, read element
        { -1, 0, 112 }, { -2, 0, 113 }, { -3, 0, 114 }, { -4, 0, 115 }, { -5, 0, -5 },
        { 0, 6, 6 },    { 0, 0, 0 },    { 7, 6, 7 },    { 110, 0, 110 },
    };
    for (const auto& row : elements)
        EXPECT_EQ(CFragmentFile::MapElement(row[0], row[1]), row[2]) << row[0] << " with " << row[1];
    // The loop starts two below the first kept type and ends two above the last, so both edges of
    // 1 to 8 are crossed; whatever lies outside becomes 0.
    for (int type = -1; type <= 10; ++type)
        EXPECT_EQ(CFragmentFile::MapBondType(type), (type >= 1 && type <= 8) ? type : 0) << type;
}

TEST(FragmentFile, ElementZeroTakesTheSubstituteOnlyWhenOneIsGiven)
{
    const QByteArray text = "R group\n2\n0 0 0 0\n-1 1.0 0 0\n1\n1 2 1\n";
    CFragmentFile file;
    ASSERT_EQ(ParseText(file, text, 6), CFragmentFile::Read);
    EXPECT_EQ(file.Atoms()[0].element, 6);
    EXPECT_TRUE(file.SubstitutedElement());
    EXPECT_FALSE(file.NamesHotAtom());

    // The same object is parsed again without a substitute: the element must read as 0 and the
    // flag set by the first parse must be gone.
    ASSERT_EQ(ParseText(file, text, 0), CFragmentFile::Read);
    EXPECT_EQ(file.Atoms()[0].element, 0);
    EXPECT_FALSE(file.SubstitutedElement());
}

TEST(FragmentFile, EmptyFragmentAndFileEndingAfterTheBondsReadWell)
{
    CFragmentFile file;
    // A count of zero is valid for atoms and for bonds, but the bond count line itself is
    // required; leaving it out is one of the failures listed further down.
    EXPECT_EQ(ParseText(file, "empty\n0\n0\n"), CFragmentFile::Read);
    EXPECT_TRUE(file.Atoms().empty());
    EXPECT_TRUE(file.Bonds().empty());
    // No final line end either.
    EXPECT_EQ(ParseText(file, "atom\n1\n6 0 0 0\n0"), CFragmentFile::Read);
    EXPECT_EQ(file.Atoms().size(), 1u);
}

TEST(FragmentFile, EveryElementOfTheTableReads)
{
    // The ends of the table and of the open-valence codes, and large but
    // finite coordinates.
    CFragmentFile file;
    // 116 is the highest element accepted; 117 is among the bad files. The last atom gives 112
    // directly, the same number that code -1 maps to. 1e300 still fits a double, whereas the bad
    // files use 1e999 and -1e400, which do not.
    ASSERT_EQ(ParseText(file, "t\n4\n0 0 0 0\n116 1e300 0 0\n-4 0 -1e300 0\n112 0 0 1\n0\n"), CFragmentFile::Read);
    ASSERT_EQ(file.Atoms().size(), 4u);
    EXPECT_EQ(file.Atoms()[0].element, 0);
    EXPECT_EQ(file.Atoms()[1].element, 116);
    EXPECT_DOUBLE_EQ(file.Atoms()[1].position[0], 1e300);
    EXPECT_EQ(file.Atoms()[2].element, 115);
    EXPECT_EQ(file.Atoms()[3].element, 112);
}

TEST(FragmentFile, ZMatrixLinesCountOnlyWhenCompleteNumberedAndInRange)
{
    // Line n of the section describes atom n and needs its own number plus one reference per
    // earlier atom, up to three: one number for atom 1, two for atom 2, three for atom 3, four
    // from atom 4 on. Of the five lines here the first two qualify. A line that does not count is
    // dropped without failing the file, and blanks around the section head are accepted.
    const QByteArray text = "with z-matrix\n5\n6 0 0 0\n6 1.5 0 0\n6 2 1.4 0\n8 3 1.4 1\n1 4 0 1\n0\n"
                            "  Z-Matrix  \n"
                            "1\n"
                            "2 1\n"
                            "3 1\n"        // three numbers needed: does not count
                            "4 3 2 9\n"    // a reference beyond the atoms: does not count
                            "4 3 2 1\n";   // numbered 4 on the line of atom 5: does not count
    CFragmentFile file;
    ASSERT_EQ(ParseText(file, text), CFragmentFile::Read);
    ASSERT_EQ(file.ZMatrixRows().size(), 2u);
    EXPECT_EQ(file.ZMatrixRows()[0].atom, 1);
    // Atom 1 has nothing before it to refer to; an absent reference reads as 0, which is no valid
    // atom number.
    EXPECT_EQ(file.ZMatrixRows()[0].references[0], 0);
    EXPECT_EQ(file.ZMatrixRows()[1].atom, 2);
    EXPECT_EQ(file.ZMatrixRows()[1].references[0], 1);

    const QByteArray good = "z\n4\n6 0 0 0\n6 1.5 0 0\n6 2 1.4 0\n8 3 1.4 1\n0\nZ-Matrix\n1\n2 1\n3 2 1\n4 3 2 1\n";
    ASSERT_EQ(ParseText(file, good), CFragmentFile::Read);
    ASSERT_EQ(file.ZMatrixRows().size(), 4u);
    EXPECT_EQ(file.ZMatrixRows()[3].references[0], 3);
    EXPECT_EQ(file.ZMatrixRows()[3].references[1], 2);
    EXPECT_EQ(file.ZMatrixRows()[3].references[2], 1);

    // A section ended early, another head and a negative reference are no errors.
    EXPECT_EQ(ParseText(file, "z\n2\n6 0 0 0\n6 1.5 0 0\n0\nZ-Matrix\n1\n"), CFragmentFile::Read);
    // The section ends after its first line, and the row read up to then is kept.
    EXPECT_EQ(file.ZMatrixRows().size(), 1u);
    EXPECT_EQ(ParseText(file, "z\n2\n6 0 0 0\n6 1.5 0 0\n0\nConnectivity\n1\n2 1\n"), CFragmentFile::Read);
    EXPECT_TRUE(file.ZMatrixRows().empty());
    // The negative reference costs atom 2 its row, while the row of atom 1 stays.
    EXPECT_EQ(ParseText(file, "z\n2\n6 0 0 0\n6 1.5 0 0\n0\nZ-Matrix\n1\n2 -1\n"), CFragmentFile::Read);
    EXPECT_EQ(file.ZMatrixRows().size(), 1u);
}

TEST(FragmentFile, LongLinesAreCutNeverSplitIntoAnotherRecord)
{
    // A title far over the limit whose tail looks like an atom count.
    const QByteArray title = QByteArray(150, 'x') + " 7";
    CFragmentFile file;
    // Blanks push "1 2 3" far beyond the cut on the atom line. Were the rest of that line handed
    // out as a new record, it would stand where the bond count belongs, and the real count line
    // would be read as something else.
    ASSERT_EQ(ParseText(file, title + "\n1\n6 0.5 0 0" + QByteArray(120, ' ') + "1 2 3\n0\n"), CFragmentFile::Read);
    ASSERT_EQ(file.Atoms().size(), 1u);
    EXPECT_DOUBLE_EQ(file.Atoms()[0].position[0], 0.5);
    EXPECT_TRUE(file.Bonds().empty());

    // A marker that lies past the limit is not read.
    ASSERT_EQ(ParseText(file, "t\n1\n6 0 0 0" + QByteArray(100, ' ') + "hot\n0\n"), CFragmentFile::Read);
    EXPECT_FALSE(file.NamesHotAtom());

    // Carriage returns and a line of exactly the limit.
    ASSERT_EQ(ParseText(file, "t\r\n1\r\n6 0 0 0" + QByteArray(73, ' ') + "\r\n0\r\n"), CFragmentFile::Read);
    EXPECT_EQ(file.Atoms().size(), 1u);
}

struct BadFile
{
    // Becomes the test's name once blanks are replaced, so each text must be unique and hold just
    // letters, digits and blanks.
    const char* what;
    const char* text;
};

class FragmentFileBad : public ::testing::TestWithParam<BadFile>
{
};

// Several cases fail late, after valid records: in "bond list truncated" two atoms and one bond
// are read before the second bond is missed. Those must be discarded too, so a caller never sees
// half a fragment.
TEST_P(FragmentFileBad, FailsWithAReadErrorAndKeepsNothing)
{
    CFragmentFile file;
    EXPECT_EQ(ParseText(file, GetParam().text), CFragmentFile::ReadFailed);
    EXPECT_TRUE(file.Atoms().empty());
    EXPECT_TRUE(file.Bonds().empty());
    EXPECT_TRUE(file.ZMatrixRows().empty());
}

// Most cases break a single rule in an otherwise valid text. A short or blank line is an error in
// itself: the parser neither skips it nor fetches the missing number from the next line. Limits
// are tested one step outside, such as elements 117 and -5, or atom 3 in a file of two atoms.
INSTANTIATE_TEST_SUITE_P(
    Lines, FragmentFileBad,
    ::testing::Values(BadFile{ "empty", "" }, BadFile{ "title only", "title\n" },
                      BadFile{ "count not a number", "title\nsix\n" },
                      BadFile{ "negative count", "title\n-2\n0\n" },
                      BadFile{ "truncated atom list", "title\n3\n6 0 0 0\n6 1 0 0\n" },
                      BadFile{ "atom line short of z", "title\n1\n6 0 0\n0\n" },
                      BadFile{ "atom line with a decimal comma", "title\n1\n6 0,5 0 0\n0\n" },
                      BadFile{ "blank atom line", "title\n1\n\n0\n" },
                      BadFile{ "element past the table", "title\n1\n117 0 0 0\n0\n" },
                      BadFile{ "element far past the table", "title\n1\n2147483647 0 0 0\n0\n" },
                      BadFile{ "element below the open valences", "title\n1\n-5 0 0 0\n0\n" },
                      BadFile{ "coordinate beyond a double", "title\n1\n6 0 1e999 0\n0\n" },
                      BadFile{ "negative coordinate beyond a double", "title\n1\n6 0 0 -1e400\n0\n" },
                      BadFile{ "bond count missing", "title\n1\n6 0 0 0\n" },
                      BadFile{ "bond count not a number", "title\n1\n6 0 0 0\nnone\n" },
                      BadFile{ "bond list truncated", "title\n2\n6 0 0 0\n6 1 0 0\n2\n1 2 1\n" },
                      BadFile{ "bond line short of a type", "title\n2\n6 0 0 0\n6 1 0 0\n1\n1 2\n" },
                      BadFile{ "bond to atom 0", "title\n2\n6 0 0 0\n6 1 0 0\n1\n0 2 1\n" },
                      BadFile{ "bond past the last atom", "title\n2\n6 0 0 0\n6 1 0 0\n1\n1 3 1\n" },
                      BadFile{ "bond to a negative atom", "title\n2\n6 0 0 0\n6 1 0 0\n1\n-1 2 1\n" },
                      BadFile{ "bond of an atom to itself", "title\n2\n6 0 0 0\n6 1 0 0\n1\n2 2 1\n" }),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "title
        // only" runs as title_only.
        QString name = QString::fromLatin1(info.param.what);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

TEST(FragmentFile, BuildsAtomsBondsHotMarksAndZMatrixRowsIntoAList)
{
    const QByteArray text = "methanol\n6\n"
                            "6  0.000  0.000  0.000\n"
                            "8  1.430  0.000  0.000 hot\n"
                            "1 -0.360  1.030  0.000\n"
                            "1 -0.360 -0.510  0.890\n"
                            "1 -0.360 -0.510 -0.890\n"
                            "1  1.750  0.000  0.900\n"
                            "5\n1 2 1\n1 3 1\n1 4 1\n1 5 9\n2 6 1\n"
                            "Z-Matrix\n1\n2 1\n3 1 2\n4 1 2 3\n5 1\n6 2 1 3\n";
    CFragmentFile file;
    ASSERT_EQ(ParseText(file, text), CFragmentFile::Read);
    CAtomList list;
    // Hot marks are kept per client id, so the id given to BuildAtoms must be the one used to
    // query the marks below.
    const BRUtil_UniqueID client(true);
    file.BuildAtoms(list, client);

    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(list.AtomAt(1)->AtomicNumber(), 8);
    EXPECT_EQ(list.AtomAt(1)->Tag(), 2);
    // Each atom owns a bond list, so a bond has to be entered at both ends.
    EXPECT_TRUE(list.AreBonded(list.AtomAt(0), list.AtomAt(1)));
    EXPECT_TRUE(list.AreBonded(list.AtomAt(1), list.AtomAt(0)));
    // Type 9 in the file maps to 0, yet the line is not dropped: the pair gets an entry of type
    // NoBond in both lists.
    EXPECT_EQ(list.AtomAt(0)->GetBondList().FindBond(list.AtomAt(4), 0)->m_Type, CBond::NoBond);
    EXPECT_EQ(list.AtomAt(4)->GetBondList().FindBond(list.AtomAt(0), 0)->m_Type, CBond::NoBond);
    EXPECT_EQ(list.FindHotAtom(), list.AtomAt(1));
    EXPECT_TRUE(list.AtomAt(1)->GetMarks().IsHotAtom(client));
    EXPECT_FALSE(list.AtomAt(0)->GetMarks().IsHotAtom(client));

    // The line "4 1 2 3" names atoms counted from 1, hence list positions 0, 1 and 2 for NA, NB
    // and NC.
    const CInternalCoord& row4 = list.AtomAt(3)->GetInternalCoord();
    EXPECT_EQ(row4.m_Atom, list.AtomAt(3));
    EXPECT_EQ(row4.m_NA, list.AtomAt(0));
    EXPECT_EQ(row4.m_NB, list.AtomAt(1));
    EXPECT_EQ(row4.m_NC, list.AtomAt(2));
    // The file gives references but no values, so length and angle must be measured from the
    // coordinates: atom 4 at (-0.36, -0.51, 0.89) is about 1.087 from atom 1 at the origin.
    EXPECT_NEAR(row4.m_BondLength, CMathUtil::Distance(list.AtomAt(3)->Position(), list.AtomAt(0)->Position(), 3),
                1e-12);
    EXPECT_NEAR(row4.m_Angle,
                CMathUtil::AngleDegrees(list.AtomAt(3)->Position(), list.AtomAt(0)->Position(),
                                        list.AtomAt(1)->Position(), 3),
                1e-9);
    const CInternalCoord& row6 = list.AtomAt(5)->GetInternalCoord();
    EXPECT_EQ(row6.m_NA, list.AtomAt(1));
    EXPECT_EQ(row6.m_NB, list.AtomAt(0));
    EXPECT_EQ(row6.m_NC, list.AtomAt(2));
    // Atom 5's line did not count: its row is the one the list chose.
    EXPECT_NE(list.AtomAt(4)->GetInternalCoord().m_NA, nullptr);
}

TEST(FragmentFile, ABondListedTwiceIsOneBondOfTheLaterType)
{
    // Atom 1 is bonded to 2 (twice, once from each end) and to 3.
    const QByteArray text = "t\n3\n6 0 0 0\n6 1.5 0 0\n8 0 1.4 0\n3\n1 2 1\n1 3 2\n2 1 3\n";
    CFragmentFile file;
    ASSERT_EQ(ParseText(file, text), CFragmentFile::Read);
    CAtomList list;
    file.BuildAtoms(list, BRUtil_UniqueID(true));
    // The third line, "2 1 3", names the first pair from its other end. It retypes the existing
    // entry from 1 to 3 in place, so atom 2 still comes before atom 3 in this list.
    const CBondList& first = list.AtomAt(0)->GetBondList();
    ASSERT_EQ(first.CountBonds(false), 2);
    EXPECT_EQ(first.GetBond(0)->m_SecondAtom, list.AtomAt(1));
    EXPECT_EQ(first.GetBond(0)->m_Type, CBond::Triple);
    EXPECT_EQ(first.GetBond(1)->m_SecondAtom, list.AtomAt(2));
    EXPECT_EQ(first.GetBond(1)->m_Type, CBond::Double);
    // The far ends must agree with atom 1's list; in each list the owner is m_FirstAtom, whichever
    // way round the file wrote the pair.
    for (int i : { 1, 2 }) {
        const CBondList& other = list.AtomAt(i)->GetBondList();
        ASSERT_EQ(other.CountBonds(false), 1) << i;
        EXPECT_EQ(other.GetBond(0)->m_FirstAtom, list.AtomAt(i));
        EXPECT_EQ(other.GetBond(0)->m_SecondAtom, list.AtomAt(0));
        EXPECT_EQ(other.GetBond(0)->m_Type, i == 1 ? CBond::Triple : CBond::Double);
    }
    EXPECT_EQ(first.GetBond(0)->m_FirstAtom, list.AtomAt(0));
}

// One pair listed three times, the middle time with a weak type: each line's
// bond reads as if stored before the next line is read, so the weak type
// leaves its standard order, which still fits the last type and so stays.
struct RetypedPair
{
    const char* name;
    int firstType, weakType, lastType;
    double order; // the weak type's standard order
};

class FragmentFileRetypedPair : public testing::TestWithParam<RetypedPair>
{
};

TEST_P(FragmentFileRetypedPair, KeepsTheOrderTheWeakTypeLeft)
{
    const RetypedPair& pair = GetParam();
    // For the WeakDouble case the order goes to 1.75 with the second line, and the third line then
    // sets the type to Double but leaves 1.75 standing. Merging the three lines beforehand and
    // storing just the last type would lose that order. The middle line is written from the other
    // end, so the match must not depend on direction.
    const QByteArray text = "t\n2\n6 0 0 0\n6 1.4 0 0\n3\n1 2 " + QByteArray::number(pair.firstType) + "\n2 1 "
                            + QByteArray::number(pair.weakType) + "\n1 2 " + QByteArray::number(pair.lastType) + "\n";
    CFragmentFile file;
    ASSERT_EQ(ParseText(file, text), CFragmentFile::Read);
    CAtomList list;
    file.BuildAtoms(list, BRUtil_UniqueID(true));
    for (int i : { 0, 1 }) {
        const CBondList& bonds = list.AtomAt(i)->GetBondList();
        ASSERT_EQ(bonds.CountBonds(false), 1) << i;
        EXPECT_EQ(bonds.GetBond(0)->m_SecondAtom, list.AtomAt(1 - i));
        EXPECT_EQ(bonds.GetBond(0)->m_Type, pair.lastType) << i;
        EXPECT_DOUBLE_EQ(bonds.GetBond(0)->m_Order, pair.order) << i;
    }
}

// The enumerators are written into the text as plain digits, so this relies on their values being
// the file's own bond type numbers.
INSTANTIATE_TEST_SUITE_P(
    WeakTypeBetween, FragmentFileRetypedPair,
    testing::Values(RetypedPair { "WeakDouble", CBond::Single, CBond::WeakDouble, CBond::Double, 1.75 },
                    RetypedPair { "WeakTriple", CBond::Single, CBond::WeakTriple, CBond::Triple, 2.5 },
                    RetypedPair { "WeakAromatic", CBond::Single, CBond::WeakAromatic, CBond::Aromatic, 1.25 }),
    [](const testing::TestParamInfo<RetypedPair>& info) { return std::string(info.param.name); });

TEST(FragmentFile, MissingFileIsAnOpenError)
{
    CFragmentFile file;
    // A file that cannot be opened is told apart from one with bad content, which gives
    // ReadFailed.
    EXPECT_EQ(file.Load(QStringLiteral("/nonexistent/fragment.frg"), 0), CFragmentFile::OpenFailed);
}

class FragmentFileGerman : public testsupport::GermanDesktopTest
{
};

TEST_F(FragmentFileGerman, ReadsDecimalPointsUnderADecimalCommaLocale)
{
    CFragmentFile file;
    // A conversion that followed the locale would stop at the point and read 1.25 as 1. The format
    // is fixed to decimal points, exponents included: 2e-1 is 0.2.
    ASSERT_EQ(ParseText(file, "t\n1\n6 1.25 -0.5 2e-1\n0\n"), CFragmentFile::Read);
    EXPECT_DOUBLE_EQ(file.Atoms()[0].position[0], 1.25);
    EXPECT_DOUBLE_EQ(file.Atoms()[0].position[1], -0.5);
    EXPECT_DOUBLE_EQ(file.Atoms()[0].position[2], 0.2);
}

} // namespace
