// The "NMR Spectra" window: one plot per shielding set with the set read
// last on top, the element filter and reference standard, highlighted atoms,
// values in the view and the "&Plots" menu.

#include "nmrresults.h"
#include "plotmenu.h"
#include "testsupport.h"

#include "dialogs/plots/nmrspectra.h"
#include "io/results/nmrrefdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/plots/nmrdataplot.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using testnmr::NmrRecord;

// Atomic numbers. ElementFilter() reports the chosen element in the same form, with 0 standing for
// no filter.
constexpr int H = 1;
constexpr int C = 6;
constexpr int O = 8;
// The carbon references of the fixture, in file order.
const QString R1 = QStringLiteral("TMS B3LYP/6-311+G(2d,p) GIAO");
const QString R2 = QStringLiteral("TMS HF/6-31G(d)");

// Types the text into an editable chooser or field and confirms it.
void TypeAndConfirm(QLineEdit* edit, const QString& text)
{
    // The old text is selected so that the typed keys replace it, and Return confirms the entry.
    // Going through the keyboard exercises the same path as a user's input.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Gives the entries in their shown order, so comparing with a list checks order, content and count
// together.
QStringList SpectraItems(const TComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

class NmrSpectraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs; resetting the empty
        // window pointer is harmless then.
        ASSERT_TRUE(CNmrRefData::Load(QStringLiteral(VELORIX_TEST_DATA_DIR "/io/nmr/references.data"), false));
        // Carbons 1, 3 and 5 are one group in set A, three groups in set B.
        m_molecule = m_group.NewMolecule(false, false,
            NmrRecord({{C, 0, 0, 0}, {H, 1, 0, 0}, {C, 2, 0, 0}, {O, 3, 0, 0}, {C, 4, 0, 0}},
                {{QStringLiteral("A"), {30.00, 31.5, 30.03, 200.0, 30.06}},
                    {QStringLiteral("B"), {40.0, 32.0, 41.0, 210.0, 42.0}}}));
        m_window = std::make_unique<CNmrSpectra>(nullptr, "nmr_spectra");
        m_window->SetMolecule(m_molecule);
        m_window->show();
    }

    void TearDown() override
    {
        // The window goes first, while the reference data and the molecule it shows still exist.
        m_window.reset();
        ReleaseNmrRefData();
    }

    void ChooseElement(const QString& text) { TypeAndConfirm(m_window->ElementChooser()->lineEdit(), text); }
    void ChooseReference(const QString& text) { TypeAndConfirm(m_window->ReferenceChooser()->lineEdit(), text); }

    QVector<int> HighlightedTags() const
    {
        // Reads the fixture's molecule, not the one the window shows at the moment, so it can also
        // tell whether marks were left behind after the window moved on. Only marks under this
        // window's MarkID count.
        QVector<int> tags;
        CAtomList* list = m_molecule->GetAtomList();
        for (int i = 0; i < list->Count(); ++i) {
            const CAtom* atom = list->AtomAt(i);
            if (atom->HasMarks() && atom->GetMarks().IsHighlighted(m_window->MarkID()))
                tags << atom->Tag();
        }
        return tags;
    }

    CAtom* Atom(int tag) const { return m_molecule->GetAtomList()->AtomByTag(tag); }

    CMolGroup m_group{1};
    CMolecule* m_molecule = nullptr;
    std::unique_ptr<CNmrSpectra> m_window;
};

TEST_F(NmrSpectraTest, TheSetReadLastIsTheTopPlotAndTheChooserListsTheFirstSetsElements)
{
    // Set A is read first and B last, so plot 0 is B and plot 1 is A. The other tests rely on this
    // reversed order.
    ASSERT_EQ(m_window->PlotCount(), 2);
    EXPECT_EQ(m_window->Plot(0)->title().text(), QStringLiteral("B"));
    EXPECT_EQ(m_window->Plot(1)->title().text(), QStringLiteral("A"));
    auto* grid = m_window->ScrollArea()->widget()->findChild<QGridLayout*>(QStringLiteral("scrollview_grid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), m_window->Plot(0));
    EXPECT_EQ(SpectraItems(m_window->ElementChooser()), (QStringList{"All", "C", "H", "O"}));
    EXPECT_EQ(SpectraItems(m_window->ReferenceChooser()), QStringList{"None"});
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("NMR Spectra"));
    // The caption is put in front of the window's own title and does not replace it.
    m_window->setCaption(QStringLiteral("water.log - "));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("water.log - NMR Spectra"));
}

