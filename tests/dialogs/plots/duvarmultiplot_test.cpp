// The engine's four multi-geometry plots: which geometries each plots, over
// which abscissa, which default plots it makes and how it titles them; the
// gradient's unit factor; the switched-off engine's windows.

#include "dialogs/common/helpdialog.h"
#include "dialogs/plots/duvarmultiplot.h"
#include "dialogs/plots/orlexmultiplot.h"

#include "multigeomrecords.h"
#include "testsupport.h"

#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using multigeom::AddGeometry;
using FillResults = multigeom::Fill;
using multigeom::OptStep;

// HUGE_VAL stands for a quantity the record lacks. The returned function holds copies of the
// arguments, so it can be kept in the case table and applied later by AddGeometry. The number of
// scan variables is set even without a value, which is how the two-variable scans are described.
FillResults ScanPoint(double step, double energy, int variables, double value, double gradient = HUGE_VAL)
{
    return [=](CDuvarResultData& r) {
        r.hasScan = true;
        r.seriesCoordinate = step;
        r.energy = energy;
        r.rmsGradientNorm = gradient;
        r.SetNumScanVar(variables);
        if (value != HUGE_VAL) {
            // The value goes in for variable 0 at the step's number. Only records with a value set
            // scanUsesCoordinate; the others leave it at its default.
            r.SetScanPoint(0, int(step), value);
            r.scanUsesCoordinate = true;
        }
    };
}

// Uses the same seriesCoordinate field as a scan point; the hasIRC flag tells the two series
// apart.
FillResults IRCPoint(double coordinate, double energy)
{
    return [=](CDuvarResultData& r) {
        r.hasIRC = true;
        r.seriesCoordinate = coordinate;
        r.energy = energy;
    };
}

// A trajectory frame; an ADMP frame also carries the density checks given.
FillResults Frame(double time, int jobType, double electronicKinetic = HUGE_VAL, double alphaConservation = HUGE_VAL)
{
    // The values follow from the time: at 0.5 the energy is -10.5 and the nuclear kinetic energy
    // 0.005, while total energy and angular momentum stay constant. The cases pass job type 11 for
    // BOMD frames and 12 for the ADMP frame.
    return [=](CDuvarResultData& r) {
        r.trajectoryNumber = 1;
        r.jobType = jobType;
        r.time = time;
        r.energy = -10.0 - time;
        r.nuclearKineticEnergy = 0.01 * time;
        r.totalEnergy = -9.0;
        r.totalAngularMomentum = 0.5;
        r.electronicKineticEnergy = electronicKinetic;
        r.alphaConservation = alphaConservation;
    };
}

using MakeWindow = std::function<CMultiGeomPlot*()>;

// Wraps the construction in a function, so that the case tables hold no windows and each one is
// built inside its test. The caller owns the window returned.
template <class Kind>
MakeWindow Make()
{
    return [] { return new Kind(nullptr, "plot"); };
}

// One row of the table below: the geometries to load and what the window must show for them. A
// null entry in geometries is a geometry without an engine record, and an empty titles list means
// that no plot is expected.
struct KindCase
{
    const char* what;
    MakeWindow make;
    std::vector<FillResults> geometries;
    const char* kindTitle;
    const char* helpPage;
    QStringList titles;
    const char* xAxis;        // the bottom axis text, units included
    QVector<double> abscissae; // of the first plot
};

class DuvarPlotKinds : public ::testing::TestWithParam<KindCase>
{
protected:
    testsupport::ScopedMessageCapture m_quiet;
};

