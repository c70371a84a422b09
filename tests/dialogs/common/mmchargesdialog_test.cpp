// The atom list editor's MM charges dialog, run from the Edit menu: what each
// target and action leaves in the atoms' MM charges and their sources, the
// status text, the undo step, which result actions are offered, the caption
// and the help page.

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/common/mmchargesdialog.h"
#include "dialogs/tables/table.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "tablesupport.h"
#include "testsupport.h"
#include "utils/widgets/combobox.h"

#include <QAction>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// HUGE_VAL compares equal to itself, so whole vectors that hold empty charges can be checked with
// EXPECT_EQ; a NaN marker would make each such comparison fail.
constexpr double None = HUGE_VAL;

// Water (O, H, H) and a lone carbon. Each atom's result charges: Mulliken
// for all, ESP for all but the oxygen, NBO for all.
class MMCharges : public ::testing::Test
{
protected:
    // The body runs before the members are destroyed, so the settings are saved while store and
    // editor are both still there.
    ~MMCharges() override { CAtomListEditor::SaveSettings(); }

    // The molecule as read from a result whose record says which kinds of
    // charges it holds; without flags it has no result record at all.
    void Bind(std::vector<bool CResultData::*> kinds = {}, bool withResult = true)
    {
        // The hydrogens lie about 0.957 from the oxygen, for the second one sqrt(0.24² + 0.9266²).
        // The carbon sits 6.0 out on the x axis, far from any bond to the water, so it belongs to
        // no molecule that a charge set could recognise.
        CAtomList atoms;
        atoms.Reset(4);
        atoms.AtomAt(0)->Set(8, 0.0, 0.0, 0.0);
        atoms.AtomAt(1)->Set(1, 0.9572, 0.0, 0.0);
        atoms.AtomAt(2)->Set(1, -0.24, 0.9266, 0.0);
        atoms.AtomAt(3)->Set(6, 6.0, 0.0, 0.0);
        const double mulliken[] = { 0.1, 0.2, 0.3, 0.4 };
        // The oxygen's missing ESP charge is deliberate data: the selected-atoms ESP case expects
        // that gap to be copied over the oxygen's own -0.8.
        const double esp[] = { None, 0.5, 0.6, 0.7 };
        const double nbo[] = { 0.11, 0.21, 0.31, 0.41 };
        for (int i = 0; i < 4; ++i) {
            CMMData charges;
            charges.SetCharge(CMMData::Mulliken, mulliken[i]);
            charges.SetCharge(CMMData::ESP, esp[i]);
            // What the dialog calls NBO charges lives in the NPA slot, which is why the NBO case
            // expects 0.31 for atom 2.
            charges.SetCharge(CMMData::NPA, nbo[i]);
            atoms.AtomAt(i)->SetMMData(charges);
        }
        atoms.RenumberTags();
        if (withResult) {
            auto* result = new CResultData();
            // The result gets its own copy, because atoms is a local list that ends with this
            // function.
            result->atomList = std::make_unique<CAtomList>(atoms);
            // Each entry points to a bool member of CResultData, so a test names the flags it
            // wants set and the others keep their initial value.
            for (bool CResultData::*kind : kinds)
                result->*kind = true;
            molecule.SetResultData(result, false, true);
        } else {
            molecule.AssignAtomList(&atoms, false);
        }
        molecule.Update(false);
        editor.SetMolecule(&molecule);
        editor.show();
    }
    // The user's own MM charges, none for the second hydrogen.
    void SetUserCharges(double secondHydrogen = None)
    {
        // Entry 2 is the second hydrogen. With the default None it is the one uncharged atom,
        // which the cases for uncharged atoms rely on.
        const double charges[] = { -0.8, 0.4, secondHydrogen, 0.05 };
        for (int i = 0; i < 4; ++i)
            List().AtomAt(i)->SetMMCharge(charges[i], CAtom::ChargeExplicit, false);
        molecule.Update(false);
        // Setting the charges above must not count as a modification, or IsModified() after a run
        // would say nothing about the dialog itself.
        molecule.SetModified(false, false);
    }
    // The list is asked for anew on each call, so no reference to it is kept across a dialog run
    // or an update.
    CAtomList& List() { return *molecule.GetAtomList(); }
    std::vector<double> Charges()
    {
        std::vector<double> charges;
        for (int i = 0; i < List().Count(); ++i)
            charges.push_back(List().AtomAt(i)->GetMMCharge());
        return charges;
    }
    std::vector<int> Sources()
    {
        std::vector<int> sources;
        for (int i = 0; i < List().Count(); ++i)
            sources.push_back(List().AtomAt(i)->GetChargeSource());
        return sources;
    }
    // Opens the dialog from the Edit menu, lets choose set it up, presses Ok.
    void Run(const std::function<void(CMMChargesDialog&)>& choose)
    {
        // With the old message gone, an empty status text after the run shows that the dialog
        // wrote none, as the add-row case expects.
        editor.statusBar()->clearMessage();
        testsupport::ScopedModalAnswers modal({ QDialog::Accepted });
        // The inspector has to be in place before the menu item is triggered, since it acts while
        // the dialog is open. A fatal assertion inside it leaves only the lambda, not Run or the
        // test.
        modal.SetInspector([&](QDialog& shown) {
            auto* dialog = qobject_cast<CMMChargesDialog*>(&shown);
            ASSERT_NE(dialog, nullptr);
            caption = dialog->windowTitle();
            choose(*dialog);
            // The real button is clicked after choose has set the boxes, so the dialog's own Ok
            // handling does the work. The result is read straight afterwards to show that the
            // click itself accepted the dialog.
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
        });
        editor.EditItem(CAtomListEditor::MMChargesItem)->trigger();
        // Exactly one dialog must have come up. Without this check a menu item that opens nothing
        // would skip the expectations in the inspector unnoticed.
        ASSERT_EQ(modal.Asked().size(), 1u);
    }
    // Both arguments are positions in the combo boxes, so plain numbers serve for actions as well
    // as the dialog's named constants.
    void Run(int target, int action)
    {
        Run([=](CMMChargesDialog& dialog) {
            dialog.TargetBox()->setCurrentIndex(target);
            dialog.ActionBox()->setCurrentIndex(action);
        });
    }

