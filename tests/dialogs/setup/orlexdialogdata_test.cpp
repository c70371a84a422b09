// The second engine's job description and its per-molecule manager: the
// illegal-call boxes, the stored group "Orlex Dialog" (what another run left
// there, a save that cannot reach it) and how descriptions follow a new
// save, spin indices and filled-in fields, equality and copies, reaction
// coordinates that follow the "Rxn" flags (also when a flagged atom is
// deleted), and the manager that makes, copies and hands out the molecule's
// descriptions, whose charge and model the CI counts take.
#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/zddmanager.h"

#include "../../rbuilder/atomlistsupport.h"
#include "dialogs/orbitals/molist.h"
#include "main/app/appregistry.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// The tests list this group's values through the scoped store and also write raw values into it
// through the registry, so the name has to be the one that COrlexDialogData saves under. With any
// other name the value list would stay empty after a save.
const QString OrlexTestGroup = QStringLiteral("Orlex Dialog");

// Takes the whole signature as it stands in the box, so "CZDDManager::CZDDManager()" gives
// "CZDDManager::CZDDManager() Illegally Called".
QString OrlexIllegalCaption(const char* name)
{
    return QString::fromLatin1(name) + QStringLiteral(" Illegally Called");
}

// Only in a process of its own is a description surely the first one: the
// first also makes the three shared records, each reporting the illegal
// call. The check runs in a fresh run of this program that holds this test
// alone, whatever ran here before.
TEST(OrlexDialogDataDeathTest, FirstConstructionReportsFourTimesACopyNever)
{
    // The style is a process-wide flag, so it is kept here and put back at the end. The
    // "threadsafe" style starts the program again, while a plain fork would inherit shared records
    // that an earlier test had already made.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, and 2 to 5 tell which check failed. The count runs
    // 1 + 3 shared records = 4 boxes, then 5 after a second description, and still 5 after a copy.
    // The empty pattern accepts whatever the child prints.
    EXPECT_EXIT(
        {
            testsupport::ScopedSettingsStore store;
            testsupport::ScopedModalAnswers answers;
            COrlexDialogData data;
            if (answers.Asked().size() != 4u)
                std::_Exit(2);
            for (const testsupport::AskedQuestion& asked : answers.Asked())
                if (asked.caption != OrlexIllegalCaption("COrlexDialogData::COrlexDialogData()"))
                    std::_Exit(3);
            COrlexDialogData second;
            if (answers.Asked().size() != 5u)
                std::_Exit(4);
            const COrlexDialogData copy(data);
            if (answers.Asked().size() != 5u || !copy.IsEqual(data))
                std::_Exit(5);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// The scoped store is a member, so it outlives TearDown and the clean-up saves still go into it.
class OrlexStore : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Twice, so that the stored and the previously stored records are
        // the built-in defaults again for the tests that follow.
        COrlexDialogData().SaveRegData(false);
        // The first save moves the test's own record into the previous place, and this one pushes
        // it out of there. With a single save the next test could still meet it as the previously
        // stored record.
        COrlexDialogData().SaveRegData(false);
    }

    // A value that equals its built-in default is not kept in the group, so the number of names is
    // the number of stored settings that differ from the defaults.
    QStringList Names() const { return m_store.ValueNames(OrlexTestGroup); }

    testsupport::ScopedSettingsStore m_store;
};

TEST_F(OrlexStore, SavingTheDefaultsEmptiesTheGroupAndStillAnnounces)
{
    COrlexDialogData data;
    data.Reset(false);
    data.m_model = 8;
    data.m_gnorm = 0.25;
    data.m_solventProperties[5] = 41.5;
    data.m_reactionGrid[1].SetNumSteps(4, false);
    ASSERT_TRUE(data.SaveRegData(true));
    // Four settings were moved off their defaults: the model, the gradient norm, one solvent
    // property and the step count of the second grid coordinate. Each gives one entry, and the
    // indexed ones are stored one by one.
    EXPECT_EQ(Names().size(), 4) << Names().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(COrlexDialogData::RegistryRecord().IsEqual(data));

    // Read back from the store: doubles in their C-locale text form.
    COrlexDialogData reader;
    // True makes the load go to the store itself. The record kept in memory already equals the
    // data, so reading that would not show that the text forms survive the round trip.
    ASSERT_TRUE(reader.LoadRegData(true));
    EXPECT_EQ(reader.m_model, 8);
    EXPECT_EQ(reader.m_gnorm, 0.25);
    EXPECT_EQ(reader.m_solventProperties[5], 41.5);
    EXPECT_EQ(reader.m_reactionGrid[1].NumSteps(), 4);
    QString text;
    EXPECT_TRUE(GlobalAppRegistry()->ReadGroupString(OrlexTestGroup, QStringLiteral("RMS Gradient Norm Tolerance"),
                                                     text));
    EXPECT_EQ(text.toDouble(), 0.25) << text.toStdString();

    // The spy starts after the first save, so its count belongs to the second alone. With false
    // the fields of the description are ignored: it still holds model 8, yet the built-in defaults
    // become the record.
    QSignalSpy announced(&data, &COrlexDialogData::regUpdated);
    ASSERT_TRUE(data.SaveRegData(false));
    EXPECT_TRUE(Names().isEmpty()) << Names().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(COrlexDialogData::RegistryRecord().IsEqual(COrlexDialogData::DefaultsRecord()));
    EXPECT_EQ(announced.count(), 1);
}

TEST_F(OrlexStore, OnlyUntouchedDescriptionsFollowANewSave)
{
    COrlexDialogData untouched;
    untouched.LoadRegData(false);
    COrlexDialogData ownTitle;
    ownTitle.LoadRegData(false);
    // The title is the only thing changed here, and it is enough to mark the description as the
    // user's own: its model stays 0 when the save brings 7.
    ownTitle.m_title = QStringLiteral("my job");

    COrlexDialogData saver;
    saver.LoadRegData(false);
    saver.m_model = 7;
    // All three objects live in one thread, so these connections call the slots directly, and both
    // descriptions have decided whether to follow by the time SaveRegData returns.
    QObject::connect(&saver, &COrlexDialogData::regUpdated, &untouched, &COrlexDialogData::RegUpdatedSlot);
    QObject::connect(&saver, &COrlexDialogData::regUpdated, &ownTitle, &COrlexDialogData::RegUpdatedSlot);
    ASSERT_TRUE(saver.SaveRegData(true));

    EXPECT_EQ(untouched.m_model, 7);
    EXPECT_TRUE(untouched.IsEqual(COrlexDialogData::RegistryRecord()));
    EXPECT_EQ(ownTitle.m_model, 0);
    EXPECT_EQ(ownTitle.m_title, QStringLiteral("my job"));
}

// A group written by an earlier run, read under a decimal-comma desktop: the
// numbers as stored, a step count beside a step size left out as the
// default, and values no description can take.
class OrlexStoredByAnotherRun : public testsupport::GermanDesktopTest
{
protected:
    void TearDown() override
    {
        // These saves run before the base class takes down its own part, and two are needed here
        // for the same reason as in OrlexStore.
        COrlexDialogData().SaveRegData(false);
        COrlexDialogData().SaveRegData(false);
        testsupport::GermanDesktopTest::TearDown();
    }

    testsupport::ScopedSettingsStore m_store;
};

TEST_F(OrlexStoredByAnotherRun, ReadsTheNumbersAsStoredAndRefusesUnusableOnes)
{
    CAppRegistry* store = GlobalAppRegistry();
    ASSERT_TRUE(store->OpenGroup(OrlexTestGroup, true));
    EXPECT_TRUE(
        store->WriteString(QStringLiteral("RMS Gradient Norm Tolerance"), QStringLiteral("2.5E-01"), {}));
    // Only the count is written and no step size for the path, so the load has to join the stored
    // 20 steps with the default size of 0.1.
    EXPECT_TRUE(store->WriteInt(QStringLiteral("Number of Reaction Path Steps"), 20, 10));
    // "nan" here and "inf" below are texts that can be read as doubles, so a successful conversion
    // is not enough to accept them. The load has to refuse the values themselves and keep the
    // defaults, 0.1 and 78.355.
    EXPECT_TRUE(store->WriteString(QStringLiteral("Reaction Grid Step Size 1"), QStringLiteral("nan"), {}));
    EXPECT_TRUE(store->WriteInt(QStringLiteral("Number of Reaction Grid Steps 2"), 2000000000, 10));
    EXPECT_TRUE(store->WriteString(QStringLiteral("Solvent Dielectric"), QStringLiteral("inf"), {}));
    store->CloseAllKeys();

    COrlexDialogData data;
    ASSERT_TRUE(data.LoadRegData(true));
    EXPECT_EQ(data.m_gnorm, 0.25);
    EXPECT_EQ(data.m_reactionPath.NumSteps(), 20);
    EXPECT_DOUBLE_EQ(data.m_reactionPath.StepSize(), 0.1) << "the stored (default) step size";
    EXPECT_DOUBLE_EQ(data.m_reactionGrid[0].StepSize(), 0.1);
    EXPECT_EQ(data.m_reactionGrid[1].NumSteps(), 10);
    // Ten steps give eleven values because the starting point counts too. A stored count of
    // 2000000000 taken as it is would ask for a list of that length plus one.
    EXPECT_EQ(data.m_reactionGrid[1].Values(0).size(), 11);
    EXPECT_EQ(data.m_cosmoDielectric, 78.355);
    // The record has to hold the values after the refusals, not the raw stored ones, or a freshly
    // loaded description would already differ from it.
    EXPECT_TRUE(data.IsEqual(COrlexDialogData::RegistryRecord()));
}

TEST_F(OrlexStore, ASaveThatCannotReachTheStoreFailsAndNamesTheValue)
{
    COrlexDialogData data;
    data.LoadRegData(false);
    data.m_model = 7;
    data.m_reactionPath.SetNumSteps(5, false);
    // A config folder that nobody, not even the superuser, can write.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // Folders cannot be made under /proc, so the store stays out of reach whatever rights the test
    // runs with. The swap comes after the description is loaded, so that only the save meets the
    // failure.
    qputenv("XDG_CONFIG_HOME", "/proc/velorix-unwritable");
    bool saved = true;
    testsupport::ScopedMessageCapture messages;
    {
        QSignalSpy announced(&data, &COrlexDialogData::regUpdated);
        saved = data.SaveRegData(true);
        // A failed write shows in the return value and the warnings but does not hold back the
        // signal, since the record in memory has changed and listeners have to follow it.
        EXPECT_EQ(announced.count(), 1);
    }
    // The old folder goes back before the checks and before TearDown, whose two saves need a store
    // they can reach.
    qputenv("XDG_CONFIG_HOME", previous);

    EXPECT_FALSE(saved);
    // Both settings that differ from the defaults get a warning of their own, so the save goes on
    // to the next value after one has failed.
    for (const char* key : { "Semi-Empirical Model", "Number of Reaction Path Steps" }) {
        const QString warning = QStringLiteral("COrlexDialogData::SaveRegData - \"%1\" could not be stored");
        EXPECT_TRUE(messages.Contains(warning.arg(QLatin1String(key)))) << key;
    }
    // The run's record took the new settings all the same.
    EXPECT_TRUE(COrlexDialogData::RegistryRecord().IsEqual(data));
}

struct OrlexSpinCase
{
    const char* name;
    int charge, multiplicity, spin0, spin1;
};

class OrlexSpin : public ::testing::TestWithParam<OrlexSpinCase>
{
};

TEST_P(OrlexSpin, MultiplicityGivesTheSpinIndexOfItsParity)
{
    const OrlexSpinCase& c = GetParam();
    COrlexDialogData data;
    // Neither index is expected to be 5 in any case, so a stale value shows. Setting one parity's
    // index also has to clear the other one to 0.
    data.m_spin0 = 5;
    data.m_spin1 = 5;
    data.SetChargeAndMultiplicity(c.charge, c.multiplicity);
    EXPECT_EQ(data.m_charge, c.charge);
    EXPECT_EQ(data.m_spin0, c.spin0);
    EXPECT_EQ(data.m_spin1, c.spin1);
}

// An odd multiplicity m gives spin0 = (m - 1) / 2, so 3 gives 1 and 19 gives 9. An even one gives
// spin1 = m / 2 - 1, so 2 gives 0 and 4 gives 1. For 25 the index would be 12, which is past the
// table, and it falls back to 0, as does a multiplicity of 0.
INSTANTIATE_TEST_SUITE_P(Cases, OrlexSpin,
                         ::testing::Values(OrlexSpinCase{ "Triplet", 0, 3, 1, 0 },
                                           OrlexSpinCase{ "Doublet", 1, 2, 0, 0 },
                                           OrlexSpinCase{ "Quartet", -1, 4, 0, 1 },
                                           OrlexSpinCase{ "NinetenEt", 0, 19, 9, 0 },
                                           OrlexSpinCase{ "BeyondTheTable", 0, 25, 0, 0 },
                                           OrlexSpinCase{ "NotPositive", 0, 0, 0, 0 }),
                         [](const ::testing::TestParamInfo<OrlexSpinCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(OrlexDialogData, RefreshFillsUnsetAndZeroFields)
{
    COrlexDialogData data;
    data.m_chainType = 3;
    data.m_ircPathStep = 0.0;
    data.m_gnorm = 0.0;
    // Chain type 3 is not kept and becomes 0, and a zero step or gradient norm is replaced by its
    // default. The job type and node count were not set above, so Refresh also has to leave usable
    // values in fields that nobody touched.
    data.Refresh(false, false);
    EXPECT_EQ(data.m_chainType, 0);
    EXPECT_EQ(data.m_ircPathStep, 1.0);
    EXPECT_EQ(data.m_gnorm, 0.1);
    EXPECT_EQ(data.m_jobType, 1);
    EXPECT_EQ(data.m_chainNodes, 6);
}

TEST(OrlexDialogData, EqualityIgnoresBlankTitlesAndTheBuiltLineCopiesOfItselfAreSilent)
{
    COrlexDialogData a;
    a.Reset(false);
    COrlexDialogData b(a);
    b.m_title = QStringLiteral("   ");
    a.m_title = QStringLiteral("anything");
    b.m_keywordString = QStringLiteral("am1 xyz");
    // One blank title is enough for titles not to count, whichever side it is on, so the
    // comparison is made both ways. The keyword strings differ as well and are left out because
    // that line is built from the other fields.
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_TRUE(b.IsEqual(a));

    // Each round starts from a fresh copy of b, so the one field written through the member
    // pointer is the only difference.
    for (QString COrlexDialogData::*field : { &COrlexDialogData::m_comment, &COrlexDialogData::m_additionalKeywords }) {
        COrlexDialogData c(b);
        c.*field = QStringLiteral("other");
        EXPECT_FALSE(c.IsEqual(b));
    }
    COrlexDialogData d(b);
    d.m_solventProperties[6] = 1.6;
    EXPECT_FALSE(d.IsEqual(b));

    QSignalSpy changed(&a, &COrlexDialogData::dataChanged);
    // A copy onto itself sends no signal. The copy from b does, although the two already compare
    // as equal, so dataChanged tells that a copy was made and not that the settings differ.
    a.CopyFrom(a);
    EXPECT_EQ(changed.count(), 0);
    a.CopyFrom(b);
    EXPECT_EQ(changed.count(), 1);
}

// A bent three-atom chain whose last atom can carry "Rxn" flags on its
// bond and angle.
class OrlexRxn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The oxygen is atom 0 at the origin and the hydrogens are atoms 1 and 2. Fill works on
        // the atom list directly, so the electrons are counted afterwards.
        testatomlist::Fill(*molecule.GetAtomList(), { { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 }, { 1, -0.24, 0.93, 0 } });
        molecule.RecountElectrons();
    }

    CAtom* Atom(int index) const { return molecule.GetAtomList()->AtomAt(index); }

    CMolecule molecule;
};

TEST_F(OrlexRxn, TwoFlagsOnOneAtomGiveTheGridCoordinatesInTurn)
{
    Atom(2)->SetOptFlags(-1, -1, 0);
    COrlexDialogData data;
    data.SetMolecule(&molecule);
    // The number of flags decides where they go: one flag gives the reaction path, while two give
    // the grid and leave the path without an atom. The bond flag comes first as index 0, type 1,
    // and the angle flag follows as index 1, type 2.
    EXPECT_EQ(data.m_reactionPath.Atom(), nullptr);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(data.m_reactionGrid[i].Atom(), Atom(2)) << i;
        EXPECT_EQ(data.m_reactionGrid[i].CoordinateIndex(), i) << i;
        EXPECT_EQ(data.m_reactionGrid[i].CoordinateType(), i + 1) << i;
    }
}

