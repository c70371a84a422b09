// The group database: every space-group setting of the shipped table against
// an independent space-group library (setting ID = its Hall number), the
// built-in line and plane groups against the polar space groups they are
// sections of, the lookup rules and the lazy completion of the database.

#include "rbuilder/periodic/spacegroup.h"
#include "spacegroupsupport.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <spglib.h>

#include "main/window/appwindow.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStatusBar>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using spacegroupsupport::ScopedDataDirectory;

// Measures how far the difference is from the nearest whole number, so translations that differ by
// whole cells are equal: -1/3 and 2/3 differ by 1, which leaves 0. Values on both sides of the
// cell border, such as 0 and 0.9999999, match as well.
bool SameModuloOne(double a, double b)
{
    const double d = std::abs(a - b);
    return std::abs(d - std::round(d)) < 1e-6;
}

// One operation as integer rotation and translation (first dim rows and
// columns).
struct Operation
{
    int rotation[3][3] = {};
    double translation[3] = {};
};

// Compares just the first dim rows and columns, so that a plane or line group can be held against
// a space group whose other coordinates are ignored. Rotations must agree exactly, translations up
// to whole cells.
bool SameOperation(const Operation& a, const Operation& b, int dim)
{
    for (int r = 0; r < dim; ++r) {
        for (int c = 0; c < dim; ++c)
            if (a.rotation[r][c] != b.rotation[r][c])
                return false;
        if (!SameModuloOne(a.translation[r], b.translation[r]))
            return false;
    }
    return true;
}

std::vector<Operation> OperationsOf(const CSpaceGroup& group)
{
    std::vector<Operation> result;
    // The operations are stored by row first and operation second. All three rows are read
    // whatever the dimension, so line and plane groups must fill them too.
    for (int i = 0; i < group.m_operationCount; ++i) {
        Operation op;
        for (int r = 0; r < 3; ++r) {
            // Columns 0 to 2 are the rotation, held as doubles. They are rounded, since a plain
            // cast would cut 0.9999 down to 0. Column 3 is the translation.
            for (int c = 0; c < 3; ++c)
                op.rotation[r][c] = int(std::lround(group.m_operations[r][i][c]));
            op.translation[r] = group.m_operations[r][i][3];
        }
        result.push_back(op);
    }
    return result;
}

std::vector<Operation> ReferenceOperations(int hallNumber)
{
    // spglib writes into arrays of the caller, and 192 is the largest number of operations that a
    // setting has. The arrays are static and overwritten by each call, so the result is copied
    // out.
    static int rotations[192][3][3];
    static double translations[192][3];
    const int count = spg_get_symmetry_from_database(rotations, translations, hallNumber);
    // A count of 0 from a failed lookup, or a negative one, gives an empty list, which then fails
    // the size comparison instead of passing unnoticed.
    std::vector<Operation> result(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                result[i].rotation[r][c] = rotations[i][r][c];
            result[i].translation[r] = translations[i][r];
        }
    }
    return result;
}

// Equal as sets: same size and every one of a found in b.
::testing::AssertionResult SameOperationSets(const std::vector<Operation>& a, const std::vector<Operation>& b,
                                             int dim)
{
    // Checked first because the search below runs from a to b alone and would not see operations
    // that only b has. The order of the two lists does not matter.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " operations against " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        bool found = false;
        for (const Operation& other : b)
            found = found || SameOperation(a[i], other, dim);
        if (!found)
            return ::testing::AssertionFailure() << "operation " << i << " has no partner";
    }
    return ::testing::AssertionSuccess();
}

// Cleared before and after, so each test finds the database as the program
// would at start.
class SpaceGroupDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override { FreePBCTables(); }
    void TearDown() override
    {
        CloseSpaceGroupFile();
        FreePBCTables();
    }
};

