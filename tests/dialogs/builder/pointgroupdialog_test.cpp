// The "Point Group Symmetry" window: its frame and caption, typed and stored
// tolerances (numbers that are not finite and above zero refused), the
// controls with symmetry off and on, candidates and symmetrising, subgroup
// choices on real molecules, the options, and a window that is unbound or
// whose molecule is deleted.

#include "dialogs/builder/pointgroupdata.h"
#include "dialogs/builder/pointgroupdialog.h"
#include "dialogs/common/helpdialog.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "symmetrymolecules.h"
#include "testsupport.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/listbox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace symmetrymolecules;

namespace {

// Water turned away from every axis and shifted; one hydrogen moved along
// the molecule's two-fold axis by the given amount.
void PlaceWater(CMolecule& molecule, double hydrogenShift)
{
    // The shift is applied in the molecule's own frame, before the rotation, so it runs along the
    // two-fold axis (z there) wherever the molecule ends up. A zero shift keeps exact C2v; any
    // other makes the two O-H bonds differ and leaves the molecular plane as the one symmetry
    // element, which is Cs.
    Sites sites = Water();
    sites[2].z += hydrogenShift;
    const double axis[3] = {0.3, -1, 0.6};
    const double shift[3] = {1.5, 2.0, -0.7};
    Place(molecule, sites, RotationMatrix(axis, 35), shift);
}

// Holds one molecule and one shown window, not yet bound to each other: a test prepares the
// molecule first and then calls SetMolecule, so that binding itself can be checked. The controls
// are reached by object name and driven as a user would drive them, and the results are read from
// the molecule's own data through Data().
class PointGroupDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dialog.show(); }

    // findChild gives null for an unknown name or another widget type, and the helpers below use
    // the result unchecked. Renaming a widget in the window therefore stops these tests with a
    // crash and not with a failed expectation.
    template <typename T> T* Child(const char* name) const
    {
        return m_dialog.findChild<T*>(QLatin1String(name));
    }
    QCheckBox* Box(const char* name) const { return Child<QCheckBox>(name); }
    TComboBox* List(const char* name) const { return Child<TComboBox>(name); }
    TComboBox* Tolerances() const { return List("tolerance_list"); }
    TComboBox* Candidates() const { return List("candidate_list"); }
    TComboBox* Subgroups() const { return List("subgroup_list"); }
    TComboBox* Modes() const { return List("constraint_mode_list"); }
    QPushButton* Symmetrize() const { return Child<QPushButton>("symmetrize_button"); }
    QString GroupText() const { return Child<QLabel>("current_group")->text(); }
    // This is the data of the fixture's molecule whether or not the window is bound to it. What
    // the window itself is editing comes from its ShownData().
    CPointGroupData* Data() const { return m_molecule.GetPointGroupData(); }

    // Types into the tolerance list's field and confirms with Return.
    void TypeTolerance(const QString& text) const
    {
        QLineEdit* field = Tolerances()->lineEdit();
        // Selecting the shown text first makes the keystrokes replace it; otherwise they would be
        // inserted into text such as "Default (0.01)".
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The user picks entry i of a list.
    static void Choose(TComboBox* list, int i)
    {
        // Qt sends activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand. This also covers choosing the entry that is already current, where no
        // index change would be reported.
        list->setCurrentIndex(i);
        emit list->activated(i);
    }
    // Symmetry is switched on before the binding, so the window finds a group and enabled controls
    // when it first reads the molecule. With a shift of 0.004 the strict group is Cs and C2v is
    // within the default tolerance of 0.01.
    void BindWithSymmetry(double hydrogenShift)
    {
        PlaceWater(m_molecule, hydrogenShift);
        m_molecule.SetPointGroupSymmetry(true);
        m_dialog.SetMolecule(&m_molecule);
    }

    // Declared ahead of the window so that it is in place for the window's whole life,
    // construction and destruction included. Tests that expect no question or message check that
    // Asked() is empty.
    testsupport::ScopedModalAnswers m_answers;
    testsupport::ScopedMessageCapture m_quiet;
    // Members are destroyed in reverse order, so the window goes first while the molecule it may
    // be bound to still exists. Swapping these two would make every bound test end with the
    // molecule dying under the window.
    CMolecule m_molecule;
    CPointGroupDialog m_dialog{nullptr, "Point Group Dialog"};
};

