/*
 * Checks how blocks of atom lines in a text file become atom lists, from element fields, Cartesian
 * and internal coordinates to isotopes and fragments, and which texts a bad block reports. Most
 * tests go through Read, which builds a reader on a path, takes its message and hands both back; a
 * null message means that the read succeeded. Atoms are looked at only once that has been checked.
 * Tests that need another reader kind, the error list or a record of their own build the reader
 * directly, and some then call ReadBlockAgain.
 */
#include "../geometrytestreader.h"

#include "../textfile.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/massdata.h"
#include "utils/math/mathutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

QString Fixture(const char* name)
{
    // Literal concatenation joins the directory to the subfolder, so the macro has to expand to a
    // string literal.
    return QStringLiteral(VELORIX_TEST_DATA_DIR "/io/geometry/") + QLatin1String(name);
}

// Reads a file and hands back the reader with its outcome.
struct ReadResult
{
    std::unique_ptr<CGeometryTestReader> reader;
    std::unique_ptr<CError> message;
    // Structures count from 1. The list still belongs to the reader's record, so the pointer must
    // not outlive this result. There is no null check: after a failed read GetResultData gives
    // null, so check message first.
    CAtomList* Atoms(int structure = 1) const { return reader->GetResultData(structure)->atomList.get(); }
};

ReadResult Read(const QString& path, int kind = CConnection::Undetermined)
{
    ReadResult result;
    result.reader = std::make_unique<CGeometryTestReader>(path, kind);
    // Taking the message moves the error out of the reader, so a test can examine it as an object
    // of its own.
    result.message = result.reader->TakeResultMessage();
    return result;
}

double Distance(const CAtom* a, const CAtom* b)
{
    return CMathUtil::Distance(a->Position(), b->Position(), 3);
}

// ---- Atom fields

struct FieldCase
{
    const char* field;
    int element;            // 0: the read fails
    const char* typeText;   // what the MM type reader receives
};

class AtomFieldTest : public ::testing::TestWithParam<FieldCase>
{
};

// Only the first field varies; the three zero coordinates after it are valid, so a failure can
// come only from the field. A case with element 0 returns early because a failed read leaves no
// atom to inspect.
TEST_P(AtomFieldTest, GivesTheElementOrTheFailureText)
{
    const FieldCase& c = GetParam();
    TextFile file(QByteArray(c.field) + " 0.0 0.0 0.0\n", QStringLiteral("block.txt"));
    ReadResult result = Read(file.Path());
    if (c.element == 0) {
        ASSERT_TRUE(result.message) << c.field;
        EXPECT_TRUE(result.message->Text().contains(QLatin1String("\nBad atomic symbol/atomic number\nLine Number 1")))
            << qPrintable(result.message->Text());
        return;
    }
    ASSERT_FALSE(result.message) << c.field << ": " << qPrintable(result.message->Text());
    EXPECT_EQ(result.Atoms()->AtomAt(0)->AtomicNumber(), c.element) << c.field;
    EXPECT_EQ(result.reader->lastTypeText, QLatin1String(c.typeText)) << c.field;
}

// "Cl1" is no symbol, but its first two characters are, giving 17; "Cx" falls back to "C", giving
// 6, and "Zz" fails at both lengths. In "C-CT-0.1" only the first hyphen splits, so "CT-0.1" keeps
// its own. 116 is accepted and 117 refused, which pins the upper limit, and the twenty-digit
// number is too large even for a 64-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Fields, AtomFieldTest,
    ::testing::Values(
        // No symbol of three characters: two, then one are tried.
        FieldCase{"Cl1", 17, ""}, FieldCase{"Cx", 6, ""}, FieldCase{"Bq", 111, ""}, FieldCase{"Tv", 116, ""},
        // The text after the first hyphen is the MM type and charge.
        FieldCase{"C-CT-0.1", 6, "CT-0.1"}, FieldCase{"O-OW", 8, "OW"},
        // Numbers go through the reader's mapping, here the base one.
        FieldCase{"6", 6, ""}, FieldCase{"116", 116, ""}, FieldCase{"117", 0, ""}, FieldCase{"0", 0, ""},
        FieldCase{"-1", 0, ""}, FieldCase{"99999999999999999999", 0, ""}, FieldCase{"Zz", 0, ""}));