TEST_F(SpaceGroupDatabaseTest, EverySettingMatchesTheIndependentTables)
{
    testsupport::ScopedMessageCapture quiet;
    // True asks for the complete database, so the whole table is read while messages are captured;
    // a complaint about it fails the next check.
    ASSERT_NE(SpaceGroupDatabase(true), nullptr);
    EXPECT_TRUE(quiet.Messages().isEmpty()) << qPrintable(quiet.Messages().join(QLatin1Char('\n')));
    for (int id = 1; id <= 530; ++id) {
        CSpaceGroup* group = FindSpaceGroup(id, 3);
        ASSERT_NE(group, nullptr);
        // Adds the setting ID to each failure message inside the loop, without which a failing
        // check could not be told from the same check on 529 other settings.
        SCOPED_TRACE(id);
        ASSERT_TRUE(group->m_loaded);
        const SpglibSpacegroupType reference = spg_get_spacegroup_type(id);
        // The reference is looked up by the same ID. The number it gives is that of the
        // space-group type, 1 to 230, which several settings share, so m_number and m_id are
        // checked apart.
        EXPECT_EQ(group->m_number, reference.number);
        EXPECT_EQ(group->m_id, id);
        EXPECT_EQ(group->m_operationCount, group->m_totalOperationCount);
        // The operations are the representatives repeated for each lattice translation. The zero
        // translation counts as one of them: P 1 has a single operation, 1 = 1 * 1.
        EXPECT_EQ(group->m_totalOperationCount, group->m_representativeCount * group->m_latticeTranslationCount);
        EXPECT_TRUE(SameOperationSets(OperationsOf(*group), ReferenceOperations(id), 3));
        EXPECT_EQ(group->GetLabel(),
                  QStringLiteral("%1  [%2]").arg(reference.number).arg(group->m_extendedSymbol));
        // The stored counts are used as loop bounds over these lists, here and in the helpers, so
        // each list must be as long as its count says.
        ASSERT_EQ(group->m_operations[0].size(), std::size_t(group->m_operationCount));
        EXPECT_EQ(group->m_rotationTypes.size(), group->m_operationCount);
        EXPECT_EQ(group->m_originShifts.size(), group->m_operationCount);
        EXPECT_EQ(int(group->m_multiplicities.size()), group->m_specialPositionCount);
        EXPECT_EQ(int(group->m_siteSymmetries.size()), group->m_specialPositionCount);
        // A site symmetry is an index into the point-group names, so a negative one would have no
        // name.
        for (int w = 0; w < group->m_specialPositionCount; ++w)
            EXPECT_GE(group->m_siteSymmetries[w], 0) << "Wyckoff position " << w;
    }
}

// Each image of a Wyckoff position is one point of its orbit, so a position
// has exactly as many distinct images as its multiplicity.
TEST_F(SpaceGroupDatabaseTest, EveryWyckoffPositionExpandsToItsMultiplicity)
{
    SpaceGroupDatabase(true);
    for (int id = 1; id <= 530; ++id) {
        CSpaceGroup* group = FindSpaceGroup(id, 3);
        ASSERT_NE(group, nullptr);
        SCOPED_TRACE(id);
        // Both have to be saved before the expansion, which replaces the list of positions by the
        // longer list of their images and updates the count with it.
        const std::vector<int> multiplicities = group->m_multiplicities;
        const int positions = group->m_specialPositionCount;
        group->ExpandSpecialPositions();
        std::vector<int> images(std::size_t(positions), 0);
        for (int i = 0; i < group->m_specialPositionCount; ++i) {
            const int w = group->SpecialPositionWyckoff(i);
            // These two stop the test before w is used as an index; an image without a Wyckoff
            // position answers with -1.
            ASSERT_GE(w, 0);
            ASSERT_LT(w, positions);
            ++images[std::size_t(w)];
            EXPECT_EQ(group->SpecialPositionMultiplicity(i), multiplicities[std::size_t(w)]);
        }
        // Fewer images than the multiplicity means that one was lost, more means that two equal
        // ones were not recognised as the same point.
        for (int w = 0; w < positions; ++w)
            EXPECT_EQ(images[std::size_t(w)], multiplicities[std::size_t(w)]) << "Wyckoff position " << w;
    }
}

