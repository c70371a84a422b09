// The orbital editor window on real widgets: captions, the charge and spin
// row with and without orbitals, the status line, which orbitals' files the
// Visualize tab opens for, OK, Cancel and closing, the occupation resets, the
// Calculation and Diagram tabs, and rebinding. The window holds the GL
// surface preview, so these tests run on the X display and skip under the
// offscreen platform.

#include "testsupport.h"

#include "../../main/commandfixture.h"
#include "keyinput.h"
#include "moviewfixture.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/modialog.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/plots/viewpostool.h"
#include "dialogs/setup/duvardialogdata.h"
#include "graphics/surfaces/surfaceview.h"
#include "io/connection/connection.h"
#include "io/results/resultdata.h"
#include "main/jobs/job.h"
#include "main/jobs/jobcommandcheck.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "qtprinters.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using moviewtest::Electrons;
using moviewtest::Ladder;

// A reader standing for a file of the given type at the path.
class FileConnection : public CConnection
{
public:
    // The type goes both into the open info and, in the body, into m_FileType itself. The paths
    // the tests pass are names only; no test writes a file there.
    FileConnection(const QString& path, int fileType) : CConnection(path, CFileOpenInfo(path, fileType, 0), false)
    {
        m_FileType = fileType;
    }
};

// Water: nuclear charge 10.
void FillWater(CAtomList& atoms)
{
    // The charges 8 + 1 + 1 give the total of 10, so every charge expected below is 10 minus the
    // electron count: ten electrons are neutral water, eight are charge 2.
    atoms.AddAtom(new CAtom(8, 0.0, 0.0, 0.0), false, false);
    atoms.AddAtom(new CAtom(1, 0.96, 0.0, 0.0), false, false);
    atoms.AddAtom(new CAtom(1, -0.24, 0.93, 0.0), false, false);
}

// The restricted ground state, an excited restricted configuration, and the
// unrestricted cation (alpha 5, beta 4 electrons, the beta hole below the top).
const std::vector<int> ClosedShell = {2, 2, 2, 2, 2, 0, 0};
// Still ten electrons, but the top pair sits in the sixth orbital and leaves the fifth empty.
// Order by energy and order by occupancy therefore differ, which the permutation, reset and
// diagram tests rely on.
const std::vector<int> Excited = {2, 2, 2, 2, 0, 2, 0};
// Together with the beta list below this is 5 + 4 = 9 electrons, so charge 1 and multiplicity 5 -
// 4 + 1 = 2.
const std::vector<int> CationAlpha = {1, 1, 1, 1, 1, 0, 0};
// The hole is in the fourth orbital, so sorting beta by occupancy gives another order than alpha,
// which is already sorted.
const std::vector<int> CationBeta = {1, 1, 1, 0, 1, 0, 0};