TEST_F(OrlexRxn, DeletingTheFlaggedAtomThenRefreshingForgetsIt)
{
    Atom(2)->SetOptFlags(-1, 0, 0);
    COrlexDialogData data;
    data.SetMolecule(&molecule);
    ASSERT_EQ(data.m_reactionPath.Atom(), Atom(2));

    // Freed memory is overwritten, so a look at the deleted atom would show.
    testsupport::ScopedFreedMemoryFill fill;
    // The path was bound to this atom, so its address may still be held when Refresh runs. Refresh
    // has to find out from the molecule's remaining flags that the coordinate is gone, without
    // reading through the old pointer.
    molecule.DeleteAtom(Atom(2), false);
    ASSERT_EQ(molecule.GetAtomList()->CountNegativeOptFlags(), 0);
    data.Refresh(true, true);
    EXPECT_EQ(data.m_reactionPath.Atom(), nullptr);
    EXPECT_FALSE(data.m_reactionPath.HasCoordinate());
    EXPECT_EQ(data.m_electronCount, molecule.ElectronCount());
}

TEST_F(OrlexRxn, AGridAtomDeletedLeavesThePathOnTheOtherFlag)
{
    // Measured coordinates: the Z-matrix rows tie each hydrogen to the oxygen.
    ASSERT_EQ(molecule.GetAtomList()->UpdateInternalCoordinateData(true, 0, -1, 180.0, false), nullptr);
    Atom(1)->SetOptFlags(-1, 0, 0);
    Atom(2)->SetOptFlags(-1, 0, 0);
    COrlexDialogData data;
    data.SetMolecule(&molecule);
    ASSERT_EQ(data.m_reactionGrid[1].Atom(), Atom(2));
    // The second grid coordinate is the bond from atom 2 to the oxygen at the origin, so its value
    // is the length of (-0.24, 0.93), about 0.9605. That differs from the 0.96 of atom 1, so a
    // mix-up of the two would show.
    EXPECT_NEAR(data.m_reactionGrid[1].CurrentValue(), std::hypot(0.24, 0.93), 1e-9);

    testsupport::ScopedFreedMemoryFill fill;
    molecule.DeleteAtom(Atom(2), false);
    data.Refresh(true, true);
    EXPECT_EQ(data.m_reactionGrid[0].Atom(), nullptr);
    EXPECT_EQ(data.m_reactionGrid[1].Atom(), nullptr);
    // With one flag left the job turns from a grid into a path. The path has to take over atom 1
    // with its own bond length as the start value, and both grid coordinates are emptied, also the
    // one whose atom still exists.
    ASSERT_EQ(data.m_reactionPath.Atom(), Atom(1));
    EXPECT_EQ(data.m_reactionPath.CoordinateType(), 1);
    EXPECT_NEAR(data.m_reactionPath.StartValue(), 0.96, 1e-9);
}

