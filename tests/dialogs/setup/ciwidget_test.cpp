// The CI settings panel with real widgets: entries typed and confirmed with
// Return or by leaving the field go into the edited settings, a refused one
// shows the stored value again, the orbital list is refused from its ranges
// before they are expanded, and the list kinds the settings cannot take stay
// out of reach. No entry here may raise a box.
#include "dialogs/setup/ciwidget.h"

#include "../../common/testsupport.h"
#include "../../rbuilder/atomlistsupport.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a real settings panel through key presses, clicks and focus changes, then compares what
// the widgets show with what the settings behind them hold. The fixture shows and activates the
// panel, and its helpers type entries and step the combo boxes; two parameterised suites run
// tables of single entries and of orbital lists through them. Until SetData hands over a data
// object the panel edits settings of its own, so tests read panel.Data(), which is right in both
// cases. Combo boxes must be set before the fields that depend on them, since a field on another
// page or still disabled takes no typing.
class CIWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel.show();
        QApplication::setActiveWindow(&panel);
        // Widgets get the keyboard focus only in an active window, so without this wait the focus
        // checks in the helpers would time out.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    }

    void TearDown() override
    {
        QApplication::processEvents(); // a refused entry's warning comes after its event
        EXPECT_TRUE(answers.Asked().empty());
    }

    // Acetylene: 10 valence electrons, 5 occupied and 5 virtual MOs.
    void BindAcetylene()
    {
        // The four atoms have 14 electrons; less the two core electrons of each carbon that leaves
        // 10. Four valence orbitals per carbon and one per hydrogen make 10 MOs, the lowest 5 of
        // them filled.
        testatomlist::Fill(*molecule.GetAtomList(),
                           {{6, 0, 0, 0.6}, {6, 0, 0, -0.6}, {1, 0, 0, 1.66}, {1, 0, 0, -1.66}});
        // The order runs from the inside out: the atoms are filled, the electrons counted, the
        // settings bound to the molecule, and the panel last, so that it shows values that already
        // fit acetylene.
        molecule.RecountElectrons();
        data.SetMolecule(&molecule);
        panel.SetData(&data);
    }

    // Types text over the old entry and confirms it with Return. A failed ASSERT in this or the
    // other helpers leaves only the helper, and the calling test runs on.
    static void Type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
        // With everything selected the first key replaces the old text instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Types text and confirms it by moving the focus on.
    void TypeAndLeave(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
        field->selectAll();
        QTest::keyClicks(field, text);
        // The root field merely serves as a place for the focus to go, so this helper cannot be
        // used on the root field itself.
        panel.RootField()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return panel.RootField()->hasFocus(); }));
    }

    // Steps with the arrow keys, so the choices in between are made as well: going from 0 to 2
    // passes through 1 and leaves its effects behind. The entries on the way must be selectable,
    // because the loops run until the index moves. If index is already current, no key is sent.
    static void Choose(TComboBox* combo, int index)
    {
        combo->setFocus();
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
        ASSERT_EQ(combo->currentIndex(), index);
    }

    testsupport::ScopedModalAnswers answers;
    CMolecule molecule;
    CCIData data;
    // Declared last and therefore destroyed first, while the settings and the molecule it points
    // to still exist.
    CCIWidget panel{nullptr, "ci_panel"};
};

