// The engine job description's charge and multiplicity, title comparison,
// and the active and saved descriptions of the manager.

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// Checks a job description on its own, inside a molecule and inside the manager that keeps an
// active and a saved copy. Charge and multiplicity are set together; the multiplicity is kept as
// an index for its parity, and reading it back picks the index that fits the electron count. A new
// description holds unset markers, so tests that need real values call InitDefaults first. Signal
// spies check that a batch of changes is announced once, and IsEqual decides what counts as a
// difference.
struct MultiplicityCase
{
    int multiplicity;
    int oddIndex;
    int evenIndex;
};

class DuvarMultiplicity : public ::testing::TestWithParam<MultiplicityCase>
{
};

// Needs no molecule, because the indices are looked at directly and no electron count comes into
// it.
TEST_P(DuvarMultiplicity, StoredAsTheIndexOfItsParity)
{
    CDuvarDialogData data;
    data.SetChargeAndMultiplicity(0, GetParam().multiplicity);
    EXPECT_EQ(data.OddMultiplicityIndex(), GetParam().oddIndex);
    EXPECT_EQ(data.EvenMultiplicityIndex(), GetParam().evenIndex);
}

// An odd multiplicity is stored as (m - 1) / 2 and an even one as (m - 2) / 2, so 3 and 4 both
// give index 1, each in its own parity. The other index is 0. Values outside the choices, here 23
// and 0, leave both at 0.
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
    water.RecountElectrons();
    CDuvarDialogData* data = water.GetDuvarDialogData();
    data->SetChargeAndMultiplicity(0, 3);
    EXPECT_EQ(data->Multiplicity(), 3); // 10 electrons: 2 x odd index + 1
    data->SetChargeAndMultiplicity(1, 4);
    EXPECT_EQ(data->Multiplicity(), 4); // 9 electrons: 2 x even index + 2
    // A singlet is impossible with 9 electrons. Setting it puts the even index, 1 from the quartet
    // before, back to 0, and the doublet 2 x 0 + 2 is read.
    data->SetChargeAndMultiplicity(1, 1);
    EXPECT_EQ(data->Multiplicity(), 2);
}

// Orbitals read from a file decide the spin; an excess of beta electrons is
// the same spin state, and one beyond the choices is stored as the lowest.
struct OrbitalSpinCase
{
    int alpha;
    int beta;
    int multiplicity;
};

class DuvarOrbitalSpin : public ::testing::TestWithParam<OrbitalSpinCase>
{
};

TEST_P(DuvarOrbitalSpin, MultiplicityFromTheOccupiedOrbitals)
{
    const OrbitalSpinCase& c = GetParam();
    CMolecule molecule;
    CAtomList& atoms = *molecule.GetAtomList();
    const int electrons = c.alpha + c.beta;
    atoms.Reset(1);
    // One neutral atom whose atomic number is the sum of both counts gives the molecule exactly
    // the electrons the orbitals hold, so the parities agree and the charge stays 0.
    atoms.AtomAt(0)->Set(electrons, 0, 0, 0);
    molecule.RecountElectrons();
    const auto occupied = [](int count) {
        // 40 orbitals leave room for the largest count in the table, 31.
        CMOList list(40, 1);
        for (int i = 0; i < count; ++i)
            list.SetOccupation(i, CMOList::Single);
        return list;
    };
    const CMOList alpha = occupied(c.alpha);
    const CMOList beta = occupied(c.beta);
    // Built from pointers to the two lists above, which stay in scope until the test ends.
    const CMOData orbitals(&alpha, &beta);
    molecule.SetMOData(&orbitals);
    CDuvarDialogData* data = molecule.GetDuvarDialogData();
    // The spin is taken over from the orbitals here; the test sets no multiplicity itself.
    data->Refresh(false, false);
    EXPECT_EQ(data->Charge(), 0);
    EXPECT_EQ(data->Multiplicity(), c.multiplicity);
}

// The multiplicity is the difference of the counts plus 1, whatever its sign: 6 and 4 give 3, as
// do 4 and 6, and 3 and 6 give 4. 30 and 0 would give 31, which is beyond the choices and becomes
// 1; 0 and 31 would give 32 and become 2, the lowest of the even ones.
INSTANTIATE_TEST_SUITE_P(Counts, DuvarOrbitalSpin,
                         ::testing::Values(OrbitalSpinCase{ 6, 4, 3 }, OrbitalSpinCase{ 4, 6, 3 },
                                           OrbitalSpinCase{ 3, 6, 4 }, OrbitalSpinCase{ 5, 5, 1 },
                                           OrbitalSpinCase{ 30, 0, 1 }, OrbitalSpinCase{ 0, 31, 2 }));

