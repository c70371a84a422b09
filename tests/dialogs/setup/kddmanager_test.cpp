// The job-description manager as the preferences use it: the stored
// description that new managers start from, resetting to the factory
// defaults, and copying another manager.

#include "dialogs/preferences/prefdata.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "rbuilder/molecule/molecule.h"

#include <gtest/gtest.h>

namespace {

TEST(KDDManagerStore, CommittedDescriptionIsWhereNewManagersStart)
{
    CKDDManager preferences(nullptr, QStringLiteral("pref_korvadialogdata_manager"));
    preferences.ActiveData()->SetChargeAndMultiplicity(-1, 2);
    preferences.ActiveData()->SetTitleText(QStringLiteral("anion"));
    preferences.CommitToRegistry(true);
    EXPECT_FALSE(preferences.IsModified());

    // The constructor alone picks up the stored description; no load call is needed. The two
    // managers have different object names yet share one store.
    CKDDManager fresh(nullptr, QStringLiteral("mol_kddmanager"));
    EXPECT_EQ(fresh.SavedData()->Charge(), -1);
    EXPECT_EQ(fresh.ActiveData()->TitleText(), QStringLiteral("anion"));
    EXPECT_TRUE(fresh.ActiveData()->IsEqual(*fresh.SavedData()));

    // A local change is dropped by taking the stored description again.
    fresh.ActiveData()->SetChargeAndMultiplicity(0, 1);
    EXPECT_TRUE(fresh.LoadFromRegistry(false));
    EXPECT_EQ(fresh.ActiveData()->Charge(), -1);

    preferences.ResetToDefaults();
    EXPECT_EQ(preferences.ActiveData()->Charge(), 0);
    EXPECT_TRUE(preferences.ActiveData()->TitleText().isEmpty());
    // Only the active description was reset, to charge 0, while the saved one still holds the
    // committed -1, so the manager counts as modified.
    EXPECT_TRUE(preferences.IsModified());
    // Puts the defaults back in the store as well, because the tests below build new managers and
    // expect charge 0 from them.
    preferences.CommitToRegistry(false);
    EXPECT_EQ(CKDDManager(nullptr, QString()).SavedData()->Charge(), 0);
}

TEST(KDDManagerStore, CopyTakesBothDescriptionsOrDropsMissingOnes)
{
    CKDDManager source(nullptr, QString());
    source.ActiveData()->SetChargeAndMultiplicity(1, 2);
    CKDDManager target(nullptr, QString());
    target.CopyFrom(nullptr);
    target = source;
    EXPECT_EQ(target.ActiveData()->Charge(), 1);
    // Active 1 and saved 0 show that each description is copied to its counterpart, not the active
    // one over both.
    EXPECT_EQ(target.SavedData()->Charge(), 0);

    CKDDManager empty(nullptr, QString());
    target.CopyFrom(&empty);
    // Nothing has asked `empty` for a description, so it has none to give, and the copy removes
    // those of the target. Children are counted because calling ActiveData() here could create a
    // new one.
    EXPECT_EQ(target.findChildren<CDuvarDialogData*>().size(), 0);
}

TEST(KDDManagerStore, PreferencesCopyTheirManagerWithTheRest)
{
    CPrefData working;
    working.GetKDDManager()->ActiveData()->SetChargeAndMultiplicity(2, 1);
    CPrefData target;
    // The two differ only in the manager's charge, so this shows that comparing preferences
    // includes the manager.
    EXPECT_FALSE(target == working);
    target.CopyFrom(&working);
    EXPECT_EQ(target.GetKDDManager()->ActiveData()->Charge(), 2);
    EXPECT_TRUE(target == working);
}

TEST(KDDManagerStore, MoleculeDescriptionsFollowTheStoredOneUntilChangedLocally)
{
    CMolecule untouched;
    CMolecule changed;
    // Changed before the stored description is, which marks this molecule's copy as its own. The
    // later charge of -2 must therefore reach only the other molecule.
    changed.GetDuvarDialogData()->SetChargeAndMultiplicity(2, 1);

    CDuvarDialogData* preferences = GlobalPrefData()->GetKDDManager()->ActiveData();
    preferences->SetChargeAndMultiplicity(-2, 1);
    preferences->SaveRegData(true);
    // What a save that reached the settings store announces.
    emit preferences->regUpdated();

    EXPECT_EQ(untouched.GetDuvarDialogData()->Charge(), -2);
    EXPECT_EQ(changed.GetDuvarDialogData()->Charge(), 2);

    // These preferences are global, so both the live description and the stored one are set back
    // to defaults for later tests.
    preferences->InitDefaults();
    preferences->SaveRegData(false);
}

} // namespace
