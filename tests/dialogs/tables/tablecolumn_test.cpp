/*
 * Checks a table column's description on its own and then inside a table. The first tests cover
 * constructed values and comparison, and a parameterised test ties each data type to the sample
 * text chosen for it. The last test hands a derived column to a table and reads back what was
 * stored. The sample is not set by construction: it stays empty until SetWidthSampleByType runs,
 * after the data type is known.
 */
#include "dialogs/tables/table.h"
#include "dialogs/tables/tablecolumn.h"

#include <gtest/gtest.h>

namespace {

// A column kind of an editor, with one field of its own.
class KindColumn : public CTableColumn
{
public:
    KindColumn(unsigned dataType, int extra)
        : CTableColumn(dataType, false, true, 7, QStringLiteral("Kind"), false, 1, true), m_extra(extra)
    {
        // The base constructor leaves the sample empty, so it is filled here from the type just
        // stored; type 7 gives " 1234567 ".
        SetWidthSampleByType();
    }
    int m_extra;
};

TEST(TableColumn, DefaultsAndConstructorFields)
{
    CTableColumn column;
    EXPECT_EQ(column.m_dataType, 0u);
    EXPECT_EQ(column.m_columnId, -1);
    EXPECT_TRUE(column.m_flag);
    EXPECT_FALSE(column.m_editable || column.m_emptyAllowed || column.m_readOnly || column.m_multiRowEdit);
    EXPECT_EQ(column.m_cellKind, 0);
    EXPECT_TRUE(column.m_widthSample.isEmpty());
    // Even type 0 yields two spaces, so an empty sample means that the method has not run yet.
    column.SetWidthSampleByType();
    EXPECT_EQ(column.m_widthSample, QStringLiteral("  "));

    const CTableColumn made(12, true, true, 3, QStringLiteral("X"), true, 4, true);
    EXPECT_EQ(made.m_dataType, 12u);
    EXPECT_TRUE(made.m_emptyAllowed && made.m_editable && made.m_readOnly && made.m_multiRowEdit);
    EXPECT_EQ(made.m_columnId, 3);
    EXPECT_EQ(made.m_title, QStringLiteral("X"));
    EXPECT_EQ(made.m_cellKind, 4);
    EXPECT_TRUE(made.m_widthSample.isEmpty());
}

TEST(TableColumn, EqualityIgnoresOnlyTheEditableFlag)
{
    CTableColumn a(5, false, false, 2, QStringLiteral("Row"), false, 1, false);
    CTableColumn b(a);
    b.m_editable = true;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b.m_secondList << QStringLiteral("x");
    EXPECT_FALSE(a == b);
    // Copying a again before each change leaves one differing field, so a failure points to that
    // field.
    b = a;
    b.m_flag = false;
    EXPECT_TRUE(a != b);
    b = a;
    b.m_number = 9;
    EXPECT_TRUE(a != b);
}

struct SampleCase
{
    unsigned dataType;
    const char* sample;
};

class WidthSample : public ::testing::TestWithParam<SampleCase>
{
};

TEST_P(WidthSample, FollowsTheDataType)
{
    CTableColumn column;
    column.m_dataType = GetParam().dataType;
    column.SetWidthSampleByType();
    EXPECT_EQ(column.m_widthSample, QString::fromLatin1(GetParam().sample));
}

// The values sit at the edges where the sample changes: 5 and 11 share one text, 12 starts the
// next, and 16 falls back to two spaces like 0 and 1.
INSTANTIATE_TEST_SUITE_P(Types, WidthSample,
                         ::testing::Values(SampleCase{0, "  "}, SampleCase{1, "  "}, SampleCase{2, " A "},
                                           SampleCase{4, " A "}, SampleCase{5, " 1234567 "},
                                           SampleCase{11, " 1234567 "}, SampleCase{12, " -123.456789023 "},
                                           SampleCase{13, " -123.456789023 "}, SampleCase{14, " ABCDEFG "},
                                           SampleCase{15, " ABCDEFG "}, SampleCase{16, "  "}));

TEST(TableColumn, TableKeepsTheBaseFieldsOfADerivedKind)
{
    TTable table(true, 3, 2);
    table.SetColumn(1, KindColumn(7, 42));
    ASSERT_NE(table.Column(1), nullptr);
    // The stored object is a plain CTableColumn, so the derived m_extra value 42 is not kept,
    // while the base fields are.
    EXPECT_EQ(typeid(*table.Column(1)), typeid(CTableColumn));
    EXPECT_EQ(table.Column(1)->m_columnId, 7);
    EXPECT_EQ(table.Column(1)->m_widthSample, QStringLiteral(" 1234567 "));
    EXPECT_TRUE(table.IsMultiRowEditColumn(1));
    EXPECT_FALSE(table.IsMultiRowEditColumn(0));
    EXPECT_FALSE(table.IsMultiRowEditColumn(2));
    // With two columns the valid indexes are 0 and 1, so storing at 2 or -1 must be ignored, and
    // looking up column 2 gives null.
    table.SetColumn(2, KindColumn(1, 1));
    table.SetColumn(-1, KindColumn(1, 1));
    EXPECT_EQ(table.Column(2), nullptr);
}

} // namespace
