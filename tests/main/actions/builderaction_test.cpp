// The builder tools: a second click on a fragment tool opens its palette,
// leaving the fragment tools hides an unpinned palette and empties the
// fragment box, the tools' enabled states with and without a molecule and
// while results show, the tool that follows a molecule's mode, and the
// builder fragment that follows every pick.

#include "main/actions/builderaction.h"

#include "dialogs/builder/abstractfragdialog.h"
#include "dialogs/builder/customfragmentdialog.h"
#include "dialogs/builder/fragment.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/appregistry.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/widgets/action.h"
#include "utils/widgets/combobox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

// Drives a builder through a real tool bar and checks the current tool, the palettes, the
// builder's fragment and the enabled states that come out. Each test gets a fresh builder, but the
// view controller, the molecule groups and CMolecule::DefaultActionMode are shared by the whole
// process, so TearDown puts them back. A first click on a fragment tool makes its palette and
// takes over its current item; a second click shows the palette. Where the molecule or its results
// change, the test calls Update() before it reads the tools. The numbers below are the tools
// expected to go on and off together.
const int EditingTools[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 16, 17};

class BuilderActionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The actions have to be on the bar before Click() can find a button for them. The bar is
        // shown so that its buttons are laid out when the mouse events arrive.
        m_Builder = std::make_unique<CBuilderAction>(nullptr, "app_builder_action");
        m_Builder->AddToToolBar(&m_Bar);
        m_Bar.show();
    }
    void TearDown() override
    {
        // The builder goes first, while the bar, the views and the groups it worked with still
        // exist.
        m_Builder.reset();
        GlobalViewCtrl()->CloseViews(nullptr);
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        // The list is fetched again on each pass because RemoveGroup() shortens it.
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        // No event loop runs between tests, so objects handed to deleteLater() would live on into
        // the next test unless these events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Choosing a tool writes this static, so without the reset the mode would leak into later
        // tests.
        CMolecule::DefaultActionMode = m_DefaultMode;
    }

    // Clicks the button the bar made for the action, which is the path a user's click takes. The
    // tool must be on the bar, otherwise widgetForAction() gives null.
    void Click(int tool) { QTest::mouseClick(m_Bar.widgetForAction(m_Builder->Action(tool)), Qt::LeftButton); }
    bool Enabled(int tool) const { return m_Builder->Action(tool)->isEnabled(); }
    TAction* SelectFragment() const { return m_Builder->Action(CBuilderAction::ShowDialogTool); }

    // Members are destroyed in reverse order, so the settings store is there before the builder is
    // made and until after the bar has gone.
    testsupport::ScopedSettingsStore m_Settings;
    // Read when the fixture is constructed, before SetUp() or a test can change the mode.
    int m_DefaultMode = CMolecule::DefaultActionMode;
    QToolBar m_Bar;
    std::unique_ptr<CBuilderAction> m_Builder;
};