TEST_F(CIWidgetTest, DefaultsWithoutAMoleculeFillThePanel)
{
    // The two halves are joined by 15 spaces. Later tests check one half at a time with startsWith
    // and endsWith.
    EXPECT_EQ(panel.SummaryLabel()->text(), QStringLiteral("2 SCF MOs, 1 occupied (0 open)")
                                                + QString(15, QLatin1Char(' '))
                                                + QStringLiteral("2 CI-active MOs, 1 occupied (0 open)"));
    EXPECT_TRUE(panel.SummaryLabel()->font().bold());
    EXPECT_EQ(panel.OpenRHFMethodCombo()->currentIndex(), 0);
    EXPECT_EQ(panel.OpenRHFStack()->currentIndex(), 0);
    EXPECT_EQ(panel.OpenRHFStack()->count(), 3);
    EXPECT_EQ(panel.MethodCombo()->currentText(), QStringLiteral("Complete Active Space"));
    // Method 0 fixes the number at 1200, so the field shows it but cannot be edited.
    EXPECT_EQ(panel.MaxMicroStatesField()->text(), QStringLiteral("1200"));
    EXPECT_FALSE(panel.MaxMicroStatesField()->isEnabled());
    EXPECT_EQ(panel.MOListTypeCombo()->currentIndex(), 0);
    EXPECT_EQ(panel.MOListStack()->currentIndex(), 0);
    EXPECT_EQ(panel.BracketField()->text(), QStringLiteral("2"));
    EXPECT_EQ(panel.SCFCIRatioField()->text(), QStringLiteral("0"));
    // These fields stay disabled as long as the number of open electrons is 0; the field tests
    // below type 2 electrons first to unlock them.
    for (RInputField* field : {panel.NumOpenMOsField(), panel.SCFCIOccMOsField(), panel.SCFCIVirtMOsField(),
                               panel.SCFCIRatioField()})
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    EXPECT_EQ(panel.Data()->Molecule(), nullptr);
}

TEST_F(CIWidgetTest, EditsGoIntoTheDataItIsGivenUntilItIsTakenBack)
{
    panel.SetData(&data);
    QTest::mouseClick(panel.ESRBox(), Qt::LeftButton);
    QTest::mouseClick(panel.ChargeAndDipoleBox(), Qt::LeftButton);
    EXPECT_TRUE(panel.ChargeAndDipoleBox()->hasFocus()) << "the boxes take the focus by click";
    Choose(panel.MethodCombo(), 1);
    EXPECT_TRUE(data.ESR());
    EXPECT_TRUE(data.ChargeAndDipole());
    EXPECT_FALSE(data.DynamicPolarizability());
    EXPECT_EQ(data.Level(), 1);

    // Without a data object the panel goes back to settings of its own, which the edits above
    // never reached: the box is clear and the method is at index 3 again.
    panel.SetData(nullptr);
    EXPECT_FALSE(panel.ESRBox()->isChecked());
    EXPECT_EQ(panel.MethodCombo()->currentIndex(), 3);
    // A click after the release must land in the panel's own settings and leave the released
    // object as it was.
    QTest::mouseClick(panel.DynamicPolarizabilityBox(), Qt::LeftButton);
    EXPECT_FALSE(data.DynamicPolarizability());
    EXPECT_TRUE(panel.Data()->DynamicPolarizability());
}

// The case table is built before any fixture exists, so it cannot hold widget pointers. It names
// the field instead, and Field and Stored turn the name into a widget and a value once the panel
// is there.
enum class CIField { OpenElectrons, OpenMOs, SCFCIElectrons, SCFCIOcc, Ratio, MicroStates, Bracket, Lower, Upper,
                     Root, EigenStates };

// One entry typed into one field, with the state of the panel it needs first and what must be left
// afterwards. For a refused entry, shown and stored are the values from before the typing.
struct CIFieldCase
{
    const char* name;
    bool acetylene;
    int openRHFMethod; // the page the field is on
    // Only method 2 lets the number of microstates be typed.
    int microStatesMethod;
    CIField field;
    const char* text;
    const char* shown;  // afterwards, in the field
    // A double so that one column can hold both the whole numbers and the ratio; the whole numbers
    // used here are exact in it.
    double stored;      // afterwards, in the settings
};

class CIWidgetFields : public CIWidgetTest, public ::testing::WithParamInterface<CIFieldCase>
{
protected:
    // The widget belongs to the panel and is valid only as long as the fixture. The null pointer
    // is reached only by a value outside the enumeration.
    RInputField* Field(CIField field) const
    {
        switch (field) {
        case CIField::OpenElectrons: return panel.NumOpenElectronsField();
        case CIField::OpenMOs: return panel.NumOpenMOsField();
        case CIField::SCFCIElectrons: return panel.SCFCIElectronsField();
        case CIField::SCFCIOcc: return panel.SCFCIOccMOsField();
        case CIField::Ratio: return panel.SCFCIRatioField();
        case CIField::MicroStates: return panel.MaxMicroStatesField();
        case CIField::Bracket: return panel.BracketField();
        case CIField::Lower: return panel.RangeLowerField();
        case CIField::Upper: return panel.RangeUpperField();
        case CIField::Root: return panel.RootField();
        case CIField::EigenStates: return panel.NumEigenStatesField();
        }
        return nullptr;
    }