TEST_P(DuvarPlotKinds, EachKindPlotsItsSeriesWithItsDefaultPlots)
{
    const KindCase& c = GetParam();
    CMolGroup group(1);
    // The group is filled before the window gets it, because the default plots are chosen from the
    // records present at that moment.
    for (const FillResults& fill : c.geometries)
        AddGeometry(group, fill);
    std::unique_ptr<CMultiGeomPlot> window(c.make());
    // Only the prefix is passed; the window adds the title of its kind itself.
    window->setCaption(QStringLiteral("Group 1 - "));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Group 1 - ") + QLatin1String(c.kindTitle));
    window->HelpButton()->click();
    // The help dialog is shared by the whole program, so the page is read right after the click.
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QLatin1String(c.helpPage));
    window->SetMolGroup(&group);
    EXPECT_EQ(multigeom::PlotTitles(*window), c.titles);
    // Without plots the window must stay hidden, and the test ends here because there is no plot 0
    // to read below.
    if (c.titles.isEmpty()) {
        EXPECT_TRUE(window->PlottedPositions().empty());
        EXPECT_TRUE(window->isHidden());
        return;
    }
    for (int i = 0; i < window->PlotCount(); ++i)
        EXPECT_EQ(window->Plot(i)->axisTitle(QwtPlot::xBottom).text(), QLatin1String(c.xAxis)) << i;
    // An exact comparison: the abscissae must reach the plot as they stand in the records, with no
    // scaling.
    EXPECT_EQ(multigeom::Samples(*window->Plot(0)), c.abscissae);
}

const char* const OptHelp = "resultplots/optimizationplot";
const char* const ScanHelp = "resultplots/korvanescanplot";
const char* const TrajHelp = "resultplots/trajectoryplot";
const QStringList OptTitles = { "Total Energy", "RMS Gradient Norm" };
// The plots of a trajectory without electronic values; the ADMP case adds two more titles.
const QStringList BOMDTitles = { "Nuclear Kinetic Energy", "Potential Energy", "Total Energy",
                                 "Total Angular Momentum" };

