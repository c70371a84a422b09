// The charge distribution panel: which kinds a result offers, the colour
// range from the atoms' charges and its edits, the dipole scale label, and
// how the display toggles and the panel's visibility follow the molecule.

#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/chargedialog.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include "testsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Infinity marks a missing charge or dipole magnitude. It equals itself, so a plain comparison
// finds it, which NaN would not allow.
const double Unset = HUGE_VAL;

// A molecule of carbon atoms whose result record has the charges of one
// kind (Unset where an atom has none) and, when given, a dipole.
std::unique_ptr<CMolecule> MoleculeWith(int kind, const std::vector<double>& charges, double magnitude = Unset,
                                        bool withVector = false)
{
    // The record is handed to the molecule as a plain pointer at the end and is not deleted here.
    auto* result = new CResultData;
    result->atomList = std::make_unique<CAtomList>();
    // At least one atom is made even for an empty charge list, so a molecule without charges is
    // still a molecule with atoms.
    for (size_t i = 0; i < std::max<size_t>(charges.size(), 1); ++i) {
        CAtom atom(6, 1.5 * double(i), 0.0, 0.0);
        // An atom whose charge is missing gets no CMMData at all, rather than a charge of zero
        // that would count towards the range.
        if (i < charges.size() && charges[i] != Unset) {
            CMMData data;
            data.SetCharge(kind, charges[i]);
            atom.SetMMData(data);
        }
        result->atomList->AddAtomCopy(atom, false, false);
    }
    // An empty list raises no flag, and its kind is then ignored. A list of Unset values does
    // raise the flag, which gives a result that claims charges no atom has.
    if (!charges.empty()) {
        // The order of the flags has to follow the CMMData kind numbers, because kind, from 0 to
        // 5, is the index.
        bool* flags[] = {&result->hasMullikenCharges, &result->hasAPTCharges, &result->hasESPCharges,
                         &result->hasNBOCharges,      &result->hasAIMCharges, &result->hasMMCharges};
        *flags[kind] = true;
    }
    result->dipoleMagnitude = magnitude;
    // The vector is set apart from the magnitude, so a result can have a magnitude without a
    // direction.
    if (withVector)
        result->dipole = {{0.5, -1.25, 2.0}};
    auto molecule = std::make_unique<CMolecule>();
    molecule->SetResultData(result, false, true);
    return molecule;
}

class ChargeDialogTest : public ::testing::Test
{
protected:
    RInputField* Field(const char* name) const { return m_dialog.findChild<RInputField*>(QLatin1String(name)); }
    // The check boxes are found by their visible text, so changing a label breaks the lookup. The
    // result is then null, and most callers use it unchecked.
    QCheckBox* Box(const QString& text) const
    {
        for (QCheckBox* box : m_dialog.findChildren<QCheckBox*>()) {
            if (box->text() == text)
                return box;
        }
        return nullptr;
    }
    TComboBox* Kinds() const { return m_dialog.findChild<TComboBox*>(QStringLiteral("charge_type")); }
    // The range is read as shown in the fields, so the tests also cover the rounding to three
    // decimals.
    QPair<QString, QString> Range() const { return {Field("charge_min")->text(), Field("charge_max")->text()}; }
    // Selecting everything first makes the typed text replace the old number, and Return finishes
    // the edit as a user would.
    static void Type(RInputField* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The store and the message capture are declared before the dialog, so they are in place while
    // it is built and until it is destroyed.
    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedMessageCapture m_quiet;
    CChargeDialog m_dialog{nullptr, nullptr, "charge_dialog"};
};

TEST_F(ChargeDialogTest, TheCaptionFollowsTheGroupsPrefix)
{
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Display Charge Distribution"));
    m_dialog.setCaption(QStringLiteral("water.log - "));
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("water.log - Display Charge Distribution"));
}

TEST_F(ChargeDialogTest, OnlyTheKindsOfTheResultCanBeChosen)
{
    auto molecule = MoleculeWith(CMMData::ESP, {0.1, -0.1});
    m_dialog.SetMolecule(molecule.get(), false);
    for (int kind = 0; kind < 6; ++kind)
        EXPECT_EQ(Kinds()->isSelectable(kind), kind == CMMData::ESP) << kind;
    // The panel moves to the one kind on offer by itself, and the charge data follows the chooser.
    EXPECT_EQ(Kinds()->currentIndex(), int(CMMData::ESP));
    EXPECT_EQ(m_dialog.ChargeData()->chargeKind, int(CMMData::ESP));

    // Without charges nothing is selectable and no entry shows.
    auto bare = MoleculeWith(0, {});
    m_dialog.SetMolecule(bare.get(), false);
    EXPECT_FALSE(Kinds()->isEnabled());
    EXPECT_FALSE(Field("charge_min")->isEnabled());
    EXPECT_EQ(Kinds()->currentIndex(), int(CMMData::ESP)); // the shown kind stays without result charges

    // A second molecule with Mulliken charges only offers Mulliken.
    auto mulliken = MoleculeWith(CMMData::Mulliken, {0.2, -0.2});
    m_dialog.SetMolecule(mulliken.get(), false);
    EXPECT_EQ(Kinds()->currentIndex(), int(CMMData::Mulliken));
    EXPECT_TRUE(Kinds()->isEnabled());
}

