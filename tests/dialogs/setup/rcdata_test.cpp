// Reaction-coordinate settings: defaults and the "$$ rxnpath" block, which
// coordinate of an atom is stepped, how a binding adapts the values to the
// coordinate's current value, step counts that cannot be used, values read
// back from a path block, copies, and bindings after the previous atom died.
#include "dialogs/setup/rcdata.h"

#include "../../common/testsupport.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/building/internalcoord.h"
#include "rcdatasupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Exercises CRCData without any widget: each test sets up one or more objects through their
// setters, mostly with notification off, and reads the state back through the getters. An object
// carries two lists, the equally spaced one at index 0 and the specified one at index 1, and the
// step method tells which of them applies. The atoms come from RCDataAtoms, whose flags decide
// which coordinate SetCoordinate binds, so flags and geometry are set before binding. Binding then
// fits start, step and end to the geometry, and the table-driven cases list the expected numbers.
const char* const RCDataDefaultBlock = "$$ rxnpath - values along reaction path\n"
                                       "     1.00000     1.10000     1.20000     1.30000     1.40000     1.50000\n"
                                       "     1.60000     1.70000     1.80000     1.90000     2.00000";

TEST(RCData, DefaultsGiveElevenValuesInBothListsAndTheirBlock)
{
    CRCData data;
    EXPECT_EQ(data.Atom(), nullptr);
    EXPECT_EQ(data.CoordinateType(), 0);
    EXPECT_FALSE(data.HasCoordinate());
    // Without a bound coordinate the current value is infinity, which compares equal to itself, so
    // the plain comparison is exact.
    EXPECT_EQ(data.CurrentValue(), HUGE_VAL);
    EXPECT_EQ(data.StepMethod(), 0);
    ASSERT_EQ(data.Values(0).size(), 11);
    EXPECT_EQ(data.Values(0), data.Values(1));
    EXPECT_DOUBLE_EQ(data.EndValue(), 2.0);
    // Ten steps of 0.1 from 1.0 make eleven values. They are written with five decimals in columns
    // of twelve characters, six to a line, so the second line holds the last five.
    EXPECT_EQ(data.RxnPathText(0), QLatin1String(RCDataDefaultBlock));
    EXPECT_EQ(data.RxnPathText(1), QLatin1String(RCDataDefaultBlock));

    // An empty list yields no text at all, not a header without values.
    data.SetValues(1, {}, false);
    EXPECT_EQ(data.RxnPathText(1), QString());
}

class RCDataGerman : public testsupport::GermanDesktopTest
{
};

TEST_F(RCDataGerman, BlockDropsNearRepeatsAndWritesPoints)
{
    CRCData data;
    // 1.000001 prints as 1.00000 just like 1.0, so writing both would repeat a point; 1.1 differs
    // in print and stays.
    data.SetValues(1, {1.0, 1.000001, 1.1}, false);
    EXPECT_EQ(data.RxnPathText(1),
              QStringLiteral("$$ rxnpath - values along reaction path\n     1.00000     1.10000"));
}

struct RCTypeCase
{
    int bond, angle, dihedral;
    // Counts from 0 among the flagged coordinates; -1 takes the first flagged one.
    int index;
    // 0 for no coordinate, 1 bond, 2 angle, 3 dihedral.
    int type;
};

class RCDataCoordinateType : public ::testing::TestWithParam<RCTypeCase>
{
};

TEST_P(RCDataCoordinateType, CountsOnlyFlaggedCoordinatesInOrder)
{
    const RCTypeCase& c = GetParam();
    testrcdata::RCDataAtoms atoms;
    atoms.atom.SetOptFlags(c.bond, c.angle, c.dihedral);
    CRCData data;
    data.SetCoordinate(&atoms.atom, c.index, false);
    EXPECT_EQ(data.CoordinateType(), c.type);
    EXPECT_EQ(data.HasCoordinate(), c.type != 0);
}

// A negative flag marks a coordinate; 0 and 1 do not. With flags 0, -1, -1 the angle has index 0
// and the dihedral index 1, hence type 3. With 0, 0, -1 index 1 is past the end, hence type 0.
INSTANTIATE_TEST_SUITE_P(Flags, RCDataCoordinateType,
                         ::testing::Values(RCTypeCase{0, -1, -1, 1, 3}, RCTypeCase{0, 0, -1, 1, 0},
                                           RCTypeCase{0, 0, -1, -1, 3}, RCTypeCase{-1, -1, -1, 0, 1},
                                           RCTypeCase{-1, -1, -1, 2, 3}, RCTypeCase{1, -1, 1, -1, 2},
                                           RCTypeCase{1, 1, 1, -1, 0}));

