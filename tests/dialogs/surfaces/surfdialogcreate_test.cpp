// Surfaces and contours made from the surfaces dialog: their labels, the
// refusals for missing cube files, the function record of a generated
// mapping, the windows that show a new object, and the contours the contour
// dialog leads to or not.

#include "surfdialogsupport.h"

#include "dialogs/surfaces/askforfunc.h"
#include "dialogs/surfaces/contourdialog.h"
#include "dialogs/surfaces/mapdialog.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/cubemap.h"
#include "graphics/surfaces/surface.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

using surfdialogs::SurfDialogTest;
using testsupport::ScopedMessageCapture;
using testsupport::ScopedModalAnswers;

// Which of the two cube fixtures a test file is made from.
enum class CreateSource { Density, Orbital };
// How a surface is coloured: not at all, by an orbital cube that is already listed, or by the
// electrostatic potential generated from the results.
enum class Mapping { None, OrbitalCube, Esp };

// Helpers for making surfaces and contours the way a user does, through the menu entries and the
// dialogs they open. Cube files are written first and then loaded; RunMapDialog() and
// OpenContourDialog() act on whichever cube is current at that moment.
class SurfCreateTest : public SurfDialogTest
{
protected:
    // A cube file with its own property title; an orbital file lists the
    // orbitals first and first + 1.
    QString WriteCube(const QString& relative, CreateSource source, const QString& title, int first = 0)
    {
        const bool orbital = source == CreateSource::Orbital;
        QFile fixture(testsupport::TestDataPath(orbital ? QStringLiteral("io/cube/orbitals.cube")
                                                        : QStringLiteral("io/cube/density.cube")));
        EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = fixture.readAll().split('\n');
        // The second line is the property title, from which the labels in these tests are taken.
        // For orbitals the tenth line gives the count 2 and the two numbers: first = 12 writes "
        // 2   12   13".
        lines[1] = title.toUtf8();
        if (orbital)
            lines[9] = QByteArray("    2   ") + QByteArray::number(first) + "   " + QByteArray::number(first + 1);
        return MakeFile(relative, lines.join('\n'));
    }

    // The surfaces dialog's map dialog run from "New Mapped Surface": OK in
    // generate mode, or with the first listed cube; or Cancel.
    void RunMapDialog(Mapping mapping, bool okay = true)
    {
        // The answers and the inspector must be in place before the menu entry is triggered at the
        // end, because the map dialog is modal and runs inside that call.
        ScopedModalAnswers answers({okay ? int(QDialog::Accepted) : int(QDialog::Rejected)});
        answers.SetInspector([&](QDialog& dialog) {
            dialog.show();
            auto* map = static_cast<CMapDialog*>(&dialog);
            // Chooses the source before pressing OK or Cancel. The existing-cube button is clicked
            // only if enabled, so a click is never sent to a button that cannot take it.
            if (mapping == Mapping::Esp)
                QTest::mouseClick(map->GenerateButton(), Qt::LeftButton);
            else if (map->ExistingCubeButton()->isEnabled())
                QTest::mouseClick(map->ExistingCubeButton(), Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QPushButton*>(okay ? QStringLiteral("okay_button")
                                                                  : QStringLiteral("cancel_button")),
                              Qt::LeftButton);
        });
        m_dialog->SurfaceMenuAction(CSurfDialog::NewMappedSurfaceId)->trigger();
    }

    static void Type(RInputField* field, const QString& text)
    {
        // Selects the old text so that the keys replace it instead of being added to it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // "New Contour" with the plane through (0, 0, 1) normal to (0, 0, 2).
    CContourDialog* OpenContourDialog()
    {
        // Fills in the plane the contour labels are built from. The normal (0, 0, 2) is brought to
        // unit length, (0, 0, 1), and the constant is minus its product with the origin (0, 0, 1),
        // so the label starts with "P(0,0,1,-1)".
        m_dialog->ContourMenuAction(CSurfDialog::NewContourId)->trigger();
        CContourDialog* dialog = m_dialog->ContourDialog();
        for (int axis = 0; axis < 3; ++axis) {
            Type(dialog->NormalField(axis), QLatin1String(axis == 2 ? "2" : "0"));
            Type(dialog->OriginField(axis), QLatin1String(axis == 2 ? "1" : "0"));
        }
        return dialog;
    }
    static void Press(QDialog* dialog, const char* name)
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }
};