// Three equal charges of 0.25 would give a range of no width, so each end moves out by 0.001 to
// 0.249 and 0.251. Symmetry then takes the larger absolute value for both ends, giving -0.251 and
// 0.251. Switching symmetry off and on again must lead back to the same numbers.
TEST_F(ChargeDialogTest, EqualChargesWidenTheRangeAndSymmetryMirrorsIt)
{
    auto molecule = MoleculeWith(CMMData::Mulliken, {0.25, 0.25, 0.25});
    m_dialog.SetMolecule(molecule.get(), false);
    QCheckBox* symmetric = Box(QStringLiteral("Symmetric Color Range"));
    ASSERT_TRUE(symmetric->isChecked()); // the built-in default
    EXPECT_EQ(Range(), qMakePair(QStringLiteral("-0.251"), QStringLiteral("0.251")));
    symmetric->click();
    EXPECT_EQ(Range(), qMakePair(QStringLiteral("0.249"), QStringLiteral("0.251")));
    EXPECT_FALSE(m_dialog.ChargeData()->settings.symmetricRange);
    symmetric->click();
    EXPECT_EQ(Range(), qMakePair(QStringLiteral("-0.251"), QStringLiteral("0.251")));
}

TEST_F(ChargeDialogTest, AtomsWithoutAChargeOfTheKindStayOutOfTheRange)
{
    // Unset is infinite, so taking the middle atom into the range would make its upper end
    // infinite.
    auto molecule = MoleculeWith(CMMData::ESP, {0.3, Unset, -0.2});
    m_dialog.SetMolecule(molecule.get(), false);
    // With symmetry on, the range would read -0.300 to 0.300 and hide the true lower end, so it is
    // switched off first.
    Box(QStringLiteral("Symmetric Color Range"))->click();
    EXPECT_EQ(Range(), qMakePair(QStringLiteral("-0.200"), QStringLiteral("0.300")));
    EXPECT_TRUE(std::isfinite(m_dialog.ChargeData()->rangeHigh));

    // A result that claims the kind while no atom has it keeps the range.
    auto empty = MoleculeWith(CMMData::ESP, {Unset, Unset});
    m_dialog.SetMolecule(empty.get(), false);
    EXPECT_EQ(Range(), qMakePair(QStringLiteral("-0.200"), QStringLiteral("0.300")));
}

TEST_F(ChargeDialogTest, TheFixedRangeComesFromTheSettings)
{
    auto molecule = MoleculeWith(CMMData::Mulliken, {0.3, -0.1});
    m_dialog.SetMolecule(molecule.get(), false);
    // The limits are written to the settings directly and take effect when the fixed range box is
    // clicked.
    m_dialog.ChargeData()->settings.lowerLimit = -2.0;
    m_dialog.ChargeData()->settings.upperLimit = 0.5;
    Box(QStringLiteral("Symmetric Color Range"))->click();
    Box(QStringLiteral("Fixed Color Range (from Preferences)"))->click();
    EXPECT_EQ(Range(), qMakePair(QStringLiteral("-2.000"), QStringLiteral("0.500")));
    Type(Field("charge_max"), QStringLiteral("1"));
    EXPECT_EQ(m_dialog.ChargeData()->settings.upperLimit, 0.5); // edits change only the range in use
    // Leaving the fixed range works the ends out from the charges again, so the typed 1 is gone
    // and the atoms' -0.1 and 0.3 return.
    Box(QStringLiteral("Fixed Color Range (from Preferences)"))->click();
    EXPECT_EQ(Range(), qMakePair(QStringLiteral("-0.100"), QStringLiteral("0.300")));
}

struct RangeEdit
{
    bool symmetric;
    const char* field; // edited last
    const char* first; // typed into the other field first, or null
    const char* text;
    const char* low;
    const char* high;
};

// Reuses the dialog fixture and adds the edit as a parameter.
class RangeEdits : public ChargeDialogTest, public ::testing::WithParamInterface<RangeEdit>
{
};

