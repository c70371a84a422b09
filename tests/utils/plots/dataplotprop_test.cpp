/*
 * Checks how a JPlotPropData record reads unit lists, converts values and widths between the base
 * unit and the shown one, and keeps its other axis and half-width settings. A unit list comes
 * first, because setting it puts the index back to 0; the index then picks the factor used by the
 * conversions. The index just after the last unit is the scale entry, which uses a free scale
 * factor instead. Widths in reciprocal units also depend on the reference. The conversion table
 * runs through one parameterised test, and the remaining tests build their own records.
 */
#include "utils/plots/dataplotprop.h"

#include <QString>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Entries are separated by semicolons, each a label with an optional factor after "=". A "&" marks
// a reciprocal unit, whose shown value is the factor divided by the base value rather than
// multiplied by it.
const char* const kElectronic = "nm;cm-1=&10000000.0;eV=&1239.84185";
const char* const kEnergy = "Hartree;KCal/Mol=627.5095;eV=27.2116";
const char* const kVibration = "cm-1;GHz=29.97925;THz=0.02997925";

// One value or width conversion on the x axis, with the expected result
// worked out by hand from the unit factors.
struct ConversionCase
{
    const char* units;
    int unitIndex;
    // The base position at which a width is converted. It matters for reciprocal units; linear
    // ones ignore it.
    double reference;
    // Chooses the width conversions instead of the value conversions.
    bool width;
    double base;
    double shown;
};

class UnitConversionTest : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(UnitConversionTest, ShowsTheValueAndReadsItBack)
{
    const ConversionCase& c = GetParam();
    JPlotPropData record;
    record.SetUnitInfoXAxis(QString::fromLatin1(c.units));
    record.SetXUnitIndex(c.unitIndex);
    record.SetXReference(c.reference);
    const double shown = c.width ? record.WidthToDisplayX(c.base) : record.ToDisplayX(c.base);
    // The tolerance grows with values above 1 and is absolute below: 20000 may be off by 0.002,
    // 0.0496 by 1e-7.
    EXPECT_NEAR(shown, c.shown, 1e-7 * std::max(1.0, std::fabs(c.shown)));
    // Reads back the expected number, not the one just computed, so errors in the two directions
    // cannot cancel out.
    const double back = c.width ? record.WidthFromDisplayX(c.shown) : record.FromDisplayX(c.shown);
    // A zero reference or a zero value maps both ways to 0.
    const double expectedBack = (c.shown == 0.0) ? 0.0 : c.base;
    EXPECT_NEAR(back, expectedBack, 1e-6 * std::max(1.0, std::fabs(c.base)));
}

// At reference 500 a width of 10 becomes 10 * 1e7 / 250000 = 400. The linear width of 4 becomes 4
// * 29.97925 = 119.917 whatever its reference. The vibration list has three units, so its scale
// entry is index 3 and index 7 lies beyond it.
INSTANTIATE_TEST_SUITE_P(
    Units, UnitConversionTest,
    ::testing::Values(
        // Reciprocal units: 1e7 / 500 and 1239.84185 / 500.
        ConversionCase{kElectronic, 1, 0.0, false, 500.0, 20000.0},
        ConversionCase{kElectronic, 2, 0.0, false, 500.0, 2.4796837},
        ConversionCase{kElectronic, 2, 0.0, false, 0.0, 0.0},
        ConversionCase{kElectronic, 0, 0.0, false, 500.0, 500.0},
        // Widths at reference 500: w F / r^2.
        ConversionCase{kElectronic, 1, 500.0, true, 10.0, 400.0},
        ConversionCase{kElectronic, 2, 500.0, true, 10.0, 0.049593674},
        ConversionCase{kElectronic, 1, 0.0, true, 10.0, 0.0},
        ConversionCase{kElectronic, 2, 0.0, true, 10.0, 0.0},
        // Linear units.
        ConversionCase{kEnergy, 1, 0.0, false, -1.0, -627.5095},
        ConversionCase{kEnergy, 2, 0.0, false, 2.0, 54.4232},
        ConversionCase{kVibration, 1, 0.0, false, 1000.0, 29979.25},
        ConversionCase{kVibration, 1, 123.0, true, 4.0, 119.917},
        // An index past the scale entry converts with factor 1.
        ConversionCase{kVibration, 7, 0.0, false, 3.5, 3.5}));

