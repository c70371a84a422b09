// The vibrational spectra window: sticks and curve heights of every kind,
// modes without a peak, titles with the incident frequency, which plots get
// symmetric axes or sticks alone, a clicked peak reported as a mode and a
// mode marked in every plot, and a set without modes.

#include "spectrawindows.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/plots/vibspectra.h"
#include "io/results/vibdata.h"
#include "utils/plots/vibdataplot.h"
#include "qtprinters.h"

#include <QMenuBar>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace spectratest;

// Bits 0 to 6 set, which covers each flag bit in the kind table further down; eleven kinds share
// these seven bits.
constexpr int AllKindFlags = 0x7F;

// Where the set keeps the per-mode value a kind shows.
double& KindValue(CVibMode& mode, int kind)
{
    // The raman and roa arrays use the same order: index 0 for ICPu, 1 for ICPd and 2 for DCPI.
    // The result is a reference so that MakeSet() can write through it. A kind without a case of
    // its own lands on depolarizationU.
    switch (kind) {
    case CVibSpectra::IRSpectrum: return mode.irIntensity;
    case CVibSpectra::VCDSpectrum: return mode.rotationalStrength;
    case CVibSpectra::RamanActivitySpectrum: return mode.ramanActivity;
    case CVibSpectra::RamanICPuSpectrum: return mode.raman[0];
    case CVibSpectra::ROAICPuSpectrum: return mode.roa[0];
    case CVibSpectra::RamanICPdSpectrum: return mode.raman[1];
    case CVibSpectra::ROAICPdSpectrum: return mode.roa[1];
    case CVibSpectra::RamanDCPISpectrum: return mode.raman[2];
    case CVibSpectra::ROADCPISpectrum: return mode.roa[2];
    case CVibSpectra::PDepolarizationSpectrum: return mode.depolarizationP;
    default: return mode.depolarizationU;
    }
}

// A set of the given modes (frequency, and the kind's value when one is
// given) for 4 atoms, so that the arrays hold more modes than are used.
std::unique_ptr<CVibData> MakeSet(int flags, double incident, const std::vector<double>& frequencies,
                                   int kind = -1, const std::vector<double>& values = {})
{
    // Four atoms give room for 12 modes, so a caller may pass at most 12 frequencies; the loop
    // below does not check this.
    auto set = std::make_unique<CVibData>(4, QStringLiteral("set"), QString(), 0);
    set->flags = flags;
    set->incidentFrequency = incident;
    // numModes is set apart from the array size. It tells the code under test how many of the 12
    // entries are in use.
    set->numModes = int(frequencies.size());
    for (std::size_t m = 0; m < frequencies.size(); ++m) {
        set->modes[m].frequency = frequencies[m];
        // With the default kind of -1 the values list is never read and may stay empty. With a
        // kind given, it needs one value per frequency.
        if (kind >= 0)
            KindValue(set->modes[m], kind) = values[m];
    }
    return set;
}

// x, sticks and heights have one entry per point, while pointOfMode has one per mode and holds -1
// for a mode without a point. The two lengths differ as soon as a mode is left out.
struct SpectraValueCase
{
    const char* name;
    int kind;
    // A value of -1.0 means that the set names no incident frequency.
    double incident;
    std::vector<double> frequencies;
    std::vector<double> values;
    QVector<double> x;
    QVector<double> sticks;
    QVector<double> heights;
    QVector<int> pointOfMode;
};

class VibSpectrumValues : public ::testing::TestWithParam<SpectraValueCase>
{
};

