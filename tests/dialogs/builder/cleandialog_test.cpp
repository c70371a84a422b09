// A molecule's "Clean Function Setup" window: one window per molecule in its
// window group, the modifying flag while it shows, what each way of leaving
// it stores, and a clean-up run started from it.

#include "../../rbuilder/cleansupport.h"

#include "dialogs/builder/cleandata.h"
#include "dialogs/builder/cleandialog.h"
#include "dialogs/builder/cleanwidget.h"
#include "dialogs/common/helpdialog.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/showhidegroup.h"

#include "testsupport.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Flattens the positions to x, y, z per atom, so that a single comparison of two vectors tells
// whether any atom has moved, down to the last bit.
std::vector<double> CleanDialogCoordinates(const CAtomList& list)
{
    std::vector<double> xyz;
    for (int i = 0; i < list.Count(); ++i)
        xyz.insert(xyz.end(), list.AtomAt(i)->Position(), list.AtomAt(i)->Position() + 3);
    return xyz;
}

// Drives the window through its molecule, which makes it and owns it. The store and the message
// capture are declared before the molecule so that they outlast it.
class CleanDialogTest : public ::testing::Test
{
public:
    CCleanDialog* Show()
    {
        molecule->ShowCleanDialog();
        return molecule->CleanDialog();
    }
    // Needs a window that has been shown at least once, as the molecule makes it on demand.
    RInputField* Field(int field) const { return molecule->CleanDialog()->CleanWidget()->InputField(field); }
    // Enters text through key events as a user would. The old text is deleted first, and Return
    // completes the entry.
    void Type(int field, const QString& text) const
    {
        RInputField* input = Field(field);
        input->setFocus();
        input->selectAll();
        input->del();
        QTest::keyClicks(input, text);
        QTest::keyClick(input, Qt::Key_Return);
    }
    // Fetched anew on each call, since a test may replace the molecule. It refers to the live
    // record, so a snapshot has to be a copy.
    CCleanRecord& Record() const { return molecule->GetCleanData()->record; }
    // Lists the messages of the one-argument signal first and then those with the extra int, not
    // in order of time. last() is therefore the newest of the second kind if there is one.
    QStringList Messages() const
    {
        QStringList texts;
        for (const QList<QVariant>& call : held)
            texts << call.at(0).toString();
        for (const QList<QVariant>& call : passing)
            texts << call.at(0).toString();
        return texts;
    }

    testsupport::ScopedSettingsStore store;
    testsupport::ScopedMessageCapture quiet;
    std::unique_ptr<CMolecule> molecule = std::make_unique<CMolecule>();
    // Both spies are bound to the molecule made above. A test that puts another molecule in its
    // place gets no messages from the new one.
    QSignalSpy held{molecule.get(), qOverload<const QString&>(&CMolecule::message)};
    QSignalSpy passing{molecule.get(), qOverload<const QString&, int>(&CMolecule::message)};
};

TEST_F(CleanDialogTest, OneWindowPerMoleculeInItsGroupFlaggingTheMoleculeWhileShown)
{
    // A QPointer becomes null when the window is deleted, which the last check relies on.
    QPointer<CCleanDialog> dialog = Show();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(Show(), dialog.data());
    EXPECT_EQ(dialog->objectName(), QStringLiteral("clean_dialog"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("???? - Clean Function Setup"));
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(dialog->isVisible());
    // FindSlave gives an index, so 0 or more means that the window is in the group.
    EXPECT_GE(molecule->GetWindowGroup()->FindSlave(dialog), 0);
    EXPECT_TRUE(molecule->IsModifying());
    EXPECT_EQ(dialog->CleanWidget()->CleanData(), molecule->GetCleanData());

    // Closing hides the window and takes back the modifying flag but keeps the object; the next
    // Show has to bring back the same one and set the flag again.
    QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(molecule->IsModifying());
    EXPECT_EQ(Show(), dialog.data());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(molecule->IsModifying());

    QTest::mouseClick(dialog->HelpButton(), Qt::LeftButton);
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("dialogs/cleanfunctionsetup"));

    // The window goes with its molecule, before the settings it edits.
    molecule.reset();
    EXPECT_TRUE(dialog.isNull());
}

struct CleanDialogEnding
{
    const char* name;
    // One way of leaving the window, kept as a function so that the same test body serves a button
    // as well as the title bar.
    std::function<void(CCleanDialog&)> leave;
    bool stores; // what was typed reaches the molecule; else the values at the window's making come back
};

class CleanDialogLeaving : public CleanDialogTest, public ::testing::WithParamInterface<CleanDialogEnding>
{
};

