// The orbital editor's Visualize tab on real widgets: the Add List texts of
// each type, typed lists (refused ones with their box), the type a typed list
// is recognised as, and cubes and surfaces made through a stand-in cube
// utility and the real surface builds: where they are kept, their labels and
// marks, the Current List, and the controls coming back after failures.
// The window holds the GL preview, so these tests run on the X display.

#include "../../main/jobrunfixture.h"
#include "../../rbuilder/resultsupport.h"
#include "keyinput.h"
#include "moviewfixture.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/modialog.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/plots/viewpostool.h"
#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/surface.h"
#include "graphics/surfaces/surfaceview.h"
#include "io/cubes/cubefile.h"
#include "main/app/gapp.h"
#include "main/jobs/job.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "qtprinters.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <vector>

namespace {

using moviewtest::Ladder;
using testsupport::ScopedModalAnswers;

// Five doubly occupied orbitals out of seven: the HOMO has index 4 and the LUMO index 5. The texts
// count from one, so they read 5a and 6a.
const std::vector<int> VisualizeClosedShell = {2, 2, 2, 2, 2, 0, 0};
// Unrestricted: alpha HOMO index 4, beta HOMO index 3.
const std::vector<int> AlphaFive = {1, 1, 1, 1, 1, 0, 0};
// One electron fewer than alpha, so the two HOMOs differ, 5a against 4b, and a text that took one
// spin's HOMO for both would show.
const std::vector<int> BetaFour = {1, 1, 1, 1, 0, 0, 0};

// Where the molecule's orbital cubes and surfaces go.
enum class Keeper { Molecule, Lists };

// A test calls Open first, which fills the molecule and puts up its dialog. It then types or
// chooses in the fields, presses the button through Update, and reads the outcome from the dialog,
// the runs written down by the stub script, and the surfaces and marks of the keeper in use.
class MODialogVisualize : public JobRunFixture
{
protected:
    void SetUp() override
    {
        JobRunFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Skipping in SetUp also skips the test body. TearDown still runs, so it has to cope with
        // a setup that stopped here.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            GTEST_SKIP() << "needs an X display with OpenGL";
        UseEngineDirectory();
        // Only %1 is filled in here, with the path of the stub script. The @ words stay in the
        // command for the job code to replace, and what the script gets for them is what Runs()
        // reports.
        UseCustomCommand(JobKind::Voxmake,
                         QStringLiteral("/bin/sh \"%1\" @MEMORY @KIND @INFILE @OUTFILE @NPTS @HEADER")
                             .arg(testsupport::TestDataPath(QStringLiteral("dialogs/mo/stubmocube.sh"))));
        // The command has to pass this check before a test starts. A failure here is fatal, so the
        // test body does not run with an unusable command.
        ASSERT_TRUE(CheckVoxmakeCommand(true));
    }

    void TearDown() override
    {
        // The QPointer is null when a test has already deleted the molecule, and deleting null
        // does nothing. The molecule goes before the connections and the base fixture that it was
        // set up on.
        delete m_molecule.data();
        testresults::CloseAllConnections();
        JobRunFixture::TearDown();
    }

    // A molecule read from a checkpoint file (the name relative to the
    // test's directory), with the orbitals (beta empty: restricted), and its
    // editor open on the Visualize tab.
    CMODialog* Open(const std::vector<int>& alpha, const std::vector<int>& beta = {},
                    Keeper keeper = Keeper::Molecule, const QString& file = QStringLiteral("calc/result.fchk"))
    {
        const QString path = MakeFile(file, "checkpoint");
        CResultData* record = testresults::Record({{8, 0, 0, 0}, {1, 1, 0, 0}});
        // This flag decides where cubes and surfaces end up: set, the molecule keeps them; clear,
        // the orbital lists do. The check on KeepsResultSurfaces further down confirms that the
        // choice took effect.
        record->hasSurfaceData = keeper == Keeper::Molecule;
        // The checks in this function are EXPECT ones, because a fatal ASSERT can only be used in
        // a function that returns nothing.
        EXPECT_NE(testresults::OpenRecords(8, 0, {record}, path), nullptr);
        m_molecule->SetResultData(record, false, true);
        m_molecule->SetModified(false, false);
        const CMOList alphaList = Ladder(alpha);
        const CMOList betaList = Ladder(beta);
        // A null beta list means restricted orbitals. An empty list passed by address would not
        // say the same, hence the test for empty.
        m_molecule->SetMODataFromSource(&alphaList, beta.empty() ? nullptr : &betaList);
        EXPECT_EQ(m_molecule->KeepsResultSurfaces(), keeper == Keeper::Molecule);
        m_molecule->OpenMODialog();
        CMODialog* dialog = m_molecule->MODialog();
        // Key presses and clicks follow at once in the tests, so the window has to be on the
        // screen before Open returns.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_TRUE(dialog->Tabs()->isTabEnabled(CMODialog::VisualizeTab));
        dialog->Tabs()->setCurrentIndex(CMODialog::VisualizeTab);
        return dialog;
    }

