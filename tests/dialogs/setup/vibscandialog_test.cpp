// The frequency-reanalysis dialog: its caption and controls, the selection
// text, which isotopologues it offers, what OK hands the checkpoint reader
// (texts, masses, the count of existing sets, the flags) or why it runs
// nothing, the view's waiting message, the running flag and the reopened
// vibration display, and a molecule or view closed while OK lets events run.
#include "../../io/stubutility.h"
#include "../../main/childstub.h"
#include "../../rbuilder/atomlistsupport.h"
#include "dialogs/atomlist/atomtageditor.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/setup/jobdialog.h"
#include "dialogs/setup/vibscandialog.h"
#include "graphics/windows/graphicview.h"
#include "io/connection/connectionfactory.h"
#include "io/engine/connectionkfchk.h"
#include "io/results/resultdata.h"
#include "io/results/vibdata.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs CVibScanDialog against a recording reader and a recording view. The fixture links them: the
// molecule's result record points to the reader, and the dialog gets the view and, through
// SetMolecule, the molecule. OK collects masses, flags and selection, shows the waiting message
// and calls RunVibScan, which notes its arguments and the state around it. The reader then stays
// quiet until a test emits NewVibDataSignal, the end of a run, on which the dialog clears message
// and running flag and reopens the vibration display. The last test uses a real reader and a
// script instead.
const QString Waiting = QStringLiteral("Running vibscan ... please wait ....");

// Exact masses of the most abundant isotopes and of two others (u), from the
// published isotope mass tables.
const double H1 = 1.00782503207;
const double H2 = 2.0141017778;
// Exactly 12 by the definition of the atomic mass unit.
const double C12 = 12.0;
const double C13 = 13.0033548378;
const double O16 = 15.99491461956;
const double N14 = 14.0030740048;

// A window that records what is opened in it.
class RecordingView : public CGraphicView
{
public:
    // Counts the request instead of opening the real display, so that a test can tell one
    // reopening from two.
    void ShowVibDialog() override { ++vibDialogOpened; }
    void ShowAtomListEditor(int columnView) override { atomListColumnViews.push_back(columnView); }

    int vibDialogOpened = 0;
    std::vector<int> atomListColumnViews;
};

// The checkpoint reader, recording each request to run the utility and
// answering it as told.
class RecordingReader : public CConnectionKFCHK
{
public:
    // The path names no file; the data the tests use come from the record built in SetUp.
    RecordingReader()
        : CConnectionKFCHK(QStringLiteral("/nonexistent/water.fchk"),
            CFileOpenInfo(QStringLiteral("/nonexistent/water.fchk"), 8, 0), false)
    {
    }

    // One call of RunVibScan: its arguments, and what view and dialog showed at that very moment,
    // which cannot be seen any more once OK returns.
    struct Run
    {
        QStringList texts;
        std::vector<double> masses;
        int count;
        bool save, nfd, select;
        QString selection;
        QString viewMessage; // what the view showed meanwhile
        bool dialogRunning;  // the dialog's running flag meanwhile
    };

    // Reports a start or a failure as told by starts and sends no signal of its own, so the tests
    // decide when a run ends.
    bool RunVibScan(const QStringList& texts, const std::vector<double>& masses, int count, bool save,
        bool nfd, bool select, const QString& selection) override
    {
        // View and dialog are read during the call, which proves that message and running flag are
        // set before the utility starts. Both may be missing, as with a view closed in the
        // meantime or a reader that was given none.
        runs.push_back({ texts, masses, count, save, nfd, select, selection,
            watchedView ? watchedView->MessageLabel()->text() : QString(),
            watchedDialog && watchedDialog->IsRunning() });
        return starts;
    }

    std::vector<Run> runs;
    bool starts = true;
    // A guarded pointer: it turns null when the view is deleted, so a later run does not touch a
    // dead window.
    QPointer<CGraphicView> watchedView;
    QPointer<CVibScanDialog> watchedDialog;
};

class VibScanDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.setWindowTitle(QStringLiteral("Vibrations"));
        // Owned by the parent widget, so TearDown does not delete it.
        dialog = new CVibScanDialog(&parent);
        molecule = new CMolecule;
        auto* record = new CResultData;
        record->atomList = std::make_unique<CAtomList>();
        // O, H, H, C, C, H, H, N: tags 1 to 8.
        testatomlist::Fill(*record->atomList,
            { { 8, 0, 0, 0 }, { 1, 1, 0, 0 }, { 1, 0, 1, 0 }, { 6, 2, 0, 0 }, { 6, 3, 0, 0 }, { 1, 4, 0, 0 },
                { 1, 5, 0, 0 }, { 7, 6, 0, 0 } });
        // Any state but 0 lets OK go on in these tests; 0 stands for a record without vibrations.
        record->vibState = 2;
        // The reader is a member of the fixture, so the record merely refers to it.
        record->connection = &reader;
        molecule->SetResultData(record, false, true);
        // Later tests use positions 0 to 7 and tags 1 to 8 side by side; AtomAt(1) is the hydrogen
        // with tag 2.
        ASSERT_EQ(molecule->GetAtomList()->Count(), 8);
        view = new RecordingView;
        reader.watchedView = view;
        reader.watchedDialog = dialog;
        // The dialog reports to this window; tests set it to null to run without one.
        dialog->view = view;
    }

    void TearDown() override
    {
        // Both pointers are guarded, so a test that has deleted one of the objects itself leaves
        // null here, and deleting null does nothing.
        delete view;
        delete molecule;
    }

    CAtomList* Atoms() { return molecule->GetAtomList(); }

    // Finds the atom group that holds the atoms for the mode selection, by its name and value.
    // Dialog and tests meet in this group: atoms put in here show up in the dialog's atom editor,
    // and edits there come back here.
    const CAtomGroup& SelectionGroup()
    {
        CAtomGroupList& groups = Atoms()->GetGroups();
        const int index = groups.FindGroupByValue(QStringLiteral("Select Normal Modes"), 1);
        // An assertion that returns cannot be used in a function with a return value, hence the
        // expectation.
        EXPECT_GE(index, 0);
        return groups.at(std::size_t(index));
    }

    void SetSelectionAtoms(const std::vector<int>& tags)
    {
        SelectionGroup().SetAtomsMember(Atoms(), tags, true);
    }

    // Reads the tags back from the group itself rather than from the dialog, so an edit that
    // stayed in the editor would be noticed.
    QList<int> SelectionAtoms()
    {
        QList<int> tags;
        SelectionGroup().GetAtomTags(Atoms(), tags);
        return tags;
    }

    // The click returns when the dialog has dealt with it, including events it lets run meanwhile,
    // so the reader's runs can be checked right away.
    void ClickOk()
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    }

    QWidget parent;
    CVibScanDialog* dialog = nullptr; // the parent's child
    QPointer<CMolecule> molecule;
    // Destroyed before the parent and its dialog, as members go in reverse order; the dialog has
    // to cope with a reader that disappears.
    RecordingReader reader;
    QPointer<RecordingView> view;
};

// ---- Caption and controls

struct ScanCaptionCase
{
    // Set as the window title of the parent before the dialog is built.
    const char* parentCaption;
    const char* expected;
};

class VibScanDialogCaption : public ::testing::TestWithParam<ScanCaptionCase>
{
};

TEST_P(VibScanDialogCaption, FollowsTheVibrationDialogs)
{
    QWidget parent;
    parent.setWindowTitle(QString::fromLatin1(GetParam().parentCaption));
    CVibScanDialog dialog(&parent);
    // The constructor already takes over the parent's caption; an empty one gives the bare name
    // without a dash in front.
    EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(GetParam().expected));
    dialog.setCaption(QStringLiteral("G1:M1 - water"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("G1:M1 - water - Run VibScan"));
    // Going back to the first caption shows that the suffix is added to the new text, not to the
    // title already there.
    dialog.setCaption(QString::fromLatin1(GetParam().parentCaption));
    EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Captions, VibScanDialogCaption,
    ::testing::Values(ScanCaptionCase { "", "Run VibScan" }, ScanCaptionCase { "X", "X - Run VibScan" }));

TEST_F(VibScanDialogTest, IsModalWithItsControlsAndTheEditButtonHidden)
{
    EXPECT_TRUE(dialog->isModal());
    EXPECT_FALSE(dialog->windowIcon().isNull());
    EXPECT_EQ(dialog->ModesEditor()->Kind(), CAtomTagEditor::ModeList);
    EXPECT_EQ(dialog->AtomsEditor()->Kind(), CAtomTagEditor::AtomList);
    ASSERT_EQ(dialog->IsotopologueBox()->count(), 6);
    // The items are numbered from 0, so index and isotopologue number are the same.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(dialog->IsotopologueBox()->itemText(k), QStringLiteral("Isotopologue %1").arg(k));
    EXPECT_FALSE(dialog->IsotopologueBox()->isEditable());
    // A child of a dialog that is not shown is never visible, so the next check means something
    // only after this.
    dialog->show();
    EXPECT_FALSE(dialog->EditIsotopologuesButton()->isVisible());
    const auto* okay = dialog->findChild<QPushButton*>(QStringLiteral("ok"));
    // Among the three buttons OK alone may act as an auto-default button, which Qt lets react to
    // Return; none of them starts as the default.
    EXPECT_TRUE(okay->autoDefault());
    EXPECT_FALSE(okay->isDefault());
    for (const char* name : { "cancel", "help" }) {
        const auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
        EXPECT_FALSE(button->autoDefault()) << name;
        EXPECT_FALSE(button->isDefault()) << name;
    }
}