struct RCBindCase
{
    const char* name;
    int type; // 1 bond, 2 angle
    // Angstroms for a bond, degrees for an angle.
    double current;
    bool centred;
    double start, stepSize, end;
};

class RCDataBinding : public ::testing::TestWithParam<RCBindCase>
{
};

TEST_P(RCDataBinding, FirstBindingFitsTheValuesToTheCurrentValue)
{
    const RCBindCase& c = GetParam();
    testrcdata::RCDataAtoms atoms;
    // One coordinate is flagged in either branch, so index -1 in the binding below can pick no
    // other.
    if (c.type == 1) {
        atoms.Place(c.current, 90.0);
        atoms.atom.SetOptFlags(-1, 0, 0);
    } else {
        atoms.Place(1.0, c.current);
        atoms.atom.SetOptFlags(0, -1, 0);
    }
    CRCData data;
    // Centring is chosen before binding, so that the first fit already lays the grid around the
    // current value.
    data.SetCentred(c.centred, false);
    data.SetCoordinate(&atoms.atom, -1, false);
    EXPECT_NEAR(data.CurrentValue(), c.current, 1e-9);
    EXPECT_NEAR(data.StartValue(), c.start, 1e-9);
    EXPECT_EQ(data.NumSteps(), 10);
    EXPECT_NEAR(data.StepSize(), c.stepSize, 1e-9);
    EXPECT_NEAR(data.EndValue(), c.end, 1e-9);
    ASSERT_EQ(data.Values(0).size(), 11);
    EXPECT_NEAR(data.Values(0).last(), c.end, 1e-9);
    // The specified values follow a change of the equally spaced ones.
    EXPECT_EQ(data.Values(1), data.Values(0));
}

// Ten steps have to stay inside the range of the coordinate: 109.5 goes down by 10 to 9.5, 90 goes
// up by 5 to 140, and 60 goes up by 10 to 160. A centred grid starts five steps below the current
// value: 1.0 - 5 * 0.1 = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Coordinates, RCDataBinding,
    ::testing::Values(RCBindCase{"Bond", 1, 1.54, false, 1.54, 0.1, 2.54},
                      RCBindCase{"WideAngle", 2, 109.5, false, 109.5, -10.0, 9.5},
                      RCBindCase{"RightAngle", 2, 90.0, false, 90.0, 5.0, 140.0},
                      RCBindCase{"NarrowAngle", 2, 60.0, false, 60.0, 10.0, 160.0},
                      RCBindCase{"CentredBond", 1, 1.0, true, 0.5, 0.1, 1.5},
                      // -0.2 would be no bond: the step is halved once, and the
                      // start kept even though still short.
                      RCBindCase{"CentredShortBond", 1, 0.3, true, 0.05, 0.05, 0.55}),
    [](const ::testing::TestParamInfo<RCBindCase>& info) { return std::string(info.param.name); });

TEST(RCData, RebindingKeepsUsableParametersAndTheSpecifiedValues)
{
    testrcdata::RCDataAtoms atoms;
    atoms.Place(1.2, 90.0);
    atoms.atom.SetOptFlags(-1, -1, 0);
    CRCData data;
    data.SetCoordinate(&atoms.atom, -1, false);
    data.SetNumSteps(4, false);
    data.SetEndValue(1.6, false);
    // Set after the parameters, because a change of those can replace this list.
    data.SetValues(1, {1.3, 1.7}, false);

    // The bond grows from 1.2 to 1.25 but is still the same coordinate, so the start must stay at
    // 1.2 instead of being fitted again.
    atoms.Place(1.25, 90.0);
    data.SetCoordinate(&atoms.atom, -1, false);
    EXPECT_DOUBLE_EQ(data.StartValue(), 1.2);
    EXPECT_EQ(data.NumSteps(), 4);
    EXPECT_EQ(data.Values(1), QList<double>({1.3, 1.7}));

    // The same atom flagged on another coordinate is a new coordinate.
    atoms.atom.SetOptFlags(0, -1, 0);
    data.SetCoordinate(&atoms.atom, -1, false);
    EXPECT_EQ(data.CoordinateType(), 2);
    EXPECT_DOUBLE_EQ(data.StartValue(), 90.0);
    EXPECT_EQ(data.NumSteps(), 10);
    EXPECT_DOUBLE_EQ(data.StepSize(), 5.0);
    EXPECT_EQ(data.Values(1), data.Values(0));
}