TEST_F(PointGroupDialogTest, IsADialogFrameWhoseCaptionEndsInItsTitle)
{
    const Qt::WindowFlags flags = m_dialog.windowFlags();
    // The window type shares its bits with the hints, so it has to be masked out before it is
    // compared. Testing the Dialog bit alone would also match other types that contain it.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Point Group Symmetry"));
    // The caption is a prefix to the fixed title and is joined without a separator, so a caller
    // has to bring its own. An empty caption gives the bare title again.
    m_dialog.setCaption(QStringLiteral("X"));
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("XPoint Group Symmetry"));
    m_dialog.setCaption(QString());
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Point Group Symmetry"));

    // The seven preset tolerances, the default one shown.
    const QStringList presets = {"Very tight (0.0001)", "Tight (0.001)",       "Default (0.01)",
                                 "Loose (0.1)",         "Very loose (0.3)",    "Awfully loose (0.5)",
                                 "Do you feel lucky? (1.0)"};
    EXPECT_EQ(Tolerances()->stringList(), presets);
    // Index 2 is "Default (0.01)". Other tests choose presets by these positions, for example 0
    // for 0.0001 and 3 for 0.1, so reordering the list changes what they test.
    EXPECT_EQ(Tolerances()->currentIndex(), 2);
    EXPECT_EQ(Modes()->stringList(), QStringList({"None", "All changes"}));
    EXPECT_EQ(Modes()->currentIndex(), 0);
}

TEST_F(PointGroupDialogTest, OkHidesAndHelpAsksForThePage)
{
    QTest::mouseClick(Child<QPushButton>("help_button"), Qt::LeftButton);
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("dialogs/pointgroupsymmetry"));
    // A QPointer turns null when its object is destroyed, which tells a hidden window from a
    // deleted one.
    QPointer<CPointGroupDialog> watched = &m_dialog;
    QTest::mouseClick(Child<QPushButton>("okay_button"), Qt::LeftButton);
    EXPECT_FALSE(m_dialog.isVisible());
    // A deletion requested with deleteLater waits in the event queue, and this test runs no event
    // loop. Delivering those events here makes such a request take effect before the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watched.isNull());
}

TEST_F(PointGroupDialogTest, ATypedToleranceIsKeptAsAnEntryAndTheCandidatesFollowIt)
{
    // Water bent in its plane is Cs strictly and C2v at the default
    // tolerance; at 0.0001 there is nothing higher to offer.
    BindWithSymmetry(0.004);
    ASSERT_EQ(GroupText(), QStringLiteral("Cs"));
    // Entry 0 is 0.0001, far below the 0.004 by which the hydrogen is off, so C2v falls out of
    // reach and the candidate list empties.
    Choose(Tolerances(), 0);
    EXPECT_DOUBLE_EQ(Data()->Tolerance(), 0.0001);
    EXPECT_EQ(Candidates()->count(), 0);
    EXPECT_FALSE(Symmetrize()->isEnabled());

    TypeTolerance(QStringLiteral("0.25"));
    EXPECT_DOUBLE_EQ(Data()->Tolerance(), 0.25);
    // The presets take indices 0 to 6, so a number that matches none of them gets an entry from
    // index 7 on.
    EXPECT_GE(Tolerances()->currentIndex(), CPointGroupDialog::PresetToleranceCount);
    EXPECT_EQ(Tolerances()->currentText(), QStringLiteral("0.25"));
    EXPECT_TRUE(Candidates()->stringList().contains(QStringLiteral("C2v")));
    EXPECT_TRUE(Symmetrize()->isEnabled());

    // A preset's own text takes the preset and leaves no entry of its own.
    TypeTolerance(QStringLiteral("Loose (0.1)"));
    EXPECT_DOUBLE_EQ(Data()->Tolerance(), 0.1);
    EXPECT_EQ(Tolerances()->currentIndex(), 3);
    // findText returns the first match, so 3 shows that the text is the preset's own. The count
    // below shows that no second copy follows it: seven presets and the earlier 0.25 make eight.
    EXPECT_EQ(Tolerances()->findText(QStringLiteral("Loose (0.1)")), 3);
    EXPECT_EQ(Tolerances()->count(), CPointGroupDialog::PresetToleranceCount + 1);

    // A typed number of a preset shows the preset; the typed entry stays.
    TypeTolerance(QStringLiteral("0.01"));
    EXPECT_DOUBLE_EQ(Data()->Tolerance(), 0.01);
    EXPECT_EQ(Tolerances()->currentIndex(), 2);
    // The typed text "0.01" differs from the preset's text "Default (0.01)", so it is found as an
    // entry behind the presets although the preset is the one shown.
    EXPECT_GE(Tolerances()->findText(QStringLiteral("0.01")), CPointGroupDialog::PresetToleranceCount);
}

