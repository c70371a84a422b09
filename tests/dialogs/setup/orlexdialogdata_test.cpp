// The second engine's job description and its per-molecule manager: the
// illegal-call boxes, the stored group "Orlex Dialog" and how descriptions
// follow a new save, spin indices and filled-in fields, equality and copies,
// reaction coordinates that follow the "Rxn" flags (also when the flagged
// atom is deleted), and the manager that makes, copies and hands out the
// molecule's descriptions.
#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/zddmanager.h"

#include "../../rbuilder/atomlistsupport.h"
#include "main/app/appregistry.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString OrlexTestGroup = QStringLiteral("Orlex Dialog");

QString OrlexIllegalCaption(const char* name)
{
    return QString::fromLatin1(name) + QStringLiteral(" Illegally Called");
}

// Runs first in this program: the first description of the process also
// makes the three shared records, each reporting the illegal call.
TEST(OrlexDialogData, FirstConstructionReportsFourTimesACopyNever)
{
    testsupport::ScopedSettingsStore store;
    testsupport::ScopedModalAnswers answers;
    COrlexDialogData data;
    ASSERT_EQ(answers.Asked().size(), 4u);
    for (const testsupport::AskedQuestion& asked : answers.Asked())
        EXPECT_EQ(asked.caption, OrlexIllegalCaption("COrlexDialogData::COrlexDialogData()"));

    COrlexDialogData second;
    EXPECT_EQ(answers.Asked().size(), 5u);
    const COrlexDialogData copy(data);
    EXPECT_EQ(answers.Asked().size(), 5u);
    EXPECT_TRUE(copy.IsEqual(data));
}

class OrlexStore : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Twice, so that the stored and the previously stored records are
        // the built-in defaults again for the tests that follow.
        COrlexDialogData().SaveRegData(false);
        COrlexDialogData().SaveRegData(false);
    }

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
    EXPECT_EQ(Names().size(), 4) << Names().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(COrlexDialogData::RegistryRecord().IsEqual(data));

    // Read back from the store: doubles in their C-locale text form.
    COrlexDialogData reader;
    ASSERT_TRUE(reader.LoadRegData(true));
    EXPECT_EQ(reader.m_model, 8);
    EXPECT_EQ(reader.m_gnorm, 0.25);
    EXPECT_EQ(reader.m_solventProperties[5], 41.5);
    EXPECT_EQ(reader.m_reactionGrid[1].NumSteps(), 4);
    QString text;
    EXPECT_TRUE(GlobalAppRegistry()->ReadGroupString(OrlexTestGroup, QStringLiteral("RMS Gradient Norm Tolerance"),
                                                     text));
    EXPECT_EQ(text.toDouble(), 0.25) << text.toStdString();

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
    ownTitle.m_title = QStringLiteral("my job");

    COrlexDialogData saver;
    saver.LoadRegData(false);
    saver.m_model = 7;
    QObject::connect(&saver, &COrlexDialogData::regUpdated, &untouched, &COrlexDialogData::RegUpdatedSlot);
    QObject::connect(&saver, &COrlexDialogData::regUpdated, &ownTitle, &COrlexDialogData::RegUpdatedSlot);
    ASSERT_TRUE(saver.SaveRegData(true));

    EXPECT_EQ(untouched.m_model, 7);
    EXPECT_TRUE(untouched.IsEqual(COrlexDialogData::RegistryRecord()));
    EXPECT_EQ(ownTitle.m_model, 0);
    EXPECT_EQ(ownTitle.m_title, QStringLiteral("my job"));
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
    data.m_spin0 = 5;
    data.m_spin1 = 5;
    data.SetChargeAndMultiplicity(c.charge, c.multiplicity);
    EXPECT_EQ(data.m_charge, c.charge);
    EXPECT_EQ(data.m_spin0, c.spin0);
    EXPECT_EQ(data.m_spin1, c.spin1);
}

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
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_TRUE(b.IsEqual(a));

    for (QString COrlexDialogData::*field : { &COrlexDialogData::m_comment, &COrlexDialogData::m_additionalKeywords }) {
        COrlexDialogData c(b);
        c.*field = QStringLiteral("other");
        EXPECT_FALSE(c.IsEqual(b));
    }
    COrlexDialogData d(b);
    d.m_solventProperties[6] = 1.6;
    EXPECT_FALSE(d.IsEqual(b));

    QSignalSpy changed(&a, &COrlexDialogData::dataChanged);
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
    molecule.DeleteAtom(Atom(2), false);
    ASSERT_EQ(molecule.GetAtomList()->CountNegativeOptFlags(), 0);
    data.Refresh(true, true);
    EXPECT_EQ(data.m_reactionPath.Atom(), nullptr);
    EXPECT_FALSE(data.m_reactionPath.HasCoordinate());
    EXPECT_EQ(data.m_electronCount, molecule.ElectronCount());
}

class OrlexManager : public ::testing::Test
{
protected:
    testsupport::ScopedSettingsStore m_store;
};

TEST_F(OrlexManager, ActiveDataMakesTheSavedOneFirstAndReportsOnce)
{
    testsupport::ScopedModalAnswers answers;
    CZDDManager manager;
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, OrlexIllegalCaption("CZDDManager::CZDDManager()"));

    EXPECT_FALSE(manager.IsModified()) << "makes both descriptions first";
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
    active->m_ciData.SetLevel(2, true);
    EXPECT_EQ(refreshed.count(), 1);
    active->m_ciData.SetLevel(1, false);
    EXPECT_EQ(refreshed.count(), 1);

    molecule.reset();
    EXPECT_TRUE(manager.isNull());
}

} // namespace