// ---- Blocks

TEST(GeometryBlockTest, BlockEndingAtTheEndOfTheFileIsRead)
{
    ReadResult result = Read(Fixture("block-at-end-of-file.txt"));
    ASSERT_FALSE(result.message);
    // An ASSERT, since AtomAt(1) below needs the second atom to exist.
    ASSERT_EQ(result.Atoms()->Count(), 2);
    EXPECT_EQ(result.Atoms()->CoordinateSource(), 4);
    EXPECT_DOUBLE_EQ(result.Atoms()->AtomAt(1)->Position()[2], 1.2);
}

TEST(GeometryBlockTest, TwoAtomListingLineFillsTwoPositions)
{
    ReadResult result = Read(Fixture("listing-two-atoms.txt"));
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    CAtomList* atoms = result.Atoms();
    ASSERT_EQ(atoms->Count(), 3);
    EXPECT_EQ(atoms->AtomAt(0)->AtomicNumber(), 6);
    EXPECT_EQ(atoms->AtomAt(1)->AtomicNumber(), 8);
    EXPECT_DOUBLE_EQ(atoms->AtomAt(1)->Position()[0], 1.2);
    EXPECT_EQ(atoms->AtomAt(2)->AtomicNumber(), 1);
    EXPECT_DOUBLE_EQ(atoms->AtomAt(2)->Position()[1], 1.0);
}

TEST(GeometryBlockTest, CommentLineIsNeitherCountedNorLoaded)
{
    ReadResult result = Read(Fixture("comment-in-block.txt"));
    ASSERT_FALSE(result.message);
    ASSERT_EQ(result.Atoms()->Count(), 2);
    EXPECT_EQ(result.Atoms()->AtomAt(1)->AtomicNumber(), 8);
}

TEST(GeometryBlockTest, StructuresSeparatedInTheFileAreReadInOrder)
{
    ReadResult result = Read(Fixture("three-structures.txt"));
    ASSERT_FALSE(result.message);
    ASSERT_EQ(result.reader->RecordCount(), 3);
    for (int i = 1; i <= 3; ++i) {
        CResultData* record = result.reader->GetResultData(i);
        EXPECT_EQ(record->structureNumber, i);
        // The second atom moves up by 0.05 per structure, 1.2, 1.25 and 1.3, so a swapped or
        // repeated structure would show.
        EXPECT_DOUBLE_EQ(record->atomList->AtomAt(1)->Position()[2], 1.2 + 0.05 * (i - 1));
    }
}

TEST(GeometryBlockTest, ZMatrixIsConvertedToCartesians)
{
    ReadResult result = Read(Fixture("water-zmatrix.txt"));
    ASSERT_FALSE(result.message);
    CAtomList* atoms = result.Atoms();
    ASSERT_EQ(atoms->Count(), 3);
    // Distances are compared instead of positions, so the test does not depend on where the
    // conversion puts the molecule or how it turns it.
    EXPECT_NEAR(Distance(atoms->AtomAt(0), atoms->AtomAt(1)), 0.96, 1e-9);
    EXPECT_NEAR(Distance(atoms->AtomAt(0), atoms->AtomAt(2)), 0.96, 1e-9);
    // H-H across an angle of 104.5 degrees: 2 r sin(angle / 2).
    EXPECT_NEAR(Distance(atoms->AtomAt(1), atoms->AtomAt(2)), 2 * 0.96 * std::sin(104.5 / 2 * M_PI / 180), 1e-9);
}