TEST(RCData, BindingAfterTheAtomWasDeletedNeverReadsIt)
{
    testsupport::ScopedFreedMemoryFill fill;
    testrcdata::RCDataAtoms atoms;
    atoms.atom.SetOptFlags(-1, 0, 0);
    // The bond length of 1.1 differs from the 1.0 of the other atom, so the start value checked at
    // the end shows which atom was measured.
    auto doomed = std::make_unique<CAtom>(6, 0.0, 0.0, 1.1);
    CInternalCoord row;
    row.m_NA = &atoms.na;
    doomed->SetInternalCoord(row);
    doomed->SetOptFlags(-1, 0, 0);

    CRCData data;
    data.SetCoordinate(doomed.get(), -1, false);
    ASSERT_EQ(data.CoordinateType(), 1);
    // From here until the next call the data still holds the address of the dead atom; forgetting
    // it must not look at the atom.
    doomed.reset();
    // How the job description forgets the atom, then binds the next one.
    data.SetCoordinate(nullptr, -1, false);
    EXPECT_EQ(data.CoordinateType(), 0);
    data.SetCoordinate(&atoms.atom, -1, false);
    EXPECT_DOUBLE_EQ(data.StartValue(), 1.0);
    EXPECT_DOUBLE_EQ(data.StepSize(), 0.1);
}

TEST(RCData, UnusableStepCountsChangeNothing)
{
    CRCData data;
    const CRCData before(data);
    // Zero, a negative count, the first count above the limit, and the largest int, for which
    // count + 1 values would overflow.
    for (int n : {0, -3, CRCData::MaximumSteps + 1, std::numeric_limits<int>::max()}) {
        EXPECT_FALSE(data.SetNumSteps(n, false)) << n;
        EXPECT_TRUE(data == before) << n;
    }
    // The range from 1.0 to 2.0 is kept and the step follows: 1.0 / 5 = 0.2.
    EXPECT_TRUE(data.SetNumSteps(5, false));
    EXPECT_DOUBLE_EQ(data.StepSize(), 0.2);
    EXPECT_DOUBLE_EQ(data.EndValue(), 2.0);

    // A centred bond of 1.0: 20 steps of 0.1 would start at 0.0.
    testrcdata::RCDataAtoms atoms;
    atoms.atom.SetOptFlags(-1, 0, 0);
    CRCData grid;
    grid.SetCentred(true, false);
    grid.SetCoordinate(&atoms.atom, -1, false);
    const CRCData centred(grid);
    EXPECT_FALSE(grid.SetNumSteps(20, false));
    EXPECT_TRUE(grid == centred);
    // On a centred grid the step size is kept and the start moves: 1.0 - 2 * 0.1 = 0.8.
    EXPECT_TRUE(grid.SetNumSteps(4, false));
    EXPECT_DOUBLE_EQ(grid.StartValue(), 0.8);
    EXPECT_DOUBLE_EQ(grid.StepSize(), 0.1);
}

TEST(RCData, ASingleValueKeepsAFiniteStepSize)
{
    CRCData data;
    // One value means zero steps, so dividing the range by the step count would give no finite
    // step size.
    data.SetValues(0, {1.5}, false);
    EXPECT_EQ(data.NumSteps(), 0);
    EXPECT_DOUBLE_EQ(data.StartValue(), 1.5);
    EXPECT_DOUBLE_EQ(data.StepSize(), 0.0);
    data.SetStepSize(0.25, false);
    data.SetStartValue(1.2, false);
    // With zero steps the end is the start, so this call leaves both the step size and the single
    // value of 1.2 alone.
    data.SetEndValue(1.9, false);
    EXPECT_DOUBLE_EQ(data.StepSize(), 0.25);
    EXPECT_EQ(data.Values(0), QList<double>({1.2}));
    EXPECT_DOUBLE_EQ(data.EndValue(), 1.2);
}

struct RCPathCase
{
    const char* name;
    QList<double> values;
    int method;
};