    // The settings store and the message capture come before the molecule and the editor, so they
    // exist before those are built and outlast them on destruction.
    testsupport::ScopedSettingsStore store;
    testsupport::ScopedMessageCapture quiet;
    CMolecule molecule;
    CAtomListEditor editor{ nullptr, "atom_list_editor", true };
    QString caption;
};

TEST_F(MMCharges, OkAtOnceClearsEveryChargeForGood)
{
    Bind();
    SetUserCharges(0.3);
    // Counted after the user's charges are set, so the difference checked below belongs to the
    // dialog run alone.
    const int steps = molecule.UndoCount();
    // Nothing is chosen, so this checks the defaults as well: all atoms as the target and clearing
    // as the action.
    Run([](CMMChargesDialog&) {});
    EXPECT_EQ(caption, QStringLiteral("ALE - MM Charges"));
    EXPECT_EQ(Charges(), std::vector<double>(4, None));
    // A cleared atom is not the same as one that never had a charge: its charge is empty, yet its
    // source says the user made it so. That source is what keeps the next update from filling it
    // in again.
    EXPECT_EQ(Sources(), std::vector<int>(4, CAtom::ChargeExplicit));
    EXPECT_EQ(editor.statusBar()->currentMessage(), QStringLiteral("Clearing MM charges of all atoms"));
    EXPECT_EQ(molecule.UndoCount(), steps + 1);
    EXPECT_TRUE(molecule.IsModified());
    // The automatic assignment passes over the user's empty charges.
    molecule.Update(false);
    EXPECT_EQ(Charges(), std::vector<double>(4, None));
}