struct SettingCase
{
    int id;
    const char* extendedSymbol;
    // Tells apart settings of one group that differ in the choice of cell: IDs 90, 91 and 92 have
    // 1, 2 and 3. It is 0 in the rows without such a choice.
    int cellChoice;
    // In the three monoclinic rows it is 2, in agreement with the second place that the axis has
    // in their symbols; the other rows have 0.
    int uniqueAxis;
    // 1 stands for hexagonal axes, 2 for rhombohedral axes and 0 for a setting that is not
    // trigonal.
    int trigonalAxes;
    int latticeType;
    // Includes the centring translations. R -3 has 18 operations on hexagonal axes and 6 on
    // rhombohedral ones, because the hexagonal cell is three times as large.
    int operations;
};

class SpaceGroupSettingTest : public SpaceGroupDatabaseTest, public ::testing::WithParamInterface<SettingCase>
{
};

TEST_P(SpaceGroupSettingTest, HasTheFieldsOfItsSetting)
{
    const SettingCase& c = GetParam();
    // Each case starts from an empty database, so this lookup also builds what it needs. Except
    // for setting 1, that is the complete table.
    const CSpaceGroup* group = FindSpaceGroup(c.id, 3);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_extendedSymbol, QString::fromLatin1(c.extendedSymbol));
    EXPECT_EQ(group->m_cellChoice, c.cellChoice);
    EXPECT_EQ(group->m_uniqueAxis, c.uniqueAxis);
    EXPECT_EQ(group->m_trigonalAxes, c.trigonalAxes);
    EXPECT_EQ(group->m_latticeType, c.latticeType);
    EXPECT_EQ(group->m_operationCount, c.operations);
}

INSTANTIATE_TEST_SUITE_P(Settings, SpaceGroupSettingTest,
    ::testing::Values(SettingCase{1, "P 1", 0, 0, 0, 0, 1},
                      SettingCase{90, "C 1 2/c 1", 1, 2, 0, 4, 8},
                      SettingCase{91, "A 1 2/n 1", 2, 2, 0, 2, 8},
                      SettingCase{92, "I 1 2/a 1", 3, 2, 0, 5, 8},
                      // Trigonal settings on hexagonal axes, primitive or not,
                      // take the hexagonal-axes type; on rhombohedral axes the
                      // rhombohedral one.
                      SettingCase{430, "P 3", 0, 0, 1, 16, 3},
                      SettingCase{436, "R -3 :H", 0, 0, 1, 16, 18},
                      SettingCase{437, "R -3 :R", 0, 0, 2, 15, 6},
                      SettingCase{530, "I a -3 d", 0, 0, 0, 19, 96}));

TEST_F(SpaceGroupDatabaseTest, MonoclinicSymbolsDropTheirOnePlaces)
{
    // The extended symbol of setting 90 is C 1 2/c 1; the short form leaves out the 1s that stand
    // for axes without symmetry.
    EXPECT_EQ(FindSpaceGroup(90, 3)->Symbol(), QStringLiteral("C 2/c"));
    const CSpaceGroup* p21n = nullptr;
    // Searches by symbol, so the test does not depend on the ID of this setting, and stops at the
    // first match.
    for (int id = 1; id <= 530 && !p21n; ++id)
        if (FindSpaceGroup(id, 3)->m_extendedSymbol == QLatin1String("P 1 21/n 1"))
            p21n = FindSpaceGroup(id, 3);
    ASSERT_NE(p21n, nullptr);
    EXPECT_EQ(p21n->Symbol(), QStringLiteral("P 21/n"));
    EXPECT_EQ(p21n->m_number, 14);
}

