// The electronic spectra window: sticks and band heights of the UV-VIS and
// ECD plots, their texts, binding (sorting, the current state, a molecule's
// record), a state clicked in one plot marked in the other, and the "&Plots"
// menu with its last visible plot.

#include "spectrawindows.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/plots/uvvisspectra.h"
#include "io/results/resultdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/plots/uvvisdataplot.h"
#include "qtprinters.h"

#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace spectratest;

// Checks the electronic spectra window from its static helpers up to user actions. BuildSpectrum
// and Texts are tested first, without a window; then ThreeStates supplies an unsorted table that
// is bound either directly or through a molecule's result record. Binding sorts that table in
// place and makes one plot for each kind its flags announce, and the plots share one current state
// through the window. The window refers to the table without owning it, so the table has to live
// as long as the window uses it.
constexpr double EVNanometres = 1239.84185;

struct UvVisStateCase
{
    const char* name;
    // 0 selects the absorption spectrum and 1 the ECD spectrum, as the integer that BuildSpectrum
    // takes.
    int kind;
    double wavelength;
    double oscillatorStrength;
    double rotatoryStrength;
    // Expected stick, compared exactly: either the strength itself or a plain 0 when it is
    // negligible.
    double stick;
    double height;
};

class UVVisSpectrumValues : public ::testing::TestWithParam<UvVisStateCase>
{
};

TEST_P(UVVisSpectrumValues, OneStateGivesItsStickAndBandHeight)
{
    const UvVisStateCase& c = GetParam();
    CUVVisTable table(1);
    // Both kinds are announced in each case, so the kind passed to BuildSpectrum alone decides
    // which strength is used.
    table.flags = CUVVisTable::OscillatorStrengths | CUVVisTable::RotatoryStrengths;
    table.states[0].wavelength = c.wavelength;
    table.states[0].oscillatorStrength = c.oscillatorStrength;
    table.states[0].rotatoryStrength = c.rotatoryStrength;
    const CUVVisSpectra::Spectrum spectrum = CUVVisSpectra::BuildSpectrum(table, c.kind);
    ASSERT_EQ(spectrum.x.size(), 1);
    EXPECT_DOUBLE_EQ(spectrum.x[0], c.wavelength);
    EXPECT_EQ(spectrum.sticks[0], c.stick);
    // The tolerance is relative, about 2.3 for the height 2.3158375e7. It takes the absolute value
    // because ECD heights can be negative, and a negative tolerance could not be met.
    EXPECT_NEAR(spectrum.heights[0], c.height, 1e-7 * std::fabs(c.height));
    // The flags above do not include StateLabels, so no labels are handed over.
    EXPECT_TRUE(spectrum.labels.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    States, UVVisSpectrumValues,
    ::testing::Values(UvVisStateCase{ "absorption", 0, 250.0, 0.1, 0.0, 0.1, 2.3158375e7 },
                      UvVisStateCase{ "ecd", 1, 250.0, 0.1, -12.5, -12.5, -2.1777003e4 },
                      // A negligible strength draws no stick but keeps its band.
                      UvVisStateCase{ "weak_absorption", 0, 250.0, 0.000004, 0.0, 0.0, 926.335 },
                      UvVisStateCase{ "weak_ecd", 1, 250.0, 0.1, -0.000004, 0.0, -0.0069686411 }),
    [](const ::testing::TestParamInfo<UvVisStateCase>& info) { return std::string(info.param.name); });

// A plain TEST may share the name with the parameterised suite, because the latter runs under the
// prefix "States/".
TEST(UVVisSpectrumValues, AKindTheTableLacksGivesNothing)
{
    CUVVisTable table(2);
    table.flags = CUVVisTable::RotatoryStrengths;
    EXPECT_TRUE(CUVVisSpectra::BuildSpectrum(table, CUVVisSpectra::UVVisKind).x.isEmpty());
    // The states' strengths were not set, yet both states are returned: the flag decides whether a
    // kind is present, not the values.
    EXPECT_EQ(CUVVisSpectra::BuildSpectrum(table, CUVVisSpectra::ECDKind).x.size(), 2);
    EXPECT_TRUE(CUVVisSpectra::BuildSpectrum(CUVVisTable(0), CUVVisSpectra::ECDKind).x.isEmpty());
}

struct TextsCase
{
    int kind;
    // True asks for HTML markup such as cm<sup>-1</sup>, false for plain text such as cm-1.
    bool richText;
    const char* title;
    const char* xUnits;
    const char* yTitle;
    const char* y2Title;
};

class UVVisPlotTexts : public ::testing::TestWithParam<TextsCase>
{
};

TEST_P(UVVisPlotTexts, EachKindHasItsTitlesAndUnits)
{
    const TextsCase& c = GetParam();
    const CUVVisSpectra::PlotTexts texts = CUVVisSpectra::Texts(c.kind, c.richText);
    EXPECT_EQ(texts.title, QLatin1String(c.title));
    // An empty expected title stands for a kind without texts, and then the x title must be empty
    // too. The test reads the first character, which is the terminating zero for "".
    EXPECT_EQ(texts.xTitle, QLatin1String(*c.title ? "Excitation Energy" : ""));
    EXPECT_EQ(texts.xUnits, QLatin1String(c.xUnits));
    EXPECT_EQ(texts.yTitle, QLatin1String(c.yTitle));
    EXPECT_EQ(texts.y2Title, QLatin1String(c.y2Title));
}

// Kind 2 is neither of the two spectra and has to give empty strings throughout.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UVVisPlotTexts,
    ::testing::Values(TextsCase{ 0, true, "UV-VIS Spectrum", "nm;cm<sup>-1</sup>=&10000000.0;eV=&1239.84185",
                                 "Epsilon", "Oscillator Strength" },
                      TextsCase{ 1, true, "ECD Spectrum", "nm;cm<sup>-1</sup>=&10000000.0;eV=&1239.84185",
                                 "Delta Epsilon",
                                 "R<sub>vel</sub> (10<sup>-40</sup> esu<sup>2</sup> cm<sup>2</sup>)" },
                      TextsCase{ 1, false, "ECD Spectrum", "nm;cm-1=&10000000.0;eV=&1239.84185", "Delta Epsilon",
                                 "R(vel) (10**(-40) esu**2 cm**2)" },
                      TextsCase{ 2, true, "", "", "", "" }));