// The name goes into the test's name; the label is the full text expected on the surface and in
// the list.
struct CreateLabelCase
{
    const char* name;
    CreateSource source;
    Mapping mapping;
    const char* label;
};

class SurfaceLabelTest : public SurfCreateTest, public ::testing::WithParamInterface<CreateLabelCase>
{
};

TEST_P(SurfaceLabelTest, TheLabelNamesTheCubeIsovalueAndMapping)
{
    const CreateLabelCase& c = GetParam();
    // Results with densities are read for the ESP case alone, since it is the one that generates
    // its mapping from them.
    AttachWithDensities(8, c.mapping == Mapping::Esp);
    Bind();
    const QString cube = c.source == CreateSource::Orbital ? WriteCube("cubes/orbital.cub", CreateSource::Orbital, "Orbital", 12)
                                                      : WriteCube("cubes/density.cub", CreateSource::Density,
                                                                  "Total SCF Density");
    // The map cube is loaded first for two reasons: the map dialog takes the first listed cube,
    // and the cube loaded last becomes current and is the one that gets the surface.
    if (c.mapping == Mapping::OrbitalCube)
        m_dialog->LoadCube(WriteCube("cubes/map.cub", CreateSource::Orbital, "Orbital coefficients", 5));
    m_dialog->LoadCube(cube);
    ASSERT_EQ(m_dialog->CurrentCube()->CubeFile()->FileName(), cube);

    if (c.mapping == Mapping::None)
        m_dialog->SurfaceMenuAction(CSurfDialog::NewSurfaceId)->trigger();
    else
        RunMapDialog(c.mapping);

    ASSERT_EQ(m_molecule->Surfaces().size(), 1u);
    CSurface* surface = m_molecule->Surfaces()[0].get();
    EXPECT_EQ(surface->Label(), QLatin1String(c.label));
    EXPECT_EQ(surface->IsMapped(), c.mapping != Mapping::None);
    // The default isovalue depends on the kind of cube: 0.02 for orbitals, 0.0004 for densities.
    // Labels show the same number, followed by the mapping if there is one.
    EXPECT_DOUBLE_EQ(surface->IsoValue(), c.source == CreateSource::Orbital ? 0.02 : 0.0004);
    // The new surface must be current in the dialog as well as in the molecule, so later commands
    // from either place act on the same object.
    EXPECT_EQ(m_dialog->CurrentSurface(), surface);
    EXPECT_EQ(m_molecule->SurfaceCursor(), surface);
    ASSERT_EQ(m_dialog->SurfaceList()->count(), 1);
    EXPECT_EQ(m_dialog->SurfaceList()->item(0)->text(), QLatin1String(c.label));
}

// The orbital numbers in the labels come from the files written above: 12 for the surfaced cube,
// and 5 for the cube it is mapped with.
INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceLabelTest,
    ::testing::Values(
        CreateLabelCase{"Orbital", CreateSource::Orbital, Mapping::None, "Orbital ( (MO = 12) ; isoval = 0.02 )"},
        CreateLabelCase{"Density", CreateSource::Density, Mapping::None, "Total SCF Density ( isoval = 0.0004 )"},
        CreateLabelCase{"MappedWithOrbitalCube", CreateSource::Density, Mapping::OrbitalCube,
                  "Total SCF Density ( isoval = 0.0004 ; [mapped with Orbital (MO = 5)] )"},
        CreateLabelCase{"MappedWithEsp", CreateSource::Density, Mapping::Esp,
                  "Total SCF Density ( isoval = 0.0004 ; [mapped with ESP] )"}),
    [](const ::testing::TestParamInfo<CreateLabelCase>& info) { return std::string(info.param.name); });

