/*
 * Covers a single vibration set by itself: the values it starts with, the text made from its
 * selections and the case of no atoms. Each test builds its own set.
 */
#include "io/results/vibdata.h"

#include <gtest/gtest.h>

namespace {

TEST(VibDataTest, NewSetHoldsZeroedModesForEveryAtom)
{
    CVibData set(3, QStringLiteral("Isotopologue 0"), QStringLiteral("Isotopologue 0:  Static Limit"), 1);
    // Here and for numImaginary, -1 means not known, as 0 would be a real value.
    EXPECT_EQ(set.incidentFrequency, -1.0);
    EXPECT_EQ(set.numModes, 0);
    EXPECT_EQ(set.numImaginary, -1);
    EXPECT_EQ(set.maxIRIntensity, 1.0);
    EXPECT_EQ(set.selectionThreshold, 0.5);
    EXPECT_EQ(set.flags, 0);
    EXPECT_TRUE(set.isBase);
    EXPECT_FALSE(set.isIsotopologue);
    EXPECT_EQ(set.sourceCode, 1);
    // Three atoms give 3 * 3 = 9 modes of 9 displacements each. They are only room: numModes stays
    // 0 until modes are read.
    ASSERT_EQ(set.numModesAllocated, 9);
    ASSERT_EQ(set.modes.size(), 9u);
    for (const CVibMode& mode : set.modes) {
        ASSERT_EQ(mode.displacements.size(), 9u);
        for (double value : mode.displacements)
            EXPECT_EQ(value, 0.0);
    }
    for (const auto& derivatives : set.dipoleDerivatives)
        EXPECT_EQ(derivatives, std::vector<double>(3, 0.0));
    EXPECT_EQ(set.masses, std::vector<double>(3, 0.0));
    EXPECT_EQ(set.referenceCoordinates.size(), 3u);
}

TEST(VibDataTest, SelectionTextJoinsRunsAndIsEmptyWithoutASelection)
{
    CVibData set(7, QStringLiteral("Isotopologue 0"), QString(), 1);
    set.modeSelection = {2, 4, 5, 6};
    set.atomSelection = {1, 7};
    // The lists count for nothing until hasSelection is set.
    EXPECT_EQ(set.SelectionText(true, true, true), QString());
    set.hasSelection = true;
    // Neighbours 4, 5 and 6 join to 4-6, while 2 stands alone.
    EXPECT_EQ(set.SelectionText(true, true, true), QStringLiteral("modes=2,4-6 ; atoms=1,7"));
    EXPECT_EQ(set.SelectionText(false, true, false), QStringLiteral("1,7"));
    EXPECT_EQ(set.SelectionText(true, false, true), QStringLiteral("modes=2,4-6"));
    set.modeSelection.clear();
    // An empty list takes its label and the separator with it.
    EXPECT_EQ(set.SelectionText(true, true, true), QStringLiteral("atoms=1,7"));
}

TEST(VibDataTest, SetForNoAtomsHoldsNoModes)
{
    // A negative count is taken as 0; otherwise -4 would ask for -12 modes.
    CVibData set(-4, QString(), QString(), 0);
    EXPECT_EQ(set.numAtoms, 0);
    EXPECT_EQ(set.numModesAllocated, 0);
    EXPECT_TRUE(set.modes.empty());
}

} // namespace
