// Record operations: clearing, the expansion of Wyckoff operators into their
// images, the guarded accessors and the point-group name lists.

#include "rbuilder/periodic/spacegroup.h"

#include <gtest/gtest.h>

namespace {

// A space-group record with the operations x,y,z and -x,-y,-z, the
// translation x+1,y,z that is the identity modulo a whole cell, and the
// Wyckoff operators given.
void MakeInversionRecord(CSpaceGroup* group, const std::vector<std::array<CPosFactors, 3>>& wyckoff)
{
    group->Clear();
    group->m_dimension = 3;
    const double signs[] = {1, -1, 1};
    const double shifts[] = {0, 0, 1};
    for (int op = 0; op < 3; ++op) {
        for (int k = 0; k < 3; ++k) {
            CPosFactors row;
            row[k] = signs[op];
            row[3] = k == 0 ? shifts[op] : 0;
            group->m_operations[k].push_back(row);
        }
        ++group->m_operationCount;
    }
    for (const auto& rows : wyckoff) {
        for (int k = 0; k < 3; ++k)
            group->m_specialPositions[k].push_back(rows[std::size_t(k)]);
        group->m_multiplicities.push_back(2);
        group->m_siteSymmetries.push_back(1);
        ++group->m_specialPositionCount;
    }
}

const std::array<CPosFactors, 3> Origin = {CPosFactors(0, 0, 0, 0), CPosFactors(0, 0, 0, 0), CPosFactors(0, 0, 0, 0)};
const std::array<CPosFactors, 3> AxisX = {CPosFactors(1, 0, 0, 0), CPosFactors(0, 0, 0, 0), CPosFactors(0, 0, 0, 0.5)};

TEST(SpaceGroupRecord, ExpansionKeepsOneImageOfAnInvariantOperator)
{
    CSpaceGroup group;
    MakeInversionRecord(&group, {Origin, AxisX});
    group.ExpandSpecialPositions();
    ASSERT_TRUE(group.m_expanded);
    // The origin is fixed by every operation (the third one moves it by a
    // whole cell); x,0,1/2 has the images x,0,1/2 and -x,0,1/2.
    ASSERT_EQ(group.m_specialPositionCount, 3);
    EXPECT_EQ(group.m_specialPositionWyckoff, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(group.m_specialPositions[0][2][0], -1.0);
    EXPECT_EQ(group.m_specialPositions[2][2][3], 0.5) << "-1/2 is brought into the cell";
    EXPECT_EQ(group.SpecialPositionMultiplicity(2), 2);
    EXPECT_EQ(group.SpecialPositionSiteSymmetryName(2), QStringLiteral("-1 (Ci)"));

    // A second expansion changes nothing.
    group.ExpandSpecialPositions();
    EXPECT_EQ(group.m_specialPositionCount, 3);
    EXPECT_EQ(group.m_specialPositionWyckoff, (std::vector<int>{0, 1, 1}));
}

TEST(SpaceGroupRecord, LineAndPlaneGroupsKeepTheirOperators)
{
    CSpaceGroup group;
    MakeInversionRecord(&group, {Origin, AxisX});
    group.m_dimension = 2;
    group.ExpandSpecialPositions();
    EXPECT_EQ(group.m_specialPositionCount, 2);
    EXPECT_EQ(group.m_specialPositionWyckoff, (std::vector<int>{0, 1}));
    EXPECT_EQ(group.m_specialPositions[2][1][3], 0.5);

    CSpaceGroup empty;
    empty.ExpandSpecialPositions();
    EXPECT_TRUE(empty.m_expanded);
    EXPECT_TRUE(empty.m_specialPositionWyckoff.empty());
}

TEST(SpaceGroupRecord, AccessorsStayInsideTheirLists)
{
    CSpaceGroup group;
    MakeInversionRecord(&group, {Origin, AxisX});
    // Not expanded: no entry has a Wyckoff position yet.
    EXPECT_EQ(group.SpecialPositionWyckoff(0), -1);
    EXPECT_EQ(group.SpecialPositionMultiplicity(0), -1);
    EXPECT_EQ(group.SpecialPositionSiteSymmetry(0), -1);
    EXPECT_TRUE(group.SpecialPositionSiteSymmetryName(0).isEmpty());
    group.ExpandSpecialPositions();
    EXPECT_EQ(group.SpecialPositionWyckoff(-1), -1);
    EXPECT_EQ(group.SpecialPositionWyckoff(3), -1);
    group.m_siteSymmetries[1] = 40;
    EXPECT_TRUE(group.SpecialPositionSiteSymmetryName(1).isEmpty());

    // The operation texts are read only where the file gave them.
    group.m_rotationTypes = QStringList{QStringLiteral("1")};
    EXPECT_EQ(group.RotationTypeText(0), QStringLiteral("1"));
    EXPECT_TRUE(group.RotationTypeText(1).isEmpty());
    EXPECT_TRUE(group.RotationTypeText(-1).isEmpty());
    EXPECT_TRUE(group.OriginShiftText(0).isEmpty());
    EXPECT_TRUE(group.AxisDirectionText(3).isEmpty());
    EXPECT_TRUE(group.ScrewGlideText(0).isEmpty());
}

TEST(SpaceGroupRecord, ClearEmptiesEverything)
{
    CSpaceGroup group;
    MakeInversionRecord(&group, {Origin});
    group.m_symbol = QStringLiteral("P -1");
    group.m_loaded = true;
    group.ExpandSpecialPositions();
    group.Clear();
    EXPECT_TRUE(group.m_symbol.isEmpty());
    EXPECT_EQ(group.m_operationCount, 0);
    EXPECT_TRUE(group.m_operations[0].empty());
    EXPECT_EQ(group.m_specialPositionCount, 0);
    EXPECT_TRUE(group.m_multiplicities.empty());
    EXPECT_EQ(group.m_dimension, 0);
    EXPECT_FALSE(group.m_loaded);
    EXPECT_FALSE(group.m_expanded);
}

TEST(PointGroupNames, FortyNamesWithTheirShortForms)
{
    CSpaceGroup group;   // the first record builds the lists
    ASSERT_NE(PointGroupNames(), nullptr);
    ASSERT_NE(PointGroupSymbols(), nullptr);
    ASSERT_EQ(PointGroupNames()->size(), 40);
    ASSERT_EQ(PointGroupSymbols()->size(), 40);
    EXPECT_EQ(PointGroupNames()->at(6), QStringLiteral("mm2 (C2v)"));
    EXPECT_EQ(PointGroupSymbols()->at(6), QStringLiteral("mm2"));
    EXPECT_EQ(PointGroupSymbols()->at(13), QStringLiteral("-4m2"));
    EXPECT_EQ(PointGroupSymbols()->at(39), QStringLiteral("m-3m"));
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(PointGroupNames()->at(i).startsWith(PointGroupSymbols()->at(i) + QLatin1String(" ("))) << i;

    FreePointGroupNames();
    EXPECT_EQ(PointGroupNames(), nullptr);
    BuildPointGroupNames();
    EXPECT_EQ(PointGroupSymbols()->at(26), QStringLiteral("-3m"));
}

} // namespace
