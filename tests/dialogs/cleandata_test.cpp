// The clean-up settings record: its built-in defaults, copies and equality.

#include "dialogs/cleandata.h"
#include "rbuilder/molecule.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(CleanData, NewInstanceHoldsTheBuiltInDefaults)
{
    CMolecule molecule;
    const CCleanRecord& r = molecule.GetCleanData()->record;
    // The settings object has the molecule as its QObject parent, so it lives no longer than the
    // molecule, and the reference taken above must not outlive it either.
    EXPECT_EQ(molecule.GetCleanData()->parent(), &molecule);
    // The numbers are compared exactly, not within a tolerance, so each default must be the same
    // double as the literal here.
    EXPECT_EQ(r.bondWeight, 30.0);
    EXPECT_EQ(r.nonBondWeight, 30.0);
    EXPECT_EQ(r.hardAngleWeight, 10.0);
    EXPECT_EQ(r.softAngleWeight, 5.0);
    EXPECT_EQ(r.oneCentreDihedralWeight, 3.0);
    EXPECT_EQ(r.twoCentreDihedralWeight, 1.0);
    EXPECT_EQ(r.doubleLinearAngles, 1);
    EXPECT_EQ(r.oneDihedralPerBond, 0);
    EXPECT_EQ(r.relativeTolerance, 1e-8);
    EXPECT_EQ(r.tolerance, 1e-8);
    EXPECT_EQ(r.sufficientDecrease, 1e-4);
    EXPECT_EQ(r.gradientTolerance, 1e-9);
    EXPECT_EQ(r.expectedMinimumEnergy, 0.0);
    EXPECT_EQ(r.initialHessianScale, 1.0);
    EXPECT_EQ(r.maximumTime, 60.0);
    EXPECT_EQ(r.maximumCycles, 150);
    EXPECT_EQ(r.viewUpdates, 15);
}

TEST(CleanData, CopyAndDefaultsSignalAndCompareWholeRecords)
{
    CCleanData source;
    source.record.maximumCycles = 40;
    CCleanData target;
    EXPECT_FALSE(target == source);
    QSignalSpy changed(&target, &CCleanData::dataChanged);
    QSignalSpy updated(&target, &CCleanData::dataUpdated);
    target.CopyFrom(&source);
    EXPECT_TRUE(target == source);
    // A null source announces nothing: the count below stays at 1, which is the copy from source
    // alone.
    target.CopyFrom(nullptr);
    EXPECT_EQ(changed.count(), 1);
    target.LoadDefaultData();
    EXPECT_EQ(target.record, CCleanData::DefaultRecord());
    // Loading the defaults announces itself like a copy does, so both signals now stand at 2.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(updated.count(), 2);
}