class RefusedTolerance : public PointGroupDialogTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(RefusedTolerance, KeepsTheToleranceAndShowsItsEntryAgain)
{
    BindWithSymmetry(0.004);
    // The starting tolerance is 0.1 and not the default, so a refusal that fell back to the
    // default instead of keeping the value would be noticed.
    Choose(Tolerances(), 3);
    ASSERT_DOUBLE_EQ(Data()->Tolerance(), 0.1);
    const QStringList candidates = Candidates()->stringList();

    TypeTolerance(QString::fromLatin1(GetParam()));
    EXPECT_DOUBLE_EQ(Data()->Tolerance(), 0.1);
    EXPECT_EQ(Tolerances()->currentIndex(), 3);
    // The candidates depend on the tolerance, so an unchanged list shows that the refused text did
    // not reach the search either.
    EXPECT_EQ(Candidates()->stringList(), candidates);
}

// The texts cover different ways to fail: zero and a negative number, the two non-finite words
// that number parsers commonly accept, a number too large for a double, and a word that is no
// number although a preset's text begins with it.
INSTANTIATE_TEST_SUITE_P(NotAFiniteNumberAboveZero, RefusedTolerance,
                         ::testing::Values("0", "-1", "nan", "inf", "1e400", "tight"));

TEST_F(PointGroupDialogTest, DeletingFromTheOpenListKeepsThePresetsAndTheToleranceShown)
{
    BindWithSymmetry(0.004);
    Choose(Tolerances(), 3);
    const QStringList presets = Tolerances()->stringList();
    // Makes the given row current in the popup's list and presses Delete there, as a user would
    // with the list open. Tolerances() is asked afresh each time, so the row refers to the list as
    // it stands at that moment.
    const auto deleteRow = [this](int row) {
        TListBox* popup = Tolerances()->listBox();
        popup->setCurrentIndex(Tolerances()->model()->index(row, 0));
        QTest::keyClick(popup, Qt::Key_Delete);
    };

    // A preset deleted from the list comes back in its place.
    deleteRow(1);
    // The whole list is compared, so the deleted "Tight (0.001)" has to return at index 1 and not
    // at the end.
    EXPECT_EQ(Tolerances()->stringList(), presets);
    EXPECT_EQ(Tolerances()->currentText(), QStringLiteral("Loose (0.1)"));
    // Checks that positions and values still agree after the deletion. Had row 1 stayed away,
    // index 2 would be "Loose (0.1)" and would give 0.1 instead of 0.01, and index 6 would no
    // longer exist.
    Choose(Tolerances(), 2);
    EXPECT_DOUBLE_EQ(Data()->Tolerance(), 0.01);
    Choose(Tolerances(), 6);
    EXPECT_DOUBLE_EQ(Data()->Tolerance(), 1.0);

    // The entry shown goes: the list shows the tolerance still in force.
    TypeTolerance(QStringLiteral("0.25"));
    // The row deleted here is the current one and lies behind the presets. Removing an entry is
    // not a choice of another tolerance, so the model keeps 0.25 and the text has to follow the
    // model.
    deleteRow(Tolerances()->currentIndex());
    EXPECT_DOUBLE_EQ(Data()->Tolerance(), 0.25);
    EXPECT_EQ(Tolerances()->currentText(), QStringLiteral("0.25"));
}

