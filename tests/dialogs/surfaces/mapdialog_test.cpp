// The surface mapping dialog: the cube list without the cube being surfaced,
// the modes that the results allow, OK in generate mode, and the three ways
// of leaving it unaccepted.

#include "surfdialogsupport.h"

#include "dialogs/surfaces/askforfunc.h"
#include "dialogs/surfaces/mapdialog.h"
#include "io/results/duvarresultdata.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using surfdialogs::SurfDialogTest;

// Open builds the state in a fixed order: results, cubes, the surfaces dialog, its current cube,
// and last the mapping dialog, which leaves that cube out of its list. Cube gives the molecule's
// own cubes by position, so tests can compare pointers with MapCube.
class MapDialogTest : public SurfDialogTest
{
protected:
    // Results (engine ones with densities) and the number of generated
    // cubes, the given one current in the surfaces dialog.
    CMapDialog* Open(bool engine, int cubes, int current)
    {
        AttachWithDensities(8, engine);
        for (int i = 0; i < cubes; ++i)
            Generated(QStringLiteral("tmp/cube%1.cub").arg(i));
        Bind();
        Select(m_dialog->CubeList(), current);
        CMapDialog* dialog = m_dialog->MapDialog();
        dialog->show();
        return dialog;
    }
    // The molecule keeps ownership, and the position must be below the number of cubes generated
    // because it is not checked.
    CCube* Cube(int position) const { return m_molecule->Cubes()[std::size_t(position)].get(); }
};

TEST_F(MapDialogTest, TheListSkipsTheCurrentCubeAndItsRowsMapToTheRightCubes)
{
    // Cubes 0, 1 and 2 exist and 1 is current, so rows 0 and 1 stand for cubes 0 and 2. Using the
    // row directly as a cube position would give cube 1, the one being surfaced.
    CMapDialog* dialog = Open(false, 3, 1);
    ASSERT_EQ(dialog->CubeList()->count(), 2);
    EXPECT_EQ(dialog->CubeList()->item(0)->text(), Cube(0)->Description());
    EXPECT_EQ(dialog->MapCube(), Cube(0));
    dialog->CubeList()->setCurrentRow(1);
    EXPECT_EQ(dialog->MapCube(), Cube(2));
    // Without engine results only existing cubes can be used.
    EXPECT_TRUE(dialog->ExistingCubeButton()->isChecked());
    EXPECT_FALSE(dialog->GenerateButton()->isEnabled());
    EXPECT_EQ(dialog->FunctionKind(), -1);
    EXPECT_TRUE(dialog->FunctionName().isEmpty());
}

TEST_F(MapDialogTest, EngineResultsWithOneCubeOpenInGenerateMode)
{
    CMapDialog* dialog = Open(true, 1, 0);
    EXPECT_TRUE(dialog->GenerateButton()->isChecked());
    // The only cube is the one being surfaced, so nothing is left to map from and the list is
    // empty.
    EXPECT_FALSE(dialog->ExistingCubeButton()->isEnabled());
    EXPECT_TRUE(dialog->Chooser()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->CubeList()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->CubeList()->count(), 0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Surface Mapping"));
}

TEST_F(MapDialogTest, OkInGenerateModeClearsTheHighlightedCube)
{
    CMapDialog* dialog = Open(true, 2, 0);
    ASSERT_TRUE(dialog->ExistingCubeButton()->isEnabled());
    // A cube is highlighted before the mode changes, which gives the null result after OK its
    // meaning.
    ASSERT_EQ(dialog->MapCube(), Cube(1));
    QTest::mouseClick(dialog->GenerateButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->Chooser()->isVisibleTo(dialog));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okay_button")), Qt::LeftButton);
    EXPECT_TRUE(dialog->Accepted());
    EXPECT_EQ(dialog->MapCube(), nullptr);
    // The chooser was not touched, so this is the function it offers at the start. It is not an
    // orbital, hence the number -1 below.
    EXPECT_EQ(dialog->FunctionKind(), CAskForFunc::ElectrostaticPotential);
    EXPECT_EQ(dialog->FunctionName(), QStringLiteral("ESP"));
    EXPECT_EQ(dialog->OrbitalNumber(), -1);
}

enum class MapLeave { CancelButton, CloseButton, Escape };

class MapDialogLeaveTest : public MapDialogTest, public ::testing::WithParamInterface<MapLeave>
{
};

TEST_P(MapDialogLeaveTest, LeavingWithoutOkLeavesItUnaccepted)
{
    CMapDialog* dialog = Open(false, 2, 0);
    auto* okay = dialog->findChild<QPushButton*>(QStringLiteral("okay_button"));
    // OK is pressed first so that Accepted is already true; a leave that failed to reset it would
    // then show up.
    QTest::mouseClick(okay, Qt::LeftButton);
    ASSERT_TRUE(dialog->Accepted());
    dialog->show();
    // The cube is still selected after showing the dialog again, so the null at the end is the
    // work of leaving.
    ASSERT_NE(dialog->MapCube(), nullptr);
    switch (GetParam()) {
    case MapLeave::CancelButton:
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel_button")), Qt::LeftButton);
        break;
    case MapLeave::CloseButton: dialog->close(); break;
    // QDialog turns Escape into a reject, a different route from close() and from the Cancel
    // button, and all three must end in the same state.
    case MapLeave::Escape: QTest::keyClick(dialog, Qt::Key_Escape); break;
    }
    EXPECT_FALSE(dialog->Accepted());
    EXPECT_EQ(dialog->MapCube(), nullptr);
    EXPECT_FALSE(dialog->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Ways, MapDialogLeaveTest,
                         ::testing::Values(MapLeave::CancelButton, MapLeave::CloseButton, MapLeave::Escape));

} // namespace