// The first group of fields describes the orbitals and the wavefunction set beforehand, and the
// last row holds what TakeFromOrbitals has to leave behind, with the electron count it returns.
struct OrlexOrbitalCase
{
    const char* name;
    int engine;
    int alphaOccupied, betaOccupied; // betaOccupied -1: one doubly occupied list
    int wavefunctionBefore;
    int charge, wavefunction, spin0, spin1, electrons;
};

class OrlexOrbitals : public OrlexRxn, public ::testing::WithParamInterface<OrlexOrbitalCase>
{
};

TEST_P(OrlexOrbitals, SecondEngineOrbitalsSetChargeSpinAndWavefunction)
{
    const OrlexOrbitalCase& c = GetParam();
    CMOList alpha(7, c.engine);
    CMOList beta(7, c.engine);
    for (int i = 0; i < c.alphaOccupied; ++i)
        alpha.SetOccupation(i, c.betaOccupied < 0 ? CMOList::Double : CMOList::Single);
    for (int i = 0; i < c.betaOccupied; ++i)
        beta.SetOccupation(i, CMOList::Single);
    molecule.SetMODataFromSource(&alpha, c.betaOccupied < 0 ? nullptr : &beta);

    COrlexDialogData data;
    data.SetMolecule(&molecule);
    data.m_wavefunction = c.wavefunctionBefore;
    // Both spin indices start at 3, so a 3 in the expected values means that the index was left
    // alone.
    data.m_spin0 = 3;
    data.m_spin1 = 3;
    // Four doubly occupied orbitals hold 8 electrons, so the charge is 10 - 8 = 2. Six alpha and
    // three beta hold 9, giving charge 1; three unpaired electrons make a quartet, so spin1
    // becomes 1 and spin0 stays 3. A doubly occupied list turns wavefunction 1 into 0 but leaves 2
    // as it is.
    EXPECT_EQ(data.TakeFromOrbitals(), c.electrons);
    EXPECT_EQ(data.m_charge, c.charge);
    EXPECT_EQ(data.m_wavefunction, c.wavefunction);
    EXPECT_EQ(data.m_spin0, c.spin0);
    EXPECT_EQ(data.m_spin1, c.spin1);
}

