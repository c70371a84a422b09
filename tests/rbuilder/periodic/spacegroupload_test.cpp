// The reader of one space-group setting of the settings table: the line
// grammar on small records, and the whole table's behaviour when the file is
// missing or damaged.

#include "rbuilder/periodic/spacegroup.h"
#include "spacegroupsupport.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using spacegroupsupport::ScopedDataDirectory;

// A complete record with ID 7, two operations and three Wyckoff blocks, closed by an empty line.
// The other tests edit this text, so its wording and order matter: Edited() changes just the first
// match, and "point group type: -1" therefore hits letter b, not a. The ID (7) and the group
// number (2) differ so that mixing them up would show.
const char* const InversionRecord =
    "Space group ID: 7\n"
    "Number: 2\n"
    "Schoenflies symbol: \"Ci^1\"\n"
    "Hermann-Mauguin symbol: \"P -1\"\n"
    "Extended Hermann-Mauguin symbol: \"P -1\"\n"
    "Hall symbol: \"-P 1\"\n"
    "Crystal system: triclinic\n"
    "Origin choice: NA\n"
    "Trigonal axes type: NA\n"
    "Unique axis: NA\n"
    "Cell choice: NA\n"
    "Relation to standard setting: NA\n"
    "Number of lattice translations: 1\n"
    "Space group is centric\n"
    "Space group is not chiral\n"
    "Space group is not enantiomorphic\n"
    "Number of representative symmetry operations: 2\n"
    "Total number of symmetry operations: 2\n"
    "Parallelepiped containing an asymmetric unit:\n"
    "0<=x<1;0<=y<=1/2;0<=z<1\n"
    "List of symmetry operations:\n"
    "General position matrix: x,y,z\n"
    "Rotation-part type: 1\n"
    "Axis direction: -\n"
    "Screw / glide component: -\n"
    "Origin shift: -\n"
    "General position matrix: -x,-y,-z\n"
    "Rotation-part type: -1\n"
    "Axis direction: -\n"
    "Screw / glide component: -\n"
    "Origin shift: 0,0,0\n"
    "List of Wyckoff positions:\n"
    "Wyckoff letter: c\n"
    "Multiplicity: 2\n"
    "Site symmetry point group type: 1\n"
    "Representative special position operator: x,y,z\n"
    "Wyckoff letter: b\n"
    "Multiplicity: 1\n"
    "Site symmetry point group type: -1\n"
    "Representative special position operator: 1/2,0,0\n"
    "Wyckoff letter: a\n"
    "Multiplicity: 1\n"
    "Site symmetry point group type: -1\n"
    "Representative special position operator: 0,0,0\n"
    "\n";

// std::unique_ptr calls its deleter for non-null pointers only, so fclose never receives null.
// Closing a stream from std::tmpfile also removes the file.
struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Returns null when no temporary file can be created; the caller owns the stream.
File FileOf(const QByteArray& text)
{
    File file(std::tmpfile());
    if (file) {
        std::fwrite(text.constData(), 1, std::size_t(text.size()), file.get());
        // The stream stands at its end after the write, and C requires a repositioning call
        // between writing and reading the same stream.
        std::rewind(file.get());
    }
    return file;
}

// The record with one piece of text replaced (the first occurrence).
QByteArray Edited(const char* from, const char* to)
{
    QByteArray text(InversionRecord);
    // If the text is not found the record comes back unchanged, so a case's text must match the
    // record exactly, quotes and line ends included.
    const int at = text.indexOf(from);
    if (at >= 0)
        text.replace(at, int(std::strlen(from)), to);
    return text;
}

// Parses the text as the whole settings file and asks for one ID. A false result can also mean
// that the temporary file could not be created. The file is closed on return, so nothing can be
// read on from it afterwards.
bool Read(const QByteArray& text, CSpaceGroup* group, int id = 7)
{
    File file = FileOf(text);
    return file && group->ReadSpaceGroupRecord(file.get(), id);
}