TEST_P(VibSpectrumValues, ModesGiveTheirSticksAndCurveHeights)
{
    const SpectraValueCase& c = GetParam();
    auto set = MakeSet(AllKindFlags, c.incident, c.frequencies, c.kind, c.values);
    const CVibSpectra::Spectrum spectrum = CVibSpectra::BuildSpectrum(*set, c.kind);
    EXPECT_EQ(spectrum.x, c.x);
    // The sizes are asserted, not just expected, because the loop below indexes both lists.
    ASSERT_EQ(spectrum.sticks.size(), c.sticks.size());
    ASSERT_EQ(spectrum.heights.size(), c.heights.size());
    for (int p = 0; p < c.sticks.size(); ++p) {
        // The tolerance is relative to the expected number. An expected 0, such as the height of a
        // depolarization ratio, therefore has to match exactly.
        EXPECT_NEAR(spectrum.sticks[p], c.sticks[p], 1e-9 * std::fabs(c.sticks[p])) << p;
        EXPECT_NEAR(spectrum.heights[p], c.heights[p], 1e-9 * std::fabs(c.heights[p])) << p;
    }
    EXPECT_EQ(spectrum.pointOfMode, c.pointOfMode);
    // modeOfPoint must undo pointOfMode. With frequencies -120, 0, 0.01 and 800, point 0 leads to
    // mode 3 and mode 3 leads back to point 0.
    for (int p = 0; p < spectrum.modeOfPoint.size(); ++p)
        EXPECT_EQ(spectrum.pointOfMode[spectrum.modeOfPoint[p]], p);
}

// Raman heights carry a fourth-power weight relative to the mode farthest from the incident light.
// For 15797.8 and modes at 500 and 3000 the second weight is (12797.8 / 15297.8)^4, about 0.4898,
// so an activity of 10 gives 4.898. The sticks keep the plain 10. For IR the stick loses the sign
// of the intensity and the height keeps it, while VCD keeps it in both.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VibSpectrumValues,
    ::testing::Values(
        SpectraValueCase{ "ir", 0, -1.0, { 1000.0 }, { 100.0 }, { 1000.0 }, { 398.939739558 }, { 4342.945292843 }, { 0 } },
        // A negative intensity still draws an upward stick.
        SpectraValueCase{ "ir_negative", 0, -1.0, { 1000.0 }, { -100.0 }, { 1000.0 }, { 398.939739558 },
                   { -4342.945292843 }, { 0 } },
        SpectraValueCase{ "vcd", 1, -1.0, { 1000.0 }, { -50.0 }, { 1000.0 }, { -50.0 }, { -2177.24376 }, { 0 } },
        // Static limit: 532 nm light; the mode farthest from it weighs 1.
        SpectraValueCase{ "raman_static", 2, -1.0, { 500.0, 3000.0 }, { 10.0, 10.0 }, { 500.0, 3000.0 }, { 10.0, 10.0 },
                   { 10.0, 5.556211512857823 }, { 0, 1 } },
        SpectraValueCase{ "raman_at_15797.8", 2, 15797.8, { 500.0, 3000.0 }, { 10.0, 10.0 }, { 500.0, 3000.0 },
                   { 10.0, 10.0 }, { 10.0, 10.0 * 0.48980742064291605 }, { 0, 1 } },
        SpectraValueCase{ "raman_icpd", 5, -1.0, { 500.0 }, { 4.0 }, { 500.0 }, { 4.0 }, { 4.0 }, { 0 } },
        SpectraValueCase{ "roa_dcpi", 8, -1.0, { 500.0 }, { -3.0 }, { 500.0 }, { -3.0 }, { -3.0 }, { 0 } },
        SpectraValueCase{ "depolarization_u", 10, -1.0, { 500.0 }, { 0.75 }, { 500.0 }, { 0.75 }, { 0.0 }, { 0 } },
        // Imaginary, zero and 0.01 cm-1 modes have no point.
        SpectraValueCase{ "modes_without_peaks", 2, -1.0, { -120.0, 0.0, 0.01, 800.0 }, { 1.0, 1.0, 1.0, 2.0 },
                   { 800.0 }, { 2.0 }, { 2.0 }, { -1, -1, -1, 0 } },
        SpectraValueCase{ "ir_without_peaks", 0, -1.0, { -120.0, 0.0 }, { 1.0, 1.0 }, {}, {}, {}, { -1, -1 } }),
    [](const ::testing::TestParamInfo<SpectraValueCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so
        // "raman_at_15797.8" becomes "raman_at_15797_8".
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '.')
                c = '_';
        return name;
    });

