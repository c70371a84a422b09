// The builder's fragment preview: the preview's own display settings and
// size hints, the box's collapsible options, the fragment it shows, its
// visibility with the builder's palette, and the positioning tool bar of
// the main window it sits in.

#include "dialogs/builder/builderdatawidget.h"
#include "dialogs/builder/fragment.h"
#include "dialogs/plots/viewpostool.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/displaydata.h"
#include "graphics/widgets/fragmentview.h"
#include "graphics/widgets/fragmentviewbox.h"
#include "main/actions/builderaction.h"
#include "main/window/windowplacement.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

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
    CPrefRecord& record = GlobalPrefData()->record;
    const CPrefRecord saved = record;
    record.m_ViewWidth = GetParam().width;
    record.m_ViewHeight = GetParam().height;
    CFragmentView view;
    const QRect desktop = DesktopAvailableRect();
    const QSize expected(GetParam().width < 0 ? desktop.width() / 5 : GetParam().width,
                         GetParam().height < 0 ? desktop.height() / 5 : GetParam().height);
    EXPECT_EQ(view.sizeHint(), expected);
    record = saved;
}

INSTANTIATE_TEST_SUITE_P(Sizes, FragmentViewHint,
    ::testing::Values(HintCase{300, 240}, HintCase{-1, 240}, HintCase{300, -1}, HintCase{-1, -1}));

class FragmentBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Builder = std::make_unique<CBuilderAction>(nullptr, "app_builder_action");
    }
    void TearDown() override
    {
        m_Window.reset();
        m_Builder.reset();
        CMolecule::DefaultActionMode = m_DefaultMode;
    }
    CFragmentViewBox* BoxInWindow()
    {
        m_Window = std::make_unique<QMainWindow>();
        auto* box = new CFragmentViewBox(m_Window.get(), "fragment_box");
        box->SetBuilderAction(m_Builder.get());
        m_Window->setCentralWidget(box);
        m_Window->resize(600, 500);
        m_Window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_Window.get()));
        QCoreApplication::processEvents();
        return box;
    }

    testsupport::ScopedSettingsStore m_Settings;
    testsupport::ScopedMessageCapture m_Quiet;
    int m_DefaultMode = CMolecule::DefaultActionMode;
    std::unique_ptr<CBuilderAction> m_Builder;
    std::unique_ptr<QMainWindow> m_Window;
};

TEST_F(FragmentBoxTest, StartsCollapsedAndTheArrowExpandsIt)
{
    CFragmentViewBox box;
    EXPECT_FALSE(box.IsExpanded());
    EXPECT_TRUE(box.OptionsPane()->isHidden());
    EXPECT_EQ(box.ArrowButton()->toolTip(), QStringLiteral("Fragment Placement Options"));
    EXPECT_EQ(box.PositioningTools(), nullptr);
    box.show();
    QTest::mouseClick(box.ArrowButton(), Qt::LeftButton);
    EXPECT_TRUE(box.IsExpanded());
    EXPECT_FALSE(box.OptionsPane()->isHidden());
    EXPECT_EQ(box.Preview()->BuilderData(), box.BuilderData());
}

TEST_F(FragmentBoxTest, WithoutAPaletteTheBoxHidesAndShowsNoFragment)
{
    CFragmentViewBox* box = BoxInWindow();
    EXPECT_TRUE(box->IsConnected());
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(box->FragmentButton()->text().isEmpty());
    EXPECT_EQ(box->Preview()->Molecule(), nullptr);
}

TEST_F(FragmentBoxTest, AFragmentToolShowsTheBoxWithTheFragmentInHotAtomMode)
{
    CFragmentViewBox* box = BoxInWindow();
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
    m_Builder->DeleteAtom();
    QCoreApplication::processEvents();
    EXPECT_FALSE(box->isVisible());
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
    data->m_ShowPositioningTools = true;
    data->NotifyChanged();
    EXPECT_FALSE(tools->isHidden());
    data->m_ShowPositioningTools = false;
    data->NotifyChanged();
    EXPECT_TRUE(tools->isHidden());
}

} // namespace