TEST(SpaceGroupRecordReader, ReadsEveryFieldOfARecord)
{
    CSpaceGroup group;
    ASSERT_TRUE(Read(InversionRecord, &group));
    EXPECT_EQ(group.m_number, 2);
    EXPECT_EQ(group.m_schoenflies, QStringLiteral("Ci^1"));
    EXPECT_EQ(group.m_symbol, QStringLiteral("P -1"));
    EXPECT_EQ(group.m_hallSymbol, QStringLiteral("-P 1"));
    EXPECT_EQ(group.m_crystalSystem, CSpaceGroup::Triclinic);
    // "NA" in the record is stored as an empty string, not as the two letters.
    EXPECT_TRUE(group.m_origin.isEmpty());
    EXPECT_TRUE(group.m_relationToStandard.isEmpty());
    EXPECT_EQ(group.m_latticeTranslationCount, 1);
    EXPECT_TRUE(group.m_centric);
    EXPECT_FALSE(group.m_chiral);
    EXPECT_FALSE(group.m_enantiomorphic);
    // The limits line is cut at its semicolons into one text per axis, so index 1 holds the y
    // range.
    EXPECT_EQ(group.m_asymUnitLimits[1], QStringLiteral("0<=y<=1/2"));
    EXPECT_EQ(group.m_latticeType, 0);
    ASSERT_EQ(group.m_operationCount, 2);
    // The indices run coordinate row, operation, factor. Operation 1 is -x,-y,-z, so in its z row
    // (2) the factor of z (2) is -1.
    EXPECT_EQ(group.m_operations[2][1][2], -1.0);
    EXPECT_EQ(group.RotationTypeText(1), QStringLiteral("-1"));
    EXPECT_EQ(group.OriginShiftText(1), QStringLiteral("0,0,0"));
    // The general position x,y,z is not kept.
    ASSERT_EQ(group.m_specialPositionCount, 2);
    // Letter c, with multiplicity 2, is the dropped general position. Entries 0 and 1 are letters
    // b and a, in file order, and the site symmetry "-1" is stored as the number 1.
    EXPECT_EQ(group.m_multiplicities, (std::vector<int>{1, 1}));
    EXPECT_EQ(group.m_siteSymmetries, (std::vector<int>{1, 1}));
    // Factor 3 is the constant term: the x row of letter b, operator 1/2,0,0, has no variable part
    // and the shift 0.5.
    EXPECT_EQ(group.m_specialPositions[0][0][3], 0.5);
}

// One edit of InversionRecord and whether the result still loads. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct EditCase
{
    const char* name;
    const char* from;
    const char* to;
    bool loads;
};

class SpaceGroupRecordEditTest : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(SpaceGroupRecordEditTest, LoadsOrFails)
{
    const EditCase& c = GetParam();
    testsupport::ScopedMessageCapture quiet;
    CSpaceGroup group;
    EXPECT_EQ(Read(Edited(c.from, c.to), &group), c.loads);
}

