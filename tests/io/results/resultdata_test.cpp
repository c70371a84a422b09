/*
 * Covers the records that hold the results of a calculation: charge and multiplicity, frozen core
 * electrons, predicates, scan data, excited states, named values and vibration sets. Each test
 * fills its objects in memory, calls the method and reads the fields back. The longest path is
 * CheckChargeAndMultiplicity: it takes the two numbers from the record's text, compares the
 * electrons of the atoms with those in the orbital lists, and either stores the difference as
 * frozen core or drops the lists with a message box. The helpers that catch boxes and messages
 * have to exist before the call that raises them.
 */
#include "dialogs/orbitals/molist.h"
#include "io/results/duvarresultdata.h"
#include "io/results/orlexresultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "testsupport.h"
#include "utils/text/jfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace {

// ---- Charge and multiplicity

struct ChargeLineCase
{
    const char* line;
    int charge;
    int multiplicity;
};

class ChargeLineTest : public ::testing::TestWithParam<ChargeLineCase>
{
};

TEST_P(ChargeLineTest, ReadsChargeAndMultiplicityFromTheLine)
{
    CDuvarResultData record;
    // Both fields start at a value that no case expects, so a check that leaves them alone fails.
    record.charge = 5;
    record.multiplicity = 5;
    record.chargeAndMultiplicity = QLatin1String(GetParam().line);
    record.CheckChargeAndMultiplicity();
    EXPECT_EQ(record.charge, GetParam().charge) << GetParam().line;
    EXPECT_EQ(record.multiplicity, GetParam().multiplicity) << GetParam().line;
}

// A comma or a blank separates the numbers. A single number is not taken as a charge: "1" gives
// the defaults 0 and 1, as the empty line does. A multiplicity loses its sign, so -3 becomes 3;
// -2147483648 has no positive int and ends at 2147483647.
INSTANTIATE_TEST_SUITE_P(Lines, ChargeLineTest,
                         ::testing::Values(ChargeLineCase{"-1,2", -1, 2}, ChargeLineCase{"1", 0, 1},
                                           ChargeLineCase{"0 -3", 0, 3}, ChargeLineCase{"", 0, 1},
                                           ChargeLineCase{"0 1 0 1 0 1", 0, 1},
                                           ChargeLineCase{"0 -2147483648", 0, 2147483647}));

// A record of one atom of the element (its nuclear charge) with orbital
// lists of the given occupied counts; beta < 0: restricted.
std::unique_ptr<CDuvarResultData> RecordWithOrbitals(int element, int alphaOccupied, int alphaKind, int betaOccupied)
{
    auto record = std::make_unique<CDuvarResultData>();
    record->atomList->Reset(1);
    record->atomList->AtomAt(0)->Set(element, 0.0, 0.0, 0.0);
    record->alphaMOs = std::make_unique<CMOList>(20, 1);
    // The caller gives the kind for alpha, as a restricted list holds doubly and an unrestricted
    // one singly occupied orbitals.
    for (int i = 0; i < alphaOccupied; ++i)
        record->alphaMOs->SetOccupation(i, alphaKind);
    // Zero still makes a beta list, one with nothing occupied; only a negative count leaves it
    // out.
    if (betaOccupied >= 0) {
        record->betaMOs = std::make_unique<CMOList>(20, 1);
        for (int i = 0; i < betaOccupied; ++i)
            record->betaMOs->SetOccupation(i, CMOList::Single);
    }
    return record;
}

TEST(FrozenCoreTest, RestrictedDeficitGoesToTheAlphaList)
{
    // Neutral nickel: 28 electrons, 10 doubly occupied orbitals hold 20.
    auto record = RecordWithOrbitals(28, 10, CMOList::Double, -1);
    record->chargeAndMultiplicity = QStringLiteral("0 1");
    record->CheckChargeAndMultiplicity();
    ASSERT_TRUE(record->alphaMOs);
    EXPECT_EQ(record->alphaMOs->FrozenCoreElectrons(), 8);
}