// Three states read in the order 3.1, 2.5 and 4.0 eV.
std::unique_ptr<CUVVisTable> ThreeStates(int flags)
{
    auto table = std::make_unique<CUVVisTable>(3);
    table->flags = flags;
    // Energies and labels run in parallel and out of order on purpose: once sorted by energy, the
    // labels must read S1, S2, S3, which shows that whole states move and not just their energies.
    const double energies[3] = { 3.1, 2.5, 4.0 };
    const char* labels[3] = { "S2", "S1", "S3" };
    for (int i = 0; i < 3; ++i) {
        CUVVisState& state = table->states[std::size_t(i)];
        state.energy = energies[i];
        // Wavelength and energy are reciprocal, so 2.5 eV becomes 1239.84185 / 2.5 = 495.93674 nm
        // and ascending energies mean descending wavelengths.
        state.wavelength = EVNanometres / energies[i];
        state.oscillatorStrength = 0.1 * (i + 1);
        // Just the 2.5 eV state is negative, so the ECD plot has sticks on both sides of zero.
        state.rotatoryStrength = i == 1 ? -20.0 : 10.0;
        state.label = QLatin1String(labels[i]);
    }
    return table;
}

constexpr int AllFlags = CUVVisTable::OscillatorStrengths | CUVVisTable::RotatoryStrengths | CUVVisTable::StateLabels;