// Labels must open their line after optional blanks, and the lines must follow each other without
// gaps. Words are matched with their case, and an empty line has to close the record. Tolerated
// are a carriage return, an overlong line before the record and an unknown site symmetry.
// Operations are checked too: -x,-y,-y parses term by term but has no z, so it is refused. The
// last case cuts the file after the multiplicity of the final Wyckoff block.
INSTANTIATE_TEST_SUITE_P(Grammar, SpaceGroupRecordEditTest, ::testing::Values(
    EditCase{"WindowsLineEnds", "Number: 2\n", "Number: 2\r\n", true},
    EditCase{"LeadingBlanks", "Number: 2\n", "   Number: 2\n", true},
    EditCase{"UnreadableNumber", "Number: 2\n", "Number: two\n", false},
    EditCase{"LabelNotAtTheStart", "Number: 2\n", "The Number: 2\n", false},
    EditCase{"LineInBetween", "Number: 2\n", "Number: 2\nComment\n", false},
    EditCase{"UnquotedSymbol", "Hall symbol: \"-P 1\"", "Hall symbol: -P 1", false},
    EditCase{"CapitalisedCrystalSystem", "Crystal system: triclinic", "Crystal system: Triclinic", false},
    EditCase{"UnknownUniqueAxis", "Unique axis: NA", "Unique axis: d", false},
    EditCase{"UnknownCellChoice", "Cell choice: NA", "Cell choice: 4", false},
    EditCase{"NeitherCentricPhrase", "Space group is centric", "Space group is maybe centric", false},
    EditCase{"TwoLimits", "0<=x<1;0<=y<=1/2;0<=z<1", "0<=x<1;;0<=y<=1/2", false},
    EditCase{"NoLimits", "0<=x<1;0<=y<=1/2;0<=z<1", "", false},
    EditCase{"BlankAfterEachComma", "matrix: -x,-y,-z", "matrix: -x, -y, -z", false},
    EditCase{"OperationWithoutZ", "matrix: -x,-y,-z", "matrix: -x,-y,-y", false},
    EditCase{"MissingOperationLine", "Axis direction: -\nScrew", "Screw", false},
    EditCase{"StrayLineAmongOperations", "List of Wyckoff positions:", "Wyckoff positions follow", false},
    EditCase{"TwoWordOperator", "operator: 1/2,0,0", "operator: 1/2,0", false},
    EditCase{"UnknownSiteSymmetryStillLoads", "point group type: -1\n", "point group type: 7/m\n", true},
    EditCase{"LatticeLetterOutsideTheTable", "Extended Hermann-Mauguin symbol: \"P -1\"",
             "Extended Hermann-Mauguin symbol: \"C -1\"", false},
    EditCase{"OverlongLineBeforeTheRecord", "Space group ID: 7",
             "#xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
             "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
             "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
             "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
             "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
             "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\nSpace group ID: 7", true},
    EditCase{"UnreadableID", "Space group ID: 7", "Space group ID: seven", false},
    EditCase{"NoEmptyLineAtTheEnd", "0,0,0\n\n", "0,0,0\n", false},
    EditCase{"EndInsideAWyckoffBlock", "Multiplicity: 1\nSite symmetry point group type: -1\n"
             "Representative special position operator: 0,0,0\n\n", "Multiplicity: 1\n", false}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Further text after the positive phrase is accepted, whereas a word inside it ("is maybe centric"
// in the edit cases) makes the record fail.
TEST(SpaceGroupRecordReader, CentricPhrasesAreTestedPositiveFirst)
{
    CSpaceGroup centric;
    ASSERT_TRUE(Read(Edited("Space group is centric", "Space group is centric (an inversion centre)"), &centric));
    EXPECT_TRUE(centric.m_centric);
    CSpaceGroup acentric;
    ASSERT_TRUE(Read(Edited("Space group is centric", "Space group is not centric"), &acentric));
    EXPECT_FALSE(acentric.m_centric);
}

TEST(SpaceGroupRecordReader, KeepsSpecialOperatorsAndDropsTheGeneralOne)
{
    // The edit turns letter a into x,y,0, which still fixes z and is therefore kept as entry 1,
    // with factor 1 for x in the x row and 0 for z in the z row.
    CSpaceGroup group;
    ASSERT_TRUE(Read(Edited("operator: 0,0,0", "operator: x,y,0"), &group));
    ASSERT_EQ(group.m_specialPositionCount, 2);
    EXPECT_EQ(group.m_specialPositions[0][1][0], 1.0);
    EXPECT_EQ(group.m_specialPositions[2][1][2], 0.0);

    // Letter a keeps its multiplicity of 1 here, so it is the operator x,y,z that gets a position
    // dropped, not its multiplicity or letter. The multiplicity list must shrink along with the
    // count to stay parallel to it.
    CSpaceGroup general;
    ASSERT_TRUE(Read(Edited("operator: 0,0,0", "operator: x,y,z"), &general));
    EXPECT_EQ(general.m_specialPositionCount, 1);
    EXPECT_EQ(general.m_multiplicities.size(), 1u);
}

// The edit hits letter b, the first block with "-1", so the -1 marker lands in entry 0 while
// letter a keeps 1. Code that uses these values as an index has to allow for -1.
TEST(SpaceGroupRecordReader, AnUnknownSiteSymmetryIsMinusOne)
{
    CSpaceGroup group;
    ASSERT_TRUE(Read(Edited("point group type: -1\n", "point group type: 7/m\n"), &group));
    EXPECT_EQ(group.m_siteSymmetries, (std::vector<int>{-1, 1}));
}

TEST(SpaceGroupRecordReader, AnUnparsableRowIsReported)
{
    testsupport::ScopedMessageCapture messages;
    CSpaceGroup group;
    EXPECT_FALSE(Read(Edited("matrix: -x,-y,-z", "matrix: -x,-y,q+z"), &group));
    EXPECT_TRUE(messages.Contains(QStringLiteral("StrToPosFactors() failed for q+z")));
    // Only x,y,z was complete when q+z failed. A failed read does not clear the group, so a
    // non-zero count is no sign that the record loaded.
    EXPECT_EQ(group.m_operationCount, 1) << "what was read before the fault stays";
}

// Letter and axes text to put into the record, with the lattice type expected from the pair.
struct TrigonalCase
{
    const char* letter;
    const char* axes;
    int latticeType;   // -1: the record fails
};

class TrigonalLatticeTypeTest : public ::testing::TestWithParam<TrigonalCase>
{
};

TEST_P(TrigonalLatticeTypeTest, FollowsTheAxesType)
{
    const TrigonalCase& c = GetParam();
    QByteArray text = Edited("Crystal system: triclinic", "Crystal system: trigonal");
    // This QByteArray::replace changes all matches, unlike Edited(); both searched texts occur
    // once in the record.
    text.replace("Trigonal axes type: NA", QByteArray("Trigonal axes type: ") + c.axes);
    text.replace("Extended Hermann-Mauguin symbol: \"P", QByteArray("Extended Hermann-Mauguin symbol: \"") + c.letter);
    CSpaceGroup group;
    EXPECT_EQ(Read(text, &group), c.latticeType >= 0);
    if (c.latticeType >= 0) {
        EXPECT_EQ(group.m_latticeType, c.latticeType);
    }
}

// The letter alone does not decide: P gives 14 without an axes type but 16 with hexagonal axes,
// the same value as R with hexagonal axes. R without an axes type fails, and so does an axes word
// that is not known.
INSTANTIATE_TEST_SUITE_P(Axes, TrigonalLatticeTypeTest,
    ::testing::Values(TrigonalCase{"P", "NA", 14}, TrigonalCase{"P", "hexagonal", 16},
                      TrigonalCase{"r", "rhombohedral", 15}, TrigonalCase{"R", "hexagonal", 16},
                      TrigonalCase{"R", "NA", -1}, TrigonalCase{"P", "cubic", -1}));

// The file holds record 6 and then record 7. Finding 7 means skipping a whole valid record, and it
// leaves the stream behind both, so a later request for 6 runs to the end of the file and fails. A
// caller that needs an earlier record must rewind first.
TEST(SpaceGroupRecordReader, SearchesForwardPastOtherRecords)
{
    QByteArray text(InversionRecord);
    text.replace("Space group ID: 7", "Space group ID: 6");
    text += InversionRecord;
    File file = FileOf(text);
    CSpaceGroup group;
    ASSERT_TRUE(group.ReadSpaceGroupRecord(file.get(), 7));
    EXPECT_FALSE(group.ReadSpaceGroupRecord(file.get(), 6)) << "the file is read forward only";
}

// ---- the whole table from the data directory

TEST(SpaceGroupDataFile, WithoutTheFileTheBuiltInGroupsStillLoad)
{
    // Null stands for a data directory without the table file, while a pointer supplies its
    // contents.
    ScopedDataDirectory directory(nullptr);
    testsupport::ScopedMessageCapture messages;
    InitPBCTables();
    EXPECT_TRUE(FindSpaceGroup(1, 0)->m_loaded);
    EXPECT_TRUE(FindSpaceGroup(2, 1)->m_loaded);
    EXPECT_TRUE(FindSpaceGroup(17, 2)->m_loaded);
    EXPECT_EQ(FindSpaceGroup(17, 2)->m_operationCount, 12);
    // The entry exists even though its data did not load, so callers must look at m_loaded and not
    // just test the pointer for null.
    const CSpaceGroup* first = FindSpaceGroup(1, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->m_loaded);
    EXPECT_TRUE(first->Symbol().isEmpty());
    EXPECT_TRUE(messages.Contains(QStringLiteral("Failed to load space group data (1):")));
    EXPECT_FALSE(messages.Contains(QStringLiteral("Failed to load plane group data (1):")));
}

TEST(SpaceGroupDataFile, WithoutTheLastEmptyLineOnlyTheLastSettingFails)
{
    QByteArray table = spacegroupsupport::RealDataFile();
    ASSERT_TRUE(table.endsWith("\n\n"));
    // Removes just the closing empty line of the last record, the same damage as the
    // NoEmptyLineAtTheEnd case but at the scale of the whole table.
    table.chop(1);
    ScopedDataDirectory directory(&table);
    testsupport::ScopedMessageCapture messages;
    SpaceGroupDatabase(true);
    QStringList failures;
    // Other messages may appear as well; only the load failures are compared, and exactly one is
    // expected, so a fault in the last record must not spread to the 529 before it.
    for (const QString& message : messages.Messages())
        if (message.startsWith(QLatin1String("Failed to load")))
            failures.append(message);
    EXPECT_EQ(failures, QStringList{QStringLiteral("Failed to load space group data (530):")});
    EXPECT_TRUE(FindSpaceGroup(529, 3)->m_loaded);
    EXPECT_FALSE(FindSpaceGroup(530, 3)->m_loaded);
    EXPECT_EQ(SpaceGroupFile(), nullptr) << "the file is closed after the build";
}

// ReadSpaceGroupRecord() only reads forward, so Load() has to go back itself when setting 3 is
// asked for after setting 14. The arguments are dimension and setting ID, and the ID is not the
// group number: setting 14 belongs to group 5.
TEST(SpaceGroupDataFile, AnEarlierSettingRewindsTheFile)
{
    const QByteArray table = spacegroupsupport::RealDataFile();
    ScopedDataDirectory directory(&table);
    CSpaceGroup group;
    ASSERT_TRUE(group.Load(3, 14));
    EXPECT_EQ(group.m_number, 5);
    ASSERT_TRUE(group.Load(3, 3));
    EXPECT_EQ(group.m_number, 3);
    EXPECT_EQ(group.GetLabel(), QStringLiteral("3  [P 1 2 1]"));
    // 530 is the last three-dimensional setting, so 531 is out of range, as is ID 2 in dimension
    // 0. The group had been loaded before, so the final check shows that failed loads do not leave
    // m_loaded set.
    EXPECT_FALSE(group.Load(3, 531));
    EXPECT_FALSE(group.Load(0, 2));
    EXPECT_FALSE(group.m_loaded);
    // Load() keeps the file open for the next call, so the test closes it before the scoped
    // directory goes away.
    CloseSpaceGroupFile();
}

} // namespace