// The rows differ in what their records lack, since a default plot appears only where there are
// values for it. The two one-variable scans show the choice of abscissa: with values the points
// lie at 1.5, 1.6 and 1.7, without them at the step numbers 1 and 2. In the ADMP row a single
// frame with electronic values is enough to bring in their plots.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DuvarPlotKinds,
    ::testing::Values(
        KindCase{ "optimisation with forces", Make<CDuvarOptPlot>(),
                  { OptStep(1, -5.0, 0.02), OptStep(2, -5.1, 0.01), OptStep(3, -5.2, 0.001) },
                  "Optimization Plot", OptHelp, OptTitles, "Optimization Step Number", { 1, 2, 3 } },
        // Read without forces: no gradient plot.
        KindCase{ "optimisation without forces", Make<CDuvarOptPlot>(),
                  { OptStep(1, -5.0), OptStep(2, -5.1) }, "Optimization Plot", OptHelp, { "Total Energy" },
                  "Optimization Step Number", { 1, 2 } },
        // Geometries of other series, or without a record, are not plotted.
        KindCase{ "optimisation among others", Make<CDuvarOptPlot>(),
                  { nullptr, IRCPoint(0.1, -3.0), OptStep(4, -5.0), OptStep(5, -5.3) }, "Optimization Plot",
                  OptHelp, { "Total Energy" }, "Optimization Step Number", { 4, 5 } },
        KindCase{ "no engine records", Make<CDuvarOptPlot>(), { nullptr, nullptr }, "Optimization Plot", OptHelp,
                  {}, "", {} },
        KindCase{ "scan with values", Make<CDuvarScanPlot>(),
                  { ScanPoint(1, -2.0, 1, 1.5), ScanPoint(2, -2.1, 1, 1.6), ScanPoint(3, -2.05, 1, 1.7) },
                  "Scan Plot", ScanHelp, { "Scan of Total Energy" }, "Scan Coordinate", { 1.5, 1.6, 1.7 } },
        KindCase{ "scan without values", Make<CDuvarScanPlot>(),
                  { ScanPoint(1, -2.0, 1, HUGE_VAL), ScanPoint(2, -2.1, 1, HUGE_VAL) }, "Scan Plot", ScanHelp,
                  { "Scan of Total Energy" }, "Scan Step Number", { 1, 2 } },
        KindCase{ "two-variable scan", Make<CDuvarScanPlot>(),
                  { ScanPoint(1, -2.0, 2, HUGE_VAL, 0.1), ScanPoint(2, -2.1, 2, HUGE_VAL, 0.2) }, "Scan Plot",
                  ScanHelp, { "2-D Scan of Total Energy", "2-D Scan of RMS Gradient Norm" }, "Scan Step Number",
                  { 1, 2 } },
        KindCase{ "IRC", Make<CDuvarIRCPlot>(), { IRCPoint(-0.2, -3.1), IRCPoint(0.0, -3.0), IRCPoint(0.2, -3.2) },
                  "IRC Plot", "resultplots/korvaneircplot", { "Total Energy along IRC" },
                  "Intrinsic Reaction Coordinate", { -0.2, 0.0, 0.2 } },
        KindCase{ "BOMD trajectory", Make<CDuvarTrajPlot>(), { Frame(0.0, 11), Frame(0.5, 11), Frame(1.0, 11) },
                  "Trajectory Plot", TrajHelp, BOMDTitles, "Time in Trajectory (femtosec)", { 0.0, 0.5, 1.0 } },
        // One ADMP frame asks for the eleven plots; those with values come.
        KindCase{ "ADMP trajectory", Make<CDuvarTrajPlot>(),
                  { Frame(0.0, 11), Frame(0.5, 12, 0.3, 1e-6), Frame(1.0, 11) }, "Trajectory Plot", TrajHelp,
                  { "Nuclear Kinetic Energy", "Electronic Kinetic Energy", "Potential Energy", "Total Energy",
                    "Total Angular Momentum", "Conservation of Alpha Electrons" },
                  "Time in Trajectory (femtosec)", { 0.0, 0.5, 1.0 } }),
    [](const ::testing::TestParamInfo<KindCase>& info) {
        // GoogleTest allows only letters, digits and underscores in a test name, and the names
        // must differ. "two-variable scan" becomes "two_variable_scan". The cast is needed because
        // isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Opens the protected part of a kind for the checks of single quantities.
class OptProbe : public CDuvarOptPlot
{
public:
    using CDuvarOptPlot::AddPlot;
};

TEST(DuvarMultiPlot, CodeTwoAndUnknownCodesNeverMakeAPlot)
{
    testsupport::ScopedMessageCapture quiet;
    CMolGroup group(1);
    AddGeometry(group, OptStep(1, -5.0, 0.02));
    OptProbe window;
    window.SetMolGroup(&group);
    // Both default plots exist, so the refusals below cannot be put down to a group without data.
    ASSERT_EQ(window.PlotCount(), 2);
    // -1 is the answer for a plot not made. Code 2 lies between valid codes, 15 and -1 outside
    // them; the count at the end shows that nothing was added on the way.
    EXPECT_EQ(window.AddPlot(2, nullptr), -1);
    EXPECT_EQ(window.AddPlot(15, nullptr), -1);
    EXPECT_EQ(window.AddPlot(-1, nullptr), -1);
    EXPECT_EQ(window.PlotCount(), 2);
}

TEST(DuvarMultiPlot, TheGradientPlotConvertsHartreePerBohrToKcalPerAngstrom)
{
    testsupport::ScopedMessageCapture quiet;
    CMolGroup group(1);
    AddGeometry(group, OptStep(1, -5.0, 0.001));
    CDuvarOptPlot window;
    window.SetMolGroup(&group);
    ASSERT_EQ(window.PlotCount(), 2);
    // A reference to the plot's own data, so the unit set below applies to the plot. Plot 1 is the
    // gradient, after the energy at 0.
    JPlotPropData& units = window.Plot(1)->PlotPropData();
    ASSERT_EQ(units.YUnitLabels(true).mid(0, 2), QStringList({ "Hartree/Bohr", "KCal/Angs" }));
    // Index 1 is KCal/Angs, as the labels just checked show.
    units.SetYUnitIndex(1);
    // 627.5095 kcal/mol per hartree over 0.529177 angstrom per bohr.
    EXPECT_NEAR(units.ToDisplayY(0.001), 627.5095 * 1.889726 * 0.001, 1e-5);
    // The same result as a plain number: 627.5095 times 1.889726 is about 1185.82, and a
    // thousandth of that is 1.18582. It holds the conversion even if the factors written above
    // were changed.
    EXPECT_NEAR(units.ToDisplayY(0.001), 1.18582, 1e-5);
}

TEST(DuvarMultiPlot, TheScanAbscissaIsChosenOnlyWithTheFirstPlots)
{
    testsupport::ScopedMessageCapture quiet;
    CMolGroup group(1);
    AddGeometry(group, ScanPoint(1, -2.0, 1, HUGE_VAL));
    AddGeometry(group, ScanPoint(2, -2.1, 1, HUGE_VAL));
    CDuvarScanPlot window;
    window.SetMolGroup(&group);
    // Neither record has a value, so the plots start out over the step numbers.
    ASSERT_FALSE(window.UsesScanCoordinate());
    // Values arriving later do not change the abscissa of the plots made.
    AddGeometry(group, ScanPoint(3, -2.2, 1, 7.5));
    // The signal makes the window take in the geometry added after its plots were made.
    emit group.Updated();
    EXPECT_FALSE(window.UsesScanCoordinate());
    // The new point lies at its step number 3 and not at its scan value 7.5; mixing the two on one
    // axis would make the curve meaningless.
    EXPECT_EQ(multigeom::Samples(*window.Plot(0)), QVector<double>({ 1, 2, 3 }));
}

TEST(DuvarMultiPlot, AScanValueThatIsMissingLeavesItsPointOut)
{
    testsupport::ScopedMessageCapture quiet;
    CMolGroup group(1);
    AddGeometry(group, ScanPoint(1, -2.0, 1, 1.5));
    // Plotted by its step number, this record has no scan variable at all.
    AddGeometry(group, ScanPoint(2, -2.1, 0, HUGE_VAL));
    AddGeometry(group, ScanPoint(3, -2.2, 1, 1.7));
    CDuvarScanPlot window;
    window.SetMolGroup(&group);
    // The records with values decide the abscissa for the window, although the middle one has
    // none.
    ASSERT_TRUE(window.UsesScanCoordinate());
    // The middle geometry still counts as plotted. It is missing only from the samples, in x and y
    // alike, so the remaining pairs stay matched: 1.5 with -2.0 and 1.7 with -2.2.
    EXPECT_EQ(window.PlottedPositions(), std::vector<int>({ 0, 1, 2 }));
    EXPECT_EQ(multigeom::Samples(*window.Plot(0)), QVector<double>({ 1.5, 1.7 }));
    EXPECT_EQ(multigeom::Samples(*window.Plot(0), true), QVector<double>({ -2.0, -2.2 }));
    // The gap left by the missing point is not reported as a break in the series.
    EXPECT_FALSE(window.HasDiscontinuity());
}

// The name is the constructor as it appears in the message's caption, written out because it
// cannot be had from the type.
struct OrlexCase
{
    MakeWindow make;
    const char* name;
};

// Has no state of its own; it only carries the parameter.
class OrlexPlots : public ::testing::TestWithParam<OrlexCase>
{
};

TEST_P(OrlexPlots, MakingOneReportsTheIllegalCall)
{
    testsupport::ScopedMessageCapture quiet;
    // Must be in place before the window is made, since the message comes up during construction
    // and would otherwise wait for a user.
    testsupport::ScopedModalAnswers answers;
    std::unique_ptr<CMultiGeomPlot> window(GetParam().make());
    // Exactly one message per window, asserted because its entry is read next.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QString::fromLatin1(GetParam().name) + " Illegally Called");
}

// Each row has to pair a class with its own constructor's name; a mismatch shows up as a wrong
// caption.
INSTANTIATE_TEST_SUITE_P(Kinds, OrlexPlots,
                         ::testing::Values(OrlexCase{ Make<COrlexIRCPlot>(), "COrlexIRCPlot::COrlexIRCPlot()" },
                                           OrlexCase{ Make<COrlexSDPathPlot>(), "COrlexSDPathPlot::COrlexSDPathPlot()" },
                                           OrlexCase{ Make<COrlexAnnealPlot>(), "COrlexAnnealPlot::COrlexAnnealPlot()" },
                                           OrlexCase{ Make<COrlexChainPlot>(), "COrlexChainPlot::COrlexChainPlot()" },
                                           OrlexCase{ Make<COrlexRxnPathPlot>(),
                                                      "COrlexRxnPathPlot::COrlexRxnPathPlot()" }));

} // namespace
