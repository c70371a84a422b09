// The 3-D plot window of a two-coordinate scan: the shared size read from
// and written to the settings, the caption and the status bar with its help
// button, closing (only the plot lets go), picked nodes, and the molecule or
// group going away. The window tests draw with OpenGL, so they run on the X
// display and skip under the offscreen platform.

#include "testsupport.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/surfaces/dataplot3ddialog.h"
#include "io/results/duvarresultdata.h"
#include "main/app/appregistry.h"
#include "main/groups/molgroup.h"
#include "main/window/windowplacement.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/plots/dataplot3d.h"
#include "qtprinters.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the plot window first through its stored geometry, then as a real window. The geometry
// tests write texts under this settings group, construct a dialog without showing it, and compare
// sizeHint() and what SaveGeometry() writes back. The window tests bind a small scan group and
// follow the current molecule from the dialog to its plot and status bar, and from a picked node
// back. The geometry is state shared by the dialogs and read only once, so the tests call
// ForgetGeometry() before and after their work to keep it from leaking into the next one.
const QString Plot3dGroup = QStringLiteral("3D Plot");

QString Stored(const QString& key)
{
    QString text;
    GlobalAppRegistry()->ReadGroupString(Plot3dGroup, key, text);
    return text;
}

// ---- The shared geometry, without showing a window

struct StoredGeometryCase
{
    const char* name;
    // Stored texts; null leaves the key out. "left-40" and "top-40" stand
    // for places outside the available area.
    const char* x;
    const char* y;
    const char* width;
    const char* height;
    // A zero stands for a size known only when the test runs, because the available area depends
    // on the screen.
    int expectedWidth; // 0: the available area's
    int expectedHeight; // 0: the available area's
    // The places are given relative to the area, so a stored place outside it is expected at
    // offset 0, its edge.
    int expectedXOffset; // from the area's left edge
    int expectedYOffset; // from the area's top edge
};

class DataPlot3dDialogGeometry : public ::testing::TestWithParam<StoredGeometryCase>
{
protected:
    // Without this, a geometry read by an earlier test would still be in force and the texts
    // stored here would never be looked at.
    void SetUp() override { CDataPlot3dDialog::ForgetGeometry(); }
    void TearDown() override { CDataPlot3dDialog::ForgetGeometry(); }

    // Being a member, it exists before SetUp() and until after TearDown(), so both
    // ForgetGeometry() calls and the test itself run with this store in place.
    testsupport::ScopedSettingsStore m_store;
};

// Turns the two place names into numbers 40 pixels outside the area, which cannot be written into
// the case table as the area is known only at run time. Other text passes through unchanged,
// including "abc", which has to reach the reader as it is.
QString Resolve(const char* text, int left, int top)
{
    const QString value = QString::fromLatin1(text);
    if (value == QLatin1String("left-40"))
        return QString::number(left - 40);
    if (value == QLatin1String("top-40"))
        return QString::number(top - 40);
    return value;
}