class RCDataPath : public ::testing::TestWithParam<RCPathCase>
{
};

TEST_P(RCDataPath, EquallySpacedValuesBecomeTheParameters)
{
    const RCPathCase& c = GetParam();
    CRCData data;
    // Saved first, to show that a list kept as specified values leaves the equally spaced ones
    // untouched.
    const QList<double> spaced = data.Values(0);
    data.SetValuesFromPath(c.values, false);
    EXPECT_EQ(data.StepMethod(), c.method);
    if (c.method == 0) {
        EXPECT_EQ(data.Values(0), c.values);
        EXPECT_EQ(data.NumSteps(), c.values.size() - 1);
        EXPECT_DOUBLE_EQ(data.StartValue(), c.values.first());
        EXPECT_DOUBLE_EQ(data.EndValue(), c.values.last());
        EXPECT_NEAR(data.StepSize(), (c.values.last() - c.values.first()) / (c.values.size() - 1), 1e-12);
    } else {
        EXPECT_EQ(data.Values(1), c.values);
        EXPECT_EQ(data.Values(0), spaced);
    }
}

// Even has gaps of 0.2 and 0.2, Uneven 0.2 and 0.3. Two values are evenly spaced by nature, so
// TooClose is turned down for its gap of 0.0005. Falling gives a negative step, (90 - 120) / 3 =
// -10.
INSTANTIATE_TEST_SUITE_P(
    Lists, RCDataPath,
    ::testing::Values(RCPathCase{"Even", {1.0, 1.2, 1.4}, 0}, RCPathCase{"Uneven", {1.0, 1.2, 1.5}, 1},
                      RCPathCase{"TooClose", {1.0, 1.0005}, 1}, RCPathCase{"Single", {1.3}, 1},
                      RCPathCase{"Falling", {120.0, 110.0, 100.0, 90.0}, 0}),
    [](const ::testing::TestParamInfo<RCPathCase>& info) { return std::string(info.param.name); });

TEST(RCData, CopiesAndComparisonsLeaveOutThePendingRecentring)
{
    testrcdata::RCDataAtoms atoms;
    CRCData data;
    data.SetCoordinate(&atoms.atom, 1, false);
    data.SetCentred(true, false);
    data.SetValues(1, {3.0}, false);
    data.SetRecentrePending(true);

    CRCData copy(data);
    EXPECT_TRUE(copy == data);
    EXPECT_FALSE(copy.IsRecentrePending());
    EXPECT_EQ(copy.Atom(), &atoms.atom);
    EXPECT_EQ(copy.CoordinateIndex(), 1);
    EXPECT_EQ(copy.Values(1), QList<double>({3.0}));

    copy.SetValues(1, {3.0, 4.0}, false);
    EXPECT_TRUE(copy != data);
    copy = data;
    // The difference of 1e-15 is far above the resolution of a double near 0.1, so a comparison
    // with a tolerance would miss it.
    copy.SetStepSize(0.1 + 1e-15, false);
    EXPECT_TRUE(copy != data);

    data.Reset();
    // The pending flag takes no part in the comparison, so this says nothing about it.
    EXPECT_TRUE(data == CRCData());
}

TEST(RCData, SettersNotifyOnlyWhenAsked)
{
    testrcdata::RCDataAtoms atoms;
    atoms.atom.SetOptFlags(-1, 0, 0);
    CRCData data;
    QSignalSpy spy(&data, &CRCData::ChangedSignal);
    // The second pass sends one signal per setter even where nothing changes, as with
    // SetCentred(false), and a setter that alters several things still sends just one.
    for (bool notify : {false, true}) {
        data.SetCoordinate(&atoms.atom, -1, notify);
        data.SetCentred(false, notify);
        data.SetStepMethod(1, notify);
        data.SetStartValue(1.1, notify);
        data.SetEndValue(1.9, notify);
        data.SetStepSize(0.05, notify);
        data.SetNumSteps(4, notify);
        data.SetValues(1, {1.0}, notify);
        data.SetValuesFromPath({1.0, 2.0}, notify);
        EXPECT_EQ(spy.count(), notify ? 9 : 0);
    }
    // A refused count stays silent although notification is asked for.
    EXPECT_FALSE(data.SetNumSteps(0, true));
    EXPECT_EQ(spy.count(), 9);
}

} // namespace