TEST(GeometryBlockTest, FourthAtomNeedsThreeEarlierReferences)
{
    // Each line refers to one more atom than the line before, up to three: a distance, an angle,
    // then a dihedral. The fourth atom lies 1.5 from atom 3, at 109.5 degrees to atom 2 and at a
    // dihedral of 180 degrees to atom 1.
    TextFile file("C\nC 1 1.5\nC 2 1.5 1 109.5\nC 3 1.5 2 109.5 1 180.0\n", QStringLiteral("block.txt"));
    ReadResult result = Read(file.Path());
    ASSERT_FALSE(result.message) << qPrintable(result.message->Text());
    CAtomList* atoms = result.Atoms();
    EXPECT_NEAR(Distance(atoms->AtomAt(2), atoms->AtomAt(3)), 1.5, 1e-9);
    // Planar anti zig-zag: 1 at 0, 2 at (b, 0), 3 at 2 + b (-cos a, sin a) and
    // 4 at 3 + (b, 0), so |1-4| = b sqrt((2 - cos a)^2 + sin^2 a).
    const double a = 109.5 * M_PI / 180;
    // The cosine of 109.5 degrees is about -0.334, so the first term is 2.334 squared and the
    // result is about 3.775.
    const double expected = 1.5 * std::sqrt(std::pow(2 - std::cos(a), 2) + std::pow(std::sin(a), 2));
    EXPECT_NEAR(Distance(atoms->AtomAt(0), atoms->AtomAt(3)), expected, 1e-9);
}

TEST(GeometryBlockTest, ReferenceToALaterAtomIsABadLine)
{
    ReadResult result = Read(Fixture("zmatrix-forward-reference.txt"));
    ASSERT_TRUE(result.message);
    const QString text = result.message->Text();
    // The third line names atom 4 while only two atoms precede it. The message quotes the whole
    // line and then its number.
    EXPECT_TRUE(text.contains(QLatin1String("Bad atomic data line:  C 4 1.5 1 109.5\nLine Number 3"))) << qPrintable(text);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nFile:  ") + Fixture("zmatrix-forward-reference.txt")));
}

TEST(GeometryBlockTest, CartesianAtomInsideAZMatrixNeedsNoReferences)
{
    auto reader = std::make_unique<CGeometryTestReader>(Fixture("zmatrix-with-cartesian-atom.txt"));
    EXPECT_EQ(reader->ErrorList().CountErrors(), 0);
    CAtomList* atoms = reader->GetResultData(1)->atomList.get();
    ASSERT_EQ(atoms->Count(), 3);
    EXPECT_EQ(atoms->AtomAt(2)->AtomicNumber(), 17);
}

TEST(GeometryBlockTest, SecondEngineInputWithoutReferencesIsCartesian)
{
    // Read through kind 0, which reads lines like the engine input.
    // (before any conversion of internal coordinates).
    TextFile file("C 0.0 0.0 0.0\nO 0.0 0.0 1.2\n", QStringLiteral("block.txt"));
    CResultData record;
    CGeometryTestReader zeroKind(file.Path(), CConnection::OLXDAT_INT);
    // A null return means success. The same file and record serve both readers, so the kind alone
    // accounts for the source changing from 4 to 5.
    ASSERT_EQ(zeroKind.ReadBlockAgain(&record, false), nullptr);
    EXPECT_EQ(record.atomList->CoordinateSource(), 4);
    CGeometryTestReader inputKind(file.Path(), CConnection::KCOM);
    ASSERT_EQ(inputKind.ReadBlockAgain(&record, false), nullptr);
    EXPECT_EQ(record.atomList->CoordinateSource(), 5);
}

TEST(GeometryBlockTest, IsotopeMassIsNegatedWhenTheFieldHoldsADecimalPoint)
{
    ReadResult result = Read(Fixture("isotopes.txt"));
    ASSERT_FALSE(result.message);
    CAtomList* atoms = result.Atoms();
    EXPECT_DOUBLE_EQ(atoms->AtomAt(0)->massData.GetMass(0, true, true), 13.0);
    // The sign records how the mass was written: a field with a decimal point is stored negative,
    // a whole number such as 13 positive.
    EXPECT_DOUBLE_EQ(atoms->AtomAt(1)->massData.GetMass(0, true, true), -2.0141);
}

TEST(GeometryBlockTest, FragmentNumbersMakeGroupsUpToTheNumberWithinTheAtomCount)
{
    ReadResult result = Read(Fixture("fragments.txt"));
    ASSERT_FALSE(result.message);
    CAtomList* atoms = result.Atoms();
    const CAtomGroupList& groups = atoms->GetGroups();
    // The same fragment numbers make groups in three classes, so each class has to pass the same
    // checks.
    for (const char* className : { "Counterpoise", "Initial Guess", "Korvane Fragment" }) {
        const QString name = QLatin1String(className);
        // Fragment 9 lies beyond the three atoms: no groups are made for it.
        EXPECT_LT(groups.CountGroupsOfClass(name), 9) << className;
        EXPECT_EQ(groups.FindGroupByValue(name, 9), -1) << className;
        const int second = groups.FindGroupByValue(name, 2);
        // FindGroupByValue gives -1 when nothing matches, which the cast below would turn into a
        // huge index, so the test has to stop here.
        ASSERT_GE(second, 0) << className;
        EXPECT_TRUE(groups[std::size_t(second)].ContainsAtom(atoms, atoms->AtomAt(0))) << className;
    }
}

