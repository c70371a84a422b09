// The vibration display dialog on its own: the slider maps, the mode list's
// columns, texts and sort keys, keeping the selected mode and the sorted
// quantity across new data, the dipole-derivative unit vector, the manual
// displacement field, a set or a mode whose atom count differs from the
// molecule's, a hidden window that reads no set its molecule let go, and a
// peak click in the spectra window choosing the mode.

#include "spectrawindows.h"
#include "vibresults.h"
#include "widgetsearch.h"

#include "dialogs/plots/vibdialog.h"
#include "dialogs/plots/viblistitem.h"
#include "dialogs/plots/vibspectra.h"
#include "dialogs/plots/viewvibdata.h"
#include "utils/plots/vibdataplot.h"
#include "utils/widgets/inputfield.h"

#include "testsupport.h"
#include "qtprinters.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace {

using vibtest::GiveVibrations;

// Tests the vibration dialog in three layers: the static slider maps, the texts and sort keys of
// the mode list, and a live dialog fed by GiveVibrations. SetMolecule fills the list and loads a
// mode into the displacement matrix, indexed as [axis][atom tag] with tags counted from 1. Row
// choice, peak clicks and slider changes lead to that matrix, so most dialog tests compare it with
// vibtest::Displacement(mode, atom, axis), whose indices start at 0. Results are replaced on the
// same molecule to see what the dialog keeps.
struct SliderCase
{
    int position;
    int frames;    // quarter-period steps
    int amplitude; // tenths of the largest displacement
};

class VibSliderMaps : public ::testing::TestWithParam<SliderCase>
{
};

TEST_P(VibSliderMaps, PositionsGiveStepsAndAmplitude)
{
    const SliderCase c = GetParam();
    // A 0 in the table means that this map is not checked for the position, which lets one row
    // serve either slider or both.
    if (c.frames > 0) {
        EXPECT_EQ(CVibDialog::MapFrequencySlider(c.position), c.frames);
    }
    if (c.amplitude > 0) {
        EXPECT_EQ(CVibDialog::MapAmplitudeSlider(c.position), c.amplitude);
    }
}

// Defaults, both ends, and positions outside the sliders clamped to them.
INSTANTIATE_TEST_SUITE_P(Table, VibSliderMaps,
                         ::testing::Values(SliderCase{50, 16, 8}, SliderCase{1, 30, 0}, SliderCase{100, 1, 15},
                                           SliderCase{2, 0, 2}, SliderCase{0, 30, 2}, SliderCase{150, 1, 15}));

TEST(VibListItem, ValueKeysSortAsTheNumbers)
{
    // The fixed seed gives the same values in each run, so a failure can be repeated.
    std::mt19937 random(7);
    // The number drawn is an exponent, which spreads the magnitudes from 1e-6 to 1e6 instead of
    // crowding them near the top.
    std::uniform_real_distribution<double> magnitude(-6.0, 6.0);
    std::vector<double> values{0.0, -0.0001, 0.0001, -153.2, 153.2, 1.0, -1.0, 0.5, -0.5, 4000.0};
    for (int i = 0; i < 200; ++i)
        values.push_back((i % 2 ? -1.0 : 1.0) * std::pow(10.0, magnitude(random)));
    // Keys are made from the four-decimal text, so the expected order is that of the rounded
    // numbers: 0.000001 and 0.000002 both become 0.0000 and must share a key.
    std::vector<double> rounded;
    for (double v : values)
        rounded.push_back(QString::asprintf("%.4f", v).toDouble());
    std::sort(rounded.begin(), rounded.end());
    // Comparing neighbours of the sorted list is enough, because the order is transitive.
    for (size_t i = 1; i < rounded.size(); ++i) {
        const QString a = CVibListItem::ValueKey(QString::asprintf("%.4f", rounded[i - 1]));
        const QString b = CVibListItem::ValueKey(QString::asprintf("%.4f", rounded[i]));
        if (rounded[i - 1] < rounded[i]) {
            EXPECT_LT(a, b) << rounded[i - 1] << " " << rounded[i];
        } else {
            // Reached by equal numbers, including "-0.0000" beside "0.0000", whose texts differ
            // while their keys must not.
            EXPECT_EQ(a, b) << rounded[i];
        }
    }
    // As plain text "10" would sort before "9"; the index key has to prevent that.
    EXPECT_LT(CVibListItem::IndexKey(9), CVibListItem::IndexKey(10));
}