TEST_F(SurfCreateTest, AGeneratedMappingRecordsTheResultFileAndTheChosenFunction)
{
    CResultData* results = AttachWithDensities(8, true);
    Bind();
    m_dialog->LoadCube(WriteCube("cubes/density.cub", CreateSource::Density, "Total SCF Density"));
    RunMapDialog(Mapping::Esp);
    CMapDialog* map = m_dialog->MapDialog();
    ASSERT_EQ(map->FunctionKind(), CAskForFunc::ElectrostaticPotential);
    ASSERT_EQ(map->Chooser()->EngineKind(), 1);

    // The function returns a new record that the caller owns, hence the unique_ptr; reset()
    // further down deletes it before taking the second one.
    std::unique_ptr<CCubeFuncDef> function(
        NewCubeFunctionRecord(results, map->FunctionKind(), map->OrbitalNumber(), map->Chooser()));
    EXPECT_EQ(function->m_Kind, 5);
    EXPECT_EQ(function->m_Valid, 1);
    // -1 stands for no orbital, as the potential does not belong to one.
    EXPECT_EQ(function->m_Orbital, -1);
    EXPECT_EQ(function->m_SourceFile, results->FilePath());
    EXPECT_EQ(function->m_SourceFileType, 8);
    // The record must follow the chooser's state, whichever it is, so the expectation is read from
    // the chooser and not written as a constant.
    EXPECT_EQ(function->m_FullDensity, map->Chooser()->UseFullDensity() ? 1 : 0);

    // Without the engine's options the record keeps their defaults.
    map->Chooser()->SetResultInfo(0, 0, 0, 0, 0, 0, 0, 0, false, false, 0);
    // Unticked on purpose: the record must still say 1 below, which shows that the box is not read
    // when the engine's options do not apply.
    map->Chooser()->FullDensityCheck()->setChecked(false);
    function.reset(NewCubeFunctionRecord(results, CAskForFunc::TotalDensity, -1, map->Chooser()));
    EXPECT_EQ(function->m_FullDensity, 1);
    EXPECT_EQ(function->m_Kind, 1);
}

// One way for a cube file to be absent, with the caption and text of the message it must lead to.
struct MissingCase
{
    const char* name;
    bool mapped;
    bool removeCube;     // the surfaced cube's file
    bool removeMapCube;  // the map cube's file; without one no map cube is listed
    const char* caption;
    const char* text;
};

class SurfaceMissingFileTest : public SurfCreateTest, public ::testing::WithParamInterface<MissingCase>
{
};