TEST(VibSpectrumValues, AKindIsPresentByItsFlagBitAndNeedsModes)
{
    // Indexed by kind, giving its flag bit. Kinds 3, 5 and 7 share bit 3 and kinds 4, 6 and 8
    // share bit 4, because one flag stands for the whole Raman or ROA triple.
    const int bits[CVibSpectra::VibSpectrumKindCount] = { 0, 1, 2, 3, 4, 3, 4, 3, 4, 5, 6 };
    for (int kind = 0; kind < CVibSpectra::VibSpectrumKindCount; ++kind) {
        // One flag alone is set, and each kind is then asked for. With bit 3, HasKind() must
        // answer yes for kinds 3, 5 and 7 and no for the other eight.
        auto set = MakeSet(1 << bits[kind], -1.0, { 500.0 });
        for (int other = 0; other < CVibSpectra::VibSpectrumKindCount; ++other)
            EXPECT_EQ(CVibSpectra::HasKind(*set, other), bits[other] == bits[kind]) << kind << " " << other;
    }
    // The flags promise everything here, yet without modes no kind counts as present, and building
    // a spectrum must still work and come back empty.
    auto empty = MakeSet(AllKindFlags, -1.0, {});
    EXPECT_FALSE(CVibSpectra::HasKind(*empty, CVibSpectra::IRSpectrum));
    EXPECT_TRUE(CVibSpectra::BuildSpectrum(*empty, CVibSpectra::IRSpectrum).x.isEmpty());
    // More modes claimed than the set holds: only those it holds count.
    auto claimed = MakeSet(AllKindFlags, -1.0, { 500.0 });
    // The set has 12 entries for its 4 atoms. The expected size of 12 shows that the count is cut
    // to the array, so entries past its end are not read.
    claimed->numModes = 1000;
    EXPECT_EQ(CVibSpectra::BuildSpectrum(*claimed, CVibSpectra::IRSpectrum).pointOfMode.size(), 12);
}

struct SpectraTitleCase
{
    int kind;
    double incident;
    const char* title;
};

class VibPlotTitles : public ::testing::TestWithParam<SpectraTitleCase>
{
};

TEST_P(VibPlotTitles, OnlyRamanAndROATitlesCarryTheIncidentFrequency)
{
    const SpectraTitleCase& c = GetParam();
    // The frequency is shown with up to six significant digits: 18796.987654 becomes 18797, while
    // 15797.8 stays as it is.
    EXPECT_EQ(CVibSpectra::PlotTitle(c.kind, c.incident), QLatin1String(c.title));
}

// IR and VCD are given an incident frequency to show that they leave it out. Kind 2 with -1.0 has
// none to show, and kind 11, one past the last kind, gives an empty title.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VibPlotTitles,
    ::testing::Values(
        SpectraTitleCase{ 0, 15797.8, "IR Spectrum" }, SpectraTitleCase{ 1, 15797.8, "VCD Spectrum" },
        SpectraTitleCase{ 2, 15797.8, "Raman Activity Spectrum (incident freq. 15797.8 cm<sup>-1</sup>)" },
        SpectraTitleCase{ 2, -1.0, "Raman Activity Spectrum" },
        SpectraTitleCase{ 6, 18796.987654, "ROA ICP<sub>d</sub>/SCP<sub>d</sub>(90) Spectrum (incident freq. 18797 "
                                    "cm<sup>-1</sup>)" },
        SpectraTitleCase{ 10, 20000.0, "U-Depolarization Spectrum (incident freq. 20000 cm<sup>-1</sup>)" },
        SpectraTitleCase{ 11, 20000.0, "" }));