TEST_P(RangeEdits, KeepTheEndsInOrder)
{
    const RangeEdit& edit = GetParam();
    auto molecule = MoleculeWith(CMMData::Mulliken, {0.1, -0.1});
    m_dialog.SetMolecule(molecule.get(), false);
    QCheckBox* symmetric = Box(QStringLiteral("Symmetric Color Range"));
    // The click happens only when the box differs from the wanted state, so the test does not
    // depend on the built-in default.
    if (symmetric->isChecked() != edit.symmetric)
        symmetric->click();
    // The optional first text goes into the field that is not edited last, which sets up the ends
    // so that the last edit can cross them.
    const bool lower = QLatin1String(edit.field) == QLatin1String("charge_min");
    if (edit.first)
        Type(Field(lower ? "charge_max" : "charge_min"), QLatin1String(edit.first));
    Type(Field(edit.field), QLatin1String(edit.text));
    EXPECT_EQ(Range(), qMakePair(QString::fromLatin1(edit.low), QString::fromLatin1(edit.high)));
    // The numbers kept in the charge data must agree with the fields, otherwise the panel would
    // show one range and the data hold another.
    EXPECT_EQ(QString::asprintf("%4.3f", m_dialog.ChargeData()->rangeLow), QLatin1String(edit.low));
    EXPECT_EQ(QString::asprintf("%4.3f", m_dialog.ChargeData()->rangeHigh), QLatin1String(edit.high));
}

// Symmetric edits use the size of the number and ignore its sign: 0.5 typed as the lower end gives
// -0.500 to 0.500. Without symmetry, an edit that crosses the other end takes it along: with the
// upper end at 1, a lower end of 2 makes both 2.000. A lower end of -0.5 crosses nothing, so the
// upper 1.000 stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeEdits,
    ::testing::Values(RangeEdit{true, "charge_min", nullptr, "0.5", "-0.500", "0.500"},
                      RangeEdit{true, "charge_max", nullptr, "-0.7", "-0.700", "0.700"},
                      RangeEdit{false, "charge_min", "1", "2", "2.000", "2.000"},
                      RangeEdit{false, "charge_max", "-1", "-3", "-3.000", "-3.000"},
                      RangeEdit{false, "charge_min", "1", "-0.5", "-0.500", "1.000"}));

TEST_F(ChargeDialogTest, TheScaleLabelShowsTheDipoleScale)
{
    auto molecule = MoleculeWith(CMMData::Mulliken, {0.1, -0.1}, 1.5, true);
    m_dialog.SetMolecule(molecule.get(), false);
    auto* slider = m_dialog.findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    // The slider counts hundredths, so 57 reads "x 0.57" and 300 reads "x 3" without trailing
    // zeros. The built-in scale is 100, so that value comes after others; set first, it would
    // change nothing.
    const QList<QPair<int, QString>> cases = {{1, QStringLiteral("x 0.01")}, {300, QStringLiteral("x 3")},
                                              {100, QStringLiteral("x 1")}, {57, QStringLiteral("x 0.57")}};
    for (const auto& scale : cases) {
        slider->setValue(scale.first);
        // The scale label is not looked up by name, so the text may turn up on any label of the
        // dialog.
        bool found = false;
        for (QLabel* label : m_dialog.findChildren<QLabel*>())
            found = found || label->text() == scale.second;
        EXPECT_TRUE(found) << scale.first;
        EXPECT_EQ(m_dialog.ChargeData()->settings.dipoleScale, double(scale.first));
    }
}

TEST_F(ChargeDialogTest, TheDipoleShowsWhereTheResultHasIt)
{
    auto none = MoleculeWith(CMMData::Mulliken, {0.1, -0.1});
    m_dialog.SetMolecule(none.get(), false);
    QCheckBox* vector = Box(QStringLiteral("Show Vector"));
    EXPECT_FALSE(vector->isEnabled());
    auto full = MoleculeWith(CMMData::Mulliken, {0.1, -0.1}, 2.5, true);
    m_dialog.SetMolecule(full.get(), false);
    EXPECT_TRUE(vector->isEnabled());
    QStringList texts;
    for (QLabel* label : m_dialog.findChildren<QLabel*>())
        texts << label->text();
    // The magnitude comes first, then the x, y and z parts. The leading blanks matter: each number
    // is padded to twelve characters with four decimals.
    for (const char* expected : {"      2.5000", "      0.5000", "     -1.2500", "      2.0000"})
        EXPECT_TRUE(texts.contains(QLatin1String(expected))) << expected;
}