struct FailureCase
{
    const char* text;
    const char* failure;
};

class GeometryFailureTest : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(GeometryFailureTest, EndsTheReadWithTheTextAndLine)
{
    TextFile file(GetParam().text, QStringLiteral("block.txt"));
    ReadResult result = Read(file.Path());
    ASSERT_TRUE(result.message) << GetParam().text;
    // Looks for a part of the text only, because the full message carries more, such as the file
    // path at its end.
    EXPECT_TRUE(result.message->Text().contains(QLatin1String(GetParam().failure)))
        << qPrintable(result.message->Text());
}

// Blank lines alone count as no block, while a separator with no atoms before it ends a block of 0
// atoms. In the case with four atoms the last one refers to itself, which is as wrong as a later
// atom. 1e300 does not fit an int and must be refused as a reference.
INSTANTIATE_TEST_SUITE_P(
    Blocks, GeometryFailureTest,
    ::testing::Values(FailureCase{"", "Unexpected EOF reading coordinates"},
                      FailureCase{"\n\n", "Unexpected EOF reading coordinates"},
                      FailureCase{"--\n", "Number of atoms read from file is 0\nLine Number 1"},
                      FailureCase{"C(Iso=-4) 0 0 0\n", "Bad isotopic mass\nLine Number 1"},
                      FailureCase{"1 C 0 0 0\n2 O 0 0\n", "Bad atomic data line:  2 O 0 0\nLine Number 2"},
                      FailureCase{"C\nC 7 1.5\n", "Bad reference atom\nLine Number 2"},
                      FailureCase{"C\nC 1 1.5\nC 2 1.5 1 109.5\nC 4 1.5 2 109.5 1 60\n",
                                  "Bad atomic data line:  C 4 1.5 2 109.5 1 60\nLine Number 4"},
                      FailureCase{"C\nC 1e300 1.5\n", "Bad reference atom\nLine Number 2"}));

TEST(GeometryBlockTest, FailedReadKeepsNoRecord)
{
    TextFile file("1 C 0 0 0\n--\n1 C 0 0 0\n2 O 0 0\n", QStringLiteral("block.txt"));
    ReadResult result = Read(file.Path());
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.reader->RecordCount(), 0);
    EXPECT_EQ(result.reader->GetResultData(1), nullptr);
}

TEST(GeometryBlockTest, KeptAtomsAreHandedToTheReaderAndFreedOnEveryPath)
{
    // The leak checker of the sanitizer build watches the set-aside lists.
    TextFile good("C 0 0 0\nO 0 0 1.2\n", QStringLiteral("block.txt"));
    CGeometryTestReader reader(good.Path());
    CResultData record;
    // Gives the record five old atoms. The reader must be handed that list, hence copiedFromCount
    // 5, while the record ends up with the two atoms just read.
    record.atomList->Reset(5);
    EXPECT_EQ(reader.ReadBlockAgain(&record, true), nullptr);
    EXPECT_EQ(reader.copiedFromCount, 5);
    EXPECT_EQ(record.atomList->Count(), 2);

    TextFile bad("1 C 0 0 0\n2 O 0 0\n", QStringLiteral("block.txt"));
    CGeometryTestReader failing(bad.Path());
    failing.TakeResultMessage();
    // No atom count can be -1, so even a handover of an empty list would change it.
    failing.copiedFromCount = -1;
    CError* error = failing.ReadBlockAgain(&record, true);
    ASSERT_NE(error, nullptr);
    // Compared in full: the error returned here has neither the line number nor the file path
    // found in a message taken from the reader.
    EXPECT_EQ(error->Text(), QStringLiteral("Bad atomic data line:  2 O 0 0"));
    EXPECT_EQ(failing.copiedFromCount, -1);
}

} // namespace