TEST_F(SpaceGroupDatabaseTest, LookupsCheckTheirPairAndLoadOnlyWhatTheyNeed)
{
    // Each pair is just outside its range: numbers start at 1, there are 17 plane groups and 2
    // line groups, and 3 is the highest dimension.
    EXPECT_EQ(FindSpaceGroup(0, 0), nullptr);
    EXPECT_EQ(FindSpaceGroup(18, 2), nullptr);
    EXPECT_EQ(FindSpaceGroup(3, 1), nullptr);
    EXPECT_EQ(FindSpaceGroup(1, 4), nullptr);
    // A refused pair must be turned away before anything is built, so four failed lookups leave no
    // database behind.
    EXPECT_FALSE(HasSpaceGroupDatabase());

    // A lookup before any cell exists sets the module up.
    const CSpaceGroup* null = FindSpaceGroup(1, 0);
    ASSERT_NE(null, nullptr);
    EXPECT_TRUE(null->m_loaded);
    // The group of a molecule is found under number 1, yet its record carries the number 0 and an
    // empty label.
    EXPECT_EQ(null->m_dimension, 0);
    EXPECT_EQ(null->m_number, 0);
    EXPECT_TRUE(null->GetLabel().isEmpty());
    ASSERT_NE(LatticeTypeNamesOfDim(3), nullptr);
    EXPECT_EQ(LatticeTypeNamesOfDim(3)->size(), 21);
    EXPECT_EQ(LatticeTypeNamesOfDim(4), nullptr);

    const CSpaceGroup* first = FindSpaceGroup(1, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->m_loaded);
    // Setting 1 is available from the partial database. The record behind it exists but is still
    // unloaded, which shows that the lookup did not read the whole table.
    EXPECT_FALSE(IsSpaceGroupDatabaseFull());
    EXPECT_FALSE(SpaceGroupDatabase(false)[FirstGroupRecord(3) + 1].m_loaded);

    // The first request for a setting other than 1 completes the database.
    const CSpaceGroup* second = FindSpaceGroup(2, 3);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->m_loaded);
    EXPECT_TRUE(IsSpaceGroupDatabaseFull());
    EXPECT_EQ(second->Symbol(), QStringLiteral("P -1"));
    EXPECT_EQ(MaxSpaceGroupOperationCount(), 192);
    // Index 2 is the last scratch table; an index past it gives null instead of reading beyond
    // them.
    EXPECT_NE(SpaceGroupScratchTable(2), nullptr);
    EXPECT_EQ(SpaceGroupScratchTable(3), nullptr);
}

// Records are never moved or freed by the completion: pointers taken from
// the partial database still read their records (under AddressSanitizer a
// freed record would be reported here).
TEST_F(SpaceGroupDatabaseTest, CompletingThePartialDatabaseKeepsHeldRecords)
{
    InitPBCTables();
    // These pointers are taken while the database is partial and used again after it has been
    // completed, as a cell that holds on to its group would do.
    CSpaceGroup* plane = FindSpaceGroup(3, 2);
    CSpaceGroup* first = FindSpaceGroup(1, 3);
    CSpaceGroup* firstRecord = SpaceGroupDatabase(false);
    ASSERT_FALSE(IsSpaceGroupDatabaseFull());

    // This lookup triggers the completion; the lines after it compare addresses first and then
    // read through the old pointers.
    CSpaceGroup* last = FindSpaceGroup(530, 3);
    ASSERT_TRUE(IsSpaceGroupDatabaseFull());
    EXPECT_EQ(SpaceGroupDatabase(true), firstRecord);
    EXPECT_EQ(FindSpaceGroup(3, 2), plane);
    EXPECT_EQ(FindSpaceGroup(1, 3), first);
    // Labels and symbols are built from the contents of the records, so these checks fail if a
    // record kept its address but was cleared or refilled wrongly.
    EXPECT_EQ(plane->GetLabel(), QStringLiteral("3  [p 1 m 1]"));
    EXPECT_EQ(first->Symbol(), QStringLiteral("P 1"));
    EXPECT_EQ(last->m_number, 230);

    // A second first-use initialisation (a new cell) keeps the records too.
    InitPBCTables();
    // The second call must find the tables in place and leave them, not fall back to the partial
    // state or build new records.
    EXPECT_TRUE(IsSpaceGroupDatabaseFull());
    EXPECT_EQ(FindSpaceGroup(530, 3), last);
    EXPECT_EQ(last->m_number, 230);
}