// Water: 10 electrons when neutral.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrlexOrbitals,
    ::testing::Values(OrlexOrbitalCase{ "Restricted", 2, 4, -1, 1, 2, 0, 0, 3, 8 },
                      OrlexOrbitalCase{ "RestrictedKeepsCI", 2, 5, -1, 2, 0, 2, 0, 3, 10 },
                      OrlexOrbitalCase{ "Unrestricted", 2, 6, 3, 0, 1, 1, 3, 1, 9 },
                      // The first engine's orbitals give the electron count only.
                      OrlexOrbitalCase{ "FirstEngine", 1, 4, -1, 1, 0, 1, 3, 3, 8 }),
    [](const ::testing::TestParamInfo<OrlexOrbitalCase>& info) { return std::string(info.param.name); });

class OrlexManager : public ::testing::Test
{
protected:
    testsupport::ScopedSettingsStore m_store;
};

TEST_F(OrlexManager, ActiveDataMakesTheSavedOneFirstAndReportsOnce)
{
    // The answers have to be in place before the manager is made, because its constructor already
    // shows a box.
    testsupport::ScopedModalAnswers answers;
    CZDDManager manager;
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, OrlexIllegalCaption("CZDDManager::CZDDManager()"));

    EXPECT_FALSE(manager.IsModified()) << "makes both descriptions first";
    // Children are listed in the order they were made, so the positions show that the saved
    // description came before the active one.
    const QObjectList children = manager.children();
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0]->objectName(), QStringLiteral("saved_orlexdialogdata"));
    EXPECT_EQ(children[1]->objectName(), QStringLiteral("active_orlexdialogdata"));
    EXPECT_EQ(children[1], manager.ActiveData());
}