    // Replaces the whole text the way a user does, by keys, and commits it with Return, so that
    // the field's own handling of an entry runs. Setting the text directly would bypass the key
    // events.
    static void Type(RInputField* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        // With an empty text keyClicks sends nothing and the selected old text would stay, so
        // Delete removes it.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Presses "Update ..." and waits until the cubes and surfaces are made.
    bool Update(CMODialog* dialog)
    {
        // False means the wait ran out. Callers assert on the result, because the checks after it
        // would look at half-made surfaces.
        QTest::mouseClick(dialog->UpdateButton(), Qt::LeftButton);
        return Settled(dialog);
    }
    // Both conditions are needed. The count of pending surfaces can still be zero while the
    // utility is making the cubes, and the tabs stay disabled until the whole update has ended.
    static bool Settled(CMODialog* dialog)
    {
        return WaitUntil([dialog] { return dialog->PendingSurfaceCount() == 0 && dialog->Tabs()->isEnabled(); });
    }

    // The cube utility's runs: "<kind> <points> <header>" each.
    QStringList Runs() const { return Recorded(); }

    // Needs a living molecule, so it is not for use after a test has deleted it.
    CMOData* Data() const { return m_molecule->GetMOData(); }
    // The surfaces of one set, or the molecule's.
    std::vector<CSurface*> Surfaces(Keeper keeper, bool beta = false) const
    {
        // With the molecule as keeper the beta argument has no effect, since its surfaces of both
        // spins are in one set. With the lists as keeper the spin picks the list.
        std::vector<CSurface*> surfaces;
        if (keeper == Keeper::Molecule) {
            for (const auto& surface : m_molecule->Surfaces())
                surfaces.push_back(surface.get());
        } else {
            const CMOList* list = beta ? Data()->BetaList() : Data()->AlphaList();
            for (CSurface* surface : list->Surfaces())
                surfaces.push_back(surface);
        }
        return surfaces;
    }
    // One mark for each orbital in display order: -1 for no surface at the present isovalue, 0 for
    // a surface that is not on show, and 1 for the one in the preview.
    std::vector<int> Marks(bool beta = false) const
    {
        const CMOList* list = beta ? Data()->BetaList() : Data()->AlphaList();
        std::vector<int> marks;
        for (int p = 0; p < list->Count(); ++p)
            marks.push_back(list->SurfaceMark(p));
        return marks;
    }

    // Answers the modal boxes, which would otherwise block the test, and keeps the caption and
    // text of each for Asked().
    ScopedModalAnswers m_answers;
    // A QPointer and not an owner: one test deletes the molecule itself, and TearDown must be able
    // to tell.
    QPointer<CMolecule> m_molecule = new CMolecule;
};

// ---- The Add List text of each type

struct TypeTextCase
{
    std::vector<int> alpha;
    // Empty for a restricted case, which Open turns into a null beta list.
    std::vector<int> beta;
    int type;
    // Orbital numbers count from one, with a for alpha and b for beta.
    const char* text;
};

class MODialogVisualizeTypes : public MODialogVisualize, public ::testing::WithParamInterface<TypeTextCase>
{
};

TEST_P(MODialogVisualizeTypes, EachTypeWritesItsOrbitals)
{
    const TypeTextCase& c = GetParam();
    CMODialog* dialog = Open(c.alpha, c.beta);
    // Chosen by keys, so the dialog reacts as it does to a user and writes the text itself.
    testsupport::ChooseByKeys(dialog->AddTypeChoice(), c.type);
    EXPECT_EQ(dialog->AddListField()->text(), QLatin1String(c.text));
    EXPECT_TRUE(m_answers.Asked().empty());
}

// The HOMO index 4 of the closed shell is written 5a. A HOMO and LUMO pair stays a comma list,
// 5a,6a, while the virtual orbitals 6 and 7 become the range 6a-7a. Unrestricted texts give the
// alpha part first: HOMO indices 4 and 3 with their LUMOs make 5a,6a,4b,5b. With nothing occupied
// there is no HOMO, and its number comes out as 0, hence 0a.
INSTANTIATE_TEST_SUITE_P(
    Types, MODialogVisualizeTypes,
    ::testing::Values(TypeTextCase{VisualizeClosedShell, {}, CMODialog::HomoType, "5a"},
                      TypeTextCase{VisualizeClosedShell, {}, CMODialog::LumoType, "6a"},
                      TypeTextCase{VisualizeClosedShell, {}, CMODialog::HomoLumoType, "5a,6a"},
                      TypeTextCase{VisualizeClosedShell, {}, CMODialog::OccupiedType, "1a-5a"},
                      TypeTextCase{VisualizeClosedShell, {}, CMODialog::VirtualType, "6a-7a"},
                      TypeTextCase{AlphaFive, BetaFour, CMODialog::HomoType, "5a,4b"},
                      TypeTextCase{AlphaFive, BetaFour, CMODialog::HomoLumoType, "5a,6a,4b,5b"},
                      TypeTextCase{AlphaFive, BetaFour, CMODialog::AllType, "1a-7a,1b-7b"},
                      TypeTextCase{{0, 0, 0}, {}, CMODialog::HomoType, "0a"}));

// Keyboard focus follows the active window: these run in a test process of
// their own that has the display to itself.
using MODialogFocus = MODialogVisualize;

TEST_F(MODialogFocus, OtherKeepsTheTextAndTakesTheUserToTheListButNotOnARefresh)
{
    CMODialog* dialog = Open(VisualizeClosedShell);
    // hasFocus() is true only in the active window, so the focus checks below mean nothing until
    // this one is active.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    const QString shown = dialog->AddListField()->text();
    ASSERT_FALSE(shown.isEmpty());
    // Straight from the type on show to the last entry.
    dialog->AddTypeChoice()->setFocus();
    QTest::keyClick(dialog->AddTypeChoice(), Qt::Key_End);
    ASSERT_EQ(dialog->AddTypeChoice()->currentIndex(), CMODialog::OtherType);
    EXPECT_EQ(dialog->AddListField()->text(), shown);
    EXPECT_TRUE(dialog->AddListField()->hasFocus());

    // Committing a new charge refreshes the dialog while Other is still the chosen type. The focus
    // must stay where the user is typing: the jump to the list belongs to choosing Other, not to a
    // refresh that finds it chosen.
    Type(dialog->ChargeField(), QStringLiteral("2"));
    EXPECT_TRUE(dialog->ChargeField()->hasFocus());
}

// ---- Typed lists

struct VisualizeTypedCase
{
    bool unrestricted;
    const char* typed;
    const char* kept; // null: refused with the box
    // The type shown after the entry. Refused lists show Other as well.
    int type;
};

class MODialogVisualizeTyped : public MODialogVisualize, public ::testing::WithParamInterface<VisualizeTypedCase>
{
};

TEST_P(MODialogVisualizeTyped, AListIsKeptAndRecognisedOrRefusedWithTheBox)
{
    const VisualizeTypedCase& c = GetParam();
    CMODialog* dialog = c.unrestricted ? Open(AlphaFive, BetaFour) : Open(VisualizeClosedShell);
    // The Return at the end of Type commits the entry, and the checking and the recognition of the
    // type follow from that.
    Type(dialog->AddListField(), QLatin1String(c.typed));
    EXPECT_EQ(dialog->AddTypeChoice()->currentIndex(), c.type);
    if (c.kept) {
        EXPECT_EQ(dialog->AddListField()->text(), QLatin1String(c.kept));
        EXPECT_TRUE(m_answers.Asked().empty());
    } else {
        // A refused text is cleared rather than left for correction, and the user is told once.
        EXPECT_EQ(dialog->AddListField()->text(), "");
        ASSERT_EQ(m_answers.Asked().size(), 1u);
        EXPECT_EQ(m_answers.Asked()[0].caption, "Orbital Number(s)");
        EXPECT_EQ(m_answers.Asked()[0].text, "Invalid orbital number(s) entry");
    }
}

// A number without a letter is alpha, so 5 is the closed shell's HOMO. Unrestricted it is Other,
// since the HOMO type there means 5a and 4b together. The order does not matter to the type: 7,6
// is still the virtual set. Accepted texts stay as typed, even 3-1 and 3--5. Refused are 0 and 8,
// outside 1 to 7, a b without beta orbitals, a range with three ends, and a range from one spin to
// the other.
INSTANTIATE_TEST_SUITE_P(
    Lists, MODialogVisualizeTyped,
    ::testing::Values(VisualizeTypedCase{false, "3-1", "3-1", CMODialog::OtherType},
                      VisualizeTypedCase{false, "2, 2, 3a", "2, 2, 3a", CMODialog::OtherType},
                      VisualizeTypedCase{false, "3--5", "3--5", CMODialog::OtherType},
                      VisualizeTypedCase{false, "5", "5", CMODialog::HomoType},
                      VisualizeTypedCase{false, "6a,5", "6a,5", CMODialog::HomoLumoType},
                      VisualizeTypedCase{false, "1-5", "1-5", CMODialog::OccupiedType},
                      VisualizeTypedCase{false, "7,6", "7,6", CMODialog::VirtualType},
                      VisualizeTypedCase{false, "1-7", "1-7", CMODialog::AllType},
                      VisualizeTypedCase{false, "4b", nullptr, CMODialog::OtherType},
                      VisualizeTypedCase{false, "0", nullptr, CMODialog::OtherType},
                      VisualizeTypedCase{false, "8", nullptr, CMODialog::OtherType},
                      VisualizeTypedCase{false, "1-2-3", nullptr, CMODialog::OtherType},
                      VisualizeTypedCase{true, "5a,4b", "5a,4b", CMODialog::HomoType},
                      VisualizeTypedCase{true, "5", "5", CMODialog::OtherType},
                      VisualizeTypedCase{true, "2b-3b", "2b-3b", CMODialog::OtherType},
                      VisualizeTypedCase{true, "2a-3b", nullptr, CMODialog::OtherType}));

TEST_F(MODialogVisualize, SelectedOrbitalsAreHighlightedAndTypingTheirNumbersSaysSo)
{
    CMODialog* dialog = Open(VisualizeClosedShell);
    CMOList* alpha = Data()->AlphaList();
    for (int p = 0; p < alpha->Count(); ++p)
        alpha->SetSelected(p, p == 1 || p == 2);
    // The selection is set on the list alone; this signal from the data object is what makes the
    // dialog look at it again.
    Data()->EmitSelectedChanged(false);
    EXPECT_EQ(dialog->AddTypeChoice()->currentIndex(), CMODialog::HighlightedType);
    // Positions 1 and 2 from zero are orbitals 2 and 3, written as a range.
    EXPECT_EQ(dialog->AddListField()->text(), "2a-3a");

    // Moves the choice away first, so that Highlighted can only come back through the typed
    // numbers. Their order, 3 before 2, makes no difference.
    testsupport::ChooseByKeys(dialog->AddTypeChoice(), CMODialog::HomoType);
    Type(dialog->AddListField(), QStringLiteral("3,2"));
    EXPECT_EQ(dialog->AddTypeChoice()->currentIndex(), CMODialog::HighlightedType);

    for (int p = 0; p < alpha->Count(); ++p)
        alpha->SetSelected(p, false);
    Data()->EmitSelectedChanged(false);
    // With nothing selected the Highlighted type has no orbitals to name, so the choice falls back
    // to HOMO and the text with it.
    EXPECT_EQ(dialog->AddTypeChoice()->currentIndex(), CMODialog::HomoType);
    EXPECT_EQ(dialog->AddListField()->text(), "5a");
}

// ---- Cubes and surfaces

struct BetaCubeCase
{
    Keeper keeper;
    // Index of the entry to choose in the grid list.
    int cubeGrid;
};

class MODialogVisualizeBetaCube : public MODialogVisualize, public ::testing::WithParamInterface<BetaCubeCase>
{
};

TEST_P(MODialogVisualizeBetaCube, ABetaOrbitalIsAskedForByItsMONumberAndLabelledBeta)
{
    const Keeper keeper = GetParam().keeper;
    // Ten orbitals of each spin. Beta orbitals are numbered on from the alpha ones, so 3b is MO 10
    // + 3 = 13, the number expected in the utility's run and from the surface.
    const std::vector<int> alpha = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
    const std::vector<int> beta = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    CMODialog* dialog = Open(alpha, beta, keeper);
    testsupport::ChooseByKeys(dialog->CubeGridChoice(), GetParam().cubeGrid);
    Type(dialog->AddListField(), QStringLiteral("3b"));
    ASSERT_TRUE(Update(dialog));

    // Only points value -2: the grid choice changes nothing.
    EXPECT_EQ(Runs(), QStringList{QStringLiteral("mo=13 -2 h")});
    const std::vector<CSurface*> surfaces = Surfaces(keeper, true);
    ASSERT_EQ(surfaces.size(), 1u);
    // The utility labels the beta cube "Alpha MO".
    EXPECT_EQ(surfaces[0]->Label(), "Beta MO ( (MO = 3) ; Isovalue = 0.02 )");
    // The surface keeps the running number 13, while its label counts within the beta set and says
    // 3.
    EXPECT_EQ(surfaces[0]->MONumber(), 13);
    EXPECT_EQ(dialog->ViewBox()->NameLabel()->text(), surfaces[0]->Label());
    EXPECT_TRUE(dialog->ViewBox()->View()->ShowsSurface(surfaces[0]));
    EXPECT_EQ(dialog->CurrentListField()->text(), "3b");
    // Position 2 is orbital 3; the mark 1 says that its surface is in the preview.
    EXPECT_EQ(Marks(true)[2], 1);

    // value(0) returns null for an empty list, so a missing cube fails the next check instead of
    // the test reading past the end.
    const CCube* cube = keeper == Keeper::Molecule ? m_molecule->Cubes().front().get()
                                                   : Data()->BetaList()->Cubes().value(0);
    ASSERT_NE(cube, nullptr);
    // The cube file belongs in the application's temporary directory and not beside the checkpoint
    // file.
    const QFileInfo file(cube->CubeFile()->FileName());
    EXPECT_EQ(file.absolutePath(), QFileInfo(GApp::AppTempDir()).absoluteFilePath());
    EXPECT_TRUE(file.fileName().startsWith(QLatin1Char('0')));
    EXPECT_EQ(file.suffix(), "cub");
    // Masks the permissions down to those of group and others and expects nothing left: the file
    // is for its owner alone.
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(dialog->StatusLine()->currentMessage(), "MO surfaces updated.");
}

// The two cases also take different grid entries, 0 and 2, and both expect the same -2 in the run.
INSTANTIATE_TEST_SUITE_P(Keepers, MODialogVisualizeBetaCube,
                         ::testing::Values(BetaCubeCase{Keeper::Molecule, 0}, BetaCubeCase{Keeper::Lists, 2}));

class MODialogVisualizeKeepers : public MODialogVisualize, public ::testing::WithParamInterface<Keeper>
{
};

TEST_P(MODialogVisualizeKeepers, TheCurrentListFollowsTheSurfacesAtTheIsovalue)
{
    const Keeper keeper = GetParam();
    CMODialog* dialog = Open(VisualizeClosedShell, {}, keeper);
    Type(dialog->AddListField(), QStringLiteral("5-6"));
    ASSERT_TRUE(Update(dialog));
    // One run for each orbital, in ascending order, and not one run for the pair.
    EXPECT_EQ(Runs(), (QStringList{QStringLiteral("mo=5 -2 h"), QStringLiteral("mo=6 -2 h")}));
    ASSERT_EQ(Surfaces(keeper).size(), 2u);
    EXPECT_EQ(dialog->CurrentListField()->text(), "5a-6a");
    // The surface that finished last is the one shown.
    std::vector<int> marks = Marks();
    // Either build may finish last, so the marks of 5 and 6 can be 1 and 0 or 0 and 1. The sum of
    // 1 with neither below zero allows just these two and rules out a pair such as 2 and -1.
    ASSERT_TRUE(marks[4] + marks[5] == 1 && marks[4] >= 0 && marks[5] >= 0) << marks[4] << marks[5];
    // The label has to name the same orbital as the mark, whichever of the two it was.
    EXPECT_EQ(dialog->ViewBox()->NameLabel()->text(),
              QStringLiteral("Alpha MO ( (MO = %1) ; Isovalue = 0.02 )").arg(marks[4] == 1 ? 5 : 6));
    // Blanks out the two marks that depend on timing, so the rest of the row can be compared
    // exactly.
    marks[4] = marks[5] = 0;
    EXPECT_EQ(marks, (std::vector<int>{-1, -1, -1, -1, 0, 0, -1}));

    // Everything exists: nothing is made, nothing is shown as marked.
    ASSERT_TRUE(Update(dialog));
    // Still the two runs from before: existing surfaces at the same isovalue are not asked for
    // again.
    EXPECT_EQ(Runs().size(), 2);
    EXPECT_EQ(Surfaces(keeper).size(), 2u);
    EXPECT_EQ(Marks(), (std::vector<int>{-1, -1, -1, -1, 0, 0, -1}));
    EXPECT_EQ(dialog->ViewBox()->NameLabel()->text(), "None");

    Type(dialog->IsovalueField(), QStringLiteral("0.05"));
    // The surfaces were made at 0.02, so none counts at 0.05. They are kept all the same, as the
    // return to 0.02 shows without another update.
    EXPECT_EQ(dialog->CurrentListField()->text(), "");
    EXPECT_EQ(Marks(), std::vector<int>(7, -1));
    Type(dialog->IsovalueField(), QStringLiteral("0.02"));
    EXPECT_EQ(dialog->CurrentListField()->text(), "5a-6a");
    // After the return the first orbital of the list, 5, is on show, whichever finished last
    // before.
    EXPECT_EQ(Marks(), (std::vector<int>{-1, -1, -1, -1, 1, 0, -1}));
    EXPECT_EQ(dialog->ViewBox()->NameLabel()->text(), "Alpha MO ( (MO = 5) ; Isovalue = 0.02 )");

    // The orbitals with surfaces are a type of their own.
    Type(dialog->AddListField(), QStringLiteral("3"));
    ASSERT_TRUE(Update(dialog));
    EXPECT_EQ(dialog->CurrentListField()->text(), "3a,5a-6a");
    // The comparison is by set: 6,3,5 names the same orbitals as 3a,5a-6a.
    Type(dialog->AddListField(), QStringLiteral("6,3,5"));
    EXPECT_EQ(dialog->AddTypeChoice()->currentIndex(), CMODialog::CurrentListType);
    // Goes to another type in between, so that choosing the Current List is a real change and
    // writes its text anew.
    testsupport::ChooseByKeys(dialog->AddTypeChoice(), CMODialog::AllType);
    testsupport::ChooseByKeys(dialog->AddTypeChoice(), CMODialog::CurrentListType);
    EXPECT_EQ(dialog->AddListField()->text(), "3a,5a-6a");
}

TEST_P(MODialogVisualizeKeepers, AFailedSurfaceLeavesPreviewAndListAndTheControlsComeBack)
{
    const Keeper keeper = GetParam();
    CMODialog* dialog = Open(VisualizeClosedShell, {}, keeper);
    // Above every value of the cube: the build finds nothing to draw.
    Type(dialog->IsovalueField(), QStringLiteral("5"));
    Type(dialog->AddListField(), QStringLiteral("5"));
    ASSERT_TRUE(Update(dialog));
    // At least one box is needed, and the last one is looked at, so earlier ones would not upset
    // the test.
    ASSERT_FALSE(m_answers.Asked().empty());
    EXPECT_EQ(m_answers.Asked().back().caption, "Warning");
    // Deferred deletes are sent by hand, because waiting inside a test need not deliver them and a
    // surface on its way out could still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Surfaces(keeper).empty());
    EXPECT_FALSE(dialog->ViewBox()->View()->ShowsAnySurface());
    EXPECT_EQ(dialog->CurrentListField()->text(), "");
    EXPECT_TRUE(dialog->Tabs()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Keepers, MODialogVisualizeKeepers, ::testing::Values(Keeper::Molecule, Keeper::Lists));

TEST_F(MODialogVisualize, CancelWhileSurfacesAreBuiltGivesTheControlsBack)
{
    CMODialog* dialog = Open(VisualizeClosedShell, {}, Keeper::Lists);
    Type(dialog->AddListField(), QStringLiteral("5-6"));
    QTest::mouseClick(dialog->UpdateButton(), Qt::LeftButton);
    // Cancel has to come during the surface builds and not while the utility runs; a pending count
    // above zero marks that stage.
    ASSERT_TRUE(WaitUntil([dialog] { return dialog->PendingSurfaceCount() > 0; }));
    EXPECT_FALSE(dialog->Tabs()->isEnabled());
    // Found by its object name. It has to work although the tabs are disabled at this moment.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel_button")), Qt::LeftButton);
    // The dialog is still there after Cancel, so its controls can be checked.
    ASSERT_TRUE(Settled(dialog));
    EXPECT_TRUE(Surfaces(Keeper::Lists).empty());
}

TEST_F(MODialogVisualize, CubesArrivingAfterTheOrbitalsWentAreDroppedAndTheControlsComeBack)
{
    CMODialog* dialog = Open(VisualizeClosedShell, {}, Keeper::Lists);
    Type(dialog->AddListField(), QStringLiteral("5"));
    QTest::mouseClick(dialog->UpdateButton(), Qt::LeftButton);
    // Shows that the utility is still at work. Had it finished already, the edit below would not
    // fall between the request and the arrival of the cubes.
    ASSERT_EQ(dialog->StatusLine()->currentMessage(), "Generating MO cubes, please wait ...");
    // An edit of the structure drops the orbitals while the utility runs.
    m_molecule->SetModified(true, false);
    ASSERT_FALSE(m_molecule->HasMOs());
    // The job leaves the list when it ends, so the late cubes have had their chance to arrive
    // before the checks below.
    ASSERT_TRUE(WaitUntil([this] { return m_list->count() == 0; }));
    EXPECT_TRUE(Settled(dialog));
    EXPECT_TRUE(m_molecule->Cubes().empty());
}

TEST_F(MODialogVisualize, CubesOfALoadedFileArrivingAfterCancelAreNotTakenForTheOrbitalsPutBack)
{
    // A molecule read from a checkpoint, which keeps its orbitals' cubes.
    const QString path = MakeFile(QStringLiteral("calc/result.fchk"), "checkpoint");
    // Open is not used because its record has two atoms; here the record has three, to match the
    // atoms of the file loaded below.
    CResultData* record = testresults::Record({{8, 0, 0, 0}, {1, 0.96, 0, 0}, {1, -0.24, 0.93, 0}});
    record->hasSurfaceData = true;
    ASSERT_NE(testresults::OpenRecords(8, 0, {record}, path), nullptr);
    m_molecule->SetResultData(record, false, true);
    m_molecule->SetModified(false, false);
    const CMOList alphaList = Ladder(VisualizeClosedShell);
    m_molecule->SetMODataFromSource(&alphaList, nullptr);
    m_molecule->OpenMODialog();
    CMODialog* dialog = m_molecule->MODialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

    // Other orbitals of the same atoms loaded from another file.
    const QString loaded = m_dir.filePath(QStringLiteral("loaded.fchk"));
    // A copy in the test's own directory, so the shared test data is not the file being worked on.
    ASSERT_TRUE(QFile::copy(testsupport::TestDataPath(QStringLiteral("io/kfchk/water.fchk")), loaded));
    dialog->Tabs()->setCurrentIndex(CMODialog::NewMOsTab);
    testsupport::ChooseByKeys(dialog->NewMOsSourceChoice(), 1);
    Type(dialog->CheckpointField(), loaded);
    QTest::mouseClick(dialog->GetButton(), Qt::LeftButton);
    // An orbital source that is not null says that the orbitals now come from another file. It
    // turns null again when Cancel puts the result's own back.
    ASSERT_NE(m_molecule->OrbitalSource(), nullptr);
    ASSERT_EQ(m_molecule->OrbitalSource()->FileName(true), loaded);

    // Cancel while the utility draws the loaded file's orbital.
    ASSERT_TRUE(dialog->Tabs()->isTabEnabled(CMODialog::VisualizeTab));
    dialog->Tabs()->setCurrentIndex(CMODialog::VisualizeTab);
    // Both sets have an orbital 5, so the number alone cannot tell the late cube from one of the
    // result's own.
    Type(dialog->AddListField(), QStringLiteral("5"));
    QTest::mouseClick(dialog->UpdateButton(), Qt::LeftButton);
    ASSERT_EQ(dialog->StatusLine()->currentMessage(), "Generating MO cubes, please wait ...");
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel_button")), Qt::LeftButton);
    // The old orbitals are back at once, while the utility is still drawing for the loaded file.
    // This is the moment the test is about.
    ASSERT_EQ(m_molecule->OrbitalSource(), nullptr);
    ASSERT_TRUE(WaitUntil([this] { return m_list->count() == 0; }));
    EXPECT_TRUE(Settled(dialog));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The cube shows an orbital of the loaded file: filed as one of the
    // result's orbitals it would stand for an orbital it does not show.
    EXPECT_EQ(m_molecule->CubeForMO(5), nullptr);
    EXPECT_TRUE(m_molecule->Surfaces().empty());
    // The lists are checked as well as the molecule, since the cube could have been filed in
    // either place.
    EXPECT_TRUE(Data()->AlphaList()->Cubes().isEmpty());
}

TEST_F(MODialogVisualize, ClosingTheMoleculeWhileAListIsRefusedEndsTheUpdateWithItsWindow)
{
    // With every orbital occupied the LUMO type names orbital 0, which the
    // check behind "Update ..." refuses with its box.
    CMODialog* dialog = Open({2, 2, 2, 2, 1});
    testsupport::ChooseByKeys(dialog->AddTypeChoice(), CMODialog::LumoType);
    ASSERT_EQ(dialog->AddListField()->text(), "0a");
    // Turns null when the window is destroyed. The plain pointer dialog is left dangling then and
    // is not used after the click.
    const QPointer<CMODialog> window(dialog);
    // Events run while the box waits: the molecule closes, and its window
    // goes with it.
    m_answers.SetInspector([this](QDialog&) { delete m_molecule.data(); });
    // In force to the end of the test, so that a use of the window after it was freed shows up
    // instead of finding the old values still in place.
    const testsupport::ScopedFreedMemoryFill fill;
    QTest::mouseClick(dialog->UpdateButton(), Qt::LeftButton);
    // One box and no more: the update stops after the refusal instead of going on in a window that
    // is gone.
    ASSERT_EQ(m_answers.Asked().size(), 1u);
    EXPECT_EQ(m_answers.Asked()[0].text, "Invalid orbital number(s) entry");
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(Runs().isEmpty());
}

TEST_F(MODialogVisualize, AUtilityThatMakesNoCubeLeavesNoWaitMessage)
{
    // Takes the place of the command from SetUp, so it is checked again. The program /bin/false
    // ends with a failure code and writes no cube file.
    UseCustomCommand(JobKind::Voxmake, QStringLiteral("/bin/false @MEMORY @KIND @INFILE @OUTFILE @NPTS @HEADER"));
    ASSERT_TRUE(CheckVoxmakeCommand(true));
    CMODialog* dialog = Open(VisualizeClosedShell);
    Type(dialog->AddListField(), QStringLiteral("5"));
    ASSERT_TRUE(Update(dialog));
    ASSERT_FALSE(m_answers.Asked().empty());
    // The first box is the one about the job itself, so the first and not the last is looked at
    // here.
    EXPECT_EQ(m_answers.Asked().front().caption, "Voxmake Job");
    EXPECT_TRUE(m_molecule->Surfaces().empty());
    // Nothing is being made any longer.
    EXPECT_FALSE(dialog->StatusLine()->currentMessage().contains(QLatin1String("please wait")))
        << dialog->StatusLine()->currentMessage().toStdString();
}

TEST_F(MODialogVisualize, AUtilityThatCannotStartSaysSoAndMakesNothing)
{
    // The double quote in the file name is what keeps the command from starting; the command
    // itself is the working one from SetUp.
    CMODialog* dialog = Open(VisualizeClosedShell, {}, Keeper::Molecule, QStringLiteral("calc/re\"sult.fchk"));
    Type(dialog->AddListField(), QStringLiteral("5"));
    QTest::mouseClick(dialog->UpdateButton(), Qt::LeftButton);
    ASSERT_TRUE(Settled(dialog));
    EXPECT_EQ(dialog->StatusLine()->currentMessage(), "Generation of MO cubes failed");
    // The stub script would have written this file, so its absence shows that the script did not
    // run.
    EXPECT_FALSE(QFileInfo::exists(m_record));
    EXPECT_TRUE(m_molecule->Cubes().empty());
    EXPECT_TRUE(m_molecule->Surfaces().empty());
}

} // namespace