TEST(DuvarDialogData, SettingChargeNotifiesTheOrbitalFollowers)
{
    CDuvarDialogData data;
    QSignalSpy changed(&data, &CDuvarDialogData::dataChanged);
    QSignalSpy forMOs(&data, &CDuvarDialogData::dataForMOsChanged);
    // Charge and multiplicity change in one call, and each signal comes once for the pair, not
    // once for each value.
    data.SetChargeAndMultiplicity(-1, 2);
    EXPECT_EQ(data.Charge(), -1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(forMOs.count(), 1);
}

TEST(DuvarDialogData, TitlesCompareLooselyAndChargesStrictly)
{
    CDuvarDialogData a;
    CDuvarDialogData b;
    a.SetTitleText(QStringLiteral("Title Card Required"));
    b.SetTitleText(QStringLiteral("water"));
    // The stock title matches a real one, so a description nobody has named yet does not count as
    // different. Two real titles that differ do.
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
    // No editor is registered at this point, so the revert goes through at once.
    manager.Revert();
    EXPECT_EQ(active->Charge(), 0);

    active->SetChargeAndMultiplicity(2, 1);
    // After the commit both sides agree, so the description counts as unmodified although it is no
    // longer the default.
    manager.Commit();
    EXPECT_EQ(manager.SavedData()->Charge(), 2);
    EXPECT_FALSE(manager.IsModified());

    // With two editors at work a revert waits.
    manager.AddEditor();
    // Editors are counted, not named: adding the second is what holds the revert back. Dialogs
    // bound to the same molecule rely on this when one of them is cancelled.
    manager.AddEditor();
    active->SetChargeAndMultiplicity(3, 1);
    manager.Revert();
    EXPECT_EQ(active->Charge(), 3);
}

TEST(DuvarDialogData, NewDescriptionsAreUnsetUntilTheFactoryDefaults)
{
    CDuvarDialogData data;
    // Every layer starts out unset; the markers differ by type: -1 for numbers, a text in braces
    // for the method, and 11 for the ground state model.
    for (const CLayerModel& layer : data.m_layer) {
        EXPECT_EQ(layer.m_groundStateModel, 11);
        EXPECT_EQ(layer.m_customMethod, QStringLiteral("{No Method}"));
        EXPECT_EQ(layer.m_dftMethod, -1);
        EXPECT_EQ(layer.m_casElectrons, -1);
        EXPECT_TRUE(layer.m_basis.IsUnset());
    }
    QSignalSpy changed(&data, &CDuvarDialogData::dataChanged);
    QSignalSpy updated(&data, &CDuvarDialogData::dataUpdated);
    // Fills all layers and the general values, yet sends each signal a single time.
    data.InitDefaults();
    for (const CLayerModel& layer : data.m_layer) {
        EXPECT_EQ(layer.m_groundStateModel, 2);
        EXPECT_EQ(layer.m_basis.KeywordText(), QStringLiteral("3-21g"));
        EXPECT_EQ(layer.m_dftMethod, 2);
        EXPECT_EQ(layer.m_compoundModel, 2);
        EXPECT_EQ(layer.m_semiEmpiricalMethod, 0);
        EXPECT_EQ(layer.m_mmModel, 0);
        EXPECT_EQ(layer.m_casElectrons, 2);
        EXPECT_EQ(layer.m_casOrbitals, 2);
    }
    EXPECT_EQ(data.m_maxDiskValue, QStringLiteral("2GB"));
    EXPECT_EQ(data.Link0String(true, false), QStringLiteral("%chk={parent file name}.chk"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(updated.count(), 1);
    // Factory defaults built here must match the shared default description.
    EXPECT_TRUE(data.IsEqual(*CDuvarDialogData::s_defaults));
}

TEST(DuvarDialogData, UnsetValuesAloneAreFilled)
{
    CDuvarDialogData data;
    data.m_ircPointCount = 25;
    // Only this layer gets a model, so the other layers still count as unset.
    data.m_layer[2].m_groundStateModel = 9;
    data.FillUnsetDefaults();
    EXPECT_EQ(data.m_ircPointCount, 25);
    EXPECT_EQ(data.m_ircRecalcFCEvery, 3);
    EXPECT_EQ(data.m_scanMethod, 2);
    // The basis is filled in where a model has been chosen: layer 2 gets 3-21g, while layer 0,
    // without a model, keeps its marker.
    EXPECT_EQ(data.m_layer[2].m_basis.KeywordText(), QStringLiteral("3-21g"));
    EXPECT_EQ(data.m_layer[0].m_basis.KeywordText(), QStringLiteral("{No Basis}"));
}

TEST(DuvarDialogData, CopyingSignalsOnceAndNotOntoItself)
{
    CDuvarDialogData source;
    source.InitDefaults();
    source.m_jobType = 4;
    source.m_additionalInput = QStringLiteral("extra\n");
    source.m_routeEmbed = true;
    CDuvarDialogData target;
    QSignalSpy changed(&target, &CDuvarDialogData::dataChanged);
    QSignalSpy updated(&target, &CDuvarDialogData::dataUpdated);
    target.CopyFrom(&source);
    // Copying from itself or from a null pointer does nothing and sends no signal, which leaves
    // the counts below at 1.
    target.CopyFrom(&target);
    target.CopyFrom(nullptr);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(target.m_jobType, 4);
    // This flag stays behind in the source. The comparison ignores it too, as the two are equal
    // while it differs.
    EXPECT_FALSE(target.m_routeEmbed);
    EXPECT_TRUE(target.IsEqual(source));

    // Additional input compares without its surrounding white space only.
    target.m_additionalInput = QStringLiteral("  extra ");
    EXPECT_TRUE(target.IsEqual(source));
    target.m_additionalInput = QStringLiteral("ex tra");
    EXPECT_FALSE(target.IsEqual(source));
    target.m_additionalInput = source.m_additionalInput;
    // Keywords are compared as they stand, unlike the additional input: one leading blank is
    // enough to make a difference.
    target.m_additionalKeywords = QStringLiteral(" nosymm");
    source.m_additionalKeywords = QStringLiteral("nosymm");
    EXPECT_FALSE(target.IsEqual(source));
}

TEST(DuvarDialogData, PeriodicDefaultsApplyOnce)
{
    CDuvarDialogData data;
    data.InitDefaults();
    QSignalSpy changed(&data, &CDuvarDialogData::dataChanged);
    // A first argument other than 0 has no effect here, not even a signal.
    data.ApplyPBCDefaults(1, 3, true);
    EXPECT_EQ(changed.count(), 0);
    data.ApplyPBCDefaults(0, 3, true);
    EXPECT_EQ(data.m_layer[0].m_groundStateModel, 3);
    EXPECT_EQ(data.m_layer[0].m_dftMethod, 6);
    EXPECT_EQ(data.m_layer[0].m_basis.m_fittingSet, 2);
    // Stands for a choice made after the defaults went in. The second call must not overwrite it
    // with 6 again.
    data.m_layer[0].m_dftMethod = 2;
    data.ApplyPBCDefaults(0, 3, true);
    EXPECT_EQ(data.m_layer[0].m_dftMethod, 2);
    // Both calls with 0 send the signal, even though the second one leaves the method alone.
    EXPECT_EQ(changed.count(), 2);
}

TEST(DuvarDialogData, RefreshKeepsMP4WithinWhatAnIRCAllows)
{
    CDuvarDialogData data;
    data.InitDefaults();
    // Job type 4 together with model 5 is the pair that restricts the options; Refresh then sets
    // the triples to 0 and clears the flag for all electrons.
    data.m_jobType = 4;
    data.m_layer[0].m_groundStateModel = 5;
    data.m_layer[0].m_mp4AllElectrons = true;
    data.Refresh(false, false);
    EXPECT_EQ(data.m_layer[0].m_mp4Triples, 0);
    EXPECT_FALSE(data.m_layer[0].m_mp4AllElectrons);
}

TEST(DuvarDialogData, ForceFieldAndChargeOptions)
{
    CKDDManager manager(nullptr, QStringLiteral("mol_kddmanager"));
    EXPECT_EQ(manager.MMForceField(), -1);
    CDuvarDialogData* data = manager.ActiveData();
    data->InitDefaults();
    // The defaults put no layer on a force field, so the answer is still -1.
    EXPECT_EQ(manager.MMForceField(), -1);
    data->m_layer[0].m_groundStateModel = 11;
    // Two layers now name a force field, layer 0 with 2 and layer 3 with 1, so the result shows
    // which of them is asked first.
    data->m_layer[0].m_customMMModel = 2;
    data->m_layer[3].m_groundStateModel = 0;
    data->m_layer[3].m_mmModel = 1;
    EXPECT_EQ(manager.MMForceField(), 1); // Low comes before the whole system

    data->SetMMChargeOption(3, 2);
    EXPECT_EQ(data->MMChargeOption(3), 2);
    // A value outside the choices is stored as 0; it does not leave the earlier 2 in place.
    data->SetMMChargeOption(3, 7);
    EXPECT_EQ(data->MMChargeOption(3), 0);
    data->RememberExternalJob(QStringLiteral("{UNSPECIFIED}"));
}

TEST(DuvarDialogData, ClosedShellUnrestrictedTurnsRestrictedWhenTheCountChanges)
{
    CDuvarDialogData data;
    data.InitDefaults();
    data.m_layer[0].m_scfConstraint = 2;
    data.Refresh(false, false); // 20 electrons without a molecule, singlet
    EXPECT_EQ(data.m_layer[0].m_scfConstraint, 1);
    // Set again after the correction: the same electron count must not override the choice a
    // second time.
    data.m_layer[0].m_scfConstraint = 2;
    data.Refresh(false, false); // the count did not change
    EXPECT_EQ(data.m_layer[0].m_scfConstraint, 2);
    // With one electron less the count is 19 and the state a doublet. An open shell may stay
    // unrestricted, so the constraint is kept although the count has changed.
    data.SetChargeAndMultiplicity(1, 2);
    EXPECT_EQ(data.m_layer[0].m_scfConstraint, 2);
}