TEST_F(OrlexManager, RevertWaitsForTheLastUserAndCopiesDropMissingDescriptions)
{
    CZDDManager manager;
    manager.ActiveData()->m_model = 7;
    manager.AddUser();
    manager.AddUser();
    // With two users the call changes nothing, so one cannot throw away what the other is editing.
    // After one has left, the same call puts the saved settings back.
    manager.Revert();
    EXPECT_EQ(manager.ActiveData()->m_model, 7);
    EXPECT_TRUE(manager.IsModified());
    manager.RemoveUser();
    manager.Revert();
    EXPECT_EQ(manager.ActiveData()->m_model, 0);

    manager.ActiveData()->m_model = 4;
    manager.Commit();
    EXPECT_EQ(manager.SavedData()->m_model, 4);

    CZDDManager empty;
    // Assigning from a manager without descriptions drops those held here, also the committed
    // model 4. The next ActiveData call therefore starts from the stored settings, with model 0.
    manager = empty;
    EXPECT_EQ(manager.ExistingActiveData(), nullptr);
    EXPECT_EQ(manager.ActiveData()->m_model, 0) << "a new copy of the stored settings";
}

TEST_F(OrlexManager, TheMoleculeHandsOutOnlyADescriptionItsManagerHolds)
{
    auto molecule = std::make_unique<CMolecule>();
    testatomlist::Fill(*molecule->GetAtomList(), { { 7, 0, 0, 0 }, { 8, 1.15, 0, 0 } });
    molecule->RecountElectrons();
    EXPECT_EQ(molecule->GetOrlexDialogData(), nullptr);

    // SetZDDManager makes the molecule the parent and thereby the owner, so the manager is not
    // deleted here. The QPointer turns null when the molecule takes it along at the end.
    QPointer<CZDDManager> manager = new CZDDManager;
    molecule->SetZDDManager(manager);
    EXPECT_EQ(manager->parent(), molecule.get());
    EXPECT_EQ(manager->Molecule(), molecule.get());
    EXPECT_EQ(molecule->GetOrlexDialogData(), nullptr) << "asking never makes one";

    COrlexDialogData* active = manager->ActiveData();
    EXPECT_EQ(molecule->GetOrlexDialogData(), active);
    EXPECT_EQ(active->Molecule(), molecule.get());
    // NO has 11 valence electrons at charge 0; the CI counts now take the
    // description's charge.
    EXPECT_EQ(active->m_ciData.NumValenceElectrons(), 11);
    active->SetChargeAndMultiplicity(1, 1);
    EXPECT_EQ(active->m_ciData.NumValenceElectrons(), 10);
    EXPECT_EQ(active->Multiplicity(), 1);

    // A CI change with notification refreshes the molecule's description.
    QSignalSpy refreshed(active, &COrlexDialogData::dataForMOsChanged);
    // True sends the notice that reaches the description through the molecule. The later change
    // with false has to leave the count at 1.
    active->m_ciData.SetLevel(2, true);
    EXPECT_EQ(refreshed.count(), 1);
    active->m_ciData.SetLevel(1, false);
    EXPECT_EQ(refreshed.count(), 1);

    // Copies of the molecule do not take the manager.
    CMolecule copy;
    // Even the flag for the job description does not bring the manager along, so two molecules
    // cannot end up sharing one.
    copy.CopyFrom(molecule.get(), CMolecule::StructureCopyFlags | CMolecule::CopyJobDescription);
    EXPECT_EQ(copy.GetZDDManager(), nullptr);

    molecule.reset();
    EXPECT_TRUE(manager.isNull());
}