TEST(UVVisSpectraWindow, ANewWindowIsAnEmptyTopLevelWindow)
{
    CUVVisSpectra window(nullptr, "uvvis_spectra");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Electronic Spectra"));
    // -1 stands for no current state, as there is no table yet.
    EXPECT_EQ(window.CurrentState(), -1);
    EXPECT_EQ(window.PlotCount(), 0);
    EXPECT_TRUE(window.isWindow());
    for (Qt::WindowType hint : { Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                 Qt::WindowMaximizeButtonHint })
        EXPECT_TRUE(window.windowFlags().testFlag(hint)) << hint;
    EXPECT_EQ(window.MenuBar()->objectName(), QStringLiteral("uvvis_menubar"));
    EXPECT_EQ(window.PlotsMenu()->objectName(), QStringLiteral("uvvis_plots_menu"));
    EXPECT_EQ(window.HelpButton()->objectName(), QStringLiteral("plot_help"));

    // The caption goes in front of the window's own title, separator included.
    window.setCaption(QStringLiteral("water.klog - "));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("water.klog - Electronic Spectra"));
    window.HelpButton()->click();
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("resultplots/uvvisspectra"));
}

TEST(UVVisSpectraWindow, BindingSortsTheStatesAndMakesTheLowestCurrent)
{
    auto table = ThreeStates(AllFlags);
    CUVVisSpectra window(table.get(), nullptr, "uvvis_spectra");
    ASSERT_EQ(table->Count(), 3);
    // The caller's own table is reordered, not a copy, so indices taken before binding no longer
    // name the same states afterwards.
    EXPECT_DOUBLE_EQ(table->states[0].energy, 2.5);
    EXPECT_DOUBLE_EQ(table->states[1].energy, 3.1);
    EXPECT_DOUBLE_EQ(table->states[2].energy, 4.0);
    EXPECT_EQ(window.CurrentState(), 0);

    ASSERT_EQ(window.PlotCount(), 2);
    // Built with the same divisions as in ThreeStates, so the comparison below can be exact. The
    // values are about 495.9, 399.9 and 310.0 nm.
    const QVector<double> sorted{ EVNanometres / 2.5, EVNanometres / 3.1, EVNanometres / 4.0 };
    for (int i = 0; i < 2; ++i) {
        CUVVisDataPlot* plot = window.Plot(i);
        EXPECT_EQ(plot->objectName(), QStringLiteral("electronic_spectra"));
        EXPECT_EQ(StickXs(*plot), sorted);
        // Both plots mark the state at index 0, the one of 2.5 eV, without a click.
        EXPECT_DOUBLE_EQ(MarkedX(*plot), sorted[0]);
        EXPECT_EQ(plot->Labels(), QStringList({ "S1", "S2", "S3" }));
    }
    EXPECT_EQ(window.Plot(0)->title().text(), QStringLiteral("UV-VIS Spectrum"));
    EXPECT_FALSE(window.Plot(0)->SymmetricYAxes());
    EXPECT_EQ(window.Plot(1)->title().text(), QStringLiteral("ECD Spectrum"));
    // Rotatory strengths have a sign, so the ECD axes are symmetric about zero; the absorption
    // plot has no need of that.
    EXPECT_TRUE(window.Plot(1)->SymmetricYAxes());
    // The first plot announced its current state.
    EXPECT_FALSE(window.StatusLabel()->text().isEmpty());
}

struct KindsCase
{
    const char* name;
    int flags;
    // The whole menu in order, with "" for a separator. "&Show All Plots" is expected just where
    // there are two plots.
    QStringList menu;
    bool labelled;
};

class UVVisSpectraKinds : public ::testing::TestWithParam<KindsCase>
{
};

TEST_P(UVVisSpectraKinds, EachKindTheTableHasGetsAPlotAndAMenuEntry)
{
    const KindsCase& c = GetParam();
    auto table = ThreeStates(c.flags);
    CUVVisSpectra window(table.get(), nullptr, "uvvis_spectra");
    EXPECT_EQ(MenuTexts(window), c.menu);
    // Labels are available when the table has the StateLabels flag. ThreeStates fills the label
    // texts in any case, so "uvvis_only" shows that the flag counts and not the texts.
    for (int i = 0; i < window.PlotCount(); ++i)
        EXPECT_EQ(window.Plot(i)->LabelsAvailable(), c.labelled);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, UVVisSpectraKinds,
    ::testing::Values(
        KindsCase{ "both", AllFlags, { "UV-VIS Spectrum", "ECD Spectrum", "", "&Show All Plots", "&Close" }, true },
        KindsCase{ "uvvis_only", CUVVisTable::OscillatorStrengths, { "UV-VIS Spectrum", "", "&Close" }, false },
        KindsCase{ "ecd_only", CUVVisTable::RotatoryStrengths | CUVVisTable::StateLabels,
                   { "ECD Spectrum", "", "&Close" }, true }),
    [](const ::testing::TestParamInfo<KindsCase>& info) { return std::string(info.param.name); });