// The command fixture brings back the cube utility's command after a test
// that sets it.
class MODialogWindow : public CommandFixture
{
protected:
    // GTEST_SKIP returns from this method and GoogleTest then leaves out the test body, so no
    // window is opened under the offscreen platform. The check comes before the command fixture
    // and the molecule are set up.
    void SetUp() override
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            GTEST_SKIP() << "needs an X display with OpenGL";
        CommandFixture::SetUp();
        NewWater(*molecule);
    }

    // Gives the target the water atoms and then clears its modified flag. The flag matters because
    // a molecule marked as modified gives up its orbitals and their source.
    static void NewWater(CMolecule& target)
    {
        CAtomList atoms;
        FillWater(atoms);
        target.AssignAtomList(&atoms, false);
        target.SetModified(false, false);
    }

    // Gives the molecule orbitals (beta electrons empty: restricted) and
    // opens its window.
    CMODialog* Open(const std::vector<int>& alpha = {}, const std::vector<int>& beta = {})
    {
        // An empty alpha list leaves the molecule without orbitals, and a beta list is then
        // ignored. An empty beta list is passed on as null, which is how restricted orbitals are
        // asked for.
        if (!alpha.empty()) {
            const CMOList alphaList = Ladder(alpha);
            const CMOList betaList = Ladder(beta);
            molecule->SetMODataFromSource(&alphaList, beta.empty() ? nullptr : &betaList);
        }
        // The wait lets the window reach the screen before keys and mouse clicks are sent to it.
        // It is an EXPECT because the ASSERT macros return without a value and cannot be used in a
        // function that returns a pointer.
        molecule->OpenMODialog();
        CMODialog* dialog = molecule->MODialog();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }

    // The molecule's orbitals came from another file of the type.
    void SetOrbitalFile(const QString& path, int fileType)
    {
        // The fixture keeps the connection because the record only gets a plain pointer to it.
        // Assigning a new one destroys the former, so a test should call this once, and the tests
        // here do so before Open.
        connection = std::make_unique<FileConnection>(path, fileType);
        auto* record = new CResultData();
        FillWater(*record->atomList);
        record->SetConnection(connection.get());
        molecule->SetOrbitalSource(record, false);
        ASSERT_EQ(molecule->OrbitalSource(), record);
    }

    // Selecting the whole text first makes the typed keys replace it instead of adding to it.
    // Return then commits the entry, and the tests read the result straight afterwards.
    static void Type(RInputField* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Finds the action by the number stored in its data, so the tests do not depend on menu texts.
    // An id that no action carries triggers nothing and reports nothing; the expectations after
    // the call have to notice. Data that is no number reads as 0.
    static void Trigger(QMenu* menu, int id)
    {
        for (QAction* action : menu->actions()) {
            if (action->data().toInt() == id)
                action->trigger();
        }
    }

    // One flag per tab in tab order, so the result can be compared as a whole or indexed with the
    // dialog's tab constants.
    static std::vector<bool> EnabledTabs(CMODialog* dialog)
    {
        std::vector<bool> enabled;
        for (int tab = 0; tab < dialog->Tabs()->count(); ++tab)
            enabled.push_back(dialog->Tabs()->isTabEnabled(tab));
        return enabled;
    }

    // The stack holds one combo box per spin parity, and only the one on the current page counts.
    // The cast is unchecked, so a page has to be the combo box itself and not a widget around it.
    static QString ShownSpin(CMODialog* dialog)
    {
        return static_cast<TComboBox*>(dialog->SpinStack()->currentWidget())->currentText();
    }

    // Asks the molecule anew on each call, so a test sees the orbitals in force after an edit, a
    // reset or a Cancel.
    CMOData* Data() const { return molecule->GetMOData(); }

    testsupport::ScopedModalAnswers answers;
    // Outlives the molecule, whose orbital record refers to it.
    std::unique_ptr<FileConnection> connection;
    // Members are destroyed in reverse order of declaration. Being last, the molecule goes first,
    // while the connection and the modal answers still exist; keep it below them.
    std::unique_ptr<CMolecule> molecule = std::make_unique<CMolecule>();
};

// ---- Captions

struct CaptionCase
{
    const char* group; // null: the constructor's caption only
    const char* window;
    const char* viewBox;
};

// INSTANTIATE_TEST_SUITE_P applies a table of cases to every TEST_P of the named class. Each table
// therefore has a class of its own, here and below, although the class adds nothing else.
class MODialogCaption : public MODialogWindow, public ::testing::WithParamInterface<CaptionCase>
{
};

// The dialog is built directly and bound to no molecule, since captions need none. The group
// caption is a prefix that already carries its separator: "G1:M2 - " gives "G1:M2 - MOs", and the
// view box adds " View" to that.
TEST_P(MODialogCaption, TheGroupCaptionIsFollowedByMOsAndTheViewBoxAddsView)
{
    CMODialog dialog(nullptr, "MO Dialog");
    if (GetParam().group)
        dialog.setCaption(QString::fromLatin1(GetParam().group));
    EXPECT_EQ(dialog.windowTitle(), QLatin1String(GetParam().window));
    EXPECT_EQ(dialog.ViewBox()->windowTitle(), QLatin1String(GetParam().viewBox));
}

INSTANTIATE_TEST_SUITE_P(Captions, MODialogCaption,
                         ::testing::Values(CaptionCase{nullptr, "MOs", "MOs View"},
                                           CaptionCase{"G1:M2 - ", "G1:M2 - MOs", "G1:M2 - MOs View"}));

// ---- Charge and spin