TEST(VibListItem, ColumnsFollowTheFlagBitsInTheirOrder)
{
    EXPECT_EQ(VibListColumns(CVibData::IRIntensities),
              QStringList({"Mode #", "Freq", "Infrared"}));
    // The seven low bits give eleven columns after the two fixed ones, with Raman and ROA
    // alternating for each scattering geometry.
    EXPECT_EQ(VibListColumns(0x7F),
              QStringList({"Mode #", "Freq", "Infrared", "VCD Rot. Str.", "Raman Activity", "Raman ICPu/SCPu(180)",
                           "ROA ICPu/SCPu(180)", "Raman ICPd/SCPd(90)", "ROA ICPd/SCPd(90)", "Raman DCPI(180)",
                           "ROA DCPI(180)", "Depolar-P", "Depolar-U"}));
    // The bits of dipole strengths and tensors add no column.
    EXPECT_EQ(VibListColumns(0x180), QStringList({"Mode #", "Freq"}));

    CVibData set(1, QString(), QString(), 0);
    set.flags = 0x7F;
    set.numModes = 1;
    CVibMode& mode = set.modes[0];
    mode.modeNumber = 7;
    mode.frequency = 1234.56789;
    mode.irIntensity = 1.0;
    mode.rotationalStrength = 2.0;
    mode.ramanActivity = 3.0;
    // The values are laid out so that column n shows n - 1. Raman and ROA alternate in the list,
    // so their arrays take every second number: raman[1] = 6 belongs in column 7 and roa[1] = 7 in
    // column 8.
    mode.raman = {4.0, 6.0, 8.0};
    mode.roa = {5.0, 7.0, 9.0};
    mode.depolarizationP = 10.0;
    mode.depolarizationU = 11.0;
    const QStringList texts = VibListTexts(set, 0);
    ASSERT_EQ(texts.size(), 13);
    EXPECT_EQ(texts[0], QStringLiteral("7"));
    EXPECT_EQ(texts[1], QStringLiteral("1234.57"));
    for (int column = 2; column < 13; ++column)
        EXPECT_EQ(texts[column], QString::asprintf("%.4f", double(column - 1))) << column;
}

class VibDialogTest : public ::testing::Test
{
protected:
    // Null until the dialog has been given a molecule, since the list is built on demand.
    QTreeWidget* List() const { return m_dialog.findChild<QTreeWidget*>(QStringLiteral("vib_listview")); }
    // Reads the rows in the order shown, so it follows the current sort.
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            texts.append(List()->topLevelItem(i)->text(column));
        return texts;
    }
    // Gives the zero-based mode index stored in the row, not the row number, which changes with
    // the sort; -1 when nothing is selected. The cast relies on the rows being CVibListItem
    // objects.
    int SelectedMode() const
    {
        const QList<QTreeWidgetItem*> rows = List()->selectedItems();
        return rows.isEmpty() ? -1 : static_cast<CVibListItem*>(rows.first())->Mode();
    }
    // Recognises the slider by its minimum of -100, as the manual displacement runs from -1.00 to
    // 1.00 in hundredths.
    QSlider* ManualSlider() const
    {
        for (QSlider* slider : m_dialog.findChildren<QSlider*>()) {
            if (slider->minimum() == -100)
                return slider;
        }
        return nullptr;
    }
    RInputField* ManualField() const { return m_dialog.findChild<RInputField*>(QStringLiteral("manual_disp_value")); }
    QCheckBox* Box(const QString& text) const { return testsupport::ChildWithText<QCheckBox>(m_dialog, text); }
    static void Type(RInputField* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The members are built in this order and destroyed in reverse: the settings store stands
    // before the dialog is made, and the molecule outlives the dialog that refers to it.
    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedMessageCapture m_quiet;
    CMolecule m_molecule;
    CVibDialog m_dialog{nullptr, nullptr, "vib_dialog"};
};