TEST(PlotPropDataTest, ScaleEntryIsTheIndexAfterTheUnits)
{
    JPlotPropData record;
    record.SetUnitInfoYAxis(QStringLiteral("Debye"));
    EXPECT_EQ(record.YUnitCount(), 1);
    EXPECT_FALSE(record.IsYScaleEntry());
    EXPECT_DOUBLE_EQ(record.YFactor(), 1.0);
    // "Debye" is the one unit, at index 0, so index 1 is the scale entry and the factor 3 turns 2
    // into 6.
    record.SetYUnitIndex(1);
    record.SetYScaleFactor(3.0);
    EXPECT_TRUE(record.IsYScaleEntry());
    EXPECT_DOUBLE_EQ(record.ToDisplayY(2.0), 6.0);
    EXPECT_DOUBLE_EQ(record.FromDisplayY(6.0), 2.0);

    // An empty list offers no unit: index 0 is the scale entry, unlabelled.
    record.SetUnitInfoYAxis(QString());
    EXPECT_EQ(record.YUnitCount(), 0);
    EXPECT_EQ(record.YUnitIndex(), 0);
    EXPECT_TRUE(record.IsYScaleEntry());
    // The scale factor of 3 has outlived the new list, so 2 still shows as 6.
    EXPECT_DOUBLE_EQ(record.ToDisplayY(2.0), 6.0);
    EXPECT_FALSE(record.IsYReciprocal());
    EXPECT_TRUE(record.YUnitLabel().isEmpty());
}

TEST(PlotPropDataTest, ScaleEntryBorrowsTheLabelOfAUnitOfExactlyItsFactor)
{
    JPlotPropData record;
    record.SetUnitInfoXAxis(QString::fromLatin1(kEnergy));
    // Three units take the indices 0 to 2, so 3 is the scale entry. Its untouched factor of 1.0
    // equals that of Hartree and borrows its label; 2.0 further down matches no unit and leaves
    // the label empty.
    record.SetXUnitIndex(3);
    EXPECT_EQ(record.XUnitLabel(), QStringLiteral("Hartree")); // scale 1.0
    record.SetXScaleFactor(27.2116);
    EXPECT_EQ(record.XUnitLabel(), QStringLiteral("eV"));
    EXPECT_DOUBLE_EQ(record.XFactor(), 27.2116);
    record.SetXScaleFactor(2.0);
    EXPECT_TRUE(record.XUnitLabel().isEmpty());
    EXPECT_FALSE(record.IsXReciprocal());
}

TEST(PlotPropDataTest, ParsesOddEntries)
{
    JPlotPropData record;
    // Empty entries add nothing; "=" alone gives factor 1; an unreadable
    // factor gives 1 and keeps its reciprocal mark; a second "=" cuts.
    record.SetUnitInfoXAxis(QStringLiteral("a;;b=;c=&x;d=2=5;e=1e3;"));
    // Asserted because the loop below relies on it: with fewer units an index would reach the
    // scale entry and test something else.
    ASSERT_EQ(record.XUnitCount(), 5);
    EXPECT_EQ(record.XUnitLabels(true),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                           QStringLiteral("e")}));
    // "d=2=5" is read as 2, the part before the second "=", and "e=1e3" as 1000, so exponents are
    // accepted.
    const double factors[] = {1.0, 1.0, 1.0, 2.0, 1000.0};
    const bool reciprocal[] = {false, false, true, false, false};
    for (int i = 0; i < 5; ++i) {
        record.SetXUnitIndex(i);
        EXPECT_DOUBLE_EQ(record.XFactor(), factors[i]) << i;
        EXPECT_EQ(record.IsXReciprocal(), reciprocal[i]) << i;
    }
}

TEST(PlotPropDataTest, LabelsLoseTheirTagsOnlyWhenNotRaw)
{
    JPlotPropData record;
    record.SetUnitInfoXAxis(QStringLiteral("nm;cm<sup>-1</sup>=&10000000.0;eV=&1239.84185"));
    EXPECT_EQ(record.XUnitLabels(false).at(1), QStringLiteral("cm-1"));
    EXPECT_EQ(record.XUnitLabels(true).at(1), QStringLiteral("cm<sup>-1</sup>"));
    record.SetXUnitIndex(1);
    // The label of the chosen unit keeps its tags, like the raw list.
    EXPECT_EQ(record.XUnitLabel(), QStringLiteral("cm<sup>-1</sup>"));
}

TEST(PlotPropDataTest, ANewUnitListResetsTheIndexOnly)
{
    JPlotPropData record;
    record.SetUnitInfoXAxis(QString::fromLatin1(kEnergy));
    // These settings differ from their defaults, so a value that survives the new list cannot be
    // mistaken for one that was reset.
    record.SetXUnitIndex(2);
    record.SetXScaleFactor(5.0);
    record.SetXOrigin(1.5);
    record.SetXInvert(true);
    record.SetUnitInfoXAxis(QString::fromLatin1(kVibration));
    EXPECT_EQ(record.XUnitIndex(), 0);
    EXPECT_DOUBLE_EQ(record.XScaleFactor(), 5.0);
    EXPECT_DOUBLE_EQ(record.XOrigin(), 1.5);
    EXPECT_TRUE(record.XInvert());
    EXPECT_EQ(record.XUnitLabels(true).first(), QStringLiteral("cm-1"));
}