TEST(FrozenCoreTest, UnrestrictedDeficitIsSharedWithTheOddOneToAlpha)
{
    // Singly occupied orbitals count one electron each: 10 alpha and 10 beta make 20 of 28, and
    // the missing 8 are split 4 and 4.
    auto even = RecordWithOrbitals(28, 10, CMOList::Single, 10);
    even->chargeAndMultiplicity = QStringLiteral("0 1");
    even->CheckChargeAndMultiplicity();
    ASSERT_TRUE(even->betaMOs);
    EXPECT_EQ(even->alphaMOs->FrozenCoreElectrons(), 4);
    EXPECT_EQ(even->betaMOs->FrozenCoreElectrons(), 4);

    // Cobalt minus 20 listed electrons: 7 missing.
    auto odd = RecordWithOrbitals(27, 10, CMOList::Single, 10);
    odd->chargeAndMultiplicity = QStringLiteral("0 1");
    odd->CheckChargeAndMultiplicity();
    ASSERT_TRUE(odd->betaMOs);
    EXPECT_EQ(odd->alphaMOs->FrozenCoreElectrons(), 4);
    EXPECT_EQ(odd->betaMOs->FrozenCoreElectrons(), 3);
}

TEST(FrozenCoreTest, MoreElectronsThanTheAtomsAllowDropsTheOrbitalsWithAWarning)
{
    // Oxygen has 8 electrons but the list holds 20. The difference of -12 cannot be a frozen core,
    // so the lists go instead of a negative count being stored.
    auto record = RecordWithOrbitals(8, 10, CMOList::Double, -1);
    record->chargeAndMultiplicity = QStringLiteral("0 1");
    testsupport::ScopedModalAnswers answers;
    record->CheckChargeAndMultiplicity();
    EXPECT_FALSE(record->alphaMOs);
    EXPECT_FALSE(record->betaMOs);
    // Stops the test here when no box came, as the next lines read entry 0.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("MO Data"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Unresolvable inconsistency between charge and multiplicity and "
                                                      "orbital occupancies.\nOrbital data will be ignored"));
}

TEST(FrozenCoreTest, ChargeAtTheEndsOfTheIntRangeDropsTheOrbitalsWithAWarning)
{
    // Nickel: charge 2147483647 with 40 listed electrons leaves
    // 28 - 2147483647 - 40 missing, below any int; charge -2147483648 with 20
    // listed leaves 28 + 2147483648 - 20, above any int. Neither may pass as
    // a frozen core.
    const std::pair<const char*, int> cases[] = { { "2147483647 1", 20 }, { "-2147483648 1", 10 } };
    for (const auto& [line, doublyOccupied] : cases) {
        // The second number counts orbitals, so 20 stands for 40 electrons. The first case comes
        // to -2147483659, which wrapped to 32 bits would be 2147483637 and look like a very large
        // frozen core; the difference must therefore be formed in a wider type or checked for
        // range first.
        auto record = RecordWithOrbitals(28, doublyOccupied, CMOList::Double, -1);
        record->chargeAndMultiplicity = QLatin1String(line);
        testsupport::ScopedModalAnswers answers;
        record->CheckChargeAndMultiplicity();
        EXPECT_FALSE(record->alphaMOs) << line;
        EXPECT_EQ(answers.Asked().size(), 1u) << line;
    }
}