TEST_F(VibDialogTest, ImaginaryAndNoiseFrequenciesAreListedAndSorted)
{
    GiveVibrations(&m_molecule, {-0.0004, 420.5, -153.2, 12.0});
    m_dialog.SetMolecule(&m_molecule, false);
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Display Vibrations"));
    ASSERT_NE(List(), nullptr);
    QStringList titles;
    for (int column = 0; column < List()->columnCount(); ++column)
        titles.append(List()->headerItem()->text(column));
    EXPECT_EQ(titles, QStringList({"Mode #", "Freq", "Infrared"}));
    // -0.0004 rounds to zero and must be shown without a minus sign. Sorted by value it stands
    // between -153.20 and 12.00, which a text sort would not give.
    EXPECT_EQ(Column(1), QStringList({"0.00", "420.50", "-153.20", "12.00"})); // mode order
    List()->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(Column(1), QStringList({"-153.20", "0.00", "12.00", "420.50"}));
    List()->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(Column(0), QStringList({"4", "3", "2", "1"}));
}

TEST_F(VibDialogTest, NewDataKeepsTheSelectedModeAndTheSortWhileTheyExist)
{
    GiveVibrations(&m_molecule, {100.0, 200.0, 300.0, 400.0});
    m_dialog.SetMolecule(&m_molecule, false);
    EXPECT_EQ(SelectedMode(), 0);
    EXPECT_EQ(List()->header()->sortIndicatorSection(), 0);
    List()->sortByColumn(1, Qt::DescendingOrder);
    // Sorted downwards, the rows are 400, 300, 200 and 100, so row 1 is the mode with index 2.
    List()->setCurrentItem(List()->topLevelItem(1));
    EXPECT_EQ(SelectedMode(), 2);

    GiveVibrations(&m_molecule, {110.0, 310.0, 210.0});
    m_dialog.SetMolecule(&m_molecule, false);
    // The mode is kept by its index, not by row or frequency: index 2 now means 210.0, which also
    // sits in row 1.
    EXPECT_EQ(SelectedMode(), 2);
    EXPECT_EQ(m_dialog.DisplacementMatrix()[0][1], vibtest::Displacement(2, 0, 0));
    EXPECT_EQ(List()->header()->sortIndicatorSection(), 1);
    EXPECT_EQ(Column(1), QStringList({"310.00", "210.00", "110.00"}));

    GiveVibrations(&m_molecule, {120.0, 220.0});
    m_dialog.SetMolecule(&m_molecule, false);
    // Index 2 is gone with two modes left, so the selection returns to the first mode and its
    // displacements are loaded.
    EXPECT_EQ(SelectedMode(), 0);
    EXPECT_EQ(m_dialog.DisplacementMatrix()[2][3], vibtest::Displacement(0, 2, 2));
}