TEST_F(MODialogWindow, WithoutOrbitalsOnlyNewMOsIsOpenAndTheRowEditsTheSetup)
{
    // Charge -1 means 11 electrons, an odd count, so the row must open on the page of parity 1
    // with "Doublet" for multiplicity 2. The setup is filled before the window opens, which shows
    // that the window reads it on opening.
    CDuvarDialogData* setup = molecule->GetDuvarDialogData();
    setup->SetChargeAndMultiplicity(-1, 2);
    CMODialog* dialog = Open();

    EXPECT_EQ(EnabledTabs(dialog), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(dialog->Tabs()->currentIndex(), CMODialog::NewMOsTab);
    EXPECT_EQ(dialog->StatusLine()->currentMessage(), "No MOs available.");
    EXPECT_EQ(dialog->ChargeField()->text(), "-1");
    EXPECT_EQ(dialog->SpinParity(), 1);
    EXPECT_EQ(ShownSpin(dialog), "Doublet");
    EXPECT_EQ(dialog->PermListField()->text(), "");

    // Eight electrons: the setup keeps the spin choice of the even count.
    Type(dialog->ChargeField(), QStringLiteral("2"));
    EXPECT_EQ(setup->Charge(), 2);
    EXPECT_EQ(setup->Multiplicity(), 1);
    EXPECT_EQ(ShownSpin(dialog), "Singlet");

    // The "odd" in the name is the multiplicity, not the electron count: this box serves even
    // counts and lists Singlet, Triplet and so on. Item 1 therefore stands for 2 * 1 + 1 = 3.
    testsupport::ChooseByKeys(dialog->OddSpinChoice(), 1);
    EXPECT_EQ(setup->Multiplicity(), 3);

    // A change of the setup made elsewhere shows in the open window.
    setup->SetChargeAndMultiplicity(1, 4);
    // Nine electrons with multiplicity 4, so the row has to change the charge, the page and the
    // item together.
    EXPECT_EQ(dialog->ChargeField()->text(), "1");
    EXPECT_EQ(ShownSpin(dialog), "Quartet");
}

TEST_F(MODialogWindow, WithOrbitalsTheRowEditsElectronsAndSpinOfTheOrbitals)
{
    // The setup is left alone here; with orbitals present the row shows and edits these instead.
    // Five pairs are ten electrons, hence charge 0.
    CMODialog* dialog = Open(ClosedShell);
    EXPECT_EQ(EnabledTabs(dialog)[CMODialog::CalculationTab], true);
    EXPECT_EQ(EnabledTabs(dialog)[CMODialog::DiagramTab], true);
    EXPECT_EQ(dialog->ChargeField()->text(), "0");

    Type(dialog->ChargeField(), QStringLiteral("2"));
    EXPECT_EQ(Data()->ElectronCount(true), 8);
    EXPECT_EQ(dialog->ChargeField()->text(), "2");

    // Choosing a spin may only redistribute electrons. The count is checked again because a
    // triplet reached by adding or removing electrons would show the same text.
    testsupport::ChooseByKeys(dialog->OddSpinChoice(), 1);
    EXPECT_EQ(Data()->Multiplicity(), 3);
    EXPECT_EQ(Data()->ElectronCount(true), 8);
    EXPECT_EQ(ShownSpin(dialog), "Triplet");
}

// Charges whose electron count the closed shell of five orbitals pairs and
// two empty ones cannot hold: more electrons than room, fewer than none, and
// one so low that the count would wrap round the integer range.
class MODialogRefusedCharge : public MODialogWindow, public ::testing::WithParamInterface<const char*>
{
};

// A refused charge must not be clamped to the nearest possible one. Comparing the occupations one
// by one shows that nothing was moved either, and the field must drop the typed text for the
// charge that still holds.
TEST_P(MODialogRefusedCharge, LeavesTheOrbitalsAndShowsTheirChargeAgain)
{
    CMODialog* dialog = Open(ClosedShell);
    Type(dialog->ChargeField(), QLatin1String(GetParam()));
    EXPECT_EQ(Data()->ElectronCount(true), 10);
    EXPECT_EQ(Electrons(Data()->AlphaList()), ClosedShell);
    EXPECT_EQ(dialog->ChargeField()->text(), "0");
}

// Seven orbitals hold 14 electrons. Charge -5 would need 15, charge 11 would need -1, and the last
// one 10 + 2147483648, which is above the largest 32-bit integer, 2147483647.
INSTANTIATE_TEST_SUITE_P(Charges, MODialogRefusedCharge, ::testing::Values("-5", "11", "-2147483648"));

struct SpinCase
{
    // Number of singly occupied orbitals; the multiplicity is one more.
    int singles;
    const char* shown;
    // Expected parity of the electron count, which is also the index of the page in the spin
    // stack.
    int parity;
};

class MODialogSpin : public MODialogWindow, public ::testing::WithParamInterface<SpinCase>
{
};

// Two pairs come first, then the singles, then an empty orbital. The pairs add four electrons, so
// the parity of the count is that of the singles: two singles give six electrons, parity 0 and
// multiplicity 3.
TEST_P(MODialogSpin, TheOrbitalsMultiplicityPicksPageAndItem)
{
    std::vector<int> electrons = {2, 2};
    electrons.insert(electrons.end(), size_t(GetParam().singles), 1);
    electrons.push_back(0);
    CMODialog* dialog = Open(electrons);
    EXPECT_EQ(dialog->SpinParity(), GetParam().parity);
    EXPECT_EQ(dialog->SpinStack()->currentIndex(), GetParam().parity);
    EXPECT_EQ(ShownSpin(dialog), QLatin1String(GetParam().shown));
}

// The last case has 19 singles and so multiplicity 20, for which the text is made from the number
// instead of a word.
INSTANTIATE_TEST_SUITE_P(Multiplicities, MODialogSpin,
                         ::testing::Values(SpinCase{0, "Singlet", 0}, SpinCase{1, "Doublet", 1},
                                           SpinCase{2, "Triplet", 0}, SpinCase{19, "20-et", 1}));

// ---- Status line and the orbitals' file

TEST_F(MODialogWindow, LogFileOrbitalsNameTheirFileAfterATimedMessage)
{
    SetOrbitalFile(QStringLiteral("/data/water.log"), 6);
    CMODialog* dialog = Open(ClosedShell);

    // A status bar goes blank when a timed message runs out, so the window has to put its own line
    // back. QTRY_COMPARE keeps the event loop running while it waits, without which the 20 ms
    // timer would never fire.
    dialog->StatusLine()->showMessage(QStringLiteral("Busy"), 20);
    EXPECT_EQ(dialog->StatusLine()->currentMessage(), "Busy");
    QTRY_COMPARE(dialog->StatusLine()->currentMessage(), QStringLiteral("Korvane MOs from:  /data/water.log"));
}

struct VisualizeCase
{
    int fileType; // of the orbitals' file: 6 log, 7 checkpoint, 8 formatted checkpoint
    bool voxmake; // the cube utility's command can be built
    bool enabled;
};

class MODialogVisualize : public MODialogWindow, public ::testing::WithParamInterface<VisualizeCase>
{
};

// The tab needs two things at once: orbitals from a checkpoint type and a cube utility command
// that can be built. Either one missing keeps it closed.
TEST_P(MODialogVisualize, CheckpointOrbitalsCanBeVisualizedWithTheCubeUtilityAndLogFileOrbitalsNever)
{
    if (GetParam().voxmake)
        UseCustomCommand(JobKind::Voxmake, QStringLiteral("/bin/sh @INFILE"));
    else
        SetExecutionMode(JobKind::Voxmake, 1);
    // Makes sure the settings above had the intended effect. Otherwise a closed tab could pass for
    // the wrong reason.
    ASSERT_EQ(CheckVoxmakeCommand(true), GetParam().voxmake);
    // The path is the same for all cases and its ending fits none of the types, so the outcome has
    // to come from the type number.
    SetOrbitalFile(QStringLiteral("/data/water.orbitals"), GetParam().fileType);
    CMODialog* dialog = Open(ClosedShell);
    EXPECT_EQ(dialog->Tabs()->isTabEnabled(CMODialog::VisualizeTab), GetParam().enabled);
}

// The log file is tried with a working command and the formatted checkpoint without one, so each
// refusal has a single cause.
INSTANTIATE_TEST_SUITE_P(OrbitalFiles, MODialogVisualize,
                         ::testing::Values(VisualizeCase{7, true, true}, VisualizeCase{8, true, true},
                                           VisualizeCase{6, true, false}, VisualizeCase{8, false, false}));

TEST_F(MODialogWindow, AModifiedMoleculeLosesItsOrbitalsAndTheirFile)
{
    SetOrbitalFile(QStringLiteral("/data/water.log"), 6);
    CMODialog* dialog = Open(ClosedShell);
    // The filled list shows that the window had taken up the orbitals, so the empty text at the
    // end is a real change. The window stays open throughout and must follow the molecule by
    // itself.
    ASSERT_EQ(dialog->PermListField()->text(), "1-7");
    molecule->SetModified(true, false);
    EXPECT_EQ(molecule->OrbitalSource(), nullptr);
    EXPECT_FALSE(molecule->HasMOs());
    EXPECT_EQ(dialog->StatusLine()->currentMessage(), "No MOs available.");
    EXPECT_EQ(EnabledTabs(dialog), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(dialog->PermListField()->text(), "");
}

// ---- OK, Cancel, closing and the occupation resets

struct DialogEndCase
{
    const char* button; // null: the window is closed
    int electrons;
};

class MODialogEnd : public MODialogWindow, public ::testing::WithParamInterface<DialogEndCase>
{
};

// Edits act on the molecule's orbitals at once, as the count of 8 before the button shows. OK thus
// has nothing left to apply, while Cancel has to bring back the state kept from the binding.
// Closing the window counts as Cancel.
TEST_P(MODialogEnd, CancelAndClosingRestoreTheBoundOrbitalsAndOkKeepsTheEdits)
{
    CMODialog* dialog = Open(ClosedShell);
    Type(dialog->ChargeField(), QStringLiteral("2"));
    ASSERT_EQ(Data()->ElectronCount(true), 8);

    if (GetParam().button)
        QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(GetParam().button)), Qt::LeftButton);
    else
        dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    // Ending the dialog hides it but does not destroy it; the molecule keeps the same window for
    // the next opening.
    EXPECT_EQ(molecule->MODialog(), dialog);
    EXPECT_EQ(Data()->ElectronCount(true), GetParam().electrons);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MODialogEnd,
                         ::testing::Values(DialogEndCase{"okay_button", 8}, DialogEndCase{"cancel_button", 10},
                                           DialogEndCase{nullptr, 10}));