    // Reads through panel.Data(), so it finds the right settings whether or not the case has bound
    // acetylene.
    double Stored(CIField field) const
    {
        const CCIData& d = *panel.Data();
        switch (field) {
        // Two fields on different pages edit the same stored number of open electrons.
        case CIField::OpenElectrons:
        case CIField::SCFCIElectrons: return d.NumOpenElectrons();
        case CIField::OpenMOs: return d.NumOpenMOs();
        case CIField::SCFCIOcc: return d.SCFCINumOccMOs();
        case CIField::Ratio: return d.SCFCIOccupancyRatio();
        case CIField::MicroStates: return d.MaxMicroStates();
        case CIField::Bracket: return d.Bracket();
        case CIField::Lower: return d.RangeLower();
        case CIField::Upper: return d.RangeUpper();
        case CIField::Root: return d.Root();
        case CIField::EigenStates: return d.NumEigenStates();
        }
        return -1;
    }
};

TEST_P(CIWidgetFields, TakenEntriesAreStoredAndRefusedOnesShowTheStoredValue)
{
    const CIFieldCase& c = GetParam();
    if (c.acetylene)
        BindAcetylene();
    // The open-shell method comes first because it brings up the page that holds the electron
    // field typed into below.
    Choose(panel.OpenRHFMethodCombo(), c.openRHFMethod);
    Choose(panel.MaxMicroStatesMethodCombo(), c.microStatesMethod);
    // These three fields are enabled only once there are open electrons. Page 1 and page 2 each
    // have their own electron field, so the 2 goes into the one that is visible.
    if (c.field == CIField::OpenMOs || c.field == CIField::SCFCIOcc || c.field == CIField::Ratio)
        Type(c.openRHFMethod == 1 ? panel.NumOpenElectronsField() : panel.SCFCIElectronsField(),
             QStringLiteral("2"));
    // The two range fields are on page 1 of the orbital list stack; the bracket field is on page
    // 0, which is up from the start.
    if (c.field == CIField::Lower || c.field == CIField::Upper)
        Choose(panel.MOListTypeCombo(), 1);
    RInputField* field = Field(c.field);
    // Stops the case here if the preparation did not unlock the field; keys sent to a disabled
    // field would look like a refused entry.
    ASSERT_TRUE(field->isVisible() && field->isEnabled()) << field->objectName().toStdString();

    Type(field, QString::fromLatin1(c.text));
    EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
    EXPECT_DOUBLE_EQ(Stored(c.field), c.stored);
    // Escape returns to what is shown, never to a refused entry.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
}

