// The builder's fragment preview: the preview's own display settings and
// size hints, the hot atom a click in it picks and the marks that follow
// the automatic choice, the box's collapsible options, the fragment it
// shows and the palette its button opens, its visibility with the
// builder's palette, and the positioning tool bar of the main window it
// sits in.

#include "dialogs/builder/abstractfragdialog.h"
#include "dialogs/builder/builderdata.h"
#include "dialogs/builder/builderdatawidget.h"
#include "dialogs/builder/fragment.h"
#include "dialogs/plots/viewpostool.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/displaydata.h"
#include "graphics/widgets/fragmentview.h"
#include "graphics/widgets/fragmentviewbox.h"
#include "icons/iconfactory.h"
#include "main/actions/builderaction.h"
#include "main/window/windowplacement.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A preview with no fragment, builder data or builder action already carries its own display
// settings, so these are checked on a freshly constructed view that is not shown. The background
// is compared with the Active group of the application palette, read at the moment of the check,
// so the test holds under whatever colours the desktop supplies.
TEST(FragmentView, ShowsEverythingAsBallsOnTheDarkPaletteColour)
{
    CFragmentView view;
    const CDisplayData* data = view.GetDisplayData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->m_ShowHydrogens);
    EXPECT_TRUE(data->m_ShowDummies);
    EXPECT_TRUE(data->m_ShowBonds);
    EXPECT_EQ(data->m_SphereScale, 0.5);
    EXPECT_EQ(data->m_HighStyle, 1);
    EXPECT_EQ(data->m_BackgroundColor, QApplication::palette().color(QPalette::Active, QPalette::Dark));
    EXPECT_EQ(view.minimumSizeHint(), QSize(100, 10));
}

// A stored view size; a negative width or height stands for "not set", and each of the two is
// judged independently of the other.
struct HintCase
{
    int width;
    int height;
};

class FragmentViewHint : public ::testing::TestWithParam<HintCase>
{
};

TEST_P(FragmentViewHint, FollowsTheStoredViewSizeOrAFifthOfTheDesktop)
{
    // The record is global and later tests read it too, so it is copied whole before the change
    // and written back at the end. The check in between is an EXPECT, which lets the function run
    // on to the restoring line even when the sizes differ; an ASSERT there would return early and
    // leave the altered sizes behind.
    CPrefRecord& record = GlobalPrefData()->record;
    const CPrefRecord saved = record;
    record.m_ViewWidth = GetParam().width;
    record.m_ViewHeight = GetParam().height;
    CFragmentView view;
    const QRect desktop = DesktopAvailableRect();
    // Integer division, applied per axis: on a desktop with 1920 x 1080 available, the case {-1,
    // 240} expects 384 x 240 and {-1, -1} expects 384 x 216.
    const QSize expected(GetParam().width < 0 ? desktop.width() / 5 : GetParam().width,
                         GetParam().height < 0 ? desktop.height() / 5 : GetParam().height);
    EXPECT_EQ(view.sizeHint(), expected);
    record = saved;
}

// Both sizes stored, each one missing in turn, and both missing, so a fallback that looked at one
// axis to decide for the other would show up.
INSTANTIATE_TEST_SUITE_P(Sizes, FragmentViewHint,
    ::testing::Values(HintCase{300, 240}, HintCase{-1, 240}, HintCase{300, -1}, HintCase{-1, -1}));

// Records what the preview made of each click the mouse handling gave it.
class ClickRecordingView : public CFragmentView
{
public:
    int clicks = 0;
    bool handled = false;

    // Overrides the virtual handler, so the base class does the real work and the result is kept
    // for the test. The counter matters because a handled value of false is also the initial one:
    // it tells a refused click from one that did not arrive.
    bool HandleClick(int x, int y, int buttonState) override
    {
        ++clicks;
        handled = CFragmentView::HandleClick(x, y, buttonState);
        return handled;
    }
};