TEST_P(CleanDialogLeaving, StoresOrRestoresThenHidesAndReleasesTheMolecule)
{
    // The window keeps a copy of the record when it is made, so 20 is the value that Cancel has to
    // bring back.
    Record().bondWeight = 20.0;
    CCleanDialog* dialog = Show();
    QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
    // Changed after the window was made: not what Cancel returns to.
    Record().bondWeight = 25.0;
    // The field shows 0.04 as "0.0". Writing the shown text back would turn it into 0, so this
    // reveals whether untouched fields are left alone.
    Record().hardAngleWeight = 0.04;
    Show();
    EXPECT_EQ(Field(CCleanWidget::Bond)->text(), QStringLiteral("25.0"));
    Type(CCleanWidget::Bond, QStringLiteral("12.5"));
    Type(CCleanWidget::Tolerance, QStringLiteral("1e-6"));

    GetParam().leave(*dialog);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(molecule->IsModifying());
    if (GetParam().stores) {
        EXPECT_EQ(Record().bondWeight, 12.5);
        EXPECT_EQ(Record().tolerance, 1e-6);
        // Typing the tolerance sets its companions too: the relative one to the same value, the
        // gradient one to a tenth.
        EXPECT_EQ(Record().relativeTolerance, 1e-6);
        EXPECT_DOUBLE_EQ(Record().gradientTolerance, 1e-7);
        // Shown as "0.0" but never edited.
        EXPECT_EQ(Record().hardAngleWeight, 0.04);
    } else {
        // The whole record is compared. Besides the bond weight going from 12.5 past 25 to 20, the
        // hard angle weight must lose its 0.04 and the tolerances return to their defaults.
        CCleanRecord made;
        made.bondWeight = 20.0;
        EXPECT_TRUE(Record() == made);
        EXPECT_EQ(Field(CCleanWidget::Bond)->text(), QStringLiteral("20.0"));
    }
}

// Close and the title bar store what was typed, and only Cancel restores. The last argument names
// each case after its way of leaving, so a failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(
    Ways, CleanDialogLeaving,
    ::testing::Values(
        CleanDialogEnding{"Close", [](CCleanDialog& d) { QTest::mouseClick(d.CloseButton(), Qt::LeftButton); }, true},
        CleanDialogEnding{"TitleBar", [](CCleanDialog& d) { d.close(); }, true},
        CleanDialogEnding{"Cancel", [](CCleanDialog& d) { QTest::mouseClick(d.CancelButton(), Qt::LeftButton); },
                          false}),
    [](const ::testing::TestParamInfo<CleanDialogEnding>& info) { return std::string(info.param.name); });

// Fields left as refilled keep their exact values; an emptied field is
// refused and keeps its value too.
TEST_F(CleanDialogTest, OnlyLookingOrEmptyingAFieldChangesNoValue)
{
    // These values have more digits than their fields show, so a value that was written back from
    // its text would no longer be equal.
    Record().bondWeight = 0.04;
    Record().maximumTime = 7.26;
    Record().tolerance = Record().relativeTolerance = 1.234e-7;
    Record().gradientTolerance = 1.234e-8;
    const CCleanRecord before = Record();
    CCleanDialog* dialog = Show();
    EXPECT_EQ(Field(CCleanWidget::Bond)->text(), QStringLiteral("0.0"));
    QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
    EXPECT_TRUE(Record() == before);

    Show();
    RInputField* bond = Field(CCleanWidget::Bond);
    bond->setFocus();
    bond->selectAll();
    // Return is not pressed, so the window is closed with the empty text still pending in the
    // field.
    bond->del();
    dialog->close();
    EXPECT_TRUE(Record() == before);
    EXPECT_FALSE(molecule->IsModifying());
}