// A shown window on three states of both kinds.
class UVVisSpectraShown : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_table = ThreeStates(AllFlags);
        m_window = std::make_unique<CUVVisSpectra>(m_table.get(), nullptr, "uvvis_spectra");
        m_window->resize(m_window->sizeHint());
        m_window->show();
        // ClickAt turns a wavelength into a pixel through the canvas map, so the window needs its
        // final size and layout before a test clicks. A failed ASSERT here keeps the test body
        // from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        ASSERT_EQ(m_window->PlotCount(), 2);
    }

    // Finds an action by its exact text, mnemonic included. The ASSERT leaves this helper alone,
    // so the calling test goes on after a missing action.
    void Trigger(const QString& text)
    {
        QAction* action = MenuAction(*m_window, text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        action->trigger();
    }

    // Declared before the window so that it is destroyed after it.
    std::unique_ptr<CUVVisTable> m_table;
    std::unique_ptr<CUVVisSpectra> m_window;
};

TEST_F(UVVisSpectraShown, AStateClickedInOnePlotIsMarkedInTheOther)
{
    const double third = m_table->states[2].wavelength;
    // Index 2 is the 4.0 eV state, near 310 nm. The click lands in the first plot while the mark
    // is read from the second, so the choice must have travelled through the window; the second
    // half goes the other way.
    ClickAt(*m_window->Plot(0), third);
    EXPECT_EQ(m_window->CurrentState(), 2);
    EXPECT_DOUBLE_EQ(MarkedX(*m_window->Plot(1)), third);
    EXPECT_TRUE(m_window->StatusLabel()->text().contains(QStringLiteral("Excitation Energy")))
        << m_window->StatusLabel()->text().toStdString();

    const double first = m_table->states[0].wavelength;
    ClickAt(*m_window->Plot(1), first);
    EXPECT_EQ(m_window->CurrentState(), 0);
    EXPECT_DOUBLE_EQ(MarkedX(*m_window->Plot(0)), first);
}

TEST_F(UVVisSpectraShown, ThePlotsMenuShowsAndHidesPlotsButNeverTheLast)
{
    // Opening the menu fills it, and the lookups by text below depend on those actions. The
    // returned texts are not needed here.
    MenuTexts(*m_window);
    Trigger(QStringLiteral("ECD Spectrum"));
    EXPECT_EQ(VisiblePlotTitles(*m_window), QStringList({ "UV-VIS Spectrum" }));
    EXPECT_FALSE(MenuAction(*m_window, QStringLiteral("ECD Spectrum"))->isChecked());
    // The last visible plot stays.
    Trigger(QStringLiteral("UV-VIS Spectrum"));
    EXPECT_EQ(VisiblePlotTitles(*m_window), QStringList({ "UV-VIS Spectrum" }));
    // Triggering a checkable action unticks it first, so the window has to tick it again when it
    // refuses to hide the last plot.
    EXPECT_TRUE(MenuAction(*m_window, QStringLiteral("UV-VIS Spectrum"))->isChecked());

    Trigger(QStringLiteral("&Show All Plots"));
    EXPECT_EQ(VisiblePlotTitles(*m_window), QStringList({ "UV-VIS Spectrum", "ECD Spectrum" }));

    // A plot's own "Hide Other Plots" leaves it alone, ticked.
    m_window->Plot(1)->HideOtherPlots();
    EXPECT_EQ(VisiblePlotTitles(*m_window), QStringList({ "ECD Spectrum" }));
    EXPECT_FALSE(MenuAction(*m_window, QStringLiteral("UV-VIS Spectrum"))->isChecked());
    EXPECT_TRUE(MenuAction(*m_window, QStringLiteral("ECD Spectrum"))->isChecked());
    // One of another window is no business of this one.
    CUVVisDataPlot stranger(nullptr, "stranger");
    // The stranger is not among this window's plots. Treating it as the one to keep would hide
    // both of them.
    m_window->HideOthersSlot(&stranger);
    EXPECT_EQ(VisiblePlotTitles(*m_window), QStringList({ "ECD Spectrum" }));

    Trigger(QStringLiteral("&Close"));
    EXPECT_FALSE(m_window->isVisible());
}