TEST_F(OrlexManager, CICountsTakeTheDescriptionsModelOnceItExists)
{
    CMolecule molecule;
    testatomlist::Fill(*molecule.GetAtomList(), { { 1, 0, 0, 0 }, { 17, 1.27, 0, 0 } });
    molecule.RecountElectrons();
    auto* manager = new CZDDManager;
    molecule.SetZDDManager(manager);
    CCIData watcher;
    watcher.SetMolecule(&molecule);
    // 8 valence electrons in 4 MOs; AM1 gives chlorine s and p only.
    EXPECT_EQ(watcher.NumOccupiedMOs(), 4);
    EXPECT_EQ(watcher.NumVirtualMOs(), 1);
    // The notice goes out while the manager is still empty, and it has to pass without creating a
    // description as a side effect.
    watcher.SetLevel(2, true);
    EXPECT_EQ(manager->ExistingActiveData(), nullptr) << "a notice never makes a description";

    // SAM1/d adds chlorine's d orbitals.
    manager->ActiveData()->SetModel(2, false);
    // Five d orbitals make 10 in all, and 10 - 4 occupied gives 6. The watcher is not told about
    // the new model, so it has to ask for the molecule's description when it counts.
    EXPECT_EQ(watcher.NumVirtualMOs(), 6);
}