// ---- Selection text

struct ScanSelectionCase
{
    const char* name;
    std::vector<int> modes;
    std::vector<int> atoms;
    // Whether to include modes, whether to include atoms, and whether to write the words in front
    // of the numbers.
    bool withModes, withAtoms, prefix;
    const char* expected;
};

class VibScanDialogSelection : public VibScanDialogTest, public ::testing::WithParamInterface<ScanSelectionCase>
{
};

TEST_P(VibScanDialogSelection, JoinsModesAndGroupAtoms)
{
    const ScanSelectionCase& c = GetParam();
    // The group is filled before the molecule is set, so the dialog finds the atoms there on
    // taking the molecule over.
    SetSelectionAtoms(c.atoms);
    dialog->SetMolecule(molecule);
    dialog->ModesEditor()->SetTags(c.modes);
    EXPECT_EQ(dialog->SelectionText(c.withModes, c.withAtoms, c.prefix), QString::fromLatin1(c.expected));
}

// Runs of tags are shortened, so 2, 3, 4, 7 becomes 2-4,7, and tags are sorted, so 8, 1 becomes
// 1,8. A line break stands between the two parts only if both have content, and an empty part
// drops its prefix as well.
INSTANTIATE_TEST_SUITE_P(Texts, VibScanDialogSelection,
    ::testing::Values(
        ScanSelectionCase { "both", { 1, 2, 3 }, { 2, 3, 4, 7 }, true, true, true, "modes=1-3\natoms=2-4,7" },
        ScanSelectionCase { "nothing", {}, {}, true, true, true, "" },
        ScanSelectionCase { "modesOnly", { 1, 2, 3 }, {}, true, true, true, "modes=1-3" },
        ScanSelectionCase { "atomsOnly", {}, { 8, 1 }, true, true, true, "atoms=1,8" },
        ScanSelectionCase { "atomsWithoutPrefix", { 5 }, { 2, 3 }, false, true, false, "2-3" },
        ScanSelectionCase { "atomsNotAsked", { 1, 2, 3 }, { 2, 3 }, true, false, true, "modes=1-3" }),
    [](const ::testing::TestParamInfo<ScanSelectionCase>& info) { return std::string(info.param.name); });

TEST_F(VibScanDialogTest, WithoutMoleculeTheSelectionHoldsOnlyModes)
{
    // The atoms come from a group of the molecule and are left out without one. The modes live in
    // the editor alone, and text set there counts without Return.
    dialog->ModesEditor()->Field()->setText(QStringLiteral("4"));
    EXPECT_EQ(dialog->SelectionText(true, true, true), QStringLiteral("modes=4"));
}

// ---- Isotopologues offered

struct ScanOfferCase
{
    const char* name;
    std::vector<int> stored; // isotopologues with a stored mass
    // Whether each item can be chosen, by isotopologue number.
    std::vector<bool> offered; // items 0 to 5
};

class VibScanDialogOffers : public VibScanDialogTest, public ::testing::WithParamInterface<ScanOfferCase>
{
};

TEST_P(VibScanDialogOffers, StoredSetsAndTheFirstWithoutMasses)
{
    // A mass on a single atom is enough to make the set count as stored.
    for (int k : GetParam().stored)
        Atoms()->AtomAt(1)->massData.SetMass(k, 2.0);
    dialog->SetMolecule(molecule);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(dialog->IsotopologueBox()->isSelectable(k), GetParam().offered[std::size_t(k)]) << k;
}