TEST_F(MMCharges, AMBER94AfterClearGivesTheRecognisedAtomsTheirChargesBack)
{
    Bind();
    // Clearing first leaves all four atoms with an explicit empty charge, so the values checked
    // below can only come from the AMBER94 run.
    Run(CMMChargesDialog::AllAtoms, CMMChargesDialog::ClearAction);
    Run(CMMChargesDialog::AllAtoms, CMMChargesDialog::AMBER94Action);
    // The water gets -0.834 and twice 0.417, which adds up to zero. The lone carbon is not
    // recognised: it stays empty and its source falls from explicit back to none.
    EXPECT_EQ(Charges(), (std::vector<double>{ -0.834, 0.417, 0.417, None }));
    EXPECT_EQ(Sources(), (std::vector<int>{ CAtom::ChargeAssigned, CAtom::ChargeAssigned, CAtom::ChargeAssigned,
                                            CAtom::NoChargeSource }));
    EXPECT_EQ(editor.statusBar()->currentMessage(),
              QStringLiteral("Assigning AMBER94 charges to MM charges for all atoms"));
}

struct ChargeCase
{
    const char* name;
    int target;
    int action;
    std::vector<int> rows; // 4 is the add row
    double secondHydrogen; // its MM charge before: None leaves it uncharged
    std::vector<double> charges;
    const char* status;
    // Undo steps the run adds, 0 or 1. It also tells whether the molecule must count as modified.
    int steps;
};

class Targets : public MMCharges, public ::testing::WithParamInterface<ChargeCase>
{
};

TEST_P(Targets, ChangeTheChosenAtoms)
{
    const ChargeCase& c = GetParam();
    // No kind flag is set here. The action is picked by setCurrentIndex, and the expected values
    // are the per-atom charges that Bind stored, whatever the dialog would offer a user.
    Bind();
    SetUserCharges(c.secondHydrogen);
    const std::vector<int> sourcesBefore = Sources();
    // The rows must be selected before Run, because the dialog is opened, set up and confirmed
    // within that one call.
    testsupport::SelectRows(editor.Table(), c.rows);
    const int steps = molecule.UndoCount();
    Run(c.target, c.action);
    EXPECT_EQ(Charges(), c.charges);
    EXPECT_EQ(editor.statusBar()->currentMessage(), QString::fromLatin1(c.status));
    EXPECT_EQ(molecule.UndoCount(), steps + c.steps);
    EXPECT_EQ(molecule.IsModified(), c.steps > 0);
    // Every charge a result or Clear sets is the user's; untouched ones keep their source.
    if (c.steps == 0)
        EXPECT_EQ(Sources(), sourcesBefore);
    else
        EXPECT_EQ(Sources(), std::vector<int>(4, CAtom::ChargeExplicit));
}

using Dialog = CMMChargesDialog;
// Actions 2, 4 and 5 are Mulliken, ESP and NBO. ESP on rows 0 and 3 turns the oxygen's -0.8 into
// None and the carbon's 0.05 into 0.7, while the hydrogens keep 0.4 and None. NBO on uncharged
// atoms touches only atom 2, which becomes 0.31. A selection of all four rows reports "all atoms",
// one that includes the add row does nothing, and a target without matching atoms still costs an
// undo step.
INSTANTIATE_TEST_SUITE_P(
    Cases, Targets,
    ::testing::Values(
        ChargeCase{ "AllMulliken", Dialog::AllAtoms, 2, {}, None, { 0.1, 0.2, 0.3, 0.4 },
                    "Assigning Mulliken charges to MM charges for all atoms", 1 },
        ChargeCase{ "SelectedESPWithoutOneAtomsCharge", Dialog::SelectedAtoms, 4, { 0, 3 }, None,
                    { None, 0.4, None, 0.7 }, "Assigning ESP charges to MM charges for selected atoms", 1 },
        ChargeCase{ "SelectedEveryRowRunsTheAllSlot", Dialog::SelectedAtoms, Dialog::ClearAction, { 0, 1, 2, 3 },
                    0.3, { None, None, None, None }, "Clearing MM charges of all atoms", 1 },
        ChargeCase{ "SelectedWithTheAddRowChangesNothing", Dialog::SelectedAtoms, Dialog::ClearAction, { 0, 4 },
                    None, { -0.8, 0.4, None, 0.05 }, "", 0 },
        ChargeCase{ "UnchargedNBO", Dialog::UnchargedAtoms, 5, {}, None, { -0.8, 0.4, 0.31, 0.05 },
                    "Assigning NBO charges to MM charges for uncharged atoms", 1 },
        ChargeCase{ "UnchargedWithNoneEmptyStillTakesAStep", Dialog::UnchargedAtoms, Dialog::ClearAction, {}, 0.3,
                    { -0.8, 0.4, 0.3, 0.05 }, "Clearing MM charges for uncharged atoms", 1 }),
    [](const ::testing::TestParamInfo<ChargeCase>& info) { return std::string(info.param.name); });