// ---- Binding a molecule

class UVVisSpectraMolecule : public ::testing::Test
{
protected:
    // Makes a molecule in the group with a fresh result record, which is handed over to it and not
    // deleted here. Without states the record exists but carries no table, which differs from
    // having no molecule.
    CMolecule* MoleculeWith(bool states)
    {
        CMolecule* molecule = m_group.NewMolecule(false, false, nullptr);
        auto* record = new CResultData();
        if (states) {
            record->uvVisTable = ThreeStates(AllFlags);
            record->hasExcitedStates = true;
        }
        molecule->SetResultData(record, false, true);
        return molecule;
    }

    CMolGroup m_group{ 1 };
};

TEST_F(UVVisSpectraMolecule, AMoleculeWithoutStatesHidesThePlotArea)
{
    CUVVisSpectra window(nullptr, "uvvis_spectra");
    CMolecule* excited = MoleculeWith(true);
    window.SetMolecule(excited);
    // The window takes the table inside the molecule's record, not a copy, so the two pointers are
    // equal.
    EXPECT_EQ(window.StateTable(), excited->ResultData()->UVVisData());
    EXPECT_FALSE(window.PlotFrame()->isHidden());
    EXPECT_EQ(window.PlotCount(), 2);

    CMolecule* plain = MoleculeWith(false);
    window.SetMolecule(plain);
    EXPECT_EQ(window.Molecule(), plain);
    EXPECT_EQ(window.StateTable(), nullptr);
    EXPECT_TRUE(window.PlotFrame()->isHidden());

    // Null is a valid argument: it unbinds the molecule and keeps the plot area hidden.
    window.SetMolecule(nullptr);
    EXPECT_EQ(window.Molecule(), nullptr);
    EXPECT_TRUE(window.PlotFrame()->isHidden());
}

TEST_F(UVVisSpectraMolecule, ANewRecordOfTheSameMoleculeIsBoundAnew)
{
    CUVVisSpectra window(nullptr, "uvvis_spectra");
    CMolecule* molecule = MoleculeWith(true);
    window.SetMolecule(molecule);
    // Moves away from the default state 0, so that an unwanted second binding would show as a
    // reset to 0.
    window.PeakSelectedSlot(2);
    // Bound again unchanged: nothing happens.
    window.SetMolecule(molecule);
    EXPECT_EQ(window.CurrentState(), 2);

    // The old table goes with the old record; the window must not keep it.
    auto* record = new CResultData();
    record->uvVisTable = std::make_unique<CUVVisTable>(1);
    record->uvVisTable->flags = CUVVisTable::OscillatorStrengths;
    record->uvVisTable->states[0].wavelength = 300.0;
    record->uvVisTable->states[0].oscillatorStrength = 0.5;
    record->hasExcitedStates = true;
    molecule->SetResultData(record, false, true);
    // The molecule's address is the same as before, so comparing molecules is not enough; the
    // changed record has to trigger the binding.
    window.SetMolecule(molecule);
    EXPECT_EQ(window.StateTable(), record->UVVisData());
    // State 2 was current, but the new table has a single state, so the choice falls back to 0 and
    // the ECD plot goes with its missing flag.
    EXPECT_EQ(window.CurrentState(), 0);
    ASSERT_EQ(window.PlotCount(), 1);
    EXPECT_EQ(StickXs(*window.Plot(0)), QVector<double>({ 300.0 }));
}

} // namespace