// Besides the stored sets, the lowest number without masses is offered, so that one new set can be
// begun. With 0, 1 and 3 stored that is 2, while 4 and 5 stay closed; with only 2 stored it is 0.
// When all six are stored none is left to add.
INSTANTIATE_TEST_SUITE_P(Stored, VibScanDialogOffers,
    ::testing::Values(ScanOfferCase { "none", {}, { true, false, false, false, false, false } },
        ScanOfferCase { "onlyTwo", { 2 }, { true, false, true, false, false, false } },
        ScanOfferCase { "zero", { 0 }, { true, true, false, false, false, false } },
        ScanOfferCase { "zeroOneThree", { 0, 1, 3 }, { true, true, true, true, false, false } },
        ScanOfferCase { "all", { 0, 1, 2, 3, 4, 5 }, { true, true, true, true, true, true } }),
    [](const ::testing::TestParamInfo<ScanOfferCase>& info) { return std::string(info.param.name); });

// ---- Selecting modes

TEST_F(VibScanDialogTest, SelectOffDisablesTheEditorsYetOkPassesTheSelection)
{
    SetSelectionAtoms({ 2, 3 });
    dialog->SetMolecule(molecule);
    dialog->ModesEditor()->SetTags({ 1, 2 });
    // Selecting is off at first. The editors are disabled but still filled, here with atoms 2 and
    // 3 from the group.
    EXPECT_FALSE(dialog->ModesEditor()->isEnabled());
    EXPECT_FALSE(dialog->AtomsEditor()->isEnabled());
    EXPECT_EQ(dialog->AtomsEditor()->Text(), QStringLiteral("2-3"));

    // The click goes near the left edge, where the box and its text are; the middle of a widget
    // stretched by a layout can lie outside the part that reacts.
    QTest::mouseClick(
        dialog->SelectModesBox(), Qt::LeftButton, {}, QPoint(5, dialog->SelectModesBox()->height() / 2));
    EXPECT_TRUE(dialog->SelectModesBox()->isChecked());
    EXPECT_TRUE(dialog->ModesEditor()->isEnabled());
    EXPECT_TRUE(dialog->AtomsEditor()->isEnabled());
    dialog->SelectModesBox()->click();
    EXPECT_FALSE(dialog->ModesEditor()->isEnabled());

    ClickOk();
    ASSERT_EQ(reader.runs.size(), 1u);
    // The flag and the text are independent: the reader learns that selecting is off and still
    // gets the whole selection.
    EXPECT_FALSE(reader.runs[0].select);
    EXPECT_EQ(reader.runs[0].selection, QStringLiteral("modes=1-2\natoms=2-3"));
}

TEST_F(VibScanDialogTest, EditingTheAtomsMakesExactlyThemTheGroup)
{
    SetSelectionAtoms({ 2, 7 });
    // The atom editor takes keys only while enabled, which this box controls.
    dialog->SelectModesBox()->setChecked(true);
    dialog->SetMolecule(molecule);
    RInputField* field = dialog->AtomsEditor()->Field();
    field->clear();
    QTest::keyClicks(field, QStringLiteral("1,3-4"));
    QTest::keyClick(field, Qt::Key_Return);
    // The typed list replaces the group: 2 and 7 leave it, and 1, 3 and 4 join.
    EXPECT_EQ(SelectionAtoms(), (QList<int> { 1, 3, 4 }));
    EXPECT_EQ(dialog->SelectionText(false, true, true), QStringLiteral("atoms=1,3-4"));
}

// ---- What OK hands the reader

