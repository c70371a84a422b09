// The engine job description's charge and multiplicity, title comparison,
// and the active and saved descriptions of the manager.

#include "dialogs/duvardialogdata.h"
#include "dialogs/kddmanager.h"
#include "rbuilder/atom.h"
#include "rbuilder/atomlist.h"
#include "rbuilder/molecule.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// A multiplicity and the two indexes expected after storing it. Odd values follow 2 x index + 1
// and even ones 2 x index + 2.
struct MultiplicityCase
{
    int multiplicity;
    int oddIndex;
    int evenIndex;
};

class DuvarMultiplicity : public ::testing::TestWithParam<MultiplicityCase>
{
};

// Both indexes are read each time, so a value stored under the wrong parity shows up as well.
TEST_P(DuvarMultiplicity, StoredAsTheIndexOfItsParity)
{
    CDuvarDialogData data;
    data.SetChargeAndMultiplicity(0, GetParam().multiplicity);
    EXPECT_EQ(data.OddMultiplicityIndex(), GetParam().oddIndex);
    EXPECT_EQ(data.EvenMultiplicityIndex(), GetParam().evenIndex);
}

// 3 is 2 x 1 + 1, so the odd index is 1; 4 is 2 x 1 + 2, so the even index is 1; 2 gives even
// index 0. For 23 the formula would give odd index 11, but both indexes stay 0, as they do for 0.
INSTANTIATE_TEST_SUITE_P(Values, DuvarMultiplicity,
                         ::testing::Values(MultiplicityCase{ 3, 1, 0 }, MultiplicityCase{ 2, 0, 0 },
                                           MultiplicityCase{ 4, 0, 1 }, MultiplicityCase{ 23, 0, 0 },
                                           MultiplicityCase{ 0, 0, 0 }));

TEST(DuvarDialogData, MultiplicityFollowsTheElectronParity)
{
    CMolecule water;
    CAtomList& atoms = *water.GetAtomList();
    atoms.Reset(3);
    atoms.AtomAt(0)->Set(8, 0, 0, 0);
    atoms.AtomAt(1)->Set(1, 1, 0, 0);
    atoms.AtomAt(2)->Set(1, -1, 0, 0);
    // Comes after the atoms are set, since the count depends on them: 8 + 1 + 1 = 10 electrons.
    water.RecountElectrons();
    CDuvarDialogData* data = water.GetDuvarDialogData();
    data->SetChargeAndMultiplicity(0, 3);
    EXPECT_EQ(data->Multiplicity(), 3); // 10 electrons: 2 x odd index + 1
    data->SetChargeAndMultiplicity(1, 4);
    EXPECT_EQ(data->Multiplicity(), 4); // 9 electrons: 2 x even index + 2
    data->SetChargeAndMultiplicity(1, 1);
    // Nine electrons need an even multiplicity, so the odd request 1 cannot be met. The even
    // index, 1 after the previous step, is back at 0, which gives 2 x 0 + 2 = 2.
    EXPECT_EQ(data->Multiplicity(), 2);
}

TEST(DuvarDialogData, SettingChargeNotifiesTheOrbitalFollowers)
{
    CDuvarDialogData data;
    QSignalSpy changed(&data, &CDuvarDialogData::dataChanged);
    QSignalSpy forMOs(&data, &CDuvarDialogData::dataForMOsChanged);
    data.SetChargeAndMultiplicity(-1, 2);
    EXPECT_EQ(data.Charge(), -1);
    // One call sets two values but sends each signal once.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(forMOs.count(), 1);
}

TEST(DuvarDialogData, TitlesCompareLooselyAndChargesStrictly)
{
    CDuvarDialogData a;
    CDuvarDialogData b;
    a.SetTitleText(QStringLiteral("Title Card Required"));
    b.SetTitleText(QStringLiteral("water"));
    // The text "Title Card Required" does not count as a title that differs from "water", while
    // "ethanol" below does.
    EXPECT_TRUE(a.IsEqual(b));
    a.SetTitleText(QStringLiteral("ethanol"));
    EXPECT_FALSE(a.IsEqual(b));
    a.SetTitleText(QString());
    b.SetChargeAndMultiplicity(1, 2);
    EXPECT_FALSE(a.IsEqual(b));
}

TEST(KDDManager, CommitAndRevertMoveBetweenActiveAndSaved)
{
    CKDDManager manager(nullptr, QStringLiteral("mol_kddmanager"));
    CDuvarDialogData* active = manager.ActiveData();
    EXPECT_EQ(active->objectName(), QStringLiteral("active_korvadialogdata"));
    EXPECT_EQ(manager.SavedData()->objectName(), QStringLiteral("saved_korvadialogdata"));
    EXPECT_FALSE(manager.IsModified());

    active->SetChargeAndMultiplicity(2, 1);
    EXPECT_TRUE(manager.IsModified());
    manager.Revert();
    // Revert() changes the contents of the active object and not its identity, so the pointer
    // taken at the start stays usable.
    EXPECT_EQ(active->Charge(), 0);

    active->SetChargeAndMultiplicity(2, 1);
    manager.Commit();
    EXPECT_EQ(manager.SavedData()->Charge(), 2);
    EXPECT_FALSE(manager.IsModified());

    // With two editors at work a revert waits.
    manager.AddEditor();
    manager.AddEditor();
    active->SetChargeAndMultiplicity(3, 1);
    manager.Revert();
    // The saved charge is 2 since the commit, so a revert carried out at once would show 2 here.
    EXPECT_EQ(active->Charge(), 3);
}