TEST_F(BuilderActionTest, SecondClickOnAFragmentToolOpensItsPalette)
{
    QSignalSpy changed(m_Builder.get(), &CBuilderAction::currentActionChanged);
    Click(CBuilderAction::ElementsTool);
    EXPECT_EQ(m_Builder->CurrentTool(), CBuilderAction::ElementsTool);
    EXPECT_EQ(CMolecule::DefaultActionMode, CMolecule::BuildAction);
    EXPECT_EQ(changed.count(), 1);
    // The pointer is kept so that the second click can be checked to show this same window.
    CAbstractFragDialog* palette = m_Builder->ExistingPalette(CBuilderAction::ElementsTool);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->objectName(), QStringLiteral("element_dialog"));
    EXPECT_EQ(palette->windowTitle(), QStringLiteral("Element Fragments"));
    EXPECT_FALSE(palette->isVisible());
    EXPECT_TRUE(SelectFragment()->isEnabled());

    Click(CBuilderAction::ElementsTool);
    EXPECT_TRUE(palette->isVisible());
    // Still 1: clicking the tool that is already on shows the palette but is no change of tool.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(BuilderActionTest, DeleteAtomHidesAnUnpinnedPaletteAndEmptiesTheFragmentChoice)
{
    // The palette has to be really visible first, or the check that it gets hidden would pass
    // without proving anything.
    Click(CBuilderAction::RingsTool);
    Click(CBuilderAction::RingsTool);
    CAbstractFragDialog* rings = m_Builder->ExistingPalette(CBuilderAction::RingsTool);
    ASSERT_TRUE(rings && rings->isVisible());
    TComboBox* box = m_Builder->FragmentComboBox();
    EXPECT_EQ(box->count(), 24);
    EXPECT_EQ(box->currentText(), QStringLiteral("Benzene"));

    Click(CBuilderAction::DeleteAtomTool);
    EXPECT_EQ(CMolecule::DefaultActionMode, CMolecule::DeleteAtomAction);
    EXPECT_FALSE(rings->isVisible());
    EXPECT_FALSE(SelectFragment()->isEnabled());
    EXPECT_TRUE(SelectFragment()->text().isEmpty());
    EXPECT_EQ(box->count(), 0);
    // The last fragment tool is remembered although the current tool is another one and the box is
    // empty.
    EXPECT_EQ(m_Builder->LastFragmentTool(), CBuilderAction::RingsTool);

    // A pinned palette stays up.
    Click(CBuilderAction::RingsTool);
    // The palette was hidden on leaving the tool, so it takes two clicks again: one to return to
    // the tool, one to show it.
    Click(CBuilderAction::RingsTool);
    ASSERT_TRUE(rings->isVisible());
    // This flag is what counts as pinned when the builder leaves a fragment tool.
    rings->setAutoShow(true);
    Click(CBuilderAction::BondTool);
    EXPECT_TRUE(rings->isVisible());
    rings->setAutoShow(false);
}

TEST_F(BuilderActionTest, TheFragmentBoxIsUsableOnceAFragmentToolIsChosenWithoutMolecule)
{
    // As at the main window's first show: a refresh before any palette, then
    // the element tool, with nothing else refreshing in between.
    m_Builder->Update();
    EXPECT_FALSE(m_Builder->FragmentComboBox()->isEnabled());
    Click(CBuilderAction::ElementsTool);
    // An Update() before this check would hide a click that fills the box but leaves it disabled.
    EXPECT_TRUE(m_Builder->FragmentComboBox()->isEnabled());
    EXPECT_GT(m_Builder->FragmentComboBox()->count(), 0);
}

TEST_F(BuilderActionTest, EnabledToolsWithoutMoleculeAndWhileResultsShow)
{
    // Chosen first so that a palette and a filled box exist, whose enabled states can be checked
    // while results show.
    Click(CBuilderAction::ElementsTool);
    m_Builder->Update();
    for (int tool : EditingTools)
        EXPECT_TRUE(Enabled(tool)) << tool;
    // Inquire runs opposite to the editing tools: off without a molecule, on while results show.
    EXPECT_FALSE(Enabled(CBuilderAction::InquireTool));

    CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
    CGraphicView* view = GlobalViewCtrl()->CreateView(group->NewMolecule(false, true, nullptr));
    GlobalViewCtrl()->SetActiveView(view, false, true);
    // A bare widget will do as the summary, since what counts is that the tool window is open and
    // visible. Qt::Window makes it a window of its own, so it can be shown whether or not its
    // parent is.
    QWidget* summary = view->OpenToolWindow(
        CGraphicView::SummaryWindow, "stand_in", [](QWidget* parent) { return new QWidget(parent, Qt::Window); },
        nullptr);
    summary->show();
    ASSERT_TRUE(GlobalViewCtrl()->ResultsShowing(view->Molecule()));
    m_Builder->Update();
    for (int tool : EditingTools)
        EXPECT_FALSE(Enabled(tool)) << tool;
    EXPECT_TRUE(Enabled(CBuilderAction::InquireTool));
    EXPECT_FALSE(m_Builder->ExistingPalette(CBuilderAction::ElementsTool)->isEnabled());
    EXPECT_FALSE(m_Builder->FragmentComboBox()->isEnabled());

    // Hiding is enough to end the results state; the window need not be destroyed. The last pass
    // shows that the tools come back.
    summary->hide();
    m_Builder->Update();
    for (int tool : EditingTools)
        EXPECT_TRUE(Enabled(tool)) << tool;
    EXPECT_TRUE(m_Builder->ExistingPalette(CBuilderAction::ElementsTool)->isEnabled());
}