TEST_F(VibScanDialogTest, DefaultMassesWithoutStoredOnesAndTheFlags)
{
    dialog->SetMolecule(molecule);
    dialog->SaveModesBox()->setChecked(true);
    dialog->SkipDiagonalizationBox()->setChecked(true);
    // Shown first, so that being hidden after the click proves that OK closed the dialog.
    dialog->show();
    ClickOk();
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(reader.runs.size(), 1u);
    const RecordingReader::Run& run = reader.runs[0];
    // One entry per atom, empty where no mass is stored; the masses beside it are filled with
    // those of the most abundant isotopes.
    EXPECT_EQ(run.texts, (QStringList { "", "", "", "", "", "", "", "" }));
    const std::vector<double> expected { O16, H1, H1, C12, C12, H1, H1, N14 };
    // Stops the test on a wrong length, since the loop below indexes the run's masses by the
    // expected size.
    ASSERT_EQ(run.masses.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(run.masses[i], expected[i], 1e-6) << i;
    // The record of the fixture holds no vibration sets yet.
    EXPECT_EQ(run.count, 0);
    EXPECT_TRUE(run.save);
    EXPECT_TRUE(run.nfd);
    EXPECT_FALSE(run.select);
    EXPECT_EQ(run.selection, QString());
    EXPECT_EQ(run.viewMessage, Waiting);
    // The message outlives OK, because the run has started but no end has been signalled.
    EXPECT_EQ(view->MessageLabel()->text(), Waiting);
}

TEST_F(VibScanDialogTest, StoredMassesOfTheChosenIsotopologueAreRealMasses)
{
    // Deuterium as a mass number, carbon 13 as an explicit mass.
    Atoms()->AtomAt(1)->massData.SetMass(2, 2.0);
    // The sign tells the two forms apart: 2.0 is a mass number and becomes 2.0141, while -13.00335
    // is the mass itself with its sign turned.
    Atoms()->AtomAt(3)->massData.SetMass(2, -C13);
    Atoms()->AtomAt(5)->massData.SetMass(0, 2.0); // another set: not used
    dialog->SetMolecule(molecule);
    // Set 2 can be chosen because masses are stored for it; the next line makes sure that the
    // choice was accepted.
    dialog->IsotopologueBox()->setCurrentItem(2);
    ASSERT_EQ(dialog->IsotopologueBox()->currentIndex(), 2);
    ClickOk();
    ASSERT_EQ(reader.runs.size(), 1u);
    const RecordingReader::Run& run = reader.runs[0];
    // The texts keep the stored form, 2 for the mass number and six digits of the explicit mass,
    // while the masses below are the real ones.
    EXPECT_EQ(run.texts, (QStringList { "", "2", "", "13.0034", "", "", "", "" }));
    const std::vector<double> expected { O16, H2, H1, C13, C12, H1, H1, N14 };
    ASSERT_EQ(run.masses.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(run.masses[i], expected[i], 1e-6) << i;
}

struct CountCase
{
    const char* name;
    int mainModes; // -1: no main set
    std::vector<int> isotopologueSets; // 0 empty entry, 1 base set, 2 incident-frequency set, 3 unmarked set
    // The number of existing sets that the reader is to be told.
    int expected;
};

class VibScanDialogCount : public VibScanDialogTest, public ::testing::WithParamInterface<CountCase>
{
};

TEST_P(VibScanDialogCount, CountsTheMainSetWithModesAndPresentIsotopologues)
{
    CResultData* record = molecule->ResultData();
    // Together with the fixture's 2 this shows that either state lets OK start a run.
    record->vibState = 1;
    // Zero modes still adds a main set, one that must not be counted, whereas -1 adds none.
    if (GetParam().mainModes >= 0) {
        record->vibDataSets.push_back(
            std::make_unique<CVibData>(8, QStringLiteral("Isotopologue 0"), QString(), 0));
        record->vibDataSets.back()->numModes = GetParam().mainModes;
    }
    for (int kind : GetParam().isotopologueSets) {
        if (kind == 0) {
            // Empty entries are allowed in this list, so the dialog has to test an entry before
            // looking into it.
            record->isotopologueVibDataSets.push_back(nullptr);
            continue;
        }
        auto set = std::make_unique<CVibData>(8, QStringLiteral("Isotopologue"), QString(), 0);
        // Kind 1 sets both marks. Kind 2 lacks the base mark and kind 3 the isotopologue mark, and
        // either lack keeps a set out of the count.
        set->isIsotopologue = kind != 3;
        set->isBase = kind != 2;
        record->isotopologueVibDataSets.push_back(std::move(set));
    }
    dialog->SetMolecule(molecule);
    ClickOk();
    ASSERT_EQ(reader.runs.size(), 1u);
    EXPECT_EQ(reader.runs[0].count, GetParam().expected);
}

// The main set counts 1 if it has modes, and each marked base set adds 1. For 18 modes and kinds
// 1, 2, 2, 1 that is 1 + 2 = 3; for kinds 0, 3, 1 it is 1 + 1 = 2.
INSTANTIATE_TEST_SUITE_P(Records, VibScanDialogCount,
    ::testing::Values(CountCase { "noSets", -1, {}, 0 }, CountCase { "mainWithModes", 18, {}, 1 },
        CountCase { "mainWithoutModes", 0, {}, 0 },
        CountCase { "mainAndTwoIsotopologues", 18, { 1, 2, 2, 1 }, 3 },
        CountCase { "emptyAndUnmarkedEntriesNotPresent", 18, { 0, 3, 1 }, 2 }),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// ---- OK that runs nothing

struct NothingCase
{
    const char* name;
    bool withMolecule;
    int vibState;
    bool withConnection;
};

class VibScanDialogRunsNothing : public VibScanDialogTest, public ::testing::WithParamInterface<NothingCase>
{
};

TEST_P(VibScanDialogRunsNothing, ClosesAndLeavesTheViewAlone)
{
    // The record is changed before the dialog sees the molecule, so the dialog meets the gap from
    // the start.
    molecule->ResultData()->vibState = GetParam().vibState;
    if (!GetParam().withConnection)
        molecule->ResultData()->connection = nullptr;
    if (GetParam().withMolecule)
        dialog->SetMolecule(molecule);
    dialog->show();
    ClickOk();
    EXPECT_FALSE(dialog->isVisible());
    // With nothing to run, OK still closes the dialog as accepted, not as cancelled.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(reader.runs.empty());
    EXPECT_EQ(view->MessageLabel()->text(), QString());
    // An end signal now must reach nobody: the dialog may connect to the reader only for a run it
    // starts.
    emit reader.NewVibDataSignal(true);
    EXPECT_EQ(view->vibDialogOpened, 0);
}

INSTANTIATE_TEST_SUITE_P(Missing, VibScanDialogRunsNothing,
    ::testing::Values(NothingCase { "noMolecule", false, 2, true },
        NothingCase { "noVibrations", true, 0, true }, NothingCase { "noConnection", true, 1, false }),
    [](const ::testing::TestParamInfo<NothingCase>& info) { return std::string(info.param.name); });

TEST_F(VibScanDialogTest, AFailedStartLeavesNoMessageAndNoConnection)
{
    reader.starts = false;
    dialog->SetMolecule(molecule);
    ClickOk();
    ASSERT_EQ(reader.runs.size(), 1u);
    // The message was up and the flag set when the start was tried, so the two checks after the
    // next show that both were taken back.
    EXPECT_EQ(reader.runs[0].viewMessage, Waiting);
    EXPECT_TRUE(reader.runs[0].dialogRunning);
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(view->MessageLabel()->text(), QString());
    // The connection made for the failed start has to be gone, or a later signal of this reader
    // would open the display.
    emit reader.NewVibDataSignal(true);
    EXPECT_EQ(view->vibDialogOpened, 0);
}

// ---- The end of the run

class VibScanDialogRunEnd : public VibScanDialogTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(VibScanDialogRunEnd, ReopensTheVibrationDisplayAndClearsTheMessage)
{
    dialog->SetMolecule(molecule);
    ClickOk();
    ASSERT_EQ(view->MessageLabel()->text(), Waiting);
    // A second OK replaces the connection instead of adding one.
    ClickOk();
    ASSERT_EQ(reader.runs.size(), 2u);
    // The flag was set while the first run was started and still holds after the second OK.
    EXPECT_TRUE(reader.runs[0].dialogRunning);
    EXPECT_TRUE(dialog->IsRunning());
    emit reader.NewVibDataSignal(GetParam());
    EXPECT_FALSE(dialog->IsRunning());
    // One signal after two clicks on OK opens the display once; a second connection would have
    // made it two.
    EXPECT_EQ(view->vibDialogOpened, 1);
    EXPECT_EQ(view->MessageLabel()->text(), QString());
}

INSTANTIATE_TEST_SUITE_P(ReadOrNot, VibScanDialogRunEnd, ::testing::Bool());

TEST_F(VibScanDialogTest, WithoutViewTheRunStillStarts)
{
    dialog->view = nullptr;
    dialog->SetMolecule(molecule);
    ClickOk();
    ASSERT_EQ(reader.runs.size(), 1u);
    emit reader.NewVibDataSignal(true);
    // The end of the run is followed without a view too; only the display and the message are left
    // out.
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(view->vibDialogOpened, 0);
}

TEST_F(VibScanDialogTest, AReaderGoneBeforeItsRunEndsEndsTheRun)
{
    // The run goes to a reader of its own, which is deleted while it runs.
    auto* going = new RecordingReader;
    molecule->ResultData()->connection = going;
    dialog->SetMolecule(molecule);
    ClickOk();
    ASSERT_EQ(going->runs.size(), 1u);
    EXPECT_TRUE(dialog->IsRunning());
    // The record is pointed back to the fixture's reader first, so that it does not keep the
    // address of the deleted one.
    molecule->ResultData()->connection = &reader;
    delete going;
    // No end signal was sent, so the deletion alone has to clear the flag; otherwise the dialog
    // would seem to run for good.
    EXPECT_FALSE(dialog->IsRunning());
}

// The reader of an earlier, ended run (the window showed another molecule
// then) speaks no more for the run going now: neither its end signal nor its
// deletion ends that run, or "New Data..." would start a second one.
class VibScanDialogEarlierReader : public VibScanDialogTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(VibScanDialogEarlierReader, LeavesTheRunOfAnotherGoing)
{
    const bool deleted = GetParam();
    auto* earlier = new RecordingReader;
    molecule->ResultData()->connection = earlier;
    dialog->SetMolecule(molecule);
    ClickOk();
    ASSERT_EQ(earlier->runs.size(), 1u);
    // Ends the first run properly, so that the dialog has no reason left to listen to this reader.
    emit earlier->NewVibDataSignal(true);
    ASSERT_FALSE(dialog->IsRunning());
    ASSERT_EQ(view->vibDialogOpened, 1);

    molecule->ResultData()->connection = &reader;
    // A new run, now on the fixture's reader, which is the one whose end counts from here on.
    ClickOk();
    ASSERT_EQ(reader.runs.size(), 1u);
    ASSERT_TRUE(dialog->IsRunning());
    if (deleted)
        delete earlier;
    else
        emit earlier->NewVibDataSignal(true);
    // Flag, display count and message together show that neither the deletion nor the repeated
    // signal was taken for the end of the current run.
    EXPECT_TRUE(dialog->IsRunning());
    EXPECT_EQ(view->vibDialogOpened, 1);
    EXPECT_EQ(view->MessageLabel()->text(), Waiting);

    emit reader.NewVibDataSignal(true); // the run's own end still counts
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(view->vibDialogOpened, 2);
    // In the other case the reader is already gone.
    if (!deleted)
        delete earlier;
}

INSTANTIATE_TEST_SUITE_P(EndOrDeletion, VibScanDialogEarlierReader, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "deleted" : "ends_again"); });

// ---- Windows that close while OK lets events run

TEST_F(VibScanDialogTest, AMoleculeClosedWhileOkLetsEventsRunCountsAsNone)
{
    dialog->SetMolecule(molecule);
    // Queued, so the deletion does not happen here but when OK lets events run, in the middle of
    // the dialog's own work.
    QMetaObject::invokeMethod(
        &parent, [this] { delete molecule; }, Qt::QueuedConnection);
    ClickOk();
    // Proves that the deletion took place within the click; without it the next two checks would
    // say nothing about a molecule lost on the way.
    EXPECT_TRUE(molecule.isNull());
    EXPECT_TRUE(reader.runs.empty());
    EXPECT_EQ(view->MessageLabel()->text(), QString());
}

TEST_F(VibScanDialogTest, AViewClosedWhileOkLetsEventsRunCountsAsNone)
{
    dialog->SetMolecule(molecule);
    // The view goes at the same point as the molecule in the test before, while the dialog is
    // working on OK.
    QMetaObject::invokeMethod(
        &parent, [this] { delete view; }, Qt::QueuedConnection);
    ClickOk();
    EXPECT_TRUE(view.isNull());
    // The view is optional for a run, so losing it does not stop the start as losing the molecule
    // does.
    ASSERT_EQ(reader.runs.size(), 1u);
    EXPECT_EQ(reader.runs[0].viewMessage, QString());
    // The end of the run arrives after the view is gone, and the dialog must not reach for it.
    emit reader.NewVibDataSignal(true);
}

// ---- Other buttons

TEST_F(VibScanDialogTest, EditIsotopologuesOpensTheMassColumnsOfTheAtomListEditor)
{
    // Works without a molecule having been set, as the request goes straight to the view.
    dialog->EditIsotopologuesSlot();
    EXPECT_EQ(view->atomListColumnViews, std::vector<int> { 7 });
    // Without a view the slot has nobody to ask and does nothing; the count stays at 1.
    dialog->view = nullptr;
    dialog->EditIsotopologuesSlot();
    EXPECT_EQ(view->atomListColumnViews.size(), 1u);
}

TEST_F(VibScanDialogTest, CancelAndClosingReject)
{
    dialog->SetMolecule(molecule);
    dialog->show();
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    dialog->show();
    dialog->close();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(reader.runs.empty());
}

TEST_F(VibScanDialogTest, HelpOfTheModalDialogOpensItsOwnHelpWindow)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("help")), Qt::LeftButton);
    // Looked up among the dialog's own children: a modal dialog blocks input to other windows, but
    // not to windows that are its children.
    const QList<CHelpDialog*> helps = dialog->findChildren<CHelpDialog*>();
    ASSERT_EQ(helps.size(), 1);
    EXPECT_EQ(helps[0]->RequestedPage(), QStringLiteral("dialogs/runvibscan"));
    // Closes the help window here instead of leaving it to the dialog's destruction.
    delete helps[0];
}