TEST(VibSpectraWindow, ANewWindowIsAnEmptyTopLevelWindow)
{
    CVibSpectra window(nullptr, "Vib Spectra");
    EXPECT_EQ(window.objectName(), QStringLiteral("Vib Spectra"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vibrational Spectra"));
    // Without a set the current mode is -1; a window built on a set with modes starts at mode 0.
    EXPECT_EQ(window.CurrentMode(), -1);
    EXPECT_EQ(window.PlotCount(), 0);
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.MenuBar()->objectName(), QStringLiteral("ir_menubar"));
    EXPECT_EQ(window.PlotsMenu()->objectName(), QStringLiteral("ir_plots_menu"));
    // The caption is a prefix put before the window's own title, so it has to bring its own
    // separator.
    window.setCaption(QStringLiteral("water.klog - "));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("water.klog - Vibrational Spectra"));
    window.HelpButton()->click();
    // The help dialog is global, so the click is judged by the page last requested from it.
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("resultplots/vibrationspectra"));
}

TEST(VibSpectraWindow, EverySpectrumOfTheSetGetsAPlotInKindOrder)
{
    // The set is declared before the window, which gets a plain pointer to it, and so outlives it.
    auto set = MakeSet(AllKindFlags, 15797.8, { 500.0, 1500.0, 3000.0 });
    CVibSpectra window(set.get(), nullptr, "Vib Spectra");
    window.setCaption(QStringLiteral("water.klog - "));
    EXPECT_EQ(window.CurrentMode(), 0);
    // The plots are fetched by kind below. That works because all eleven kinds are present, so
    // plot index and kind number agree.
    ASSERT_EQ(window.PlotCount(), int(CVibSpectra::VibSpectrumKindCount));
    const bool symmetric[] = { false, true, false, false, true, false, false, false, true, false, false };
    for (int kind = 0; kind < window.PlotCount(); ++kind) {
        CVibDataPlot* plot = window.Plot(kind);
        EXPECT_EQ(plot->objectName(), QStringLiteral("vibration_spectra"));
        EXPECT_EQ(plot->title().text(), CVibSpectra::PlotTitle(kind, 15797.8));
        EXPECT_EQ(plot->SymmetricYAxes(), symmetric[kind]) << kind;
        // The two depolarization kinds come last in the kind order, which lets a single comparison
        // pick them out.
        const bool depolarization = kind >= CVibSpectra::PDepolarizationSpectrum;
        EXPECT_EQ(plot->IsSingleAxis(), depolarization) << kind;
        // Depolarization ratios are drawn as sticks without a curve, so they need no right axis
        // for curve heights.
        EXPECT_EQ(plot->IsRightAxisOn(), !depolarization) << kind;
        // MakeSet() was given no values, so the sticks' positions follow from the frequencies
        // alone and are the same in each plot.
        EXPECT_EQ(StickXs(*plot), QVector<double>({ 500.0, 1500.0, 3000.0 }));
        // Mode 0 is current from the start and has a peak at 500, so it is marked without a call
        // to SetCurrentMode().
        EXPECT_DOUBLE_EQ(MarkedX(*plot), 500.0) << kind;
    }
    const QStringList menu = MenuTexts(window);
    EXPECT_EQ(menu.first(), QStringLiteral("IR Spectrum"));
    // The menu shows the plot title as plain text: the markup around the exponent is gone and
    // "cm-1" remains.
    EXPECT_EQ(menu.at(3), QStringLiteral("Raman ICPu/SCPu(180) Spectrum (incident freq. 15797.8 cm-1)"));
    // Entries 0 to 10 are the eleven kinds. The empty text after them is the separator.
    EXPECT_EQ(menu.mid(11), QStringList({ "", "&Show All Plots", "&Close" }));
}

TEST(VibSpectraWindow, AnIROnlySetGivesOnePlotWithoutShowAll)
{
    auto set = MakeSet(CVibData::IRIntensities, -1.0, { 1000.0 }, CVibSpectra::IRSpectrum, { 100.0 });
    CVibSpectra window(set.get(), nullptr, "Vib Spectra");
    ASSERT_EQ(window.PlotCount(), 1);
    // With a single plot there is nothing to show again, so the "Show All Plots" entry is left
    // out.
    EXPECT_EQ(MenuTexts(window), QStringList({ "IR Spectrum", "", "&Close" }));
    // The only plot cannot be hidden.
    MenuAction(window, QStringLiteral("IR Spectrum"))->trigger();
    EXPECT_FALSE(window.Plot(0)->isHidden());
}