// Water in the screen plane as the fragment shown: O (tag 1, the hot atom)
// at the origin, the hydrogens (tags 2 and 3) below it.
class FragmentPreview : public ::testing::Test
{
protected:
    // Builds the objects in the order they depend on each other: the builder action and data
    // first, then the molecule, then the view that is given pointers to both. The ASSERT stops a
    // test from clicking into a window that was not exposed.
    void SetUp() override
    {
        m_Builder = std::make_unique<CBuilderAction>(nullptr, "app_builder_action");
        m_Data = std::make_unique<CBuilderData>();
        CAtomList atoms;
        // The three atoms share z = 0, so none lies behind another, and each O-H distance is
        // sqrt(0.757² + 0.586²), about 0.957. The tests refer to the atoms by tags 1 to 3 in this
        // order of adding.
        atoms.AddAtom(new CAtom(8, 0.0, 0.0, 0.0), false, false);
        atoms.AddAtom(new CAtom(1, 0.757, -0.586, 0.0), false, false);
        atoms.AddAtom(new CAtom(1, -0.757, -0.586, 0.0), false, false);
        m_Water.AssignAtomList(&atoms, false);
        m_Water.GetAtomList()->SetHotAtomByTag(1);
        m_View = std::make_unique<ClickRecordingView>();
        m_View->SetBuilderData(m_Data.get());
        m_View->SetBuilderAction(m_Builder.get());
        m_View->resize(240, 160);
        m_View->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_View.get()));
    }
    // The view goes first because it was handed raw pointers to the builder and the data; the data
    // and the molecule are members and outlive this function. The default action mode is static,
    // so it is put back for whichever test runs next.
    void TearDown() override
    {
        m_View.reset();
        m_Builder.reset();
        CMolecule::DefaultActionMode = m_DefaultMode;
    }

    // The fragment is shown in hot-atom mode, which it keeps for good; a
    // molecule in another mode is only handed to the view.
    void Show(bool autoSelect, int autoMode, int actionMode = CMolecule::HotAtomAction)
    {
        // The settings are written straight into the fields with no NotifyChanged, so what the
        // marks show after this function comes from handing over the molecule, not from a change
        // signal.
        m_Data->m_AutoSelectHotAtom = autoSelect;
        m_Data->m_AutoSelectHotAtomMode = autoMode;
        if (actionMode == CMolecule::HotAtomAction) {
            m_View->DrawMolecule(&m_Water);
        } else {
            m_Water.SetAction(actionMode, true);
            m_View->SetMolecule(&m_Water);
        }
        // Fitting and drawing come before any use of At(), which projects atom positions through
        // the view as it stands; a later change of scale would make points computed earlier miss
        // their atoms.
        m_View->FitToWindow(true, true);
        m_View->updateGL();
    }
    // The window point of an atom's centre, or of an empty corner for tag 0.
    QPoint At(int tag)
    {
        if (tag == 0)
            return QPoint(4, 4);
        // Projection yields fractional window coordinates, and they are rounded to the nearest
        // pixel rather than cut off, so the click lands as near to the atom's centre as whole
        // pixels allow.
        const CAtom* atom = m_Water.GetAtomList()->AtomByTag(tag);
        double window[3];
        m_View->Project(atom->Position(), window);
        return QPoint(int(std::lround(window[0])), int(std::lround(window[1])));
    }
    // Returns 0 when no atom is hot; the atoms' tags start at 1, so the value cannot be mistaken
    // for one of them.
    int HotTag() const
    {
        const CAtom* hot = m_Water.GetAtomList()->FindHotAtom();
        return hot ? hot->Tag() : 0;
    }
    // The tags whose hot-atom mark shows.
    std::vector<int> MarkedTags() const
    {
        // Collected in list order, so expected values can be compared as plain vectors; an empty
        // vector means that no mark shows.
        std::vector<int> tags;
        const CAtomList* atoms = m_Water.GetAtomList();
        for (int i = 0; i < atoms->Count(); ++i)
            if (atoms->AtomAt(i)->GetMarks().AnyHotAtom())
                tags.push_back(atoms->AtomAt(i)->Tag());
        return tags;
    }

    // Declared ahead of the builder, data and view, so the settings store and the message capture
    // exist before those are made and, as members are destroyed in reverse, are still there while
    // they go.
    testsupport::ScopedSettingsStore m_Settings;
    testsupport::ScopedMessageCapture m_Quiet;
    // Read by the member initialiser, which runs before SetUp, so it holds the mode from before
    // the builder action was made.
    int m_DefaultMode = CMolecule::DefaultActionMode;
    std::unique_ptr<CBuilderAction> m_Builder;
    std::unique_ptr<CBuilderData> m_Data;
    CMolecule m_Water;
    std::unique_ptr<ClickRecordingView> m_View;
};

// One click with the state before it and the state expected after it. The auto mode is 1 when the
// automatic choice covers all fragments and 0 when it covers biologicals alone; notifications
// counts the dataChanged signals the click causes.
struct HotAtomClickCase
{
    const char* what;
    int clickedTag; // 0: empty space
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    int actionMode;
    bool biological;
    bool autoBefore;
    int autoModeBefore;
    bool handled;
    int hotAfter;
    bool autoAfter;
    int autoModeAfter;
    int notifications;
    std::vector<int> markedAfter;
};