TEST_F(ChargeDialogTest, NumbersAndColoursFollowTheMoleculesCharges)
{
    auto charged = MoleculeWith(CMMData::Mulliken, {0.1, -0.1}, 1.0, true);
    auto bare = MoleculeWith(0, {}, 1.0, true);
    m_dialog.SetMolecule(charged.get(), false);
    // A reference into the dialog's own data, so the checks below see each change made by
    // SetMolecule().
    ChargeSettings& s = m_dialog.ChargeData()->settings;
    Box(QStringLiteral("Show Numbers"))->click();
    Box(QStringLiteral("Color Atoms by Charge"))->click();
    Box(QStringLiteral("Show Vector"))->click();
    ASSERT_TRUE(s.showNumbers && s.showColors && s.showDipole);

    // This molecule has a dipole vector but no charges, so the two charge toggles go off and the
    // vector stays on.
    m_dialog.SetMolecule(bare.get(), true);
    EXPECT_FALSE(s.showNumbers);
    EXPECT_FALSE(s.showColors);
    EXPECT_TRUE(s.showDipole); // the vector is there
    EXPECT_FALSE(Box(QStringLiteral("Show Numbers"))->isChecked());
    // The toggles come back without a click, so the panel has to remember that they were on before
    // the molecule without charges.
    m_dialog.SetMolecule(charged.get(), true);
    EXPECT_TRUE(s.showNumbers);
    EXPECT_TRUE(s.showColors);
}

TEST_F(ChargeDialogTest, TheDipoleVectorFollowsOnItsOwn)
{
    auto withVector = MoleculeWith(CMMData::Mulliken, {0.1, -0.1}, 1.0, true);
    auto magnitudeOnly = MoleculeWith(CMMData::Mulliken, {0.1, -0.1}, 1.0, false);
    m_dialog.SetMolecule(withVector.get(), false);
    ChargeSettings& s = m_dialog.ChargeData()->settings;
    Box(QStringLiteral("Show Numbers"))->click();
    Box(QStringLiteral("Show Vector"))->click();
    // A magnitude without a vector gives nothing to draw, so that toggle goes off alone while the
    // numbers, whose charges are still there, stay on.
    m_dialog.SetMolecule(magnitudeOnly.get(), true);
    EXPECT_FALSE(s.showDipole);
    EXPECT_TRUE(s.showNumbers);
    m_dialog.SetMolecule(withVector.get(), true);
    EXPECT_TRUE(s.showDipole);
    EXPECT_TRUE(Box(QStringLiteral("Show Vector"))->isChecked());
}

TEST_F(ChargeDialogTest, AModifiedOrResultlessMoleculeHidesThePanelUntilASuitableOneReturns)
{
    auto charged = MoleculeWith(CMMData::Mulliken, {0.1, -0.1});
    auto bare = MoleculeWith(0, {});
    m_dialog.SetMolecule(charged.get(), false);
    m_dialog.show();
    EXPECT_TRUE(m_dialog.ChargeData()->active);
    // The charges themselves are unchanged; being marked as modified is enough to hide the panel.
    charged->SetModified(true, false);
    m_dialog.SetMolecule(charged.get(), true);
    EXPECT_FALSE(m_dialog.isVisible());
    // AutoHidden() tells a panel that hid itself from one the user closed, and it is cleared once
    // the panel is back.
    EXPECT_TRUE(m_dialog.AutoHidden());
    charged->SetModified(false, false);
    m_dialog.SetMolecule(charged.get(), true);
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_FALSE(m_dialog.AutoHidden());
    m_dialog.SetMolecule(bare.get(), true);
    EXPECT_FALSE(m_dialog.isVisible());
    // A null molecule is accepted and keeps the panel hidden.
    m_dialog.SetMolecule(nullptr, true);
    EXPECT_FALSE(m_dialog.isVisible());
}

TEST_F(ChargeDialogTest, CloseKeepsTheDisplayAndCancelEndsIt)
{
    auto charged = MoleculeWith(CMMData::Mulliken, {0.1, -0.1});
    m_dialog.SetMolecule(charged.get(), false);
    m_dialog.show();
    QTest::mouseClick(m_dialog.findChild<QPushButton*>(QStringLiteral("close_button")), Qt::LeftButton);
    EXPECT_FALSE(m_dialog.isVisible());
    // The Close button puts the panel away but leaves the charge display active, whereas Cancel
    // below ends both.
    EXPECT_TRUE(m_dialog.ChargeData()->active);
    m_dialog.show();
    QTest::mouseClick(m_dialog.findChild<QPushButton*>(QStringLiteral("cancel_button")), Qt::LeftButton);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_FALSE(m_dialog.ChargeData()->active);
    // Showing the panel makes the display active again, so the last check is a real one: closing
    // the window itself acts like Cancel, not like the Close button.
    m_dialog.show();
    m_dialog.close();
    EXPECT_FALSE(m_dialog.ChargeData()->active);
}

} // namespace