// Menu id 0 is Aufbau, which moves the pair from the sixth orbital down to the fifth, and id 1 is
// Original. Aufbau is applied a second time so that Cancel has something to undo.
TEST_F(MODialogWindow, OriginalAfterAufbauRestoresTheLoadedOccupationsAndCancelKeepsThem)
{
    CMODialog* dialog = Open(Excited);
    Trigger(dialog->AdjustOccupancyMenu(), 0);
    EXPECT_EQ(Electrons(Data()->AlphaList()), ClosedShell);
    Trigger(dialog->AdjustOccupancyMenu(), 1);
    EXPECT_EQ(Electrons(Data()->AlphaList()), Excited);

    Trigger(dialog->AdjustOccupancyMenu(), 0);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel_button")), Qt::LeftButton);
    EXPECT_EQ(Electrons(Data()->AlphaList()), Excited);
}

// The state kept for Cancel must be replaced when another molecule is bound. Both molecules have
// seven orbitals and ten electrons, so only the occupations would tell if the former state were
// written into the new one.
TEST_F(MODialogWindow, RebindingToAnotherMoleculeNeverRestoresTheFormerOnesOrbitals)
{
    CMODialog* dialog = Open(ClosedShell);
    CMolecule other;
    NewWater(other);
    const CMOList excited = Ladder(Excited);
    other.SetMODataFromSource(&excited, nullptr);

    dialog->SetMolecule(&other, false);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel_button")), Qt::LeftButton);
    EXPECT_EQ(Electrons(other.GetMOData()->AlphaList()), Excited);
    // The other molecule is a local and dies at the end of the test, while the window stays with
    // the fixture's molecule. It has to be released before that.
    dialog->SetMolecule(nullptr, true);
}