// A tolerance as the molecule stores it and how the list has to show it. The value 0.3 + 1e-13
// still counts as the 0.3 preset, so the match allows for rounding, while 0.25 lies between
// presets and needs an entry of its own.
struct StoredTolerance
{
    double tolerance;
    const char* shown;
    // True when no preset matches, in which case the list holds eight entries after binding
    // instead of seven.
    bool appended;
};

class StoredToleranceShown : public PointGroupDialogTest, public ::testing::WithParamInterface<StoredTolerance>
{
};

TEST_P(StoredToleranceShown, BindingShowsThePresetOrAppendsTheNumber)
{
    PlaceWater(m_molecule, 0.0);
    m_molecule.SetPointGroupSymmetry(true);
    // Set before the window is bound, so the entry comes from reading the molecule and not from a
    // signal about a change.
    Data()->SetTolerance(GetParam().tolerance);
    m_dialog.SetMolecule(&m_molecule);
    EXPECT_EQ(Tolerances()->currentText(), QString::fromLatin1(GetParam().shown));
    EXPECT_EQ(Tolerances()->count(), CPointGroupDialog::PresetToleranceCount + (GetParam().appended ? 1 : 0));
    // Binding again finds the appended entry instead of adding another.
    m_dialog.SetMolecule(&m_molecule);
    EXPECT_EQ(Tolerances()->count(), CPointGroupDialog::PresetToleranceCount + (GetParam().appended ? 1 : 0));
}

// Appended numbers have 8 significant digits in the shorter of plain and
// exponent notation.
INSTANTIATE_TEST_SUITE_P(Tolerances, StoredToleranceShown,
                         ::testing::Values(StoredTolerance{0.25, "0.25", true},
                                           StoredTolerance{0.00001, "1e-05", true},
                                           StoredTolerance{0.123456789, "0.12345679", true},
                                           StoredTolerance{0.3 + 1e-13, "Very loose (0.3)", false},
                                           StoredTolerance{1.0, "Do you feel lucky? (1.0)", false}));

TEST_F(PointGroupDialogTest, SymmetryOffLeavesOnlyTheSwitchAndOnShowsTheStoredChoices)
{
    PlaceWater(m_molecule, 0.0);
    // Each stored choice is set to something other than what the switched-off window shows: the
    // three flags are on, the tolerance is 0.1 against 0.01 and the mode is 1 against "None". A
    // window that showed stored values while symmetry is off would fail on them.
    m_molecule.SetAlwaysTrackPointGroup(true);
    m_molecule.SetIgnoreDummyAtoms(true);
    m_molecule.SetRebondAfterSymmetrizing(true);
    Data()->SetTolerance(0.1);
    Data()->SetConstraintMode(1);
    m_dialog.SetMolecule(&m_molecule);

    // Used twice, before symmetry is first switched on and after it is switched off, so both ways
    // into the off state have to look the same.
    const auto expectOff = [this]() {
        EXPECT_FALSE(Box("pgsymm_enabled")->isChecked());
        EXPECT_TRUE(GroupText().isEmpty());
        EXPECT_FALSE(Subgroups()->isEnabled());
        EXPECT_EQ(Subgroups()->count(), 0);
        EXPECT_FALSE(Tolerances()->isEnabled());
        EXPECT_EQ(Tolerances()->currentText(), QStringLiteral("Default (0.01)"));
        EXPECT_FALSE(Modes()->isEnabled());
        EXPECT_EQ(Modes()->currentText(), QStringLiteral("None"));
        EXPECT_FALSE(Candidates()->isEnabled());
        EXPECT_FALSE(Symmetrize()->isEnabled());
        for (const char* name : {"always_track", "ignore_dummies", "rebond_after_symmetrizing"}) {
            EXPECT_FALSE(Box(name)->isChecked()) << name;
            EXPECT_FALSE(Box(name)->isEnabled()) << name;
        }
    };
    expectOff();

    QTest::mouseClick(Box("pgsymm_enabled"), Qt::LeftButton);
    EXPECT_TRUE(m_molecule.PointGroupEnabled());
    EXPECT_EQ(GroupText(), QStringLiteral("C2v"));
    // 75 is the value of QFont::Bold on the weight scale from 0 to 99.
    EXPECT_EQ(Child<QLabel>("current_group")->font().weight(), 75);
    EXPECT_TRUE(Subgroups()->isEnabled());
    // The list repeats the subgroup names of the group's record in the same order, which is what
    // lets the stored subgroup index serve as the list index below.
    EXPECT_EQ(Subgroups()->stringList(), Data()->GroupRecord()->SubgroupNames());
    EXPECT_EQ(Subgroups()->currentIndex(), Data()->SubgroupIndex());
    EXPECT_EQ(Tolerances()->currentText(), QStringLiteral("Loose (0.1)"));
    EXPECT_EQ(Modes()->currentText(), QStringLiteral("All changes"));
    for (const char* name : {"always_track", "ignore_dummies", "rebond_after_symmetrizing"}) {
        EXPECT_TRUE(Box(name)->isChecked()) << name;
        EXPECT_TRUE(Box(name)->isEnabled()) << name;
    }

    // Off again: the stored choices are only hidden, not changed.
    QTest::mouseClick(Box("pgsymm_enabled"), Qt::LeftButton);
    EXPECT_FALSE(m_molecule.PointGroupEnabled());
    expectOff();
    // Read from the molecule, because the list shows "Default (0.01)" at this point whatever is
    // stored.
    EXPECT_DOUBLE_EQ(Data()->Tolerance(), 0.1);
    EXPECT_EQ(Data()->ConstraintMode(), 1);
}