TEST_F(CleanDialogTest, DefaultsAreTheBuiltInValuesWhateverThePreferencesHold)
{
    // The shared record outlives the scoped store, so it is copied here and put back at the end.
    const CCleanRecord shared = CCleanData().record;
    CCleanData preferences;
    preferences.record.bondWeight = 50.0;
    preferences.record.maximumCycles = 300;
    preferences.record.viewUpdates = 2;
    ASSERT_TRUE(preferences.SaveRegData(true));
    // The molecule from the fixture was made before the save; a new one starts with the
    // preferences' 50, 300 and 2.
    molecule = std::make_unique<CMolecule>();
    ASSERT_EQ(Record().bondWeight, 50.0);

    CCleanDialog* dialog = Show();
    QTest::mouseClick(dialog->DefaultsButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    // The button goes to the built-in values, so 30 and 150 come back and not the saved 50 and
    // 300.
    EXPECT_TRUE(Record() == CCleanData::DefaultRecord());
    EXPECT_EQ(Field(CCleanWidget::Bond)->text(), QStringLiteral("30.0"));
    EXPECT_EQ(Field(CCleanWidget::MaxCycles)->text(), QStringLiteral("150"));
    EXPECT_EQ(Field(CCleanWidget::ViewUpdates)->text(), QStringLiteral("15"));

    // The molecule goes first, so that the save which restores the shared record has no open
    // window or settings left to reach.
    molecule.reset();
    CCleanData restore;
    restore.record = shared;
    restore.SaveRegData(true);
}

TEST_F(CleanDialogTest, CleanWithoutAtomsDoesNothing)
{
    // Sets a known mode, so that the check below can tell whether the click has switched it.
    molecule->SetAction(CMolecule::BuildAction, false);
    CCleanDialog* dialog = Show();
    // Drops what was sent while the mode was set and the window shown; only messages from the
    // click count.
    held.clear();
    passing.clear();
    QTest::mouseClick(dialog->CleanButton(), Qt::LeftButton);
    EXPECT_TRUE(Messages().isEmpty()) << qPrintable(Messages().join(QLatin1Char('|')));
    EXPECT_EQ(molecule->CurrentActionMode(), int(CMolecule::BuildAction));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(CleanDialogTest, ARunCleansWithTheTypedValuesAndLeavesTheWindowOpen)
{
    testclean::Ethane(*molecule->GetAtomList(), -50.0);
    CCleanDialog* dialog = Show();
    // Differs from the built-in 150, so the check after the run shows that the typed value was
    // taken over.
    Type(CCleanWidget::MaxCycles, QStringLiteral("400"));
    const std::vector<double> before = CleanDialogCoordinates(*molecule->GetAtomList());
    // The run takes place within the click, which returns when it has ended; the checks need no
    // waiting.
    QTest::mouseClick(dialog->CleanButton(), Qt::LeftButton);

    EXPECT_EQ(Record().maximumCycles, 400);
    EXPECT_NE(CleanDialogCoordinates(*molecule->GetAtomList()), before);
    EXPECT_EQ(passing.size(), 1);
    EXPECT_EQ(Messages().last(), QStringLiteral("Clean completed"));
    EXPECT_TRUE(dialog->isVisible());
    // The end of the run takes back the modifying flag although the window is still open.
    EXPECT_FALSE(molecule->IsModifying());
    EXPECT_TRUE(dialog->CleanButton()->isEnabled());
}

// The window's buttons stay live while a run lets events through: Clean is
// not offered, and leaving the window leaves the run its Cancel.
struct CleanDialogDuringRun
{
    const char* name;
    // Carried out from inside a running clean-up, unlike the ways of leaving tested above.
    std::function<void(CCleanDialog&)> leave;
};

class CleanDialogRun : public CleanDialogTest, public ::testing::WithParamInterface<CleanDialogDuringRun>
{
};

TEST_P(CleanDialogRun, LeavingTheWindowLetsTheViewsCancelStopTheRun)
{
    testclean::Ethane(*molecule->GetAtomList(), -50.0);
    CCleanDialog* dialog = Show();
    const std::vector<double> before = CleanDialogCoordinates(*molecule->GetAtomList());
    // Both flags start at the opposite of what is expected, so the test fails if the timer's
    // function never runs.
    bool cleanOffered = true;
    bool modifyingAfterLeaving = false;
    // A zero timer fires as soon as events are handled, which first happens inside the run started
    // by the click below. The captured locals are still valid then, because that click has not
    // returned.
    QTimer::singleShot(0, dialog, [&] {
        cleanOffered = dialog->CleanButton()->isEnabled();
        GetParam().leave(*dialog);
        // The window has been left, but the run still holds the molecule, so the flag must stay
        // set until the run has ended.
        modifyingAfterLeaving = molecule->IsModifying();
        molecule->CancelClean();
    });
    QTest::mouseClick(dialog->CleanButton(), Qt::LeftButton);

    EXPECT_FALSE(cleanOffered);
    EXPECT_TRUE(modifyingAfterLeaving);
    EXPECT_EQ(Messages().last(), QStringLiteral("Clean canceled"));
    // A cancelled run puts the atoms back exactly where they were; the vectors are compared
    // without any tolerance.
    EXPECT_EQ(CleanDialogCoordinates(*molecule->GetAtomList()), before);
    EXPECT_FALSE(molecule->IsModifying());
    EXPECT_FALSE(dialog->isVisible());
    // Clean is disabled only for the length of the run and must be offered again, even though the
    // window was hidden meanwhile.
    EXPECT_TRUE(dialog->CleanButton()->isEnabled());
}

// Here all three ways, Cancel included, have the same outcome: the window is hidden and the run
// goes on until it is cancelled on the molecule.
INSTANTIATE_TEST_SUITE_P(
    Ways, CleanDialogRun,
    ::testing::Values(
        CleanDialogDuringRun{"Close", [](CCleanDialog& d) { QTest::mouseClick(d.CloseButton(), Qt::LeftButton); }},
        CleanDialogDuringRun{"Cancel", [](CCleanDialog& d) { QTest::mouseClick(d.CancelButton(), Qt::LeftButton); }},
        CleanDialogDuringRun{"TitleBar", [](CCleanDialog& d) { d.close(); }}),
    [](const ::testing::TestParamInfo<CleanDialogDuringRun>& info) { return std::string(info.param.name); });

} // namespace