TEST(FrozenCoreTest, SecondEngineOpenShellJobIgnoresTheMultiplicityOfTheLists)
{
    // Oxygen, 8 electrons: 3 doubly and 2 singly occupied (a triplet by the
    // lists) in a job declared singlet.
    auto make = [](const char* route) {
        auto record = std::make_unique<COrlexResultData>();
        record->atomList->Reset(1);
        record->atomList->AtomAt(0)->Set(8, 0.0, 0.0, 0.0);
        // The lists hold 3 * 2 + 2 = 8 electrons, just what neutral oxygen has. In the first two
        // jobs the electron count therefore fits, and only the two unpaired electrons disagree
        // with the declared singlet.
        record->alphaMOs = std::make_unique<CMOList>(6, 2);
        for (int i = 0; i < 3; ++i)
            record->alphaMOs->SetOccupation(i, CMOList::Double);
        record->alphaMOs->SetOccupation(3, CMOList::Single);
        record->alphaMOs->SetOccupation(4, CMOList::Single);
        record->route = QLatin1String(route);
        return record;
    };
    testsupport::ScopedModalAnswers answers;
    // The word biradical, in any letter case, lets the two unpaired electrons stand in a singlet.
    // Without it the same lists are dropped, which raises the one box counted at the end.
    auto openShell = make("singlet BIRADICAL charge=0");
    openShell->CheckChargeAndMultiplicity();
    EXPECT_TRUE(openShell->alphaMOs);
    EXPECT_EQ(openShell->multiplicity, 1);
    auto closedShell = make("SINGLET");
    closedShell->CheckChargeAndMultiplicity();
    EXPECT_FALSE(closedShell->alphaMOs);
    // Charge -2 makes 8 + 2 = 10 electrons against 8 listed, so 2 go to the frozen core. The 2
    // after "c.i.=" must change neither charge nor multiplicity.
    auto cation = make("charge=-2 triplet c.i.=2");
    cation->CheckChargeAndMultiplicity();
    EXPECT_EQ(cation->charge, -2);
    EXPECT_EQ(cation->multiplicity, 3);
    EXPECT_EQ(cation->alphaMOs->FrozenCoreElectrons(), 2);
    EXPECT_EQ(answers.Asked().size(), 1u);
}

// ---- Predicates and accessors

TEST(ResultPredicatesTest, RouteTestsIgnoreLetterCaseAndOnlyEngineRecordsAnswer)
{
    CDuvarResultData duvar;
    duvar.route = QStringLiteral("#p b3lyp/6-31g(d) Units=AU ONIOM(b3lyp:uff)");
    EXPECT_TRUE(duvar.UnitsAreBohr());
    // The unit given is one of length, and the angles keep their own answer.
    EXPECT_FALSE(duvar.UnitsAreRadians());
    EXPECT_TRUE(duvar.IsONIOM());
    COrlexResultData orlex;
    orlex.route = duvar.route;
    // The same route text gives no answer here, as this test of the route belongs to the other
    // record type.
    EXPECT_FALSE(orlex.UnitsAreBohr());
    EXPECT_EQ(orlex.AsDuvarResultData(), nullptr);
    EXPECT_EQ(duvar.AsOrlexResultData(), nullptr);
    // The cast gives the object itself, not a copy.
    EXPECT_EQ(duvar.AsDuvarResultData(), &duvar);
}

TEST(ResultPredicatesTest, PredicatesNeedTheirDataAndRecordType)
{
    CDuvarResultData duvar;
    EXPECT_FALSE(duvar.HasOptimization());
    duvar.hasOptimization = true;
    // The flag alone is not enough: an energy must have been stored too.
    EXPECT_FALSE(duvar.HasOptimization());
    duvar.energy = -76.4;
    EXPECT_TRUE(duvar.HasOptimization());
    EXPECT_FALSE(duvar.HasDipoleVector());
    duvar.dipole = {0.0, 0.0, 1.0};
    EXPECT_TRUE(duvar.HasDipoleVector());
    EXPECT_FALSE(duvar.HasSummary()); // no connection
    EXPECT_FALSE(duvar.HasTrajectory());
    duvar.trajectoryNumber = 1;
    EXPECT_TRUE(duvar.HasTrajectory());
    COrlexResultData orlex;
    orlex.hasIRCPath = true;
    orlex.hasRxnGrid = true;
    EXPECT_TRUE(orlex.HasIRC());
    // The flag does for the IRC path, but the grid also depends on the job type, and 11 is one
    // that lets it through.
    EXPECT_FALSE(orlex.HasRxnGrid());
    orlex.orlexJobType = 11;
    EXPECT_TRUE(orlex.HasRxnGrid());
}