TEST_F(VibDialogTest, NewDataSortsByTheSameQuantityOrByModeWhenItIsGone)
{
    // Each quantity orders the four modes its own way.
    const auto give = [this](int flags) {
        CVibData* set = GiveVibrations(&m_molecule, {100.0, 200.0, 300.0, 400.0}, flags);
        // With the VCD values 3, -1, 7 and 0, a descending sort gives modes 3, 1, 4, 2. Infrared
        // would give 2, 1, 4, 3, so a sort by the wrong column shows.
        const double infrared[] = {5.0, 8.0, 1.0, 2.0};
        const double vcd[] = {3.0, -1.0, 7.0, 0.0};
        for (int m = 0; m < 4; ++m) {
            set->modes[size_t(m)].irIntensity = infrared[m];
            set->modes[size_t(m)].rotationalStrength = vcd[m];
        }
        m_dialog.SetMolecule(&m_molecule, false);
    };
    const auto sortTitle = [this] {
        return List()->headerItem()->text(List()->header()->sortIndicatorSection()).toStdString();
    };

    give(CVibData::IRIntensities | CVibData::VCDStrengths);
    List()->sortByColumn(3, Qt::DescendingOrder);
    ASSERT_EQ(sortTitle(), "VCD Rot. Str.");
    EXPECT_EQ(Column(0), QStringList({"3", "1", "4", "2"}));

    // The quantity moved to another column.
    give(CVibData::VCDStrengths | CVibData::RamanActivities);
    // Without infrared, VCD moves from column 3 to column 2. The sort must follow the title, not
    // the remembered column number.
    EXPECT_EQ(sortTitle(), "VCD Rot. Str.");
    EXPECT_EQ(Column(0), QStringList({"3", "1", "4", "2"}));

    // Gone, while its column holds another quantity.
    give(CVibData::IRIntensities | CVibData::RamanActivities);
    // Column 3 now holds the Raman activity. The sort goes back to the mode number but keeps its
    // descending direction.
    EXPECT_EQ(sortTitle(), "Mode #");
    EXPECT_EQ(Column(0), QStringList({"4", "3", "2", "1"}));
}

struct DipoleCase
{
    const char* name;
    // The vector is shown from 0.01 upwards, the limit included.
    double irIntensity;
    bool shown;
};

class VibDipoleVector : public VibDialogTest, public ::testing::WithParamInterface<DipoleCase>
{
};