TEST(PlotPropDataTest, DefaultsResetAndCopies)
{
    JPlotPropData record;
    record.SetUnitInfoXAxis(QString::fromLatin1(kElectronic));
    record.SetUnitInfoYAxis(QStringLiteral("Debye"));
    record.SetXReference(500.0);
    record.SetXUnitIndex(2);
    record.SetXInvert(true);
    record.SetYOrigin(3.0);
    record.SetIRHalfWidth(7.0);
    record.SetUVHalfWidthEV(0.5);

    JPlotPropData copy(record);
    EXPECT_TRUE(copy.XInvert());
    EXPECT_FALSE(copy.YInvert());
    JPlotPropData assigned;
    assigned.CopyFrom(record);
    EXPECT_EQ(assigned.XUnitLabels(true), record.XUnitLabels(true));
    // 1239.84185 / 500 = 2.4796837 comes out only if the list and the chosen index were both
    // copied.
    EXPECT_DOUBLE_EQ(assigned.ToDisplayX(500.0), 2.4796837);

    // Defaults bring back the index, inversion, origin and widths but leave the unit lists and the
    // reference; Reset below clears those as well.
    record.SetDefaults();
    EXPECT_EQ(record.XUnitIndex(), 0);
    EXPECT_FALSE(record.XInvert());
    EXPECT_DOUBLE_EQ(record.YOrigin(), 0.0);
    EXPECT_DOUBLE_EQ(record.IRHalfWidth(), 4.0);
    EXPECT_DOUBLE_EQ(record.UVHalfWidthEV(), 0.333);
    EXPECT_DOUBLE_EQ(record.UVHalfWidthCM(), 2685.83);
    EXPECT_DOUBLE_EQ(record.NMRTolerance(), 0.05);
    EXPECT_EQ(record.XUnitCount(), 3);
    EXPECT_DOUBLE_EQ(record.XReference(), 500.0);

    record.Reset();
    EXPECT_EQ(record.XUnitCount(), 0);
    EXPECT_EQ(record.YUnitCount(), 0);
    EXPECT_DOUBLE_EQ(record.XReference(), 0.0);
    // The copies own their lists.
    EXPECT_EQ(copy.XUnitCount(), 3);
}

TEST(PlotPropDataTest, UVWidthsFollowTheChosenUnit)
{
    JPlotPropData record;
    record.SetUnitInfoXAxis(QString::fromLatin1(kElectronic));
    record.SetXReference(400.0);
    record.SetUVHalfWidthEV(0.5);
    record.SetXUnitIndex(2);
    // The width is kept in eV, so this unit shows it unchanged.
    EXPECT_NEAR(record.UVHalfWidthDisplay(), 0.5, 1e-12);
    record.SetXUnitIndex(1);
    // Both units measure energy, so the width scales by the ratio of their factors, to about
    // 4032.8, and the reference of 400 plays no part.
    EXPECT_NEAR(record.UVHalfWidthDisplay(), 0.5 * 10000000.0 / 1239.84185, 1e-6);
    record.SetXUnitIndex(0);
    // 0.5 eV spans 400^2 * 0.5 / 1239.84185 nm at 400 nm; a 0.5 eV photon has
    // 2479.6837 nm.
    EXPECT_NEAR(record.UVHalfWidthDisplay(), 160000.0 * 0.5 / 1239.84185, 1e-9);
    EXPECT_NEAR(record.UVHalfWidthWavelength(), 2479.6837, 1e-6);
    record.SetUVHalfWidthEV(0.0);
    // A zero width has no wavelength and must give 0 rather than a division by zero.
    EXPECT_EQ(record.UVHalfWidthWavelength(), 0.0);
}

TEST(PlotPropDataTest, IRWidthGoesBackToTheBaseUnit)
{
    JPlotPropData record;
    record.SetUnitInfoXAxis(QString::fromLatin1(kVibration));
    record.SetXUnitIndex(1);
    // Unlike the UV width, this one is held in the shown unit: 119.917 / 29.97925 gives 4 in the
    // base unit.
    record.SetIRHalfWidth(119.917);
    EXPECT_NEAR(record.IRHalfWidthBase(), 119.917 / 29.97925, 1e-12);
}

} // namespace