TEST(ScanDataTest, AccessorsOutOfRangeWarnAndSettersChangeNothing)
{
    CDuvarResultData record;
    record.SetNumScanVar(1);
    // An index of -1 and a value of HUGE_VAL mean that nothing has been set.
    EXPECT_EQ(record.ScanIndex(0), -1);
    EXPECT_EQ(record.ScanValue(0), HUGE_VAL);
    // A grid point needs two scan variables. With one, the call changes nothing.
    record.SetScanGridPoint(3, 4, 1.0, 2.0);
    EXPECT_FALSE(record.hasScanGrid);
    record.SetNumScanVar(2);
    record.SetScanData(1, 1.5, 10, 0.1);
    EXPECT_EQ(record.ScanIndex(1), 0);
    EXPECT_EQ(record.ScanNumSteps(1), 10);
    record.SetScanGridPoint(3, 4, 1.0, 2.0);
    EXPECT_TRUE(record.hasScanGrid);
    // The grid point takes two indexes and then two values, and dimension 1 gets the second of
    // each: 4 and 2.0. The step count and the step size from SetScanData are kept.
    EXPECT_EQ(record.ScanIndex(1), 4);
    EXPECT_DOUBLE_EQ(record.ScanValue(1), 2.0);
    EXPECT_DOUBLE_EQ(record.StepSize(1), 0.1);

    testsupport::ScopedMessageCapture capture;
    // With two variables the dimensions are 0 and 1, so 2 and -1 are the nearest wrong ones on
    // either side. Both are reported by a message, and the getter returns HUGE_VAL.
    EXPECT_EQ(record.ScanValue(2), HUGE_VAL);
    record.SetScanPoint(-1, 1, 1.0);
    EXPECT_TRUE(capture.Contains(QStringLiteral("CDuvarResultData::ScanValue error:  dim 2, numScanVar 2")));
    EXPECT_TRUE(capture.Contains(QStringLiteral("CDuvarResultData::SetScanPoint error:  dim -1, numScanVar 2")));
}

TEST(ExcitedStatesTest, SortByEnergySortsOnce)
{
    CResultData record;
    record.AllocUVVisData(3);
    CUVVisTable* table = record.UVVisData();
    ASSERT_NE(table, nullptr);
    table->SetEnergies({3.0, 1.0, 2.0});
    // Strengths are given in the order of the energies. Sorting has to move whole states, so that
    // 0.1 stays with energy 1.0.
    table->SetOscillatorStrengths({0.3, 0.1, 0.2});
    table->SortByEnergy();
    EXPECT_DOUBLE_EQ(table->states[0].energy, 1.0);
    EXPECT_DOUBLE_EQ(table->states[0].oscillatorStrength, 0.1);
    EXPECT_DOUBLE_EQ(table->states[2].energy, 3.0);
    // An energy changed after the sort stays where it is, even out of order, because the table
    // does not sort a second time.
    table->states[0].energy = 9.0;
    table->SortByEnergy();
    EXPECT_DOUBLE_EQ(table->states[0].energy, 9.0);
    EXPECT_EQ(table->flags, CUVVisTable::OscillatorStrengths);
    // Asking for no states removes the table, so the pointer taken above must not be used after
    // this.
    record.AllocUVVisData(0);
    EXPECT_EQ(record.UVVisData(), nullptr);
}