// One row: the mode put on the molecule and the tool the builder must then show.
struct ModeCase
{
    int mode;
    int tool;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base.
class BuilderModeTest : public BuilderActionTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(BuilderModeTest, TheToolThatIsOnFollowsTheActiveMoleculesMode)
{
    CMolecule molecule;
    GlobalViewCtrl()->SetActiveMolecule(&molecule);
    // Inquire is not the expected tool of any row, so a builder that ignores the mode fails for
    // each of them.
    m_Builder->SetTool(CBuilderAction::InquireTool);
    molecule.SetAction(GetParam().mode, true);
    // If the molecule had refused the mode, the checks on the tool would say nothing.
    ASSERT_EQ(molecule.CurrentActionMode(), GetParam().mode);
    m_Builder->Update();
    EXPECT_EQ(m_Builder->CurrentTool(), GetParam().tool);
    // This holds for NoTool too, so the state without a tool has a checked action of its own.
    EXPECT_TRUE(m_Builder->Action(GetParam().tool)->isChecked());
    // The molecule is a local and is destroyed before TearDown() runs, so it has to stop being the
    // active one here.
    GlobalViewCtrl()->SetActiveMolecule(nullptr);
}

// Two modes lead to NoTool. BuildAction is also the mode of the custom tool, yet a builder without
// an earlier fragment tool settles on the elements.
INSTANTIATE_TEST_SUITE_P(Modes, BuilderModeTest,
                         ::testing::Values(ModeCase{CMolecule::ReadOnlyAction, CBuilderAction::NoTool},
                                           ModeCase{CMolecule::HotAtomAction, CBuilderAction::NoTool},
                                           ModeCase{CMolecule::BuildAction, CBuilderAction::ElementsTool},
                                           ModeCase{CMolecule::ModifyBondAction, CBuilderAction::BondTool},
                                           ModeCase{CMolecule::ModifyAngleAction, CBuilderAction::AngleTool},
                                           ModeCase{CMolecule::DeleteAtomAction, CBuilderAction::DeleteAtomTool},
                                           ModeCase{CMolecule::RubberBandSelectionAction,
                                                    CBuilderAction::RubberbandSelectionTool}));

TEST_F(BuilderActionTest, TheFragmentFollowsEveryPick)
{
    QSignalSpy changed(m_Builder.get(), &CBuilderAction::fragmentChanged);
    Click(CBuilderAction::RingsTool);
    Click(CBuilderAction::RingsTool);
    CAbstractFragDialog* rings = m_Builder->ExistingPalette(CBuilderAction::RingsTool);
    QTest::mouseClick(rings->findChild<QWidget*>(QStringLiteral("button3")), Qt::LeftButton);
    EXPECT_FALSE(rings->isVisible());
    // The pointer is kept for the rest of the test: later picks must change this object, not
    // replace it.
    CFragment* fragment = m_Builder->Fragment();
    EXPECT_EQ(fragment->objectName(), QStringLiteral("builder_action_fragment"));
    EXPECT_EQ(fragment->GetKind(), QStringLiteral("ring"));
    EXPECT_EQ(fragment->GetName(), QStringLiteral("Cyclopentane"));
    EXPECT_EQ(fragment->GetShortName(), QStringLiteral("Cyclopentane"));
    EXPECT_TRUE(fragment->GetFileName().endsWith(QLatin1String("/rings/fragments/cyclopentane.frg")));
    EXPECT_EQ(fragment->GetDescription(), rings->CurrentItemDescription());
    // A ring gives 0 here, whereas the element palette at the end gives 6.
    EXPECT_EQ(fragment->GetElement(), 0);
    EXPECT_FALSE(fragment->GetPixmap().isNull());
    EXPECT_EQ(SelectFragment()->toolTip(), QStringLiteral("Cyclopentane"));
    EXPECT_EQ(m_Builder->FragmentComboBox()->currentText(), QStringLiteral("Cyclopentane"));
    // At least two: one for taking over the palette's current ring, one for the button. Further
    // signals are allowed.
    EXPECT_GE(changed.count(), 2);

    // The biological palette lists labels; picking from the box reaches the
    // palette and comes back as the fragment.
    Click(CBuilderAction::BiologicalsTool);
    TComboBox* box = m_Builder->FragmentComboBox();
    ASSERT_EQ(box->count(), 103);
    EXPECT_EQ(box->currentText(), QStringLiteral("ALA"));
    // QComboBox emits activated only for a user's choice, so it is raised by hand. The box's own
    // index is not moved, so the DA3 it shows below must have come back from the palette.
    emit box->activated(70);
    EXPECT_EQ(fragment->GetKind(), QStringLiteral("biological"));
    EXPECT_EQ(fragment->GetName(), QStringLiteral("DeOxyAdenosine C3'-Terminal Fragment"));
    EXPECT_EQ(fragment->GetLabel(), QStringLiteral("DA3"));
    // Without a picture the button shows the label as its text.
    EXPECT_TRUE(fragment->GetPixmap().isNull());
    EXPECT_EQ(SelectFragment()->text(), QStringLiteral("DA3"));
    EXPECT_EQ(box->currentText(), QStringLiteral("DA3"));

    // The element palette gives the element of its fragments.
    Click(CBuilderAction::ElementsTool);
    // One click is enough, since entering the tool already takes over the palette's current item.
    EXPECT_EQ(fragment->GetKind(), QStringLiteral("element"));
    EXPECT_EQ(fragment->GetElement(), 6);
    EXPECT_EQ(box->currentText(), fragment->GetName());
}

// ---- The custom fragment tool

TEST_F(BuilderActionTest, SecondClickOnCustomFragmentOpensTheWindowWhosePickBecomesTheFragment)
{
    QTemporaryDir library;
    ASSERT_TRUE(QDir(library.path()).mkdir(QStringLiteral("g")));
    for (const char* name : {"g/p.frg", "g/q.frg"}) {
        QFile file(library.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // For "g/p.frg" the first line becomes "desc g/p.frg_;_p_;_L", as mid(2, 1) takes the
        // letter after "g/". The L is expected below as the button's text.
        file.write(QByteArray("desc ") + name + "_;_" + QByteArray(name).mid(2, 1) + "_;_L" + "\n1\n6 0 0 0\n0\n");
    }
    QFile order(library.filePath(QStringLiteral("g/IsFragmentDir")));
    ASSERT_TRUE(order.open(QIODevice::WriteOnly));
    order.write("p.frg\nq.frg\n");
    // Closing writes the buffered text to disk before the library is read. The fragment files are
    // closed by their destructor at the end of each pass.
    order.close();
    GlobalAppRegistry()->WriteGroupString(QStringLiteral("Builder"), QStringLiteral("Custom Fragment Library Paths"),
                                          library.path());

    Click(CBuilderAction::CustomTool);
    CCustomFragmentDialog* window = m_Builder->CustomFragmentDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("customfragment_dialog"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Custom Fragments"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(CMolecule::DefaultActionMode, int(CMolecule::BuildAction));
    Click(CBuilderAction::CustomTool);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->m_OpenedByBuilder);

    CFragment* fragment = m_Builder->Fragment();
    EXPECT_EQ(fragment->GetKind(), QStringLiteral("custom"));
    // The name keeps the directory below the library and the short name drops it: g/p.frg gives
    // "g/p" and "p".
    EXPECT_EQ(fragment->GetName(), QStringLiteral("g/p"));
    EXPECT_EQ(fragment->GetShortName(), QStringLiteral("p"));
    EXPECT_EQ(fragment->GetFileName(), library.filePath(QStringLiteral("g/p.frg")));
    EXPECT_EQ(SelectFragment()->text(), QStringLiteral("L"));
    TComboBox* box = m_Builder->FragmentComboBox();
    EXPECT_EQ(box->stringList(), (QStringList{"g/p", "g/q"}));
    EXPECT_EQ(box->currentText(), QStringLiteral("g/p"));

    // The box's pick goes through the window.
    box->setCurrentIndex(1);
    // Moving the index in code does not raise activated, so the window would not hear of the
    // choice without this.
    emit box->activated(1);
    EXPECT_EQ(fragment->GetName(), QStringLiteral("g/q"));
    EXPECT_EQ(window->CurrentFragmentIndex(), 1);

    // Leaving the tool hides the unpinned window.
    Click(CBuilderAction::BondTool);
    EXPECT_FALSE(window->isVisible());
    // The mark is set when the builder shows the window and cleared again when the tool is left.
    EXPECT_FALSE(window->m_OpenedByBuilder);
    EXPECT_FALSE(SelectFragment()->isEnabled());
}

} // namespace