TEST_P(DataPlot3dDialogGeometry, StoredValuesAreReadWithTheirFallbacks)
{
    const StoredGeometryCase& c = GetParam();
    const QRect area = DesktopAvailableRect();
    const char* texts[4] = { c.x, c.y, c.width, c.height };
    const char* keys[4] = { "X", "Y", "Width", "Height" };
    for (int i = 0; i < 4; ++i) {
        // A null text skips the write, so the key is really absent. That is a different case from
        // a stored "0" or a text that is not a number.
        if (texts[i])
            GlobalAppRegistry()->WriteGroupString(Plot3dGroup, QLatin1String(keys[i]),
                                                  Resolve(texts[i], area.left(), area.top()));
    }

    const int expectedWidth = c.expectedWidth ? c.expectedWidth : area.width();
    const int expectedHeight = c.expectedHeight ? c.expectedHeight : area.height();

    // The settings must be written before this point, as constructing the dialog is what reads
    // them.
    CDuvarScanGridDialog dialog(nullptr, "grid");
    // A bad value falls back by itself: with "0" and "480" stored, the width becomes 800 and the
    // height stays 480. Sizes larger than the screen are cut to the area instead of going to the
    // defaults.
    EXPECT_EQ(dialog.sizeHint(), QSize(expectedWidth, expectedHeight));
    // The smallest size does not depend on what was stored.
    EXPECT_EQ(dialog.minimumSizeHint(), QSize(200, 200));

    // What was read goes back at exit as it stands.
    CDataPlot3dDialog::SaveGeometry();
    // The corrected values are saved, not the stored texts: a place 40 pixels left of the area
    // goes back as the area's left edge.
    EXPECT_EQ(Stored(QStringLiteral("X")), QString::number(area.left() + c.expectedXOffset));
    EXPECT_EQ(Stored(QStringLiteral("Y")), QString::number(area.top() + c.expectedYOffset));
    EXPECT_EQ(Stored(QStringLiteral("Width")), QString::number(expectedWidth));
    EXPECT_EQ(Stored(QStringLiteral("Height")), QString::number(expectedHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataPlot3dDialogGeometry,
    ::testing::Values(StoredGeometryCase{ "nothing_stored", nullptr, nullptr, nullptr, nullptr, 800, 600, 0, 0 },
                      StoredGeometryCase{ "zero_width", "30", "20", "0", "480", 800, 480, 30, 20 },
                      StoredGeometryCase{ "text_height", "30", "20", "640", "abc", 640, 600, 30, 20 },
                      StoredGeometryCase{ "negative_sizes", "30", "20", "-5", "-1", 800, 600, 30, 20 },
                      StoredGeometryCase{ "left_of_area", "left-40", "top-40", "640", "480", 640, 480, 0, 0 },
                      StoredGeometryCase{ "all_good", "35", "45", "700", "500", 700, 500, 35, 45 },
                      // Such a window cannot get its drawing buffers.
                      StoredGeometryCase{ "beyond_any_screen", "30", "20", "100000", "2147483647", 0, 0, 30, 20 }),
    [](const ::testing::TestParamInfo<StoredGeometryCase>& info) { return std::string(info.param.name); });

TEST_F(DataPlot3dDialogGeometry, ReadOnceForTheWholeRun)
{
    GlobalAppRegistry()->WriteGroupString(Plot3dGroup, QStringLiteral("Width"), QStringLiteral("700"));
    CDuvarScanGridDialog first(nullptr, "first");
    // This change comes after the first dialog has read 700, so the second must still get 700 and
    // not 300.
    GlobalAppRegistry()->WriteGroupString(Plot3dGroup, QStringLiteral("Width"), QStringLiteral("300"));
    CDuvarScanGridDialog second(nullptr, "second");
    EXPECT_EQ(second.sizeHint().width(), 700);
}

TEST_F(DataPlot3dDialogGeometry, NothingIsWrittenWhenNoWindowWasMade)
{
    // No dialog has been made since SetUp() dropped the geometry, so there is nothing to save.
    // Writing defaults here would fill the settings of a user who never opened a plot.
    CDataPlot3dDialog::SaveGeometry();
    EXPECT_TRUE(m_store.ValueNames(Plot3dGroup).isEmpty());
}

TEST(DataPlot3dDialogKinds, CaptionsAndTheSwitchedOffKind)
{
    // This test has no fixture, so it drops the shared geometry itself, here and at its end.
    CDataPlot3dDialog::ForgetGeometry();
    testsupport::ScopedSettingsStore store;
    {
        CDuvarScanGridDialog dialog(nullptr, "grid");
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Korvane Scan Grid Plot"));
        // The text is put in front of the window's own title and does not replace it, so it brings
        // its own separator.
        dialog.setCaption(QStringLiteral("water.klog - "));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("water.klog - Korvane Scan Grid Plot"));
        const Qt::WindowFlags flags = dialog.windowFlags();
        EXPECT_EQ(dialog.windowType(), Qt::Dialog);
        for (Qt::WindowType hint : { Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                     Qt::WindowMaximizeButtonHint })
            EXPECT_TRUE(flags.testFlag(hint)) << hint;
        // Nothing is built before the window is used.
        EXPECT_EQ(dialog.Plot(), nullptr);
    }
    // Has to exist before the next dialog is constructed, since the message comes from the
    // constructor itself.
    testsupport::ScopedModalAnswers answers;
    COrlexRxnGridDialog orlex(nullptr, "orlex");
    // Stops here if nothing was asked, as front() on an empty list is undefined.
    ASSERT_FALSE(answers.Asked().empty());
    EXPECT_EQ(answers.Asked().front().caption,
              QStringLiteral("COrlexRxnGridDialog::COrlexRxnGridDialog() Illegally Called"));
    // The constructor still runs to its end after the message, so the object has its title and can
    // be destroyed normally.
    EXPECT_EQ(orlex.windowTitle(), QStringLiteral("Orlex Reaction Grid Plot"));
    CDataPlot3dDialog::ForgetGeometry();
}

// ---- Real windows

// A 2 x 2 scan in group positions 0..3, x running fastest.
class DataPlot3dDialogWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp() keeps the test body from running, but TearDown() is still called. It
        // then meets an empty dialog list and a null group, and both are fine to clear.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            GTEST_SKIP() << "needs an X display with OpenGL";
        CDataPlot3dDialog::ForgetGeometry();
        m_group = std::make_unique<CMolGroup>(1);
        for (int position = 0; position < 4; ++position) {
            auto* record = new CDuvarResultData();
            record->SetNumScanVar(2);
            // The remainder gives the x index and the quotient the y index. Position 1 becomes
            // node (0-based) 1, 0 with the coordinates 1.1 and 100; position 2 becomes 0, 1 with
            // 1.0 and 110.
            record->SetScanGridPoint(position % 2, position / 2, 1.0 + 0.1 * (position % 2),
                                     100.0 + 10.0 * (position / 2));
            record->energy = -40.0 - position;
            CMolecule* molecule = m_group->NewMolecule(false, false, nullptr);
            molecule->SetResultData(record, false, true);
        }
        // Position 1 is the second molecule, which the status bar counts from one as "Molecule 2".
        m_group->SetCurrentMolecule(m_group->MoleculeAt(1));
    }

    void TearDown() override
    {
        // The windows go first, while their group still exists. The opposite order is the subject
        // of a test of its own.
        m_dialogs.clear();
        m_group.reset();
        // Comes last, because a closing window leaves its size in the shared geometry.
        CDataPlot3dDialog::ForgetGeometry();
    }

    CDuvarScanGridDialog* NewDialog()
    {
        // The windows live on the heap and are kept until TearDown(), so the returned pointer
        // stays good when the list grows, and a closed window can still be examined.
        m_dialogs.push_back(std::make_unique<CDuvarScanGridDialog>(nullptr, "m_pDuvarScanGridPlot"));
        return m_dialogs.back().get();
    }

    // A shown window bound to the group as the view binds it.
    CDuvarScanGridDialog* BoundDialog()
    {
        CDuvarScanGridDialog* dialog = NewDialog();
        dialog->SetMolGroup(m_group.get());
        dialog->SetMolecule(m_group->MoleculeAt(1));
        dialog->show();
        // A fatal assertion is not possible in a function that returns a value, so a window that
        // never appears is recorded as a failure and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }

    static QString StatusText(CDataPlot3dDialog* dialog) { return dialog->statusBar()->currentMessage(); }

    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedMessageCapture m_quiet;
    std::unique_ptr<CMolGroup> m_group;
    std::vector<std::unique_ptr<CDuvarScanGridDialog>> m_dialogs;
};

