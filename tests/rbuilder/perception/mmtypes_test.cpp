/*
 * Exercises the tables of force field atom types: finding a row index from a name, force field and
 * element, turning an index back into a name, appending extra types, and the runs of rows per
 * element. A lookup is answered from a fitting built-in row or else from the extra list of that
 * force field, whose indices lie at or above ExtraMMTypeBase. Types added by one test are not
 * removed here, so the tests add names of their own and compare extra indices with those AddMMType
 * returned.
 */
#include "rbuilder/perception/mmtypes.h"

#include <QString>
#include <cstring>
#include <gtest/gtest.h>

namespace {

struct LookupCase
{
    const char* name;
    int forceField;
    int element;
    bool found;
    // Expected row; a failed lookup must give 0, the same index as the "?" row, so only the return
    // value tells the two apart.
    int index;
};

class BuiltInTypeLookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(BuiltInTypeLookup, FindsTheRowForItsElement)
{
    const LookupCase& c = GetParam();
    // Starts at -1, which no case expects, so a lookup that left the index unwritten would show
    // up, also on a miss.
    int index = -1;
    EXPECT_EQ(LookupMMType(c.name, c.forceField, c.element, index), c.found);
    EXPECT_EQ(index, c.index);
}

// A null, empty or blank name counts as "?" and gives row 0. Built-in names match without regard
// to letter case or trailing blanks. UFF and Dreiding rows must also fit the element, while the
// AMBER name "CT" gives row 15 for elements 1 and 92 alike.
INSTANTIATE_TEST_SUITE_P(
    Table, BuiltInTypeLookup,
    ::testing::Values(LookupCase{ "C_3", UFFForceField, 6, true, 8 },
                      LookupCase{ "c_3  \t", UFFForceField, 6, true, 8 },
                      LookupCase{ "C_R", UFFForceField, 6, true, 11 },
                      LookupCase{ "Fe3+2", UFFForceField, 26, true, 46 },
                      LookupCase{ "C_RAc", UFFForceField, 6, true, 142 },
                      LookupCase{ "Lw6+3", UFFForceField, 103, true, 127 },
                      LookupCase{ "?", UFFForceField, 6, true, 0 },
                      LookupCase{ "?", DreidingForceField, 0, true, 0 },
                      LookupCase{ nullptr, UFFForceField, 6, true, 0 },
                      LookupCase{ "", DreidingForceField, 6, true, 0 },
                      LookupCase{ "   ", AMBERForceField, 6, true, 0 },
                      LookupCase{ "C_R", DreidingForceField, 6, true, 7 },
                      LookupCase{ "n_3", DreidingForceField, 7, true, 9 },
                      LookupCase{ "I_", DreidingForceField, 53, true, 39 },
                      LookupCase{ "CT", AMBERForceField, 1, true, 15 },
                      LookupCase{ "ct", AMBERForceField, 92, true, 15 },
                      LookupCase{ "CZ", AMBERForceField, 6, true, 82 },
                      // Built-in names match on their first seven characters.
                      LookupCase{ "CALCIUMXYZ", AMBERForceField, 20, true, 74 },
                      // Another element's row is no match (nothing in the extra lists).
                      LookupCase{ "C_3", UFFForceField, 7, false, 0 },
                      LookupCase{ "C_3", DreidingForceField, 8, false, 0 },
                      LookupCase{ "C_3", 3, 6, false, 0 }));

// The last built-in rows are 142 for UFF, 39 for Dreiding and 82 for AMBER; one past each end
// gives "?", as does a negative index.
TEST(MMTypeNames, NameTheRowsAndNothingBeyond)
{
    EXPECT_EQ(MMTypeName(8, UFFForceField), QStringLiteral("C_3"));
    EXPECT_EQ(MMTypeName(0, UFFForceField), QStringLiteral("?"));
    EXPECT_EQ(MMTypeName(142, UFFForceField), QStringLiteral("C_RAc"));
    EXPECT_EQ(MMTypeName(143, UFFForceField), QStringLiteral("?"));
    EXPECT_EQ(MMTypeName(-5, UFFForceField), QStringLiteral("?"));
    EXPECT_EQ(MMTypeName(9999, UFFForceField), QStringLiteral("?"));
    EXPECT_EQ(MMTypeName(39, DreidingForceField), QStringLiteral("I_"));
    EXPECT_EQ(MMTypeName(40, DreidingForceField), QStringLiteral("?"));
    EXPECT_EQ(MMTypeName(24, AMBERForceField), QStringLiteral("C*"));
    EXPECT_EQ(MMTypeName(83, AMBERForceField), QStringLiteral("?"));
    // An unknown force field gives an empty string instead of "?". QString compares null and empty
    // strings as equal, so either would pass.
    EXPECT_EQ(MMTypeName(8, 3), QString());
    EXPECT_EQ(MMTypeName(8, -1), QString());
    // An extra index that no lookup or addition produced.
    EXPECT_EQ(MMTypeName(ExtraMMTypeBase + 100000, DreidingForceField), QStringLiteral("?"));
}

TEST(ExtraMMTypes, AreAppendedAndFoundByTheirWholeName)
{
    int first = -1;
    // ASSERT stops the test here on failure, since the later checks need a valid index in first.
    ASSERT_TRUE(AddMMType(UFFForceField, QStringLiteral("C_3ExtraLongName"), 6, &first));
    EXPECT_GE(first, ExtraMMTypeBase);
    EXPECT_EQ(MMTypeName(first, UFFForceField), QStringLiteral("C_3ExtraLongName"));

    int index = -1;
    EXPECT_TRUE(LookupMMType("C_3ExtraLongName", UFFForceField, 6, index));
    EXPECT_EQ(index, first);
    // The extra list compares the whole name, letter case included.
    EXPECT_FALSE(LookupMMType("C_3ExtraLongNameX", UFFForceField, 6, index));
    // The miss overwrites the index of the earlier hit with 0, so callers can't rely on the old
    // value surviving.
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(LookupMMType("c_3extralongname", UFFForceField, 6, index));
    // Its element is not compared, but the asking element must be real.
    EXPECT_TRUE(LookupMMType("C_3ExtraLongName", UFFForceField, 30, index));
    // Element 110 is refused before the name can count, although the list holds it.
    EXPECT_FALSE(LookupMMType("C_3ExtraLongName", UFFForceField, 110, index));
    // The lists are per force field.
    EXPECT_FALSE(LookupMMType("C_3ExtraLongName", DreidingForceField, 6, index));

    int second = -1;
    ASSERT_TRUE(AddMMType(UFFForceField, QStringLiteral("C_3ExtraLongName"), 8, &second));
    EXPECT_EQ(second, first + 1) << "the same name may be added twice";
    EXPECT_TRUE(LookupMMType("C_3ExtraLongName", UFFForceField, 8, index));
    EXPECT_EQ(index, first) << "lookups find the first";
}

TEST(ExtraMMTypes, ABuiltInNameOfAnotherElementGoesToTheExtraList)
{
    int added = -1;
    // "N_R" is a built-in nitrogen row, so a lookup for carbon passes over it and reaches the
    // extra entry.
    ASSERT_TRUE(AddMMType(UFFForceField, QStringLiteral("N_R"), 6, &added));
    int index = -1;
    EXPECT_TRUE(LookupMMType("N_R", UFFForceField, 6, index));
    EXPECT_EQ(index, added);
    EXPECT_TRUE(LookupMMType("N_R", UFFForceField, 7, index));
    EXPECT_EQ(index, 15) << "nitrogen still finds its own row";
}

TEST(ExtraMMTypes, RefuseUnrealElementsAndUnknownForceFields)
{
    // An arbitrary marker value: a refused addition must leave the caller's index untouched,
    // unlike a failed lookup, which sets it to 0.
    int index = 12345;
    EXPECT_FALSE(AddMMType(UFFForceField, QStringLiteral("Xx"), 0, &index));
    EXPECT_FALSE(AddMMType(AMBERForceField, QStringLiteral("Xx"), 110, &index));
    EXPECT_FALSE(AddMMType(3, QStringLiteral("Xx"), 6, &index));
    EXPECT_EQ(index, 12345) << "nothing was added";
    // The index argument may be omitted when the caller has no use for it.
    EXPECT_TRUE(AddMMType(AMBERForceField, QStringLiteral("Xx"), 6));
}

TEST(MMTypeIndex, CoversEachElementsFirstRunOfRows)
{
    // Builds the element tables before they are read below.
    BuildMMTypeIndex();
    // Only a run of adjacent rows is counted: carbon has UFF rows 8 to 11, so C_RAc at row 142
    // lies outside it. An element without rows has first row 0 and count 0; the count sets it
    // apart from element 0, which owns row 0.
    const struct
    {
        int element;
        int uffFirst, uffCount, dreidingFirst, dreidingCount;
    } cases[] = {
        { 0, 0, 1, 0, 1 },   { 1, 1, 2, 1, 2 },    { 2, 3, 1, 0, 0 },   { 6, 8, 4, 5, 4 },   { 7, 12, 4, 9, 4 },
        { 8, 16, 5, 13, 4 }, { 11, 23, 1, 18, 1 }, { 26, 45, 2, 27, 1 }, { 74, 95, 3, 0, 0 }, { 103, 127, 1, 0, 0 },
        { 104, 0, 0, 0, 0 }, { 109, 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(UFFElementTable[c.element].firstRow, c.uffFirst);
        EXPECT_EQ(UFFElementTable[c.element].rowCount, c.uffCount);
        EXPECT_EQ(DreidingElementTable[c.element].firstRow, c.dreidingFirst);
        EXPECT_EQ(DreidingElementTable[c.element].rowCount, c.dreidingCount);
    }
}

// The geometry code and oxidation number follow from a UFF name: the third
// character gives the geometry, the digits after "+" the oxidation number.
TEST(UFFTypeTable, GeometryAndOxidationFollowTheNames)
{
    for (int row = 0; row < UFFTypeCount; ++row) {
        const CUFFType& type = UFFTypeTable[row];
        const QString name = QString::fromLatin1(type.name);
        int geometry = 0;
        if (name.size() > 2) {
            const QString codes = QStringLiteral("R123456");
            // Pairs each character of codes with the value at the same position. "Fe3+2" has '3'
            // at position 3 and so geometry 4; "C_R" has 'R' and so 1. '4' breaks the sequence
            // with 7. Other characters, and names shorter than three, give 0.
            const int values[] = { 1, 2, 3, 4, 7, 5, 6 };
            const int at = codes.indexOf(name[2]);
            geometry = at < 0 ? 0 : values[at];
        }
        // Three rows depart from the rule, which would give 0 for H___b, 7 for Ni4+2 and 4 for
        // Ge3.
        if (name == QLatin1String("H___b"))
            geometry = 2;
        else if (name == QLatin1String("Ni4+2"))
            geometry = 5;
        else if (name == QLatin1String("Ge3"))
            geometry = 0;
        const int plus = name.indexOf(QLatin1Char('+'));
        // Takes all text after the plus sign, so "Lw6+3" gives 3; toInt returns 0 if that text is
        // not a number.
        const int oxidation = plus < 0 ? 0 : name.mid(plus + 1).toInt();
        EXPECT_EQ(type.geometry, geometry) << type.name;
        EXPECT_EQ(type.oxidationNumber, oxidation) << type.name;
        // Row 0 has no predecessor to compare with. Rows after 127 are outside the element order:
        // row 127 belongs to element 103, yet C_RAc at 142 is a carbon type.
        if (row > 0 && row <= 127) {
            EXPECT_GE(type.atomicNumber, UFFTypeTable[row - 1].atomicNumber) << "rows 1 to 127 by element";
        }
    }
}

} // namespace
