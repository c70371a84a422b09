// The catalogue of the atom list editor's column kinds: each kind's title,
// data type, edit kind, flags and width sample, the kinds beyond the last,
// and how descriptors compare.

#include "utils/atoms/alecolumn.h"

#include <gtest/gtest.h>

namespace {

// One expected descriptor, with fields in the order the table rows list them. The width sample is
// compared as a whole, so its leading and trailing blanks matter.
struct KindCase
{
    int kind;
    const char* title;
    unsigned dataType;
    int editKind;
    bool emptyAllowed;
    bool multiRowEdit;
    bool readOnly;
    bool modifiesMolecule;
    const char* widthSample;
};

class ColumnKinds : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(ColumnKinds, DescribeTheirColumn)
{
    const KindCase& c = GetParam();
    // The descriptor is built from the kind number alone, without the catalogue list, so these
    // checks do not depend on the list's order.
    const CALEColumn column(c.kind);
    EXPECT_EQ(column.m_columnId, c.kind);
    EXPECT_EQ(column.m_title, QLatin1String(c.title));
    EXPECT_EQ(column.m_dataType, c.dataType);
    EXPECT_EQ(column.m_cellKind, c.editKind);
    EXPECT_EQ(column.m_emptyAllowed, c.emptyAllowed);
    EXPECT_EQ(column.m_multiRowEdit, c.multiRowEdit);
    EXPECT_EQ(column.m_readOnly, c.readOnly);
    EXPECT_EQ(column.m_ModifiesMolecule, c.modifiesMolecule);
    EXPECT_TRUE(column.m_editable) << "every kind starts available";
    EXPECT_EQ(column.m_widthSample, QLatin1String(c.widthSample));
}

// A sample of 14 kinds, including the first and the last. Kinds 5 and 10 show that similar columns
// can differ in one flag: the mass of isotopologue 0 modifies the molecule, that of isotopologue 5
// does not.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, ColumnKinds,
    ::testing::Values(KindCase{ 0, "Row", 6, 1, false, false, true, false, " 1234567 " },
                      KindCase{ 1, "Highlight", 1, 5, true, true, true, false, "  " },
                      KindCase{ 2, "Display", 15, 3, false, true, false, true, "  Hide Others  " },
                      KindCase{ 5, "Mass (Isotopologue 0)", 15, 4, false, true, false, true, " ABCDEFG " },
                      KindCase{ 10, "Mass (Isotopologue 5)", 15, 4, false, true, false, false, " ABCDEFG " },
                      KindCase{ 13, "NC", 5, 1, false, true, false, true, " 1234567 " },
                      KindCase{ 16, "Dihedral", 12, 1, false, true, false, true, " -123.456789023 " },
                      KindCase{ 20, "Freeze", 10, 1, false, true, false, true, " 1234567 " },
                      KindCase{ 23, "c", 13, 4, false, true, false, true, " -123.456789023 " },
                      KindCase{ 25, "Model Symbol", 14, 4, true, false, false, true, " ABCDEFG " },
                      KindCase{ 30, "Link #", 6, 1, true, false, false, true, " 1234567 " },
                      KindCase{ 36, "AMBER Fragment", 14, 1, true, false, true, true, " ABCDEFG " },
                      KindCase{ 42, "PDB Chain ID", 14, 1, true, false, true, true, " ABCDEFG " },
                      KindCase{ 43, "Korvane Fragment", 15, 4, false, true, false, false, " ABCDEFG " }));

TEST(ColumnCatalogue, HoldsEachKindAtItsPositionWithItsChoices)
{
    const CALEColumnList list;
    // This must stop the test on failure, because the checks below index up to 43.
    ASSERT_EQ(list.size(), 44);
    for (int kind = 0; kind < 44; ++kind)
        EXPECT_EQ(list[kind].m_columnId, kind);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments; the one-element lists below do without them.
    EXPECT_EQ(list[2].m_choices, (QStringList{ "Show", "Hide", "Hide Others" }));
    EXPECT_EQ(list[24].m_choices, (QStringList{ "High", "Medium", "Low" }));
    EXPECT_EQ(list[7].m_choices, QStringList{ "Default" });
    EXPECT_EQ(list[43].m_choices, QStringList{ "1" });
    EXPECT_EQ(list[20].m_defaultText, QStringLiteral("0"));
    // Symbols of element records 0 to 115; the model symbols start empty and
    // run from 1 to 109.
    ASSERT_EQ(list[4].m_choices.size(), 116);
    EXPECT_EQ(list[4].m_choices.at(1), QStringLiteral("H"));
    EXPECT_EQ(list[4].m_choices.at(6), QStringLiteral("C"));
    ASSERT_EQ(list[25].m_choices.size(), 110);
    // The empty first entry keeps position and atomic number equal, so position 8 is "O"; with
    // symbols 1 to 109 that makes 110 entries.
    EXPECT_TRUE(list[25].m_choices.first().isEmpty());
    EXPECT_EQ(list[25].m_choices.at(8), QStringLiteral("O"));
}

TEST(ColumnCatalogue, KindsBeyondTheLastAreTheDefaultDescriptor)
{
    // 44 is the first number past the catalogue, and -1 is the id the default descriptor itself
    // carries, so neither end of the range may reach a real kind.
    for (int kind : { 44, 100, -1 }) {
        const CALEColumn column(kind);
        EXPECT_EQ(column.m_columnId, -1) << kind;
        EXPECT_TRUE(column.m_title.isEmpty()) << kind;
        EXPECT_FALSE(column.m_ModifiesMolecule) << kind;
    }
}

TEST(ColumnComparison, EqualityIgnoresAvailabilityAndInequalityIgnoresTheMoleculeFlag)
{
    const CALEColumn x(17);
    CALEColumn unavailable(x);
    unavailable.m_editable = false;
    EXPECT_TRUE(x.EqualColumn(unavailable));

    // The two comparisons are not opposites. EqualColumn looks at the molecule flag and
    // NotEqualColumn does not, so for descriptors differing only there both return false.
    // Replacing one by the negation of the other would change the result.
    CALEColumn otherFlag(x);
    otherFlag.m_ModifiesMolecule = !x.m_ModifiesMolecule;
    EXPECT_FALSE(x.EqualColumn(otherFlag));
    EXPECT_FALSE(x.NotEqualColumn(otherFlag));

    const CALEColumn y(18);
    EXPECT_FALSE(x.EqualColumn(y));
    EXPECT_TRUE(x.NotEqualColumn(y));
}

TEST(ColumnComparison, CopiesTakeTheMoleculeFlagAndDefaultsClearIt)
{
    CALEColumn copy;
    copy.CopyColumn(CALEColumn(3));
    // Since EqualColumn compares the molecule flag too, this also proves that the copy carried it
    // over.
    EXPECT_TRUE(copy.EqualColumn(CALEColumn(3)));
    // Resetting a filled descriptor must clear the flag and return the id to -1, leaving no trace
    // of kind 3.
    copy.SetDefaults();
    EXPECT_FALSE(copy.m_ModifiesMolecule);
    EXPECT_EQ(copy.m_columnId, -1);
    CALEColumn assigned;
    // Assignment is checked on a fresh descriptor, separately from CopyColumn, so that both ways
    // of copying are held to carry the flag.
    assigned.AssignColumn(CALEColumn(3));
    EXPECT_TRUE(assigned.m_ModifiesMolecule);
}

} // namespace