// The ways in which the window binds orbitals again: restoring the kept state, being opened once
// more after OK, and being given another molecule.
enum class Rebind { Cancel, ShownAgain, OtherMolecule };

struct RebindCase
{
    Rebind how;
    bool selected; // an orbital of the orbitals bound next is selected
    // Expected index in the type box after the rebinding; the list below is the expected text
    // beside it.
    int addType;
    const char* addList;
};

class MODialogRebind : public MODialogWindow, public ::testing::WithParamInterface<RebindCase>
{
};

// The type chosen for the orbitals bound before must not carry over; a
// selection in the orbitals now bound is what the user means to look at.
TEST_P(MODialogRebind, AddTypeStartsAtHomoOrAtTheSelectedOrbitals)
{
    const RebindCase& c = GetParam();
    // Else the setup's active space would be selected in orbitals that come
    // without a selection.
    CMolecule other;
    for (CMolecule* each : {molecule.get(), &other})
        each->GetDuvarDialogData()->SetUseSelectedMOsForCAS(false);
    // The command and the formatted checkpoint type together open the Visualize tab, which holds
    // the fields under test.
    UseCustomCommand(JobKind::Voxmake, QStringLiteral("/bin/sh @INFILE"));
    ASSERT_TRUE(CheckVoxmakeCommand(true));
    SetOrbitalFile(QStringLiteral("/data/water.fchk"), 8);
    CMODialog* dialog = Open(ClosedShell);
    ASSERT_TRUE(dialog->Tabs()->isTabEnabled(CMODialog::VisualizeTab));
    dialog->Tabs()->setCurrentIndex(CMODialog::VisualizeTab);

    NewWater(other);
    const CMOList otherOrbitals = Ladder(ClosedShell);
    other.SetMODataFromSource(&otherOrbitals, nullptr);
    if (c.selected) {
        // As a click in the diagram does.
        CMOData* next = c.how == Rebind::OtherMolecule ? other.GetMOData() : Data();
        // The index counts from 0 while the field counts from 1, so this orbital appears as "2a".
        // The signal has to be sent separately after the change.
        next->AlphaList()->SetSelected(1, true);
        next->EmitSelectedChanged(true);
    }
    // LUMO is neither of the expected results, so a type carried over from before would show up.
    // With five occupied orbitals it is number 6, and the HOMO expected later is number 5.
    testsupport::ChooseByKeys(dialog->AddTypeChoice(), CMODialog::LumoType);
    ASSERT_EQ(dialog->AddListField()->text(), "6a");

    switch (c.how) {
    case Rebind::Cancel:
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel_button")), Qt::LeftButton);
        break;
    // OK keeps the selection, so opening the window again finds it in the orbitals, unlike after
    // Cancel.
    case Rebind::ShownAgain:
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okay_button")), Qt::LeftButton);
        molecule->OpenMODialog();
        break;
    case Rebind::OtherMolecule:
        dialog->SetMolecule(&other, false);
        break;
    }
    EXPECT_EQ(dialog->AddTypeChoice()->currentIndex(), c.addType);
    EXPECT_EQ(dialog->AddListField()->text(), QLatin1String(c.addList));
    dialog->SetMolecule(nullptr, true);
}