TEST_F(OrlexManager, CopiesOfABoundDescriptionKeepItsCISettings)
{
    CMolecule molecule;
    testatomlist::Fill(*molecule.GetAtomList(), { { 6, 0, 0, 0.6 }, { 6, 0, 0, -0.6 }, { 1, 0, 0, 1.66 },
                                                  { 1, 0, 0, -1.66 } });
    molecule.RecountElectrons();
    auto* manager = new CZDDManager;
    molecule.SetZDDManager(manager);
    COrlexDialogData* active = manager->ActiveData();
    // Acetylene has 10 valence electrons in 10 orbitals, 5 of them occupied, so the list takes two
    // from either side. It leaves out 4 and 7, so a selection rebuilt as an unbroken run would not
    // pass for a copied one.
    ASSERT_TRUE(active->m_ciData.SetSelectedMOs({ 3, 5, 6, 8 }, false));
    active->m_ciData.SetLevel(1, false);

    const COrlexDialogData copy(*active);
    EXPECT_EQ(copy.m_ciData.SelectedMOs(), QList<int>({ 3, 5, 6, 8 }));
    EXPECT_EQ(copy.m_ciData.Level(), 1);
    EXPECT_TRUE(copy.IsEqual(*active));

    // A description of another molecule takes the settings onto its own.
    CMolecule other;
    testatomlist::Fill(*other.GetAtomList(), { { 6, 0, 0, 0.6 }, { 6, 0, 0, -0.6 }, { 1, 0, 0, 1.66 },
                                               { 1, 0, 0, -1.66 } });
    other.RecountElectrons();
    COrlexDialogData theirs;
    theirs.SetMolecule(&other);
    // The target is bound to its own molecule first, and the copy has to bring over the selection
    // without replacing that binding by the source's molecule.
    theirs.CopyFrom(*active);
    EXPECT_EQ(theirs.m_ciData.Molecule(), &other);
    EXPECT_EQ(theirs.m_ciData.SelectedMOs(), QList<int>({ 3, 5, 6, 8 }));
    // The saved description is bound too, and so equal to its copy.
    manager->Commit();
    // Commit has to carry the CI selection over as well, because a saved description without it
    // would still compare as different from the active one.
    EXPECT_FALSE(manager->IsModified());
}

} // namespace