TEST_F(PointGroupDialogTest, SymmetrizingTakesTheCandidateUsesTheListUpAndRecordsAnUndoStep)
{
    // Exact water offers nothing higher.
    BindWithSymmetry(0.0);
    EXPECT_EQ(Candidates()->count(), 0);
    EXPECT_FALSE(Symmetrize()->isEnabled());

    // Places the water anew and binds the same molecule again, so the window has to read it afresh
    // even though the pointer has not changed.
    BindWithSymmetry(0.004);
    ASSERT_EQ(Candidates()->currentText(), QStringLiteral("C2v"));
    ASSERT_TRUE(Symmetrize()->isEnabled());
    // Counted after the binding, so the difference below comes from the click alone.
    const int undoSteps = m_molecule.UndoCount();
    QTest::mouseClick(Symmetrize(), Qt::LeftButton);

    EXPECT_EQ(GroupText(), QStringLiteral("C2v"));
    EXPECT_EQ(Candidates()->count(), 0);
    EXPECT_FALSE(Symmetrize()->isEnabled());
    EXPECT_EQ(m_molecule.UndoCount(), undoSteps + 1);
    // The hydrogens are mirror images across the two-fold axis (z).
    const double* h1 = m_molecule.GetAtomList()->AtomAt(1)->Position();
    const double* h2 = m_molecule.GetAtomList()->AtomAt(2)->Position();
    // Symmetrising also turns and moves the molecule into the group's own orientation, although it
    // was placed askew. A half turn about z takes (x, y, z) to (-x, -y, z), and that is what the
    // three comparisons test.
    EXPECT_NEAR(h2[0], -h1[0], 1e-10);
    EXPECT_NEAR(h2[1], -h1[1], 1e-10);
    EXPECT_NEAR(h2[2], h1[2], 1e-10);
    EXPECT_TRUE(m_answers.Asked().empty());
}