TEST(VibSpectraWindow, ASetWithoutModesHidesThePlotsAndThenTheWindow)
{
    auto set = MakeSet(AllKindFlags, -1.0, { 500.0 });
    CVibSpectra window(set.get(), nullptr, "Vib Spectra");
    window.show();
    auto empty = MakeSet(AllKindFlags, -1.0, {});
    // Loading an empty set hides the plot frame at once but leaves the window open; the window
    // goes away at the next UpdateSlot().
    window.SetVibData(empty.get());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.PlotFrame()->isHidden());
    window.UpdateSlot();
    EXPECT_FALSE(window.isVisible());

    // A null set is accepted and simply leaves the window without data.
    window.SetVibData(nullptr);
    EXPECT_EQ(window.VibData(), nullptr);
}

// A shown window on IR and Raman data whose first mode is a rotation.
class VibSpectraShown : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Four modes, of which mode 0 at frequency 0 gets no point. Point numbers therefore run
        // one behind mode numbers, which the click test depends on.
        m_set = MakeSet(CVibData::IRIntensities | CVibData::RamanActivities, -1.0, { 0.0, 500.0, 1500.0, 3000.0 });
        // The loop runs over all 12 entries of the array, not just the four in use, which does no
        // harm because numModes stays 4.
        for (CVibMode& mode : m_set->modes) {
            mode.irIntensity = 50.0;
            mode.ramanActivity = 5.0;
        }
        m_window = std::make_unique<CVibSpectra>(m_set.get(), nullptr, "Vib Spectra");
        m_window->resize(m_window->sizeHint());
        m_window->show();
        // The simulated click needs a window that is really on screen with its plots laid out,
        // hence the resize, the show and the wait.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        ASSERT_EQ(m_window->PlotCount(), 2);
    }

    // The window is given a plain pointer to the set. Members are destroyed in reverse order, so
    // the window goes first.
    std::unique_ptr<CVibData> m_set;
    std::unique_ptr<CVibSpectra> m_window;
};

TEST_F(VibSpectraShown, AClickedPeakIsReportedAndTheDialogsModeMarkedEverywhere)
{
    // Mode 0 has no peak: nothing is marked yet.
    EXPECT_EQ(m_window->CurrentMode(), 0);
    // MarkedX() gives NaN when no peak is marked. NaN compares unequal to everything, so
    // std::isnan is needed.
    EXPECT_TRUE(std::isnan(MarkedX(*m_window->Plot(0))));

    QSignalSpy clicked(m_window.get(), &CVibSpectra::clicked);
    ClickAt(*m_window->Plot(1), 1500.0);
    ASSERT_EQ(clicked.count(), 1);
    // The signal carries the mode number, not the point number: 1500 is point 1 but mode 2,
    // because mode 0 has no point.
    EXPECT_EQ(clicked.first().at(0).toInt(), 2);
    // The dialog answers by loading the mode.
    EXPECT_EQ(m_window->CurrentMode(), 0);
    // The click alone left the current mode at 0. Setting it here moves the mark in both plots,
    // including the IR plot that was not clicked.
    m_window->SetCurrentMode(2);
    EXPECT_DOUBLE_EQ(MarkedX(*m_window->Plot(0)), 1500.0);
    EXPECT_DOUBLE_EQ(MarkedX(*m_window->Plot(1)), 1500.0);

    // Returning to the mode without a peak must clear the old mark rather than leave it at 1500.
    m_window->SetCurrentMode(0);
    EXPECT_TRUE(std::isnan(MarkedX(*m_window->Plot(0))));
    EXPECT_TRUE(std::isnan(MarkedX(*m_window->Plot(1))));
}

TEST_F(VibSpectraShown, ClosingHidesTheWindowAndKeepsThePlots)
{
    MenuTexts(*m_window);
    MenuAction(*m_window, QStringLiteral("&Close"))->trigger();
    EXPECT_FALSE(m_window->isVisible());
    // Closing only hides the window, so its plots are still there.
    EXPECT_EQ(m_window->PlotCount(), 2);
}

} // namespace