// Acetylene starts with a bracket of 2, MOs 5 to 6. A bracket of 12 would need 6 occupied MOs
// where there are 5, so 2 stays. An upper end of 11 exceeds the 10 MOs and 4 falls below the lower
// end; a lower end of 6 lies above the last occupied MO. Three open electrons do not fit an even
// total of 10. Microstates method 2 is reached through method 1, which sets "all" and 0, so that
// is what "-5" and "many" fall back to.
INSTANTIATE_TEST_SUITE_P(
    Entries, CIWidgetFields,
    ::testing::Values(
        // Without a molecule two valence electrons decide the open shell.
        CIFieldCase{"OpenElectronsTwo", false, 1, 0, CIField::OpenElectrons, "2", "2", 2},
        CIFieldCase{"OpenElectronsOddWithoutMolecule", false, 1, 0, CIField::OpenElectrons, "1", "0", 0},
        CIFieldCase{"OpenElectronsFourWithoutMolecule", false, 1, 0, CIField::OpenElectrons, "4", "0", 0},
        CIFieldCase{"OpenMOsBelowTheElectrons", false, 1, 0, CIField::OpenMOs, "0", "2", 2},
        CIFieldCase{"OpenMOsThree", true, 1, 0, CIField::OpenMOs, "3", "3", 3},
        CIFieldCase{"SCFCIElectronsWrongParity", true, 2, 0, CIField::SCFCIElectrons, "3", "0", 0},
        CIFieldCase{"SCFCIElectronsFour", true, 2, 0, CIField::SCFCIElectrons, "04", "4", 4},
        CIFieldCase{"SCFCIOccupied", true, 2, 0, CIField::SCFCIOcc, "2", "2", 2},
        CIFieldCase{"Ratio", true, 2, 0, CIField::Ratio, "0.25", "0.25", 0.25},
        CIFieldCase{"RatioSixDigits", true, 2, 0, CIField::Ratio, "0.123456", "0.123456", 0.123456},
        CIFieldCase{"MicroStatesAll", false, 0, 2, CIField::MicroStates, "all", "all", 0},
        CIFieldCase{"MicroStatesALL", false, 0, 2, CIField::MicroStates, " ALL ", "all", 0},
        CIFieldCase{"MicroStatesNegative", false, 0, 2, CIField::MicroStates, "-5", "all", 0},
        CIFieldCase{"MicroStatesWord", false, 0, 2, CIField::MicroStates, "many", "all", 0},
        CIFieldCase{"MicroStatesNumber", false, 0, 2, CIField::MicroStates, "5000", "5000", 5000},
        CIFieldCase{"BracketAnyWithoutMolecule", false, 0, 0, CIField::Bracket, "40", "40", 40},
        CIFieldCase{"BracketBeyondTheOccupied", true, 0, 0, CIField::Bracket, "12", "2", 2},
        CIFieldCase{"BracketFour", true, 0, 0, CIField::Bracket, "4", "4", 4},
        CIFieldCase{"UpperBeyondAllMOs", true, 0, 0, CIField::Upper, "11", "6", 6},
        CIFieldCase{"UpperBelowTheOccupied", true, 0, 0, CIField::Upper, "4", "6", 6},
        CIFieldCase{"UpperTen", true, 0, 0, CIField::Upper, "10", "10", 10},
        CIFieldCase{"LowerAboveTheClosedShell", true, 0, 0, CIField::Lower, "6", "5", 5},
        CIFieldCase{"LowerOne", true, 0, 0, CIField::Lower, "1", "1", 1},
        CIFieldCase{"Root", false, 0, 0, CIField::Root, "3", "3", 3},
        CIFieldCase{"EigenStates", false, 0, 0, CIField::EigenStates, "4", "4", 4}),
    [](const ::testing::TestParamInfo<CIFieldCase>& info) { return std::string(info.param.name); });

TEST_F(CIWidgetTest, AcceptedEntriesRefreshTheFieldsThatFollowThem)
{
    BindAcetylene();
    Type(panel.BracketField(), QStringLiteral("4"));
    // A bracket of 4 takes half its MOs from each side of the gap: with 5 occupied these are 4 and
    // 5 below it and 6 and 7 above.
    EXPECT_EQ(panel.RangeLowerField()->text(), QStringLiteral("4"));
    EXPECT_EQ(panel.RangeUpperField()->text(), QStringLiteral("7"));
    EXPECT_TRUE(panel.SummaryLabel()->text().endsWith(QStringLiteral("4 CI-active MOs, 2 occupied (0 open)")));

    Choose(panel.OpenRHFMethodCombo(), 1);
    EXPECT_EQ(panel.OpenRHFStack()->currentIndex(), 1);
    EXPECT_EQ(data.OpenRHFMethod(), 1);
    // Confirmed by leaving the field, so that this way of confirming is seen to refresh the
    // dependent fields as well.
    TypeAndLeave(panel.NumOpenElectronsField(), QStringLiteral("2"));
    EXPECT_EQ(data.NumOpenElectrons(), 2);
    // The number of open MOs rises with the electrons, and its field becomes editable now that the
    // count is no longer 0.
    EXPECT_EQ(panel.NumOpenMOsField()->text(), QStringLiteral("2"));
    EXPECT_TRUE(panel.NumOpenMOsField()->isEnabled());
    EXPECT_EQ(panel.SCFCIElectronsField()->text(), QStringLiteral("2"));
    // Of the 10 electrons 2 are open; the other 8 fill 4 MOs, and with the 2 open ones that makes
    // 6 occupied.
    EXPECT_TRUE(panel.SummaryLabel()->text().startsWith(QStringLiteral("10 SCF MOs, 6 occupied (2 open)")));
}