TEST_F(PointGroupDialogTest, SymmetrizeTakesTheShownCandidateAfterTheListShrank)
{
    // Ammonia with one hydrogen moved off every mirror plane: no symmetry
    // strictly, C3v and its subgroups offered at the default tolerance.
    const double axis[3] = {0.3, -1, 0.6};
    const double shift[3] = {1.5, 2.0, -0.7};
    // The shift in z alone breaks the three-fold axis but keeps the mirror plane through this
    // hydrogen, and the shift in x breaks that plane too. So place(0.003) gives C1 and place(0.0)
    // gives Cs; neither is C3v strictly.
    auto place = [&](double offPlane) {
        Sites sites = Ammonia();
        sites[1].x += offPlane;
        sites[1].z += 0.004;
        Place(m_molecule, sites, RotationMatrix(axis, 35), shift);
    };
    place(0.003);
    m_molecule.SetPointGroupSymmetry(true);
    m_dialog.SetMolecule(&m_molecule);
    ASSERT_EQ(GroupText(), QStringLiteral("C1"));
    const int offered = Candidates()->count();
    ASSERT_GE(offered, 3);
    ASSERT_EQ(Candidates()->itemText(0), QStringLiteral("C3v"));
    // The last entry is chosen on purpose: once the list is shorter, its index lies past the end.
    // With at least three groups offered it is 2 or more.
    Choose(Candidates(), offered - 1);

    // Back on its mirror plane the molecule is Cs: fewer groups above it
    // are offered, and the list shows the first, C3v.
    place(0.0);
    // Moving the atoms is not enough; the update finds the group again and brings the window's
    // lists up to date.
    m_molecule.Update(false);
    ASSERT_EQ(GroupText(), QStringLiteral("Cs"));
    ASSERT_LT(Candidates()->count(), offered);
    ASSERT_EQ(Candidates()->currentText(), QStringLiteral("C3v"));
    // The button has to act on the entry shown now. Going by the index chosen earlier would reach
    // beyond the shortened list.
    QTest::mouseClick(Symmetrize(), Qt::LeftButton);
    EXPECT_EQ(GroupText(), QStringLiteral("C3v"));
    EXPECT_EQ(CPointGroup::GroupName(Data()->GroupNumber()), QStringLiteral("C3v"));
}

TEST_F(PointGroupDialogTest, ChoosingASubgroupSymmetrizesToItAndC1LiftsTheConstraint)
{
    // Off C2v by less than the strict tolerance: found as C2v, not exact.
    BindWithSymmetry(0.00005);
    ASSERT_EQ(GroupText(), QStringLiteral("C2v"));
    const QStringList names = Subgroups()->stringList();
    // The list runs from the group itself down to C1, so entry 0 asks for the full symmetry and
    // the last entry for none.
    ASSERT_EQ(names.first(), QStringLiteral("C2v"));
    ASSERT_EQ(names.last(), QStringLiteral("C1"));
    const int undoSteps = m_molecule.UndoCount();

    // Entry 0 names the group already found, yet choosing it still symmetrises the atoms, records
    // one undo step and puts the constraint in force.
    Choose(Subgroups(), 0);
    EXPECT_EQ(Data()->SubgroupNumber(), Data()->GroupNumber());
    EXPECT_EQ(Subgroups()->currentIndex(), 0);
    EXPECT_EQ(m_molecule.UndoCount(), undoSteps + 1);
    EXPECT_TRUE(m_molecule.PointGroupPropagates(nullptr));
    // Exact C2v in the group's orientation: oxygen on the axis, the
    // hydrogens images of each other.
    const double* o = m_molecule.GetAtomList()->AtomAt(0)->Position();
    const double* h1 = m_molecule.GetAtomList()->AtomAt(1)->Position();
    const double* h2 = m_molecule.GetAtomList()->AtomAt(2)->Position();
    EXPECT_NEAR(o[0], 0, 1e-10);
    EXPECT_NEAR(o[1], 0, 1e-10);
    EXPECT_NEAR(h2[0], -h1[0], 1e-10);
    EXPECT_NEAR(h2[1], -h1[1], 1e-10);
    EXPECT_NEAR(h2[2], h1[2], 1e-10);

    Choose(Subgroups(), names.size() - 1);
    // C1 has group number 1. It asks nothing of the atoms, so symmetry no longer propagates and no
    // message appears.
    EXPECT_EQ(Data()->SubgroupNumber(), 1);
    EXPECT_EQ(Subgroups()->currentIndex(), names.size() - 1);
    EXPECT_FALSE(m_molecule.PointGroupPropagates(nullptr));
    EXPECT_TRUE(m_answers.Asked().empty());
}

// Pairs a check box, by object name, with a function that reads the molecule flag it stands for,
// so that one test body serves all three options.
struct OptionCase
{
    const char* box;
    std::function<bool(const CMolecule&)> flag;
};

class OptionBoxes : public PointGroupDialogTest, public ::testing::WithParamInterface<OptionCase>
{
};