TEST_P(VibDipoleVector, OnlyAnIntenseModeShowsTheUnitVector)
{
    CVibData* set = GiveVibrations(&m_molecule, {500.0}, CVibData::IRIntensities | CVibData::DipoleDerivatives, 2, 2,
                                   2);
    set->modes[0].irIntensity = GetParam().irIntensity;
    // Tensors: atom 0 maps x to x, atom 1 maps y to 2 z; with displacements
    // (110, 111, 112) and (120, 121, 122) the sum is (110, 0, 242).
    set->dipoleDerivatives[0][0] = 1.0;
    // The first index is the tensor component, the second the atom. Component 7 = 3 * 2 + 1 takes
    // displacement y to dipole z, so atom 1 adds 2 * 121 = 242.
    set->dipoleDerivatives[7][1] = 2.0;
    m_dialog.SetMolecule(&m_molecule, false);
    const double* dipole = m_dialog.DipoleDerivative();
    if (GetParam().shown) {
        // sqrt(110 * 110 + 242 * 242) is about 265.83, which makes the unit vector roughly (0.414,
        // 0, 0.910).
        const double length = std::hypot(110.0, 242.0);
        EXPECT_NEAR(dipole[0], 110.0 / length, 1e-12);
        EXPECT_NEAR(dipole[1], 0.0, 1e-12);
        EXPECT_NEAR(dipole[2], 242.0 / length, 1e-12);
    } else {
        EXPECT_EQ(dipole[0], 0.0);
        EXPECT_EQ(dipole[1], 0.0);
        EXPECT_EQ(dipole[2], 0.0);
    }
    // The box depends on the set having dipole derivatives, not on the loaded mode, so it stays
    // enabled for the weak one as well.
    EXPECT_TRUE(Box(QStringLiteral("Show Dipole Derivative Unit Vector"))->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Table, VibDipoleVector,
                         ::testing::Values(DipoleCase{"weak", 0.005, false}, DipoleCase{"threshold", 0.01, true},
                                           DipoleCase{"strong", 40.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VibDialogTest, ATypedDisplacementMovesTheSliderToTheNearestStep)
{
    GiveVibrations(&m_molecule, {500.0});
    m_dialog.SetMolecule(&m_molecule, false);
    Box(QStringLiteral("Manual Displacement:"))->click();
    ASSERT_TRUE(ManualField()->isEnabled());
    // The cases run in this order on one dialog. 0.29 * 100 and 0.57 * 100 come out just below 29
    // and 57 in floating point, so cutting off instead of rounding would give 28 and 56. "2" is
    // clamped to 1.00, and "abc" must leave the slider where "2" put it.
    const struct
    {
        const char* typed;
        int position;
        const char* shown;
    } cases[] = {{"0.29", 29, "0.29"}, {"-0.29", -29, "-0.29"}, {"0.57", 57, "0.57"}, {"1", 100, "1.00"},
                 {"2", 100, "1.00"}, {"abc", 100, "1.00"}, {"-1", -100, "-1.00"}};
    for (const auto& c : cases) {
        Type(ManualField(), QLatin1String(c.typed));
        QCoreApplication::processEvents();
        EXPECT_EQ(ManualSlider()->value(), c.position) << c.typed;
        EXPECT_EQ(ManualField()->text(), QLatin1String(c.shown)) << c.typed;
    }
}

struct SizeCase
{
    const char* name;
    int moleculeAtoms;
    int resultAtoms;
    int setAtoms;
    int modeAtoms; // atoms the second mode's displacements reach (a truncated record)
};

class VibAtomCounts : public VibDialogTest, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(VibAtomCounts, OnlyAtomsThatEverySourceHoldsMove)
{
    const SizeCase c = GetParam();
    CVibData* set = GiveVibrations(&m_molecule, {300.0, 600.0}, CVibData::IRIntensities | CVibData::DipoleDerivatives,
                                   c.moleculeAtoms, c.resultAtoms, c.setAtoms);
    // Three values per atom, so the second mode can be cut shorter than the set's atom count says.
    set->modes[1].displacements.resize(size_t(3 * c.modeAtoms));
    m_dialog.SetMolecule(&m_molecule, false); // loads the first mode
    // The first mode has already filled the matrix. Atoms that the second one does not reach must
    // be set back to 0 and not keep the first mode's values.
    m_dialog.LoadVib(1);
    // One column more than there are atoms, because tags start at 1 and column 0 stays zero.
    ASSERT_EQ(m_dialog.DisplacementColumns(), c.moleculeAtoms + 1);
    const double* const* matrix = m_dialog.DisplacementMatrix();
    // The smallest count sets the limit: for "molecule_grew" it is min(6, 3, 3, 3) = 3, so tags 4
    // to 6 stay at zero.
    const int moved = std::min({c.moleculeAtoms, c.resultAtoms, c.setAtoms, c.modeAtoms});
    for (int tag = 0; tag <= c.moleculeAtoms; ++tag) {
        for (int k = 0; k < 3; ++k) {
            const double expected = tag >= 1 && tag <= moved ? vibtest::Displacement(1, tag - 1, k) : 0.0;
            EXPECT_EQ(matrix[k][tag], expected) << "tag " << tag << " axis " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, VibAtomCounts,
                         ::testing::Values(SizeCase{"same", 3, 3, 3, 3}, SizeCase{"fewer_in_set", 5, 5, 2, 2},
                                           SizeCase{"molecule_grew", 6, 3, 3, 3},
                                           SizeCase{"molecule_shrank", 2, 4, 4, 4},
                                           SizeCase{"short_mode", 4, 4, 4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hidden window is not rebound when its molecule takes new results, so the
// set it holds may be gone; settings that change meanwhile (the preferences
// saved, say) move its sliders, and those reload the mode. The old record is
// kept alive here and overwritten, so that reading it shows in the matrix.
struct SettingCase
{
    const char* name;
    // A pointer to member, so one test body can change a different setting in each case.
    int CViewVibData::*field;
};

class VibStaleSet : public VibDialogTest, public ::testing::WithParamInterface<SettingCase>
{
};

TEST_P(VibStaleSet, AHiddenWindowReadsNoSetItsMoleculeLetGo)
{
    GiveVibrations(&m_molecule, {100.0, 200.0});
    m_dialog.SetMolecule(&m_molecule, false);
    m_dialog.StartAnimation(); // the frequency slider restarts only a running animation
    ASSERT_TRUE(m_dialog.Animating());
    ASSERT_EQ(m_dialog.DisplacementMatrix()[0][1], vibtest::Displacement(0, 0, 0));

    // Must be taken before SetResultData, after which ResultData() returns the new record. The
    // test now frees the old one at its end.
    std::unique_ptr<CResultData> old(m_molecule.ResultData());
    auto* fresh = new CResultData;
    vibtest::AddAtoms(fresh->atomList.get(), 3);
    m_molecule.SetResultData(fresh, false, false);
    // No value from vibtest::Displacement is expected to be -1, so a reload from the old set would
    // be visible in the matrix.
    for (CVibMode& mode : old->VibData(0)->modes)
        std::fill(mode.displacements.begin(), mode.displacements.end(), -1.0);

    CViewVibData* settings = m_dialog.ViewVibData();
    ASSERT_NE(settings, nullptr);
    // The shift makes the stored setting differ from what the slider shows, so that the
    // notification really moves it.
    settings->*GetParam().field += 7;
    settings->NotifyChanged();
    EXPECT_EQ(m_dialog.DisplacementMatrix()[0][1], vibtest::Displacement(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Table, VibStaleSet,
                         ::testing::Values(SettingCase{"frames_per_cycle", &CViewVibData::m_framesPerCycle},
                                           SettingCase{"displacement_scale", &CViewVibData::m_displacementVectorScale},
                                           SettingCase{"dipole_scale", &CViewVibData::m_dipoleDerivativeVectorScale}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VibDialogTest, APeakClickChoosesTheModesRow)
{
    GiveVibrations(&m_molecule, {800.0, 1600.0, 2400.0});
    m_dialog.SetMolecule(&m_molecule, false);
    m_dialog.show();
    auto* spectrum = m_dialog.findChild<QPushButton*>(QStringLiteral("spectrum_button"));
    // The button is enabled while there are vibrations to plot and their window is not up; the
    // checks below follow it through opening and hiding.
    ASSERT_TRUE(spectrum->isEnabled());
    spectrum->click();
    CVibSpectra* spectra = m_dialog.Spectra();
    ASSERT_NE(spectra, nullptr);
    EXPECT_TRUE(spectra->isVisible());
    EXPECT_FALSE(spectrum->isEnabled()); // the window is up
    EXPECT_EQ(spectra->windowTitle(), QStringLiteral("Vibrational Spectra"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(spectra));
    // 1600 is the frequency of the mode with index 1. The click must select its row, mark it in
    // the spectrum and load its displacements.
    spectratest::ClickAt(*spectra->Plot(0), 1600.0);
    EXPECT_EQ(SelectedMode(), 1);
    EXPECT_EQ(spectra->CurrentMode(), 1);
    EXPECT_EQ(m_dialog.DisplacementMatrix()[0][1], vibtest::Displacement(1, 0, 0));

    // Hiding the dialog takes its spectra window along, which makes the button available again.
    m_dialog.hide();
    EXPECT_FALSE(spectra->isVisible());
    EXPECT_TRUE(spectrum->isEnabled());
}

TEST_F(VibDialogTest, WithoutVibrationsNothingIsBuiltOrLoaded)
{
    m_dialog.SetMolecule(nullptr, false);
    EXPECT_EQ(List(), nullptr);
    // Neither list nor molecule exists at this point, so these calls have to return without
    // building a window or a matrix.
    m_dialog.LoadVib(3);
    m_dialog.SpectrumSlot();
    m_dialog.SaveStructureSlot();
    EXPECT_EQ(m_dialog.Spectra(), nullptr);
    EXPECT_EQ(m_dialog.DisplacementMatrix(), nullptr);

    // A molecule whose record has no set: the list is built but stays empty.
    vibtest::GiveForceConstantsOnly(&m_molecule);
    m_dialog.SetMolecule(&m_molecule, false);
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_FALSE(m_dialog.findChild<QPushButton*>(QStringLiteral("spectrum_button"))->isEnabled());
    m_dialog.LoadVib(0);
    EXPECT_EQ(m_dialog.DisplacementMatrix(), nullptr);
}

} // namespace