TEST_P(SurfaceMissingFileTest, AMissingCubeFileIsReportedAndMakesNoSurface)
{
    const MissingCase& c = GetParam();
    AttachWithDensities(8, false);
    Bind();
    const QString map = WriteCube("cubes/map.cub", CreateSource::Density, "Map");
    const QString cube = WriteCube("cubes/density.cub", CreateSource::Density, "Total SCF Density");
    // Leaves the map cube out of the list for the "NoMapCube" case, where its file exists on disk
    // but is never loaded. In the other two cases it is listed ahead of the density cube.
    if (!c.mapped || c.removeMapCube)
        m_dialog->LoadCube(map);
    m_dialog->LoadCube(cube);
    // Deleted after loading, so the list still has its entry while the file behind it is gone. A
    // file deleted earlier could not have been loaded in the first place.
    if (c.removeCube)
        QFile::remove(cube);
    if (c.removeMapCube)
        QFile::remove(map);

    ScopedModalAnswers answers({QDialog::Accepted});
    if (c.mapped) {
        answers.SetInspector([](QDialog& dialog) {
            if (auto* mapDialog = qobject_cast<CMapDialog*>(&dialog)) {
                mapDialog->show();
                QTest::mouseClick(mapDialog->findChild<QPushButton*>(QStringLiteral("okay_button")),
                                  Qt::LeftButton);
            }
        });
        m_dialog->NewMappedSurface();
    } else {
        m_dialog->CreateSurface();
    }
    ASSERT_FALSE(answers.Asked().empty());
    // Looks at the last dialog and not the first, because in the mapped cases the map dialog comes
    // before the message.
    EXPECT_EQ(answers.Asked().back().caption, QLatin1String(c.caption));
    EXPECT_EQ(answers.Asked().back().text, QLatin1String(c.text));
    EXPECT_TRUE(m_molecule->Surfaces().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceMissingFileTest,
    ::testing::Values(
        MissingCase{"CubeFileRemoved", false, true, false, "Building surface from cube", "Cube file doesn't exist"},
        MissingCase{"MapCubeFileRemoved", true, false, true, "Building mapped surface from cubes",
                    "Mapping cube file doesn't exist"},
        MissingCase{"NoMapCube", true, false, false, "Building mapped surface from cubes",
                    "Mapping cube file doesn't exist"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST_F(SurfCreateTest, ACancelledMappingOrAMapCubeRemovedSinceMakesNoSurface)
{
    AttachWithDensities(8, false);
    Bind();
    m_dialog->LoadCube(WriteCube("cubes/map.cub", CreateSource::Density, "Map"));
    m_dialog->LoadCube(WriteCube("cubes/density.cub", CreateSource::Density, "Total SCF Density"));
    // Cancel in the map dialog must end the whole command: it may not fall back to an unmapped
    // surface.
    RunMapDialog(Mapping::OrbitalCube, false);
    EXPECT_TRUE(m_molecule->Surfaces().empty());

    // The map dialog still names the cube of its last OK after it is removed.
    RunMapDialog(Mapping::OrbitalCube);
    ASSERT_EQ(m_molecule->Surfaces().size(), 1u);
    CMapDialog* map = m_dialog->MapDialog();
    ASSERT_NE(map->MapCube(), nullptr);
    // Row 0 is the map cube, as it was loaded first. Once it is removed the density cube is the
    // one left.
    m_dialog->CubeList()->setCurrentRow(0);
    m_dialog->CubeActionSlot(CSurfDialog::RemoveCubeId);
    ASSERT_EQ(m_molecule->Cubes().size(), 1u);
    ScopedModalAnswers answers;
    // Called directly, so the map dialog does not run again and its last choice is used. The
    // creation must notice that this cube is no longer listed, report it, and leave the earlier
    // surface alone.
    m_dialog->CreateSurface(true);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Mapping cube file doesn't exist"));
    EXPECT_EQ(m_molecule->Surfaces().size(), 1u);
}

// A source for the contour, a way of leaving the dialog, and the label that results; a null label
// means that no contour may be made.
struct ContourCase
{
    const char* name;
    bool generate;  // engine results and a total density function; else the listed cube
    bool cube;      // a cube is listed
    const char* button;  // none: the dialog's window is closed
    const char* label;  // none: no contour
};

class ContourCreateTest : public SurfCreateTest, public ::testing::WithParamInterface<ContourCase>
{
};

TEST_P(ContourCreateTest, OkMakesALabelledContourOfTheChosenSource)
{
    const ContourCase& c = GetParam();
    AttachWithDensities(8, c.generate);
    Bind();
    if (c.cube)
        m_dialog->LoadCube(WriteCube("cubes/density.cub", CreateSource::Density, "Total SCF Density"));
    CContourDialog* dialog = OpenContourDialog();
    // The function kind is chosen after switching to generate mode, so the dialog takes its values
    // from the results and not from a listed cube.
    if (c.generate) {
        QTest::mouseClick(dialog->GenerateButton(), Qt::LeftButton);
        dialog->Chooser()->SetKind(CAskForFunc::TotalDensity);
    }
    // A null button closes the window itself, which has to count as Cancel and not as OK.
    if (c.button)
        Press(dialog, c.button);
    else
        dialog->close();
    EXPECT_FALSE(dialog->isVisible());

    // Three cases end here: Cancel, the closed window, and OK in existing-cube mode with no cube
    // to take values from.
    if (!c.label) {
        EXPECT_TRUE(m_molecule->Contours().empty());
        return;
    }
    ASSERT_EQ(m_molecule->Contours().size(), 1u);
    CContour* contour = m_molecule->Contours()[0].get();
    EXPECT_EQ(contour->Label(), QLatin1String(c.label));
    // The contour gets the levels the dialog shows, so they are compared with the dialog and not
    // with fixed numbers.
    EXPECT_EQ(contour->Levels(), dialog->Levels());
    EXPECT_EQ(m_dialog->CurrentContour(), contour);
    ASSERT_EQ(m_dialog->ContourList()->count(), 1);
    EXPECT_EQ(m_dialog->ContourList()->item(0)->text(), QLatin1String(c.label));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContourCreateTest,
    ::testing::Values(
        ContourCase{"GeneratedTotalDensity", true, false, "okay_button", "P(0,0,1,-1) Total Density Array"},
        ContourCase{"FromACube", false, true, "okay_button", "P(0,0,1,-1) Total SCF Density"},
        ContourCase{"Cancelled", false, true, "cancel_button", nullptr},
        ContourCase{"Closed", false, true, nullptr, nullptr},
        ContourCase{"ExistingCubeModeWithoutCubes", false, false, "okay_button", nullptr}),
    [](const ::testing::TestParamInfo<ContourCase>& info) { return std::string(info.param.name); });

TEST_F(SurfCreateTest, AGeneratedContourIsValuedByTheCubeUtilityOnTheResultFile)
{
    AttachWithDensities(8, true);
    Bind();
    // The points-mode stand-in answers x + 2y + 3z and records the kind text.
    UseCustomCommand(JobKind::Voxmake,
                     QStringLiteral("/bin/sh \"%1\" @MEMORY @KIND @INFILE @OUTFILE @NPTS @HEADER")
                         .arg(testsupport::TestDataPath(QStringLiteral("graphics/stubvoxarray.sh"))));
    // The build cannot start without an accepted command, so the test stops here instead of
    // waiting for the timeout below.
    ASSERT_TRUE(CheckVoxmakeCommand(true));
    CContourDialog* dialog = OpenContourDialog();
    QTest::mouseClick(dialog->GenerateButton(), Qt::LeftButton);
    dialog->Chooser()->SetKind(CAskForFunc::TotalDensity);
    ScopedModalAnswers answers;
    Press(dialog, "okay_button");
    ASSERT_EQ(m_molecule->Contours().size(), 1u);
    // A failed build is withdrawn and deleted; a finished one drops its record.
    QPointer<CContour> contour = m_molecule->Contours()[0].get();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !contour || !contour->HasBuildRecord(); }, 30000));
    ASSERT_FALSE(contour.isNull());
    EXPECT_EQ(contour->BuildState(), CContour::BuildDone);
    // No message box may have appeared during the build, even though it finished.
    EXPECT_TRUE(answers.Asked().empty());

    QFile record(m_record);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    // The script's record shows which density was asked for: "fdensity=scf" if the chooser uses
    // the full density, otherwise "density=scf". This ties the setting in the dialog to the
    // command that is really run.
    EXPECT_EQ(QString::fromUtf8(record.readAll().trimmed()),
              QLatin1String(dialog->Chooser()->UseFullDensity() ? "fdensity=scf" : "density=scf"));
}

TEST_F(SurfCreateTest, AGridThatCannotBeReadMakesNoContour)
{
    AttachWithDensities(8, false);
    Bind();
    m_dialog->LoadCube(WriteCube("cubes/density.cub", CreateSource::Density, "Total SCF Density"));
    CContourDialog* dialog = OpenContourDialog();
    // Turns the normal into (0, 0, 0), which has no direction and so defines no plane.
    Type(dialog->NormalField(2), QStringLiteral("0"));
    ScopedMessageCapture messages;
    // Finishes the dialog directly with Accepted. The exception raised while the contour is made
    // must be caught and logged by the surfaces dialog, and no half-made contour may stay in the
    // molecule.
    dialog->done(QDialog::Accepted);
    EXPECT_TRUE(messages.Contains(QStringLiteral("CSurfDialog::CreateContour() exception")));
    EXPECT_TRUE(m_molecule->Contours().empty());
}

TEST_F(SurfCreateTest, AFailedContourLeavesItsOwnMoleculeAfterTheDialogMovedOn)
{
    AttachWithDensities(8, false);
    Bind();
    m_dialog->LoadCube(WriteCube("cubes/density.cub", CreateSource::Density, "Total SCF Density"));
    CContourDialog* dialog = OpenContourDialog();
    ScopedModalAnswers answers;
    Press(dialog, "okay_button");
    ASSERT_EQ(m_molecule->Contours().size(), 1u);
    // A cancelled build ends as a failed one.
    m_molecule->Contours()[0]->SetBuildState(CContour::Cancelled);

    // Binds the dialog to another molecule while the build is still ending. The failed contour has
    // to be taken out of the molecule it was made for, not the one the dialog shows by then.
    CMolecule other;
    m_dialog->SetMolecule(&other);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_molecule->Contours().empty(); }, 5000));
    // The other molecule is a local and dies at the end of this test, before the dialog, so the
    // dialog is bound back to the fixture's molecule.
    m_dialog->SetMolecule(m_molecule.data());
}