TEST_F(DataPlot3dDialogWindow, AllWindowsShareTheSizeTheLastClosedOneHad)
{
    CDuvarScanGridDialog* first = NewDialog();
    first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    // Nothing is stored, so the first window opens at the default size.
    EXPECT_EQ(first->size(), QSize(800, 600));
    first->resize(640, 480);
    // The window system handles the resize later, so events are processed for a moment. The
    // assertion after it makes sure that closing starts from the new size.
    QTest::qWait(20);
    ASSERT_EQ(first->size(), QSize(640, 480));
    EXPECT_TRUE(first->close());
    EXPECT_FALSE(first->isVisible());

    // Made after the first one was closed, as closing is the moment when the shared size is taken
    // over. The first window still exists, only hidden.
    CDuvarScanGridDialog* second = NewDialog();
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
    EXPECT_EQ(second->size(), QSize(640, 480));

    // The settings receive the size the closed window had, 640 x 480, not the 800 x 600 it opened
    // with.
    CDataPlot3dDialog::SaveGeometry();
    EXPECT_EQ(Stored(QStringLiteral("Width")), QStringLiteral("640"));
    EXPECT_EQ(Stored(QStringLiteral("Height")), QStringLiteral("480"));
}

TEST_F(DataPlot3dDialogWindow, ShowsTheCurrentNodeAndItsHelp)
{
    CDuvarScanGridDialog* dialog = BoundDialog();
    CDataPlot3D* plot = dialog->Plot();
    // The plot is missing until the window is used, so it can be fetched only now that
    // BoundDialog() has shown it.
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->objectName(), QStringLiteral("DuvarScanGridPlot"));
    EXPECT_EQ(plot->MolGroup(), m_group.get());
    EXPECT_EQ(plot->Molecule(), m_group->MoleculeAt(1));
    // Molecule 2 sits at node (2, 1) of the 2 x 2 grid.
    EXPECT_TRUE(StatusText(dialog).startsWith(QStringLiteral("Current node (2,1) of 2x2, Molecule 2 of 4")))
        << StatusText(dialog).toStdString();
    // The status bar shows the plot's own text unchanged, so the two cannot disagree about the
    // node.
    EXPECT_EQ(StatusText(dialog), plot->NodeText(true));

    EXPECT_EQ(dialog->statusBar()->objectName(), QStringLiteral("statusbar_dataplot3d"));
    QToolButton* help = dialog->statusBar()->findChild<QToolButton*>(QStringLiteral("dataplot3d_help"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->icon().isNull());
    // At the right of the status bar.
    EXPECT_GT(help->geometry().center().x(), dialog->statusBar()->width() / 2);
    // The click only has to request the page; the name of that page is what is compared.
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("resultplots/korvanescangridplot"));
}