// GoogleTest finds this overload through the type's namespace and prints the case's description in
// failure messages instead of a dump of its bytes.
void PrintTo(const HotAtomClickCase& c, std::ostream* out)
{
    *out << c.what;
}

class HotAtomClick : public FragmentPreview, public ::testing::WithParamInterface<HotAtomClickCase>
{
};

TEST_P(HotAtomClick, PicksTheHotAtomOrReturnsToTheAutomaticChoice)
{
    const HotAtomClickCase& c = GetParam();
    // The tool is chosen before the fragment is shown, because whether the automatic choice
    // applies, and so which marks appear, depends on biological mode.
    if (c.biological)
        m_Builder->SetTool(CBuilderAction::BiologicalsTool);
    Show(c.autoBefore, c.autoModeBefore, c.actionMode);
    // The spy is attached after Show, so it counts what the click itself announces and nothing
    // from the preparation.
    QSignalSpy changed(m_Data.get(), &CBuilderData::dataChanged);
    QTest::mouseClick(m_View.get(), c.button, c.modifiers, At(c.clickedTag));
    // Must hold before the handled flag means anything: several cases expect false, which is also
    // what the flag holds when no click came through.
    ASSERT_EQ(m_View->clicks, 1);
    EXPECT_EQ(m_View->handled, c.handled);
    EXPECT_EQ(HotTag(), c.hotAfter);
    EXPECT_EQ(m_Data->m_AutoSelectHotAtom, c.autoAfter);
    EXPECT_EQ(m_Data->m_AutoSelectHotAtomMode, c.autoModeAfter);
    EXPECT_EQ(changed.count(), c.notifications);
    // Hot-atom marks belong to the hot-atom mode only.
    if (c.actionMode == CMolecule::HotAtomAction) {
        EXPECT_EQ(MarkedTags(), c.markedAfter);
    }
}

const Qt::KeyboardModifiers NoKeys = Qt::NoModifier;
constexpr int HotMode = CMolecule::HotAtomAction;
constexpr int PlaceMode = CMolecule::BuildAction;