TEST_F(NmrSpectraTest, WithoutShieldingsTheWindowHidesAndAnEmptyListOffersAllOnly)
{
    // Two kinds of emptiness: a record without shieldings leaves the element chooser empty and
    // hides the window, while a record with an empty list of sets still offers "All". Neither
    // gives a plot.
    CMolecule* plain = m_group.NewMolecule(false, false, testresults::EngineRecord({{C, 0, 0, 0}}));
    m_window->SetMolecule(plain);
    EXPECT_EQ(m_window->PlotCount(), 0);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_window->ElementChooser()->count(), 0);

    CMolecule* empty = m_group.NewMolecule(false, false, NmrRecord({{C, 0, 0, 0}}, {}));
    m_window->SetMolecule(empty);
    EXPECT_EQ(m_window->PlotCount(), 0);
    EXPECT_EQ(SpectraItems(m_window->ElementChooser()), QStringList{"All"});
}

TEST_F(NmrSpectraTest, AMoleculeThatGoesTakesItsPlotsWithIt)
{
    // Made by the test and not by the group, so that it can be deleted while the window shows it.
    // The window must then forget the pointer and drop the plots made from it.
    auto* own = new CMolecule;
    own->SetResultData(NmrRecord({{C, 0, 0, 0}}, {{QStringLiteral("S"), {50.0}}}), false, true);
    m_window->SetMolecule(own);
    ASSERT_EQ(m_window->PlotCount(), 1);
    delete own;
    EXPECT_EQ(m_window->Molecule(), nullptr);
    EXPECT_EQ(m_window->PlotCount(), 0);
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(NmrSpectraTest, ReferencesFollowTheElementAndTurnShieldingsIntoShifts)
{
    ChooseElement(QStringLiteral("C"));
    EXPECT_EQ(m_window->ElementFilter(), C);
    EXPECT_EQ(SpectraItems(m_window->ReferenceChooser()), (QStringList{"None", R1, R2}));
    EXPECT_EQ(m_window->Plot(1)->PlottedCount(), 3) << "carbons only";
    EXPECT_FALSE(m_window->ShieldingField()->isEnabled());

    ChooseReference(R1);
    // A reference from the file fills the field with its own value and keeps it locked; just a
    // name typed by the user opens it for editing.
    EXPECT_EQ(m_window->ShieldingField()->text(), QStringLiteral("186.3"));
    EXPECT_FALSE(m_window->ShieldingField()->isEnabled());
    for (int i = 0; i < 2; ++i) {
        CNMRDataPlot* plot = m_window->Plot(i);
        EXPECT_EQ(plot->ReferenceShielding(), 186.3);
        EXPECT_EQ(plot->ReferenceName(), R1);
        EXPECT_TRUE(plot->axisTitle(QwtPlot::xBottom).text().startsWith(QStringLiteral("Shift")));
    }

    // A name that is not in the list is added at its end and becomes the current reference, with
    // the value 0.0 until one is typed.
    ChooseReference(QStringLiteral("Mine"));
    EXPECT_EQ(SpectraItems(m_window->ReferenceChooser()), (QStringList{"None", R1, R2, "Mine"}));
    EXPECT_EQ(m_window->ShieldingField()->text(), QStringLiteral("0.0"));
    EXPECT_TRUE(m_window->ShieldingField()->isEnabled());
    EXPECT_EQ(m_window->Plot(0)->ReferenceShielding(), 0.0) << "a new name shows shieldings until given a value";

    TypeAndConfirm(m_window->ShieldingField(), QStringLiteral("31.9"));
    // Index 3 because the values run parallel to the chooser: None, the two references from the
    // file, then the new name.
    EXPECT_EQ(m_window->ReferenceShieldings().value(3), QStringLiteral("31.9"));
    // A shift is the reference minus the shielding: 31.9 - 30.00 = 1.9 for the first carbon of set
    // A, and 31.9 - 42.0 = -10.1 for the third carbon of set B. Negative shifts are kept.
    EXPECT_DOUBLE_EQ(m_window->Plot(1)->PlottedX(0), 31.9 - 30.00);
    EXPECT_DOUBLE_EQ(m_window->Plot(0)->PlottedX(2), 31.9 - 42.0);

    ChooseReference(QStringLiteral("None"));
    EXPECT_EQ(m_window->Plot(0)->ReferenceShielding(), 0.0);
    EXPECT_FALSE(m_window->ShieldingField()->isEnabled());

    // The reference belongs to carbon, so changing to hydrogen must drop it; otherwise hydrogen
    // shieldings would be turned into shifts with a carbon value.
    ChooseReference(R2);
    ChooseElement(QStringLiteral("H"));
    EXPECT_EQ(m_window->ReferenceChooser()->currentText(), QStringLiteral("None"));
    EXPECT_EQ(m_window->Plot(0)->ReferenceShielding(), 0.0);
    ChooseElement(QStringLiteral("All"));
    EXPECT_EQ(m_window->ElementFilter(), 0);
    EXPECT_EQ(SpectraItems(m_window->ReferenceChooser()), QStringList{"None"});
    EXPECT_EQ(m_window->Plot(0)->PlottedCount(), 5);
}

TEST_F(NmrSpectraTest, APeakHighlightsItsAtomsUntilTheReferenceElementOrMoleculeChanges)
{
    CNMRDataPlot* a = m_window->Plot(1);
    // Clicks the middle of the group at 30.00, 30.03 and 30.06, which has to highlight its three
    // carbons, not just the nearest one.
    const auto clickGroup = [&] { a->plotClickedSlot(30.03, 1.0); };
    clickGroup();
    EXPECT_EQ(HighlightedTags(), (QVector<int>{1, 3, 5}));
    EXPECT_FALSE(m_window->StatusBar()->currentMessage().isEmpty());

    ChooseElement(QStringLiteral("C"));
    EXPECT_TRUE(HighlightedTags().isEmpty());
    clickGroup();
    ChooseReference(R1);
    EXPECT_TRUE(HighlightedTags().isEmpty());

    // The axis now shows shifts, so the same group lies at 186.3 - 30.03 = 156.27 and has to be
    // clicked there.
    a->plotClickedSlot(186.3 - 30.03, 1.0);
    EXPECT_EQ(HighlightedTags(), (QVector<int>{1, 3, 5}));
    CMolecule* other = m_group.NewMolecule(false, false,
        NmrRecord({{C, 0, 0, 0}}, {{QStringLiteral("C"), {50.0}}}));
    m_window->SetMolecule(other);
    EXPECT_TRUE(HighlightedTags().isEmpty()) << "the first molecule keeps no highlight";
    EXPECT_EQ(m_window->PlotCount(), 1);
}

TEST_F(NmrSpectraTest, HighlightsSkipAtomNumbersTheMoleculeDoesNotHave)
{
    // The atoms are numbered 1 to 5, so 0, 6 and -3 find no atom and are passed over without
    // stopping the valid 2 from being marked.
    m_window->hiliteSlot({0, 2, 6, -3});
    EXPECT_EQ(HighlightedTags(), QVector<int>{2});
    // Closing makes the mark inactive but keeps it, so showing the window again brings the
    // highlight back without a new pick.
    m_window->close();
    EXPECT_FALSE(Atom(2)->GetMarks().ActiveFlagsOf() & CAtomMark::Highlighted) << "inactive while closed";
    m_window->show();
    EXPECT_TRUE(Atom(2)->GetMarks().ActiveFlagsOf() & CAtomMark::Highlighted);
}

TEST_F(NmrSpectraTest, APickedAtomMarksItsPointAndWritesTheStatusBar)
{
    m_window->AtomPicked(Atom(3));
    // Points run by shielding: hydrogen 2 comes first in B, last in A.
    EXPECT_EQ(m_window->Plot(0)->CurrentPoint(), 2);
    // Sorted by shielding, set A begins 30.00, 30.03 and atom 3 is point 1. Set B begins 32.0,
    // 40.0, 41.0, so there the same atom is point 2.
    EXPECT_EQ(m_window->Plot(1)->CurrentPoint(), 1);
    EXPECT_EQ(HighlightedTags(), QVector<int>{3});
    EXPECT_TRUE(m_window->StatusBar()->currentMessage().startsWith(QStringLiteral("Shielding")));
}

TEST_F(NmrSpectraTest, OnePlotAtATimeShowsItsValuesInTheView)
{
    // The menus are built before the tests reach for the plots' ShieldingsInViewAction().
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(BuildPlotMenu(*m_window->Plot(i)), nullptr);
    // HUGE_VAL stands for no value: here no plot has its values in the view yet, and at the end of
    // the test no atom is given.
    EXPECT_EQ(m_window->ShieldingInView(Atom(3)), HUGE_VAL);
    m_window->Plot(1)->ShieldingsInViewAction()->trigger();
    EXPECT_DOUBLE_EQ(m_window->ShieldingInView(Atom(3)), 30.03);
    // Switching on set B has to switch off set A, since an atom can show one value at a time:
    // 30.03 before, 41.0 after.
    m_window->Plot(0)->ShieldingsInViewAction()->trigger();
    EXPECT_FALSE(m_window->Plot(1)->IsShieldingsInView());
    EXPECT_DOUBLE_EQ(m_window->ShieldingInView(Atom(3)), 41.0);
    EXPECT_EQ(m_window->ShieldingInView(nullptr), HUGE_VAL);
}

TEST_F(NmrSpectraTest, ThePlotsMenuKeepsTheLastPlotAndOffersShowAllForSeveral)
{
    m_window->LoadPlotsMenu();
    // These pointers are used through the following triggers, so hiding or showing a plot must not
    // rebuild the menu and delete its actions.
    QList<QAction*> actions = m_window->PlotsMenu()->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("B"));
    EXPECT_TRUE(actions.at(0)->isChecked());
    EXPECT_EQ(actions.at(3)->text(), QStringLiteral("&Show All Plots"));
    EXPECT_EQ(actions.at(4)->text(), QStringLiteral("&Close"));

    actions.at(0)->trigger();
    EXPECT_TRUE(m_window->Plot(0)->isHidden());
    EXPECT_FALSE(actions.at(0)->isChecked());
    // Triggering flips the action's tick by itself, so when the last plot refuses to hide, the
    // tick has to be set again.
    actions.at(1)->trigger();
    EXPECT_FALSE(m_window->Plot(1)->isHidden()) << "the last ticked plot stays";
    EXPECT_TRUE(actions.at(1)->isChecked());
    actions.at(3)->trigger();
    EXPECT_FALSE(m_window->Plot(0)->isHidden());
    m_window->HideOthersSlot(m_window->Plot(1));
    EXPECT_TRUE(m_window->Plot(0)->isHidden());
    actions.at(4)->trigger();
    EXPECT_FALSE(m_window->isVisible());

    CMolecule* single = m_group.NewMolecule(false, false,
        NmrRecord({{C, 0, 0, 0}}, {{QStringLiteral("only"), {50.0}}}));
    m_window->SetMolecule(single);
    // The menu is filled again for the new molecule and its actions fetched anew. With one plot
    // there is nothing to bring back, so "Show All Plots" is left out and three actions remain.
    m_window->LoadPlotsMenu();
    actions = m_window->PlotsMenu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("only"));
    EXPECT_EQ(actions.at(2)->text(), QStringLiteral("&Close"));
}

} // namespace