// ---- A whole run on the reader and a stand-in utility

struct UtilityCase
{
    const char* name;
    // A shell script run in place of the utility; REPORT is replaced by the path of a prepared
    // result file.
    const char* script;
    // Whether modes are expected to be read, which is also the argument expected in the end
    // signal.
    bool read;
    const char* box; // the reader's report, empty for none
};

class VibScanDialogUtility : public ::testing::TestWithParam<UtilityCase>
{
};

TEST_P(VibScanDialogUtility, EndOfTheRunReopensTheVibrationDisplay)
{
    const UtilityCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString water = dir.filePath(QStringLiteral("water.fchk"));
    // The run works on a copy in a temporary directory, so the shared test data stay as they are.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELORIX_TEST_DATA_DIR "/io/kfchk/water.fchk"), water));
    // Declared before the molecule and so destroyed after it, which keeps the reader alive as long
    // as the molecule may refer to it.
    std::unique_ptr<CConnection> connection = NewConnection(8, water, CFileOpenInfo(water, 8, 0), true);
    // The factory returns the base type, while the end signal belongs to the checkpoint reader.
    auto* reader = dynamic_cast<CConnectionKFCHK*>(connection.get());
    ASSERT_NE(reader, nullptr);
    CResultData* record = reader->GetResultData(1);
    ASSERT_NE(record, nullptr);
    record->vibState = 2; // as if the file held force constants
    CMolecule molecule;
    molecule.SetResultData(record, false, true);

    const QByteArray report = QByteArray(VELORIX_TEST_DATA_DIR "/io/kfchk/vibscan.frq");
    // Must be in place before OK, which looks for the utility when starting the run. The scripts
    // set the path in single quotes, so blanks in it do no harm.
    StubUtility utility(QStringLiteral("vibscan"), QByteArray(c.script).replace("REPORT", report));
    // Answers the reader's report box, which would otherwise block the run, and keeps its text for
    // the checks below.
    testsupport::ScopedModalAnswers boxes;
    QWidget parent;
    auto* dialog = new CVibScanDialog(&parent);
    RecordingView view;
    dialog->view = &view;
    dialog->SetMolecule(&molecule);
    // Attached before the click, so that an end which comes early is counted as well.
    QSignalSpy ended(reader, &CConnectionKFCHK::NewVibDataSignal);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    EXPECT_EQ(view.MessageLabel()->text(), Waiting);
    // Waiting alone would time out if the signal had already come, so the count is looked at
    // first. The limit is 20 seconds.
    ASSERT_TRUE(ended.count() == 1 || ended.wait(20000));
    EXPECT_EQ(ended.front().at(0).toBool(), c.read);
    // The display is reopened once whether or not the utility succeeded.
    EXPECT_EQ(view.vibDialogOpened, 1);
    EXPECT_EQ(view.MessageLabel()->text(), QString());
    // The engine directory's settings file is asked for once per program
    // run, by whichever job comes first: only the reader's boxes count here.
    QStringList reports;
    for (const testsupport::AskedQuestion& box : boxes.Asked()) {
        if (box.caption == QStringLiteral("Running Vibscan"))
            reports << box.text;
    }
    EXPECT_EQ(reports, *c.box ? QStringList { QString::fromLatin1(c.box) } : QStringList());
    // After a failed run there may be no set at all, so the pointer is tested before the number of
    // modes.
    const CVibData* modes = record->VibData(0);
    EXPECT_EQ(modes && modes->numModes > 0, c.read);
    // The utility's job leaves the Job Manager after the reader's signal; a
    // later test starts from an empty list.
    EXPECT_TRUE(WaitUntil([] {
        // No job window or no list in it counts as empty, just like a list without entries.
        CJobDialog* jobs = GlobalJobDialog(false);
        return !jobs || !jobs->List() || jobs->List()->count() == 0;
    }));
}

// Both scripts first read all their input, so the program can finish writing to them. The first
// then prints the prepared report; the second ends with code 3, which has to lead to the reader's
// message and no modes.
INSTANTIATE_TEST_SUITE_P(Runs, VibScanDialogUtility,
    ::testing::Values(UtilityCase { "read", "cat > /dev/null; cat 'REPORT'", true, "" },
        UtilityCase {
            "failed", "cat > /dev/null; exit 3", false, "Vibscan failed:  will have no vibration data" }),
    [](const ::testing::TestParamInfo<UtilityCase>& info) { return std::string(info.param.name); });

} // namespace