// The notification counts follow the settings that change. Clicking the hot atom from off/0 ends
// at on/1, two changes and two signals; from on/0 just the mode moves, one signal; in biological
// mode off/0 becomes on/0, again one. Picking another atom turns the automatic choice off: one
// signal if it was on, none if it was off already, and the mode stays as it was.
INSTANTIATE_TEST_SUITE_P(Table, HotAtomClick,
    ::testing::Values(
        HotAtomClickCase{"right button", 2, Qt::RightButton, NoKeys, HotMode, false, false, 0,
                         false, 1, false, 0, 0, {1}},
        HotAtomClickCase{"out of hot-atom mode", 2, Qt::LeftButton, NoKeys, PlaceMode, false, false, 0,
                         false, 1, false, 0, 0, {}},
        HotAtomClickCase{"no atom hit", 0, Qt::LeftButton, NoKeys, HotMode, false, false, 0,
                         true, 1, false, 0, 0, {1}},
        HotAtomClickCase{"another atom, automatic on", 2, Qt::LeftButton, NoKeys, HotMode, false, true, 0,
                         true, 2, false, 0, 1, {2}},
        HotAtomClickCase{"another atom, automatic off", 3, Qt::LeftButton, NoKeys, HotMode, false, false, 1,
                         true, 3, false, 1, 0, {3}},
        HotAtomClickCase{"another atom, biological", 2, Qt::LeftButton, NoKeys, HotMode, true, true, 0,
                         true, 2, false, 0, 1, {2}},
        HotAtomClickCase{"the hot atom", 1, Qt::LeftButton, NoKeys, HotMode, false, false, 0,
                         true, 1, true, 1, 2, {}},
        HotAtomClickCase{"the hot atom with Shift", 1, Qt::LeftButton, Qt::ShiftModifier, HotMode, false, false, 0,
                         true, 1, true, 1, 2, {}},
        HotAtomClickCase{"the hot atom, automatic for biologicals only", 1, Qt::LeftButton, NoKeys, HotMode, false,
                         true, 0, true, 1, true, 1, 1, {}},
        HotAtomClickCase{"the hot atom, biological", 1, Qt::LeftButton, NoKeys, HotMode, true, false, 0,
                         true, 1, true, 0, 1, {}}),
    [](const ::testing::TestParamInfo<HotAtomClickCase>& info) {
        // GoogleTest accepts letters, digits and underscores in parameter names and requires them
        // to be unique, so spaces and commas are dropped: "no atom hit" becomes "noatomhit". Two
        // descriptions that differ in punctuation alone would collide. The cast keeps isalnum
        // defined for characters with negative values.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

// A pair of automatic settings and the tool mode, with whether the hot oxygen should then carry
// its mark.
struct HotAtomMarkCase
{
    bool autoSelect;
    int autoMode;
    bool biological;
    bool marked;
};

class HotAtomMarks : public FragmentPreview, public ::testing::WithParamInterface<HotAtomMarkCase>
{
};

// The mark shows unless the automatic choice applies: on, and either for
// all fragments or in biological mode; on a new fragment and on each change
// of the settings.
TEST_P(HotAtomMarks, ShowOnlyWhenTheAutomaticChoiceDoesNotApply)
{
    const HotAtomMarkCase& c = GetParam();
    if (c.biological)
        m_Builder->SetTool(CBuilderAction::BiologicalsTool);
    // The oxygen, tag 1, stays the hot atom throughout; what varies is whether its mark is
    // visible.
    const std::vector<int> expected = c.marked ? std::vector<int>{1} : std::vector<int>{};
    Show(c.autoSelect, c.autoMode);
    EXPECT_EQ(MarkedTags(), expected);
    // Brings the mark back with the automatic choice off, so the second half starts from a known
    // visible mark and a vanished one must come from the notification below.
    Show(false, 0);
    ASSERT_EQ(MarkedTags(), std::vector<int>{1});
    m_Data->m_AutoSelectHotAtom = c.autoSelect;
    m_Data->m_AutoSelectHotAtomMode = c.autoMode;
    // Writing the fields does not by itself tell the view anything; this call does, and the marks
    // have to follow without the molecule being shown again.
    m_Data->NotifyChanged();
    EXPECT_EQ(MarkedTags(), expected);
}

// Covers each reason once: on for all fragments hides the mark, on for biologicals shows it
// outside biological mode and hides it within, and off shows it even with mode 1 and a biological
// tool.
INSTANTIATE_TEST_SUITE_P(Table, HotAtomMarks,
    ::testing::Values(HotAtomMarkCase{true, 1, false, false}, HotAtomMarkCase{true, 0, false, true},
                      HotAtomMarkCase{true, 0, true, false}, HotAtomMarkCase{false, 1, true, true}));

class FragmentBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Builder = std::make_unique<CBuilderAction>(nullptr, "app_builder_action");
    }
    // The window owns the box as its central widget, so resetting it deletes the box while the
    // builder action it was given still exists.
    void TearDown() override
    {
        m_Window.reset();
        m_Builder.reset();
        CMolecule::DefaultActionMode = m_DefaultMode;
    }
    // Puts a box into a shown main window, which is what gives it positioning tools. The window
    // takes ownership, so callers must not delete the returned pointer. The exposure check is an
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    CFragmentViewBox* BoxInWindow()
    {
        m_Window = std::make_unique<QMainWindow>();
        auto* box = new CFragmentViewBox(m_Window.get(), "fragment_box");
        box->SetBuilderAction(m_Builder.get());
        m_Window->setCentralWidget(box);
        m_Window->resize(600, 500);
        m_Window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_Window.get()));
        // Lets events still queued from showing the window run, so the tests see the box's settled
        // visibility.
        QCoreApplication::processEvents();
        return box;
    }

    testsupport::ScopedSettingsStore m_Settings;
    testsupport::ScopedMessageCapture m_Quiet;
    int m_DefaultMode = CMolecule::DefaultActionMode;
    std::unique_ptr<CBuilderAction> m_Builder;
    std::unique_ptr<QMainWindow> m_Window;
};

// Rendered to an image because icons themselves cannot be compared; the size has to match that of
// the stored pictures for equality to be possible.
QImage ArrowPicture(const QPushButton* button)
{
    return button->icon().pixmap(16, 16).toImage();
}

QImage StoredPicture(const char* name)
{
    return GlobalIconFactory()->findPixmap(0, QLatin1String(name), IconFactory::Plain).toImage();
}