// Only the full build takes long enough to tell the user.
TEST_F(SpaceGroupDatabaseTest, TheFullBuildShowsItsStatusMessage)
{
    // Connected before the tables are set up, so that a message from that step would be caught
    // too; the next check expects none.
    QSignalSpy shown(GlobalAppWindow()->statusBar(), &QStatusBar::messageChanged);
    InitPBCTables();
    EXPECT_TRUE(shown.isEmpty());
    FindSpaceGroup(3, 3);
    QStringList texts;
    for (const QList<QVariant>& call : shown)
        texts << call.at(0).toString();
    // The second, empty text is the status bar being cleared. Without it the message would stay on
    // screen after the build had ended.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Initializing PBC ..."), QString()}));
}

TEST_F(SpaceGroupDatabaseTest, TheTablesBuiltWithTheDatabase)
{
    InitPBCTables();
    // The sizes are asserted because the loop below indexes both lists up to 42.
    ASSERT_EQ(FractionTexts().size(), 42);
    ASSERT_EQ(FractionValues().size(), 42u);
    for (int i = 0; i < 42; ++i) {
        const QStringList parts = FractionTexts().at(i).split(QLatin1Char('/'));
        // A text without a slash is a whole number and is read directly.
        const double value = parts.size() == 2 ? parts[0].toDouble() / parts[1].toDouble() : parts[0].toDouble();
        // Compared exactly: dividing the same two integers gives the same double, so a value typed
        // as a shortened decimal would fail here.
        EXPECT_EQ(FractionValues()[std::size_t(i)], value) << qPrintable(FractionTexts().at(i));
    }
    EXPECT_EQ(FractionTexts().at(8), QStringLiteral("8/15"));
    // A molecule has one lattice type with an empty name, so the list for dimension 0 has one
    // entry and is not empty.
    EXPECT_EQ(*LatticeTypeNamesOfDim(0), QStringList{QString()});
    EXPECT_EQ(*LatticeTypeNamesOfDim(1), QStringList{QStringLiteral("Line")});
    EXPECT_EQ(LatticeTypeNamesOfDim(2)->at(4), QStringLiteral("Hexagonal / Primitive (P)"));
    EXPECT_EQ(LatticeTypeNamesOfDim(3)->at(16), QStringLiteral("Trigonal / (R:H)"));

    // After the release the accessors must give null or empty lists, not pointers to freed tables.
    FreePBCTables();
    EXPECT_EQ(LatticeTypeNamesOfDim(3), nullptr);
    EXPECT_TRUE(FractionTexts().isEmpty());
    EXPECT_FALSE(HasSpaceGroupDatabase());
}