TEST(NamedValueTableTest, FindsExactNamesAndRefusesDuplicatesAndOverflow)
{
    CNamedValueTable table(2, 4);
    double value = 0.0;
    // The table has room for two entries with names of four characters. Trailing blanks are not
    // part of a name.
    EXPECT_TRUE(table.Add(QStringLiteral("R1  "), 1.09));
    EXPECT_TRUE(table.Find(QStringLiteral("R1"), value));
    EXPECT_DOUBLE_EQ(value, 1.09);
    EXPECT_FALSE(table.Find(QStringLiteral("r1"), value));
    // A failed search overwrites the caller's variable with HUGE_VAL, so the 1.09 found before is
    // gone.
    EXPECT_EQ(value, HUGE_VAL);
    // Refused as a duplicate although one place is free; the first value stays, as the printed
    // lines show.
    EXPECT_FALSE(table.Add(QStringLiteral("R1"), 2.0));
    EXPECT_TRUE(table.Add(QStringLiteral("ANGLE"), 104.5));
    EXPECT_FALSE(table.Add(QStringLiteral("D"), 0.0));
    // Two names cut to one stored name: the first entry is the one found.
    CNamedValueTable cut(2, 4);
    EXPECT_TRUE(cut.Add(QStringLiteral("ANGLE"), 104.5));
    // Taken although its cut form ANGL is already stored: the check for duplicates does not catch
    // names that become equal only by the cut.
    EXPECT_TRUE(cut.Add(QStringLiteral("ANGLX"), 90.0));
    EXPECT_TRUE(cut.Find(QStringLiteral("ANGL"), value));
    EXPECT_DOUBLE_EQ(value, 104.5);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.txt"));
    {
        // The block closes the file before it is read back, so that nothing is left in a buffer.
        JFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        table.Print(file);
    }
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Entries come in the order they were added. Name and value together fill 25 characters after
    // three blanks, with eight decimals, so both lines end in the same column.
    EXPECT_EQ(written.readAll(), QByteArray("   R1             1.09000000\n   ANGL         104.50000000\n"));
}

// ---- Vibration sets

TEST(VibrationSetsTest, IndexOutsideTheSetsGivesNull)
{
    CResultData record;
    record.ResetVibData(3, 1);
    EXPECT_EQ(record.VibDataCount(), 1);
    EXPECT_EQ(record.VibData(-1), nullptr);
    // The count is the first index past the end, the one a loop that runs too far would ask for.
    EXPECT_EQ(record.VibData(record.VibDataCount()), nullptr);
    EXPECT_EQ(record.VibData(0)->description, QStringLiteral("Isotopologue 0:  Static Limit"));
    // For no atoms not even the static limit set is made.
    record.ResetVibData(0, 1);
    EXPECT_EQ(record.VibDataCount(), 0);
}

TEST(VibrationSetsTest, IncidentFrequenciesFollowTheStaticLimitSet)
{
    CResultData record;
    record.ResetVibData(2, 1);
    record.SetIncidentFrequencies({0.0, 532.0}, 2, 1);
    // Frequency 0 gets a set of its own beside the static limit: 1 + 2 = 3 sets.
    ASSERT_EQ(record.VibDataCount(), 3);
    EXPECT_EQ(record.VibData(0)->description, QStringLiteral("Isotopologue 0:  Static Limit"));
    EXPECT_EQ(record.VibData(1)->description, QStringLiteral("Isotopologue 0:  Incident Frequency = 0"));
    EXPECT_EQ(record.VibData(2)->description, QStringLiteral("Isotopologue 0:  Incident Frequency = 532"));
    EXPECT_DOUBLE_EQ(record.VibData(2)->incidentFrequency, 532.0);
    EXPECT_TRUE(record.HasIncidentFrequencySets());
    // Setting them again replaces the incident sets only.
    record.SetIncidentFrequencies({1064.0}, 2, 1);
    EXPECT_EQ(record.VibDataCount(), 2);
    // Entry 1 at frequency 0 would drop the static set; here it stays only
    // while the static set carries a kind of its own.
    record.VibData(0)->flags = CVibData::RamanActivities;
    record.DropStaticLimitSet();
    EXPECT_EQ(record.VibDataCount(), 2);
    // Infrared intensities do not count as a kind of the set's own, so now the static set goes.
    record.VibData(0)->flags = CVibData::IRIntensities;
    record.DropStaticLimitSet();
    ASSERT_EQ(record.VibDataCount(), 1);
    // The incident set has moved from index 1 to 0. An index kept across DropStaticLimitSet then
    // means another set.
    EXPECT_DOUBLE_EQ(record.VibData(0)->incidentFrequency, 1064.0);
}