// Cancel drops a selection made since the binding with the rest of the edits.
INSTANTIATE_TEST_SUITE_P(Rebindings, MODialogRebind,
                         ::testing::Values(RebindCase{Rebind::Cancel, false, CMODialog::HomoType, "5a"},
                                           RebindCase{Rebind::Cancel, true, CMODialog::HomoType, "5a"},
                                           RebindCase{Rebind::ShownAgain, false, CMODialog::HomoType, "5a"},
                                           RebindCase{Rebind::ShownAgain, true, CMODialog::HighlightedType, "2a"},
                                           RebindCase{Rebind::OtherMolecule, false, CMODialog::HomoType, "5a"},
                                           RebindCase{Rebind::OtherMolecule, true, CMODialog::HighlightedType,
                                                      "2a"}));

// ---- Calculation tab

TEST_F(MODialogWindow, UnrestrictedOrbitalsOfferTheBetaPermutationUntilTheyBecomeRestricted)
{
    // Alpha is already sorted by occupancy, so its permutation is the plain "1-7". Beta has
    // orbitals 1, 2, 3 and 5 filled, then 4, 6 and 7 empty, which gives "1-3,5,4,6-7".
    CMODialog* dialog = Open(CationAlpha, CationBeta);
    EXPECT_EQ(dialog->WfnTypeChoice()->currentText(), "Unrestricted");
    EXPECT_TRUE(dialog->WfnTypeChoice()->isSelectable(1));
    EXPECT_EQ(dialog->ChargeField()->text(), "1");
    EXPECT_EQ(ShownSpin(dialog), "Doublet");
    EXPECT_EQ(dialog->PermListField()->text(), "1-7");
    ASSERT_TRUE(dialog->PermTypeChoice()->isSelectable(1));

    testsupport::ChooseByKeys(dialog->PermTypeChoice(), 1);
    EXPECT_EQ(dialog->PermListField()->text(), "1-3,5,4,6-7");

    // Item 0 is Restricted. The beta permutation is the one chosen at this moment, so the box must
    // also fall back to the alpha entry and not only bar the beta one.
    testsupport::ChooseByKeys(dialog->WfnTypeChoice(), 0);
    EXPECT_TRUE(Data()->IsRestricted());
    EXPECT_FALSE(dialog->PermTypeChoice()->isSelectable(1));
    EXPECT_EQ(dialog->PermTypeChoice()->currentText(), "Occupancy (Alpha)");
    EXPECT_FALSE(dialog->PermListField()->isEnabled());
}