TEST_F(FragmentBoxTest, StartsCollapsedAndTheArrowExpandsIt)
{
    const QImage right = StoredPicture("arrowright");
    const QImage down = StoredPicture("arrowdown");
    // Without these two checks the arrow comparisons could pass for nothing: missing pictures
    // would equal each other, and identical ones could not tell expanded from collapsed.
    ASSERT_FALSE(right.isNull());
    ASSERT_NE(right, down);
    CFragmentViewBox box;
    EXPECT_FALSE(box.IsExpanded());
    // The box has not been shown yet, so isVisible would be false for any child; isHidden reports
    // the pane's own state.
    EXPECT_TRUE(box.OptionsPane()->isHidden());
    EXPECT_EQ(ArrowPicture(box.ArrowButton()), right);
    EXPECT_EQ(box.ArrowButton()->toolTip(), QStringLiteral("Fragment Placement Options"));
    // Built without a main window, the box has no place to dock a tool bar and reports none.
    EXPECT_EQ(box.PositioningTools(), nullptr);
    box.show();
    QTest::mouseClick(box.ArrowButton(), Qt::LeftButton);
    EXPECT_TRUE(box.IsExpanded());
    EXPECT_FALSE(box.OptionsPane()->isHidden());
    EXPECT_EQ(ArrowPicture(box.ArrowButton()), down);
    QTest::mouseClick(box.ArrowButton(), Qt::LeftButton);
    EXPECT_TRUE(box.OptionsPane()->isHidden());
    EXPECT_EQ(ArrowPicture(box.ArrowButton()), right);
    EXPECT_EQ(box.Preview()->BuilderData(), box.BuilderData());
}

TEST_F(FragmentBoxTest, WithoutAPaletteTheBoxHidesAndShowsNoFragment)
{
    // The window around it is on screen, so the box being invisible is its own doing: no fragment
    // palette is current at this point.
    CFragmentViewBox* box = BoxInWindow();
    EXPECT_TRUE(box->IsConnected());
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(box->FragmentButton()->text().isEmpty());
    EXPECT_EQ(box->Preview()->Molecule(), nullptr);
}

TEST_F(FragmentBoxTest, AFragmentToolShowsTheBoxWithTheFragmentInHotAtomMode)
{
    CFragmentViewBox* box = BoxInWindow();
    // Choosing the ring tool makes a fragment current; box, button text and preview must then
    // agree with what the builder reports, down to the same molecule object.
    m_Builder->Rings();
    QCoreApplication::processEvents();
    EXPECT_TRUE(box->isVisible());
    CFragment* fragment = m_Builder->Fragment();
    EXPECT_FALSE(fragment->GetName().isEmpty());
    EXPECT_EQ(box->FragmentButton()->text(), fragment->GetName());
    CMolecule* shown = box->Preview()->Molecule();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, fragment->GetMolecule());
    EXPECT_EQ(shown->CurrentActionMode(), int(CMolecule::HotAtomAction));
    // Switching to a tool that works without a fragment must take the box away again.
    m_Builder->DeleteAtom();
    QCoreApplication::processEvents();
    EXPECT_FALSE(box->isVisible());
}

TEST_F(FragmentBoxTest, TheFragmentsNameOpensItsPalette)
{
    CFragmentViewBox* box = BoxInWindow();
    m_Builder->Rings();
    QCoreApplication::processEvents();
    CAbstractFragDialog* palette = m_Builder->CurrentPalette();
    ASSERT_NE(palette, nullptr);
    // The palette is hidden first, so its being visible afterwards can only come from the click on
    // the name.
    palette->hide();
    QTest::mouseClick(box->FragmentButton(), Qt::LeftButton);
    EXPECT_TRUE(palette->isVisible());
    palette->hide();
}

TEST_F(FragmentBoxTest, TheMainWindowsPositioningToolsFollowThePreviewsSetting)
{
    CFragmentViewBox* box = BoxInWindow();
    CViewPosTool* tools = box->PositioningTools();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->windowTitle(), QStringLiteral("Fragment View - Positioning Tools"));
    EXPECT_EQ(m_Window->toolBarArea(tools), Qt::BottomToolBarArea);
    EXPECT_TRUE(tools->isHidden());
    CDisplayData* data = box->Preview()->GetDisplayData();
    // The flag is a plain field, and the tool bar reacts to the NotifyChanged that follows it, in
    // both directions.
    data->m_ShowPositioningTools = true;
    data->NotifyChanged();
    EXPECT_FALSE(tools->isHidden());
    data->m_ShowPositioningTools = false;
    data->NotifyChanged();
    EXPECT_TRUE(tools->isHidden());
}

} // namespace