// The window that started a build may close before the build ends (another
// window of the molecule showing the new object stays open): a failed build
// must still leave its molecule's list.
class OrphanedBuildTest : public SurfCreateTest, public ::testing::WithParamInterface<bool>
{
};

// The parameter picks the object: true makes a contour, false a surface. In both cases the build
// must end in failure after the dialog is gone, so the clean-up cannot depend on the dialog still
// being there.
TEST_P(OrphanedBuildTest, AFailedBuildLeavesItsMoleculeAfterItsWindowHasGone)
{
    const bool contour = GetParam();
    AttachWithDensities(8, false);
    Bind();
    m_dialog->LoadCube(WriteCube("cubes/density.cub", CreateSource::Density, "Total SCF Density"));
    ScopedModalAnswers answers;
    if (contour) {
        Press(OpenContourDialog(), "okay_button");
        ASSERT_EQ(m_molecule->Contours().size(), 1u);
        // A cancelled build ends as a failed one.
        m_molecule->Contours()[0]->SetBuildState(CContour::Cancelled);
    } else {
        // The fixture's values never cross the isovalue: the build fails.
        m_dialog->SurfaceMenuAction(CSurfDialog::NewSurfaceId)->trigger();
        ASSERT_EQ(m_molecule->Surfaces().size(), 1u);
    }
    // Deletes the dialog while the build is under way. The wait then runs the event loop, in which
    // the failure is handled; one of the two lists was empty from the start, so asking for both
    // covers either parameter.
    delete m_dialog.data();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_molecule->Contours().empty() && m_molecule->Surfaces().empty(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(Objects, OrphanedBuildTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Contour" : "Surface");
                         });

// Surfaces and contours of a molecule in a group, with the surfaces dialog of
// its own view window.
class SurfCreateViewTest : public SurfCreateTest
{
protected:
    // Replaces the molecule made by the base fixture with one that belongs to a group, since the
    // group-wide command and the view windows in these tests work on such a molecule.
    void SetUp() override
    {
        SurfCreateTest::SetUp();
        delete m_molecule.data();
        CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
        m_molecule = group->NewMolecule(false, true, nullptr);
    }
    // The views go first and the active molecule is cleared before the groups are removed, so
    // nothing still shows a molecule that is about to go. RemoveGroup() shortens the list, which
    // is why the loop takes the first group until none is left.
    void TearDown() override
    {
        GlobalViewCtrl()->CloseViews(nullptr);
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        // Objects released with deleteLater() are deleted by the event loop, which does not run
        // here, so their events are sent by hand before the base fixture is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SurfCreateTest::TearDown();
    }

    // The molecule's active window and its surfaces dialog.
    CGraphicView* OpenView()
    {
        // The result is attached before the view is created, so its cube is there when the view's
        // dialog is shown. From here on m_dialog is the dialog of this window and not one made by
        // Bind().
        Attach(9);
        CGraphicView* view = GlobalViewCtrl()->CreateView(m_molecule.data());
        GlobalViewCtrl()->SetActiveView(view, false, true);
        view->ShowSurfDialog();
        m_dialog = view->SurfDialog();
        return view;
    }
    QCheckBox* AddViewsBox() const
    {
        // Found by its visible text; null if no box has it.
        for (QCheckBox* box : m_dialog->findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("Add views for new surfaces/contours"))
                return box;
        return nullptr;
    }
};

TEST_F(SurfCreateViewTest, ANewObjectIsShownInTheDialogsWindowUnlessNewViewsAreAsked)
{
    CGraphicView* view = OpenView();
    ASSERT_NE(m_dialog, nullptr);
    ASSERT_NE(m_dialog->CurrentCube(), nullptr);
    m_dialog->SurfaceMenuAction(CSurfDialog::NewSurfaceId)->trigger();
    ASSERT_EQ(m_molecule->Surfaces().size(), 1u);
    // With the box unticked the surface goes into the window that owns the dialog: there is still
    // one view, and it is still the active one.
    EXPECT_TRUE(view->ShowsSurface(m_molecule->Surfaces()[0].get()));
    EXPECT_EQ(GlobalViewCtrl()->ViewCount(), 1);
    EXPECT_EQ(GlobalViewCtrl()->ActiveView(), view);

    QTest::mouseClick(AddViewsBox(), Qt::LeftButton);
    ASSERT_TRUE(m_dialog->AddViewsForNew());
    m_dialog->SurfaceMenuAction(CSurfDialog::NewSurfaceId)->trigger();
    ASSERT_EQ(m_molecule->Surfaces().size(), 2u);
    ASSERT_EQ(GlobalViewCtrl()->ViewCount(), 2);
    CGraphicView* second = GlobalViewCtrl()->ActiveView();
    EXPECT_NE(second, view);
    EXPECT_EQ(second->Molecule(), m_molecule.data());
    // Once the box is ticked the new surface gets a window of its own, which becomes active. The
    // first window must not show it as well, although both belong to the same molecule.
    EXPECT_TRUE(second->ShowsSurface(m_molecule->Surfaces()[1].get()));
    EXPECT_FALSE(view->ShowsSurface(m_molecule->Surfaces()[1].get()));

    Press(OpenContourDialog(), "okay_button");
    ASSERT_EQ(m_molecule->Contours().size(), 1u);
    // The setting holds for contours too: the count goes from 2 to 3, and the contour appears in
    // the newest window.
    ASSERT_EQ(GlobalViewCtrl()->ViewCount(), 3);
    CGraphicView* third = GlobalViewCtrl()->ActiveView();
    EXPECT_NE(third, second);
    EXPECT_NE(third, view);
    EXPECT_TRUE(third->ShowsContour(m_molecule->Contours()[0].get()));
}

// Three molecules of one group: the bound one, one with a cube of its own and one without any. The
// command has to visit all of them, pass over the last and leave the dialog bound where it was.
TEST_F(SurfCreateViewTest, TheGroupWideCreationSurfacesEveryMoleculeWithCubesAndRebinds)
{
    OpenView();
    CMolecule* bound = m_molecule.data();
    CMolecule* other = bound->Group()->NewMolecule(false, false, nullptr);
    other->AddCubeSlot(new CCube(WriteCube("cubes/other.cub", CreateSource::Density, "Other"), 0));
    CMolecule* withoutCubes = bound->Group()->NewMolecule(false, false, nullptr);
    m_dialog->CreateGroupSurfaces();
    EXPECT_EQ(m_dialog->Molecule(), bound);
    EXPECT_EQ(bound->Surfaces().size(), 1u);
    ASSERT_EQ(other->Surfaces().size(), 1u);
    // The label comes from the other molecule's own cube title, with the density isovalue of
    // 0.0004.
    EXPECT_EQ(other->Surfaces()[0]->Label(), QStringLiteral("Other ( isoval = 0.0004 )"));
    EXPECT_TRUE(withoutCubes->Surfaces().empty());

    // The fixture's values never cross the isovalue, so both builds fail:
    // each surface leaves its own molecule's list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bound->Surfaces().empty() && other->Surfaces().empty(); }, 5000));
}

} // namespace