TEST_F(MODialogWindow, RestrictedOrbitalsOfferNeitherUnrestrictedNorTheBetaPermutation)
{
    CMODialog* dialog = Open(Excited);
    EXPECT_EQ(dialog->WfnTypeChoice()->currentText(), "Restricted");
    EXPECT_FALSE(dialog->WfnTypeChoice()->isSelectable(1));
    EXPECT_FALSE(dialog->PermTypeChoice()->isSelectable(1));
    // The occupied orbitals 1 to 4 and 6 come first, then the empty 5 and 7; runs of neighbours
    // are written as ranges.
    EXPECT_EQ(dialog->PermListField()->text(), "1-4,6,5,7");
}

// ---- Diagram tab

TEST_F(MODialogWindow, DiagramTabSetsTheThresholdAndArrangesTheLevels)
{
    CMODialog* dialog = Open(Excited);
    EXPECT_EQ(dialog->DegeneracyField()->text(), "0");

    Type(dialog->DegeneracyField(), QStringLiteral("2.5e-1"));
    EXPECT_DOUBLE_EQ(Data()->DegeneracyThreshold(), 0.25);
    // A text that is no number cannot be typed.
    Type(dialog->DegeneracyField(), QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(Data()->DegeneracyThreshold(), 0.25);
    // The field keeps the number in the form in which it was typed, not rewritten as 0.25.
    EXPECT_EQ(dialog->DegeneracyField()->text(), "2.5e-1");

    // Id 1 sorts by occupancy and id 0 by energy. The list itself is reordered: the filled sixth
    // orbital moves ahead of the empty fifth, so Excited reads like the closed shell. No electron
    // moves, which the return to Excited under id 0 confirms.
    Trigger(dialog->ArrangeMenu(), 1);
    EXPECT_EQ(Data()->AlphaList()->OrderMode(), CMOList::OccupancyOrder);
    EXPECT_EQ(Electrons(Data()->AlphaList()), (std::vector<int>{2, 2, 2, 2, 2, 0, 0}));
    EXPECT_FALSE(dialog->Diagram()->IsByEnergy());
    Trigger(dialog->ArrangeMenu(), 0);
    EXPECT_EQ(Data()->AlphaList()->OrderMode(), CMOList::EnergyOrder);
    EXPECT_EQ(Electrons(Data()->AlphaList()), Excited);
    EXPECT_TRUE(dialog->Diagram()->IsByEnergy());
}

// ---- Busy state and help

TEST_F(MODialogWindow, WhileBusyOnlyTheButtonsAndThePreviewStayUsable)
{
    CMODialog* dialog = Open(ClosedShell);
    // In Qt a disabled parent disables its children too, so the window cannot simply be disabled
    // as a whole; the buttons and the preview would go with it.
    dialog->SetControlsEnabled(false);
    for (QWidget* held : std::initializer_list<QWidget*>{dialog->Tabs(), dialog->Diagram(), dialog->ChargeField(),
                                                          dialog->SpinStack()})
        EXPECT_FALSE(held->isEnabled()) << held->metaObject()->className();
    EXPECT_TRUE(dialog->ViewBox()->isEnabled());
    for (const char* name : {"okay_button", "cancel_button", "help_button"})
        EXPECT_TRUE(dialog->findChild<QPushButton*>(QLatin1String(name))->isEnabled()) << name;

    dialog->SetControlsEnabled(true);
    EXPECT_TRUE(dialog->Tabs()->isEnabled());
    EXPECT_TRUE(dialog->ChargeField()->isEnabled());
}

// Opened without orbitals, since help has to work in that state as well.
TEST_F(MODialogWindow, HelpShowsTheEditorsPage)
{
    CMODialog* dialog = Open();
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("help_button")), Qt::LeftButton);
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), "dialogs/mos");
}

} // namespace