TEST_F(CIWidgetTest, MicroStatesMethodSetsTheField)
{
    Choose(panel.MaxMicroStatesMethodCombo(), 2);
    EXPECT_TRUE(panel.MaxMicroStatesField()->isEnabled());
    Type(panel.MaxMicroStatesField(), QStringLiteral("300"));
    EXPECT_EQ(panel.Data()->MaxMicroStates(), 300);

    // Leaving method 2 discards the typed 300: method 0 puts its fixed 1200 back into both the
    // field and the settings.
    Choose(panel.MaxMicroStatesMethodCombo(), 0);
    EXPECT_FALSE(panel.MaxMicroStatesField()->isEnabled());
    EXPECT_EQ(panel.MaxMicroStatesField()->text(), QStringLiteral("1200"));
    EXPECT_EQ(panel.Data()->MaxMicroStates(), 1200);

    Choose(panel.MaxMicroStatesMethodCombo(), 1);
    EXPECT_FALSE(panel.MaxMicroStatesField()->isEnabled());
    EXPECT_EQ(panel.MaxMicroStatesField()->text(), QStringLiteral("all"));
    // "All" is stored as 0, which is also why the field shows the word and not a number.
    EXPECT_EQ(panel.Data()->MaxMicroStates(), 0);
}

struct CIListCase
{
    const char* name;
    bool acetylene;
    bool leave; // confirmed by leaving the field, else by Return
    const char* text;
    // Sorted and without repeats, whatever the order of the typed text.
    QList<int> stored;
    // The stored list written back, with runs of neighbours joined into ranges.
    const char* shown;
};

class CIWidgetList : public CIWidgetTest, public ::testing::WithParamInterface<CIListCase>
{
};

TEST_P(CIWidgetList, TypedListsAreReadBoundedSortedAndShownAsStored)
{
    const CIListCase& c = GetParam();
    if (c.acetylene)
        BindAcetylene();
    // List kind 2 brings up the page with the free list; its field cannot take the focus before
    // that.
    Choose(panel.MOListTypeCombo(), 2);
    ASSERT_EQ(panel.MOListStack()->currentIndex(), 2);
    if (c.leave)
        TypeAndLeave(panel.SelectedMOsEdit(), QString::fromLatin1(c.text));
    else
        Type(panel.SelectedMOsEdit(), QString::fromLatin1(c.text));
    // A refused list leaves the earlier one in place: 5 and 6 for acetylene, nothing without a
    // molecule.
    EXPECT_EQ(panel.Data()->SelectedMOs(), c.stored);
    EXPECT_EQ(panel.SelectedMOsEdit()->text(), QString::fromLatin1(c.shown));
}

// "8, 3-5" expands to 8, 3, 4, 5 and is stored as 3, 4, 5, 8. "6;5:5 4-6" shows that semicolons,
// colons and blanks separate too, and its repeats collapse to 4, 5, 6. For acetylene 11 is past
// the last MO, and "6-7" contains no occupied MO because the highest is 5. The range up to
// 2000000000 is refused with and without a molecule, and so is one that starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Lists, CIWidgetList,
    ::testing::Values(
        CIListCase{"RangeAndSingle", true, false, "8, 3-5", {3, 4, 5, 8}, "3-5,8"},
        CIListCase{"RangeAndSingleOnLeaving", true, true, "8, 3-5", {3, 4, 5, 8}, "3-5,8"},
        CIListCase{"RepeatsDropped", true, false, "6;5:5 4-6", {4, 5, 6}, "4-6"},
        CIListCase{"HugeRange", true, false, "1-2000000000", {5, 6}, "5-6"},
        CIListCase{"HugeRangeOnLeaving", true, true, "3, 1-2000000000", {5, 6}, "5-6"},
        CIListCase{"BeyondAllMOs", true, false, "5, 11", {5, 6}, "5-6"},
        CIListCase{"NoOccupied", true, false, "6-7", {5, 6}, "5-6"},
        CIListCase{"NotAList", true, true, "5, x", {5, 6}, "5-6"},
        CIListCase{"Emptied", true, false, "", {5, 6}, "5-6"},
        CIListCase{"AnyWithoutMolecule", false, false, "8, 3-5", {3, 4, 5, 8}, "3-5,8"},
        CIListCase{"HugeRangeWithoutMolecule", false, false, "1-2000000000", {}, ""},
        CIListCase{"ZeroWithoutMolecule", false, false, "0-2", {}, ""}),
    [](const ::testing::TestParamInfo<CIListCase>& info) { return std::string(info.param.name); });