TEST(VibrationSetsTest, IsotopologueRunsHoldABaseSetThenTheIncidentSets)
{
    CResultData record;
    // The argument false says that no base set is stored yet. Slot 0 is then held by a null entry
    // and the two incident sets lie at 1 and 2, so code that walks the list has to expect null.
    record.AddIsotopologueIncidentSets({0.0, 532.0}, 2, 2, false, 1);
    ASSERT_EQ(record.isotopologueVibDataSets.size(), 3u);
    EXPECT_EQ(record.IsotopologueVibData(0), nullptr);
    EXPECT_EQ(record.IsotopologueVibData(1)->name, QStringLiteral("Isotopologue 1"));
    EXPECT_EQ(record.IsotopologueVibData(2)->description, QStringLiteral("Isotopologue 1:  Incident Frequency = 532"));
    EXPECT_TRUE(record.HasIsotopologueIncidentSets());
    EXPECT_EQ(record.IncidentSetsPerIsotopologue(), 0); // no base set yet

    auto base = std::make_unique<CVibData>(2, QStringLiteral("Isotopologue 1"), QStringLiteral("base"), 1);
    base->isIsotopologue = true;
    // Taken before the move, which leaves the unique pointer empty.
    CVibData* basePointer = base.get();
    record.AddIsotopologueBaseSet(std::move(base));
    // The base set fills the waiting slot 0 and is not appended, so the incident sets keep their
    // places.
    EXPECT_EQ(record.IsotopologueVibData(0), basePointer);
    EXPECT_EQ(record.IncidentSetsPerIsotopologue(), 2);

    // Isotopologue 2, base stored first: set f of isotopologue n lies at
    // f + (k + 1)(n - 1).
    auto second = std::make_unique<CVibData>(2, QStringLiteral("Isotopologue 2"), QStringLiteral("base"), 1);
    second->isIsotopologue = true;
    record.AddIsotopologueBaseSet(std::move(second));
    // With true the base set just added is taken as the head of the run, and only the two incident
    // sets are appended: 3 + 1 + 2 = 6.
    record.AddIsotopologueIncidentSets({0.0, 532.0}, 2, 2, true, 1);
    ASSERT_EQ(record.isotopologueVibDataSets.size(), 6u);
    // Here k = 2, n = 2 and f = 2, which gives 2 + 3 * 1 = 5, the last of the six sets.
    EXPECT_EQ(record.IsotopologueVibData(1 + 3 * 1 + 1)->description,
              QStringLiteral("Isotopologue 2:  Incident Frequency = 532"));
    // A third isotopologue exceeds the maximum of 2.
    record.AddIsotopologueIncidentSets({0.0}, 2, 2, false, 1);
    // The refused call leaves no null slot behind either.
    EXPECT_EQ(record.isotopologueVibDataSets.size(), 6u);

    // Both base sets carry no kind of their own: their first incident set
    // (frequency 0) becomes the base, and stays it as it holds Raman data.
    for (auto& set : record.isotopologueVibDataSets) {
        if (!set->isBase)
            set->flags = CVibData::RamanActivities;
    }
    record.PruneIsotopologueSets();
    // Each run shrinks from three sets to two, 6 to 4 in all, and the base mark passes to the set
    // of frequency 0. The runs must stay equally long, or the index formula above would no longer
    // hold.
    ASSERT_EQ(record.isotopologueVibDataSets.size(), 4u);
    EXPECT_TRUE(record.IsotopologueVibData(0)->isBase);
    EXPECT_EQ(record.IsotopologueVibData(0)->description, QStringLiteral("Isotopologue 1:  Incident Frequency = 0"));
    EXPECT_FALSE(record.IsotopologueVibData(1)->isBase);
}

} // namespace