TEST_P(OptionBoxes, SetTheMoleculesFlagOnlyWhileBound)
{
    BindWithSymmetry(0.0);
    QCheckBox* box = Box(GetParam().box);
    // The boxes start unchecked, so the first click has to set the flag and the second to clear
    // it.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(GetParam().flag(m_molecule));
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(GetParam().flag(m_molecule));

    m_dialog.SetMolecule(nullptr);
    // The flag is off and the box unchecked here, so a click that still reached the molecule would
    // turn the flag on and be seen.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(GetParam().flag(m_molecule));
}

INSTANTIATE_TEST_SUITE_P(
    Options, OptionBoxes,
    ::testing::Values(
        OptionCase{"always_track", [](const CMolecule& m) { return m.AlwaysTrackPointGroup(); }},
        OptionCase{"ignore_dummies", [](const CMolecule& m) { return m.IgnoreDummiesForPointGroup(); }},
        OptionCase{"rebond_after_symmetrizing", [](const CMolecule& m) { return m.RebondAfterSymmetrize(); }}));

TEST_F(PointGroupDialogTest, UnboundTheControlsChangeOnlyTheWindowsOwnData)
{
    BindWithSymmetry(0.004);
    Choose(Modes(), 1);
    m_dialog.SetMolecule(nullptr);
    EXPECT_EQ(m_dialog.Molecule(), nullptr);
    // Without a molecule the window edits data of its own, and the controls write there. The check
    // below makes sure that this is not still the molecule's object.
    CPointGroupData* own = m_dialog.ShownData();
    ASSERT_NE(own, Data());
    // The controls keep the molecule's last state.
    EXPECT_EQ(GroupText(), QStringLiteral("Cs"));
    EXPECT_TRUE(Candidates()->isEnabled());

    CPointGroupData before;
    // Taken after the unbinding, so each difference found later comes from the controls used
    // below.
    before = *Data();
    TypeTolerance(QStringLiteral("0.25"));
    EXPECT_DOUBLE_EQ(own->Tolerance(), 0.25);
    EXPECT_EQ(Tolerances()->currentText(), QStringLiteral("0.25"));
    Choose(Modes(), 0);
    EXPECT_EQ(own->ConstraintMode(), 0);
    // For a bound molecule these three actions could move atoms or change the chosen subgroup.
    // Here there is no molecule to act on, and the comparison that follows shows that the old one
    // is untouched.
    Choose(Subgroups(), 1);
    Choose(Candidates(), 0);
    QTest::mouseClick(Symmetrize(), Qt::LeftButton);
    EXPECT_TRUE(*Data() == before);
    EXPECT_EQ(Data()->ConstraintMode(), 1);
    EXPECT_DOUBLE_EQ(Data()->Tolerance(), 0.01);

    // The box still shows the molecule's last state, checked, so this click clears it while the
    // molecule keeps its symmetry.
    QTest::mouseClick(Box("pgsymm_enabled"), Qt::LeftButton);
    EXPECT_TRUE(m_molecule.PointGroupEnabled());
    EXPECT_FALSE(Box("pgsymm_enabled")->isChecked()); // only the box itself changed
}

TEST_F(PointGroupDialogTest, ADeletedMoleculeUnbindsTheWindow)
{
    // Created on the heap so that it can be destroyed while the window lives on; the fixture's
    // molecule outlives the window.
    auto molecule = std::make_unique<CMolecule>();
    PlaceWater(*molecule, 0.0);
    molecule->SetPointGroupSymmetry(true);
    m_dialog.SetMolecule(molecule.get());
    // The window works directly on the molecule's data at this point, so a pointer kept past the
    // deletion would dangle.
    ASSERT_EQ(m_dialog.ShownData(), molecule->GetPointGroupData());
    molecule.reset();

    EXPECT_EQ(m_dialog.Molecule(), nullptr);
    ASSERT_NE(m_dialog.ShownData(), nullptr);
    TypeTolerance(QStringLiteral("0.2"));
    EXPECT_DOUBLE_EQ(m_dialog.ShownData()->Tolerance(), 0.2);
    // Nothing is compared after these last actions. They use controls that acted on the molecule
    // before and have to run through without reaching for it.
    Choose(Subgroups(), 0);
    QTest::mouseClick(Symmetrize(), Qt::LeftButton);
    QTest::mouseClick(Box("ignore_dummies"), Qt::LeftButton);
}

} // namespace