TEST_F(DataPlot3dDialogWindow, ClosingLetsGoOfThePlotOnly)
{
    CDuvarScanGridDialog* dialog = BoundDialog();
    EXPECT_TRUE(dialog->close());
    EXPECT_FALSE(dialog->isVisible());
    // Closing empties the plot but leaves the dialog bound to group and molecule, so a closed
    // window still has to react when either goes away.
    EXPECT_EQ(dialog->Plot()->MolGroup(), nullptr);
    EXPECT_EQ(dialog->Plot()->Molecule(), nullptr);
    EXPECT_EQ(dialog->MolGroup(), m_group.get());
    EXPECT_EQ(dialog->Molecule(), m_group->MoleculeAt(1));

    // Still following: the bound molecule going leaves the window without it.
    m_group->DeleteMolecule(m_group->MoleculeAt(1));
    EXPECT_EQ(dialog->Molecule(), nullptr);
    EXPECT_TRUE(StatusText(dialog).isEmpty());
}

TEST_F(DataPlot3dDialogWindow, TheGroupGoingUnbindsWindowAndPlot)
{
    CDuvarScanGridDialog* dialog = BoundDialog();
    // The group is destroyed under an open window. Dialog and plot must both drop their pointers,
    // or they would be left pointing at deleted objects. The later reset() in TearDown() then
    // finds a null pointer and does nothing.
    m_group.reset();
    EXPECT_EQ(dialog->MolGroup(), nullptr);
    EXPECT_EQ(dialog->Molecule(), nullptr);
    EXPECT_EQ(dialog->Plot()->MolGroup(), nullptr);
    EXPECT_EQ(dialog->Plot()->Molecule(), nullptr);
    EXPECT_TRUE(StatusText(dialog).isEmpty());
}

// A node position sent by the plot, counted from 0, and whether the dialog should pass it on.
struct PickCase
{
    int position;
    bool taken;
};

class DataPlot3dDialogWindowPick : public DataPlot3dDialogWindow, public ::testing::WithParamInterface<PickCase>
{
};

TEST_P(DataPlot3dDialogWindowPick, APickedNodeInsideTheGroupIsReported)
{
    const PickCase c = GetParam();
    CDuvarScanGridDialog* dialog = BoundDialog();
    // Attached after the dialog is bound, so only signals caused by the pick are counted.
    QSignalSpy spy(dialog, &CDataPlot3dDialog::moleculeSelected);
    // The plot's signal is sent directly, which avoids having to hit a node with the mouse in a
    // drawn scene.
    emit dialog->Plot()->MoleculeSelected(c.position);
    if (c.taken) {
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), c.position);
        // The dialog moves to the picked molecule by itself, besides reporting it, and the status
        // text follows.
        EXPECT_EQ(dialog->Molecule(), m_group->MoleculeAt(c.position));
        EXPECT_EQ(StatusText(dialog), dialog->Plot()->NodeText(true));
    } else {
        // A position outside the group is dropped silently, and the dialog stays on the molecule
        // at position 1.
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(dialog->Molecule(), m_group->MoleculeAt(1));
    }
}

// Positions 0 and 3 are the ends of the group of four, and 4 and -1 are the first values beyond
// them. Position 1 is already bound, so picking it would show no move.
INSTANTIATE_TEST_SUITE_P(Positions, DataPlot3dDialogWindowPick,
                         ::testing::Values(PickCase{ 2, true }, PickCase{ 0, true }, PickCase{ 3, true },
                                           PickCase{ 4, false }, PickCase{ -1, false }));

} // namespace