TEST_F(CIWidgetTest, BracketKindOutOfReachWithOpenShellOrAnInvalidCount)
{
    BindAcetylene();
    Type(panel.BracketField(), QStringLiteral("4"));
    Choose(panel.OpenRHFMethodCombo(), 1);
    Type(panel.NumOpenElectronsField(), QStringLiteral("2"));
    ASSERT_EQ(data.NumOpenMOs(), 2);
    ASSERT_TRUE(data.IsMOListTypeAllowed(0)) << "a count of 4 still brackets two open MOs";
    // The bracket kind has to be left first; only then can the test try to go back to it.
    Choose(panel.MOListTypeCombo(), 1);
    // The settings would still allow kind 0 here, so it is the open shell alone that makes the
    // combo box withhold it.
    EXPECT_FALSE(panel.MOListTypeCombo()->isSelectable(0));
    // A single key press instead of Choose, whose loop would not end while the index stays at 1.
    QTest::keyClick(panel.MOListTypeCombo(), Qt::Key_Up);
    EXPECT_EQ(panel.MOListTypeCombo()->currentIndex(), 1);
    EXPECT_EQ(data.MOListType(), 1);

    // Two open MOs need a count of at least 3: choosing the bracket changes nothing.
    Type(panel.NumOpenElectronsField(), QStringLiteral("0"));
    Choose(panel.MOListTypeCombo(), 0);
    Type(panel.BracketField(), QStringLiteral("2"));
    Choose(panel.MOListTypeCombo(), 1);
    Type(panel.NumOpenElectronsField(), QStringLiteral("2"));
    ASSERT_FALSE(data.IsValidBracket(data.Bracket()));
    const CCIData before(data);
    // The keyboard cannot reach entry 0, so the signal is sent by hand to test the panel's own
    // handler. Its refusal must leave the settings, the combo box and the page alone.
    emit panel.MOListTypeCombo()->activated(0);
    EXPECT_TRUE(data == before);
    EXPECT_EQ(panel.MOListTypeCombo()->currentIndex(), 1);
    EXPECT_EQ(panel.MOListStack()->currentIndex(), 1);
}

TEST_F(CIWidgetTest, TakingThePanelDownWithAnEntryHalfTypedEditsNothing)
{
    BindAcetylene();
    // A second panel on the heap, so that the test decides when it is destroyed; data belongs to
    // the fixture and outlives it.
    auto doomed = std::make_unique<CCIWidget>(nullptr, "doomed");
    doomed->SetData(&data);
    doomed->show();
    QApplication::setActiveWindow(doomed.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(doomed.get()));
    Choose(doomed->MOListTypeCombo(), 2);
    QLineEdit* list = doomed->SelectedMOsEdit();
    list->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }));
    // The text is neither confirmed nor left. Added to the shown 5-6, the 7 makes a list that
    // acetylene would accept, so a commit during destruction would show up in the settings.
    QTest::keyClicks(list, QStringLiteral(",7"));
    // The focus leaves the list while the panel, and perhaps the settings
    // it was given, are being destroyed.
    doomed.reset();
    EXPECT_EQ(data.SelectedMOs(), QList<int>({5, 6}));
}

} // namespace