struct OfferCase
{
    const char* name;
    bool withResult;
    std::vector<bool CResultData::*> kinds;
    std::vector<bool> selectable; // items 0 to 6
};

class Offers : public MMCharges, public ::testing::WithParamInterface<OfferCase>
{
};

TEST_P(Offers, EnableTheResultActionsWhoseChargesWereRead)
{
    const OfferCase& c = GetParam();
    Bind(c.kinds, c.withResult);
    // The dialog is built but not run: which actions can be selected is already settled after
    // construction.
    CMMChargesDialog dialog(&editor, &molecule);
    std::vector<bool> selectable;
    for (int i = 0; i < dialog.ActionBox()->count(); ++i)
        selectable.push_back(dialog.ActionBox()->isSelectable(i));
    // Comparing whole vectors also fixes the number of items at seven.
    EXPECT_EQ(selectable, c.selectable);
}

// Items 0 and 1 need no result and stay open in all three cases. The Mulliken flag opens item 2,
// the NBO flag item 5 and the AIM flag item 6, each without affecting its neighbours.
INSTANTIATE_TEST_SUITE_P(
    Cases, Offers,
    ::testing::Values(
        OfferCase{ "NoResultRecord", false, {}, { true, true, false, false, false, false, false } },
        OfferCase{ "MullikenOnly", true, { &CResultData::hasMullikenCharges },
                   { true, true, true, false, false, false, false } },
        OfferCase{ "NBOAndAIM", true, { &CResultData::hasNBOCharges, &CResultData::hasAIMCharges },
                   { true, true, false, false, false, true, true } }),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST_F(MMCharges, CaptionFollowsTheEditors)
{
    // The caption does not depend on a molecule, so none is given.
    CMMChargesDialog dialog(&editor, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ALE - MM Charges"));
    EXPECT_EQ(dialog.ActionBox()->itemText(5), QStringLiteral("Assign NBO Charges"));
    // The editor's full name at the end is shortened to "ALE" and the text before it is kept. An
    // empty caption, tried next, drops the prefix and its separator altogether.
    dialog.setCaption(QStringLiteral("water.kjf - Atom List Editor"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("water.kjf - ALE - MM Charges"));
    dialog.setCaption(QString());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("MM Charges"));
}

TEST_F(MMCharges, CancelAndHelpChangeNothing)
{
    Bind();
    SetUserCharges();
    const int steps = molecule.UndoCount();
    CMMChargesDialog dialog(&editor, &molecule);
    QTest::mouseClick(dialog.HelpButton(), Qt::LeftButton);
    // The help window is looked up as a child of the dialog. Opening it must leave the dialog
    // usable, since Cancel is clicked next on the same object.
    auto* help = dialog.findChild<CHelpDialog*>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->RequestedPage(), QStringLiteral("dialogs/mmcharges"));
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Charges(), (std::vector<double>{ -0.8, 0.4, None, 0.05 }));
    EXPECT_EQ(molecule.UndoCount(), steps);
}

} // namespace