// The database, its tables and the point-group names go with the
// application object (in a child process, so this program keeps its own).
using SpaceGroupDatabaseDeathTest = SpaceGroupDatabaseTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// has this second name.
TEST_F(SpaceGroupDatabaseDeathTest, EverythingIsFreedWithTheApplication)
{
    // The exit code tells the outcomes apart: 2 when the set-up built nothing, 1 when something
    // was left behind, 0 when all is gone. The child ends through _Exit because the application
    // object has already been destroyed by hand and must not be destroyed again on the normal way
    // out.
    EXPECT_EXIT(
        {
            InitPBCTables();
            if (!HasSpaceGroupDatabase() || !PointGroupNames())
                std::_Exit(2);
            QCoreApplication::instance()->~QCoreApplication();
            const bool left = HasSpaceGroupDatabase() || LatticeTypeNamesOfDim(3) || PointGroupNames()
                           || !FractionTexts().isEmpty();
            std::_Exit(left ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(GroupNumbering, CountsAndRecordPositions)
{
    EXPECT_EQ(GroupCount(0), 1);
    EXPECT_EQ(GroupCount(3), 530);
    EXPECT_EQ(GroupCount(4), 0);
    for (unsigned dim = 0; dim < 4; ++dim) {
        EXPECT_TRUE(IsValidLatticeDim(dim));
        // Records lie in one list, dimension after dimension: 0 for the molecule, 1 to 2 for
        // lines, 3 to 19 for planes and 20 to 549 for space groups. That makes 1 + 2 + 17 + 530 =
        // 550 records.
        EXPECT_EQ(LastGroupRecord(dim) - FirstGroupRecord(dim) + 1, GroupCount(dim));
        // Dimension 0 has no predecessor; dim is unsigned, so dim - 1 would wrap to a huge number
        // there.
        if (dim > 0) {
            EXPECT_EQ(FirstGroupRecord(dim), LastGroupRecord(dim - 1) + 1);
        }
        EXPECT_FALSE(IsValidGroupNumber(0, dim));
        EXPECT_TRUE(IsValidGroupNumber(GroupCount(dim), dim));
        EXPECT_FALSE(IsValidGroupNumber(GroupCount(dim) + 1, dim));
    }
    EXPECT_EQ(LastGroupRecord(3), 549);
    EXPECT_FALSE(IsValidLatticeDim(4));
    // An invalid dimension gives -1, which cannot be mistaken for a record, since 0 is the valid
    // position of the molecule's group.
    EXPECT_EQ(FirstGroupRecord(4), -1);
    EXPECT_EQ(LastGroupRecord(4), -1);
    EXPECT_FALSE(IsValidGroupNumber(1, 4));
    EXPECT_TRUE(IsValidGroupNumber(1, 0));
    EXPECT_FALSE(IsValidGroupNumber(2, 0));
}

// ---- built-in line and plane groups

struct BuiltInCase
{
    int dim;
    int id;
    const char* sectionOf;   // the polar space group whose x (, y) part it is
    int operations;
    // Counts images, not Wyckoff positions. For P m m 2 the 12 are four points with one image each
    // and four mirror lines with two each.
    int specialPositions;
};

class BuiltInGroupTest : public SpaceGroupDatabaseTest, public ::testing::WithParamInterface<BuiltInCase>
{
};

const CSpaceGroup* SettingWithSymbol(const char* extendedSymbol)
{
    // Returns the first setting with this extended symbol, or null if there is none. IDs in this
    // range give a record, so the result is used without a check.
    for (int id = 1; id <= 530; ++id)
        if (FindSpaceGroup(id, 3)->m_extendedSymbol == QLatin1String(extendedSymbol))
            return FindSpaceGroup(id, 3);
    return nullptr;
}

// Rows of a special position as text keys over the first dim rows, constant
// taken modulo 1.
std::set<std::string> PositionKeys(const CSpaceGroup& group, int dim, std::vector<std::string>* sites)
{
    std::set<std::string> keys;
    // Reads multiplicity and site symmetry through the accessors, which need an expanded group;
    // without the expansion the keys would hold -1 and an empty name.
    for (int i = 0; i < group.m_specialPositionCount; ++i) {
        std::string key;
        for (int r = 0; r < dim; ++r) {
            const CPosFactors& f = group.m_specialPositions[r][std::size_t(i)];
            // fmod keeps the sign, so -1/4 stays -0.25 and is brought to 0.75 by the addition
            // below.
            double t = std::fmod(f[3], 1.0);
            if (t < -1e-9)
                t += 1;
            // A constant that rounding left just under 1 is the same point as 0; without this step
            // it would become 24 in the key instead of 0.
            if (t > 1 - 1e-9)
                t = 0;
            // Coefficients beyond dim belong to coordinates that the section leaves free, so they
            // are left out of the key.
            for (int c = 0; c < dim; ++c)
                key += std::to_string(std::lround(f[c])) + " ";
            // Whole 24ths make the key exact text: 1/2 becomes 12, 1/3 becomes 8 and 1/4 becomes
            // 6, whatever the rounding in the last digits.
            key += std::to_string(std::lround(t * 24)) + ";";
        }
        // The multiplicity and site symmetry go with each image.
        key += "|" + std::to_string(group.SpecialPositionMultiplicity(i)) + " "
             + group.SpecialPositionSiteSymmetryName(i).toStdString();
        keys.insert(key);
        // The set merges equal keys, while this list keeps each entry; comparing the two sizes
        // later reveals a repeated image.
        if (sites)
            sites->push_back(key);
    }
    return keys;
}

TEST_P(BuiltInGroupTest, IsTheSectionOfItsPolarSpaceGroup)
{
    const BuiltInCase& c = GetParam();
    const CSpaceGroup* group = FindSpaceGroup(c.id, unsigned(c.dim));
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->m_loaded);
    EXPECT_EQ(group->m_operationCount, c.operations);
    EXPECT_EQ(group->m_specialPositionCount, c.specialPositions);
    ASSERT_TRUE(group->m_expanded);
    // The built-in tables list the images themselves and are marked as expanded, so each entry
    // maps to itself.
    for (int i = 0; i < group->m_specialPositionCount; ++i)
        EXPECT_EQ(group->SpecialPositionWyckoff(i), i);
    // The identity comes first.
    const CPosFactors& x = group->m_operations[0][0];
    EXPECT_EQ(x[0], 1.0);
    EXPECT_EQ(x[3], 0.0);

    // The expansion changes the record, so the const added by the search helper is taken off
    // again. The records themselves are not const.
    CSpaceGroup* space = const_cast<CSpaceGroup*>(SettingWithSymbol(c.sectionOf));
    ASSERT_NE(space, nullptr);
    EXPECT_TRUE(SameOperationSets(OperationsOf(*group), ReferenceOperations(space->m_id), c.dim));
    // Has to come before the keys are made: until then the space group lists one operator per
    // position, while the built-in group lists the images.
    space->ExpandSpecialPositions();
    // The special positions of the section are those of the space group
    // read over the first dim rows: z (and for a line group y) stays free.
    std::vector<std::string> order;
    const std::set<std::string> own = PositionKeys(*group, c.dim, &order);
    const std::set<std::string> reference = PositionKeys(*space, c.dim, nullptr);
    EXPECT_EQ(own, reference);
    // The set comparison cannot see a doubled entry, because both copies give one key.
    EXPECT_EQ(order.size(), own.size()) << "an image is listed twice";
}

INSTANTIATE_TEST_SUITE_P(LineAndPlaneGroups, BuiltInGroupTest,
    ::testing::Values(BuiltInCase{1, 1, "P 1", 1, 0}, BuiltInCase{1, 2, "P m 1 1", 2, 2},
                      BuiltInCase{2, 1, "P 1", 1, 0}, BuiltInCase{2, 2, "P 1 1 2", 2, 4},
                      BuiltInCase{2, 3, "P m 1 1", 2, 2}, BuiltInCase{2, 4, "P b 1 1", 2, 0},
                      BuiltInCase{2, 5, "C m 1 1", 4, 2}, BuiltInCase{2, 6, "P m m 2", 4, 12},
                      BuiltInCase{2, 7, "P m a 2", 4, 6}, BuiltInCase{2, 8, "P b a 2", 4, 4},
                      BuiltInCase{2, 9, "C m m 2", 8, 16}, BuiltInCase{2, 10, "P 4", 4, 4},
                      BuiltInCase{2, 11, "P 4 m m", 8, 16}, BuiltInCase{2, 12, "P 4 b m", 8, 8},
                      BuiltInCase{2, 13, "P 3", 3, 3}, BuiltInCase{2, 14, "P 3 m 1", 6, 6},
                      BuiltInCase{2, 15, "P 3 1 m", 6, 6}, BuiltInCase{2, 16, "P 6", 6, 6},
                      BuiltInCase{2, 17, "P 6 m m", 12, 18}));

// The orders the program shows: p 2's twofold points, p 2 m m's first
// images, p m's points.
TEST_F(SpaceGroupDatabaseTest, BuiltInSpecialPositionsComeInTheTablesOrder)
{
    const CSpaceGroup* p2 = FindSpaceGroup(2, 2);
    const double p2Points[4][2] = {{0.5, 0.5}, {0.5, 0}, {0, 0.5}, {0, 0}};
    // The order matters here as well as the contents, and halves and zeros are exact in binary, so
    // plain equality is enough.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p2->m_specialPositions[0][std::size_t(i)][3], p2Points[i][0]) << i;
        EXPECT_EQ(p2->m_specialPositions[1][std::size_t(i)][3], p2Points[i][1]) << i;
    }
    // A constant fixes its coordinate and a letter leaves it free: 1/2,b and 1/2,-b are the two
    // images of one mirror line at x = 1/2.
    EXPECT_EQ(FindSpaceGroup(6, 2)->SpecialPositionTexts().mid(0, 4),
              (QStringList{QStringLiteral("1/2,b"), QStringLiteral("1/2,-b"), QStringLiteral("0,b"),
                           QStringLiteral("0,-b")}));
    EXPECT_EQ(FindSpaceGroup(2, 1)->SpecialPositionTexts(), (QStringList{QStringLiteral("0"), QStringLiteral("1/2")}));
    // Index 11 is the last of the 12 entries of this group.
    EXPECT_EQ(FindSpaceGroup(6, 2)->SpecialPositionSiteSymmetryName(11), QStringLiteral("mm2 (C2v)"));
}

struct HexagonalCase
{
    int id;
    int vertices;
};

class HexagonalUnitTest : public SpaceGroupDatabaseTest, public ::testing::WithParamInterface<HexagonalCase>
{
};

// The asymmetric unit tiles the cell: its area in fractional coordinates is
// one over the number of operations, and its corners lie within the limits.
TEST_P(HexagonalUnitTest, VerticesBoundOneOperationsShareOfTheCell)
{
    const CSpaceGroup* group = FindSpaceGroup(GetParam().id, 2);
    // Asserted because the count bounds the loop below and divides the index in the step to the
    // next corner.
    ASSERT_EQ(group->m_asymVertexCount, GetParam().vertices);
    double twiceArea = 0;
    const int n = group->m_asymVertexCount;
    for (int i = 0; i < n; ++i) {
        // A corner is stored like a position, and column 3 holds its constant, the coordinate
        // itself.
        const double x0 = group->m_asymVertices[0][std::size_t(i)][3];
        const double y0 = group->m_asymVertices[1][std::size_t(i)][3];
        // The remainder leads from the last corner back to the first and so closes the outline.
        const double x1 = group->m_asymVertices[0][std::size_t((i + 1) % n)][3];
        const double y1 = group->m_asymVertices[1][std::size_t((i + 1) % n)][3];
        // The shoelace sum, positive when the corners run counter-clockwise, so their order is
        // tested too. For group 13 the edges add 0, 1/6, 1/3, 1/6 and 0, together 2/3; half of
        // that is 1/3, one share for each of its 3 operations.
        twiceArea += x0 * y1 - x1 * y0;
        EXPECT_GE(x0, 0);
        EXPECT_GE(y0, 0);
        EXPECT_LE(x0, 2.0 / 3 + 1e-12);
    }
    EXPECT_NEAR(twiceArea / 2, 1.0 / group->m_operationCount, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(HexagonalPlaneGroups, HexagonalUnitTest,
    ::testing::Values(HexagonalCase{13, 5}, HexagonalCase{14, 3}, HexagonalCase{15, 4}, HexagonalCase{16, 4},
                      HexagonalCase{17, 3}));

TEST_F(SpaceGroupDatabaseTest, OnlyTheHexagonalPlaneGroupsHaveVertices)
{
    // For the other plane groups a count of 0 says that no corners are given.
    for (int id = 1; id <= 12; ++id)
        EXPECT_EQ(FindSpaceGroup(id, 2)->m_asymVertexCount, 0) << id;
    const CSpaceGroup* p3 = FindSpaceGroup(13, 2);
    const double corners[5][2] = {{0, 0}, {0.5, 0}, {2.0 / 3, 1.0 / 3}, {1.0 / 3, 2.0 / 3}, {0, 0.5}};
    for (int i = 0; i < 5; ++i) {
        // Thirds are not exact in binary, so the comparison allows a few units in the last place,
        // whichever way the table computes them.
        EXPECT_DOUBLE_EQ(p3->m_asymVertices[0][std::size_t(i)][3], corners[i][0]);
        EXPECT_DOUBLE_EQ(p3->m_asymVertices[1][std::size_t(i)][3], corners[i][1]);
    }
}

} // namespace
