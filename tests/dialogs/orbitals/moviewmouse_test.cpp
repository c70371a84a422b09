// Editing on the energy-level diagram with the mouse: dragging electrons and
// pairs, toggling electrons, clicking levels into the selection and moving
// the surface mark; each edit changes the level and its list together.

#include "moviewfixture.h"

#include "dialogs/orbitals/mocanvasitems.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QSignalSpy>

namespace {

using moviewtest::Electrons;
using moviewtest::Ladder;
using moviewtest::MOViewTest;

// Sends press, move and release events to the viewport and compares the outcome in up to three
// places: the look of the level, the values in its CMOList and the signals of CMOData. A test
// calls Show first and only then attaches its QSignalSpy and fetches levels, because Show replaces
// both data and view. Points on a level come from its own rectangles through PartOf, Inside and
// OnNumber, so they follow the layout.
enum Part { LeftPart, MiddlePart, RightPart };

QRect PartOf(const CMOItem* level, Part part)
{
    return part == LeftPart ? level->LeftPartRect() : part == RightPart ? level->RightPartRect()
                                                                        : level->MiddlePartRect();
}

// The state a level shows for the electrons of its orbital.
int StateFor(int electrons, bool beta)
{
    if (beta)
        return electrons == 1 ? CMOItem::DownElectron : CMOItem::NoElectron;
    // Counts 0 and 1 pass through unchanged, which relies on CMOItem using 0 for an empty level
    // and 1 for a single up electron.
    return electrons == 2 ? CMOItem::ElectronPair : electrons;
}

struct DropCase
{
    // The lambda at the table turns this into the test's name, so Google Test needs it unique, not
    // empty and free of blanks and punctuation.
    const char* name;
    std::vector<int> alpha;
    std::vector<int> beta; // empty: restricted data
    bool fromBeta;
    int from;
    Part part;
    bool toBeta;
    int to; // -1: empty canvas
    std::vector<int> alphaAfter;
    std::vector<int> betaAfter;
};

class MOViewDropTest : public MOViewTest, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(MOViewDropTest, ADropMovesElectronsOnlyWhereTheRulesAllow)
{
    const DropCase& c = GetParam();
    const CMOList alpha = Ladder(c.alpha);
    const CMOList beta = Ladder(c.beta);
    // Restricted cases hand over null, not the empty list built above. Electrons returns an empty
    // vector for a null or empty list, so their betaAfter stays {}.
    Show(alpha, c.beta.empty() ? nullptr : &beta);
    QSignalSpy occupations(data.get(), &CMOData::occChanged);
    CMOItem* from = c.fromBeta ? Beta(c.from) : Alpha(c.from);
    const QPoint start = Inside(PartOf(from, c.part));
    // The canvas drop goes to the lower left corner of the scene, away from the levels; the other
    // drops land on the target's number text.
    const QPoint end = c.to < 0 ? QPoint(2, int(view->scene()->height()) - 2)
                                : OnNumber(c.toBeta ? Beta(c.to) : Alpha(c.to));
    Press(start);
    // The patch must appear on the press itself, before the pointer has moved.
    EXPECT_TRUE(view->DragSourcePatch()->isVisible());
    Move(end, Qt::LeftButton);
    EXPECT_EQ(view->HoverBand()->isVisible(), c.to >= 0) << "the band marks the level under the pointer";
    Release(end);
    EXPECT_FALSE(view->DragSourcePatch()->isVisible());

    const bool moved = c.alphaAfter != c.alpha || c.betaAfter != c.beta;
    EXPECT_EQ(Electrons(data->AlphaList()), c.alphaAfter);
    EXPECT_EQ(Electrons(data->BetaList()), c.betaAfter);
    // A refused drop is silent, and a move between the columns still gives one signal although it
    // changes two lists.
    ASSERT_EQ(occupations.count(), moved ? 1 : 0);
    if (moved) {
        EXPECT_FALSE(occupations.at(0).at(0).toBool()) << "the diagram needs no rebuild";
    }
    // The arrows shown match the lists, and the dragged ones are back home.
    for (size_t p = 0; p < c.alphaAfter.size(); ++p)
        EXPECT_EQ(Alpha(int(p))->ElectronState(), StateFor(c.alphaAfter[p], false)) << "alpha " << p;
    for (size_t p = 0; p < c.betaAfter.size(); ++p)
        EXPECT_EQ(Beta(int(p))->ElectronState(), StateFor(c.betaAfter[p], true)) << "beta " << p;
}

// In restricted data one electron may land on an empty or a single level, so 1 onto 2 turns {2, 1,
// 1, 0} into {2, 0, 2, 0}; a pair needs an empty level. Between the columns the alpha total may
// not fall below beta: {1, 1, 1} with {1, 0, 0} ends at 2 against 2 and is allowed, while {1, 1,
// 0} with {1, 0, 0} would end at 1 against 2 and is refused. A filled target orbital also refuses
// the drop.
INSTANTIATE_TEST_SUITE_P(
    Rules, MOViewDropTest,
    ::testing::Values(
        DropCase{"UpArrowOntoEmpty", {2, 1, 1, 0}, {}, false, 1, LeftPart, false, 3, {2, 0, 1, 1}, {}},
        DropCase{"UpArrowOntoSingleMakesPair", {2, 1, 1, 0}, {}, false, 1, LeftPart, false, 2, {2, 0, 2, 0}, {}},
        DropCase{"DownArrowOfPairOntoEmpty", {2, 1, 1, 0}, {}, false, 0, RightPart, false, 3, {1, 1, 1, 1}, {}},
        DropCase{"PairOntoEmpty", {2, 1, 1, 0}, {}, false, 0, MiddlePart, false, 3, {0, 1, 1, 2}, {}},
        DropCase{"PairOntoSingle", {2, 1, 1, 0}, {}, false, 0, MiddlePart, false, 1, {2, 1, 1, 0}, {}},
        DropCase{"PairOntoCanvas", {2, 1, 1, 0}, {}, false, 0, MiddlePart, false, -1, {2, 1, 1, 0}, {}},
        DropCase{"PairOntoItself", {2, 1, 1, 0}, {}, false, 0, MiddlePart, false, 0, {2, 1, 1, 0}, {}},
        DropCase{"AlphaToBetaKeepingAlphaAhead", {1, 1, 1}, {1, 0, 0}, false, 2, LeftPart, true, 1, {1, 1, 0},
                 {1, 1, 0}},
        DropCase{"AlphaToBetaThatWouldPassAlpha", {1, 1, 0}, {1, 0, 0}, false, 1, LeftPart, true, 1, {1, 1, 0},
                 {1, 0, 0}},
        DropCase{"BetaToEmptyAlpha", {1, 0, 0}, {1, 0, 0}, true, 0, RightPart, false, 1, {1, 1, 0}, {0, 0, 0}},
        DropCase{"BetaToFilledAlpha", {1, 0, 0}, {1, 0, 0}, true, 0, RightPart, false, 0, {1, 0, 0}, {1, 0, 0}},
        DropCase{"BetaWithinBeta", {1, 1, 0}, {1, 0, 0}, true, 0, RightPart, true, 2, {1, 1, 0}, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

struct ToggleCase
{
    Part part;
    int before; // electrons
    int after;
};

class MOViewToggleTest : public MOViewTest, public ::testing::WithParamInterface<ToggleCase>
{
};

// The restricted toggles, by right click and by Control-click alike.
TEST_P(MOViewToggleTest, ARightOrControlClickTogglesElectronsByPart)
{
    const ToggleCase& c = GetParam();
    for (const bool control : {false, true}) {
        SCOPED_TRACE(control ? "Control-click" : "right click");
        // Each round needs fresh data and a fresh spy, or the Control-click would start from the
        // occupation the right click left behind.
        Show(Ladder({2, c.before, 0}));
        QSignalSpy occupations(data.get(), &CMOData::occChanged);
        const QPoint at = Inside(PartOf(Alpha(1), c.part));
        if (control)
            Click(at, Qt::LeftButton, Qt::ControlModifier);
        else
            Click(at, Qt::RightButton);
        EXPECT_EQ(Electrons(data->AlphaList()), (std::vector<int>{2, c.after, 0}));
        EXPECT_EQ(Alpha(1)->ElectronState(), StateFor(c.after, false));
        // A toggle differs here from a refused drop: a click on the middle of a single level keeps
        // 1 electron and still gives one signal.
        ASSERT_EQ(occupations.count(), 1) << "also when nothing changed";
        EXPECT_FALSE(occupations.at(0).at(0).toBool());
        EXPECT_FALSE(view->DragSourcePatch()->isVisible());
    }
}

// The left part works on the first electron and the right part on the second: on a single level,
// left empties it and right makes a pair. Either side takes one from a pair and puts one on an
// empty level. The middle switches between empty and pair and leaves a single level as it is.
INSTANTIATE_TEST_SUITE_P(RestrictedTable, MOViewToggleTest,
                         ::testing::Values(ToggleCase{LeftPart, 0, 1}, ToggleCase{LeftPart, 1, 0},
                                           ToggleCase{LeftPart, 2, 1}, ToggleCase{RightPart, 0, 1},
                                           ToggleCase{RightPart, 1, 2}, ToggleCase{RightPart, 2, 1},
                                           ToggleCase{MiddlePart, 0, 2}, ToggleCase{MiddlePart, 1, 1},
                                           ToggleCase{MiddlePart, 2, 0}));

// The sets start with one electron each. Removing the alpha would leave 0 against 1 and adding a
// beta 1 against 2, so the first two clicks are refused. Once alpha has 2, a second beta electron
// is allowed.
TEST_F(MOViewTest, OpenShellTogglesKeepAlphaAtLeastBeta)
{
    const CMOList alpha = Ladder({1, 0, 0});
    const CMOList beta = Ladder({1, 0, 0});
    Show(alpha, &beta);
    // Alpha may not drop below beta, beta may not pass alpha.
    Click(Inside(Alpha(0)->LeftPartRect()), Qt::RightButton);
    Click(Inside(Beta(1)->RightPartRect()), Qt::RightButton);
    EXPECT_EQ(Electrons(data->AlphaList()), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Electrons(data->BetaList()), (std::vector<int>{1, 0, 0}));
    Click(Inside(Alpha(1)->RightPartRect()), Qt::RightButton);
    Click(Inside(Beta(1)->LeftPartRect()), Qt::RightButton);
    EXPECT_EQ(Electrons(data->AlphaList()), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(Electrons(data->BetaList()), (std::vector<int>{1, 1, 0}));
    // The electron was added through the left part, but in the beta column it still points down.
    EXPECT_EQ(Beta(1)->ElectronState(), int(CMOItem::DownElectron));
    // A press and release in different parts is no clean click.
    Press(Inside(Beta(0)->LeftPartRect()), Qt::RightButton);
    Release(Inside(Beta(0)->MiddlePartRect()), Qt::RightButton);
    EXPECT_EQ(Electrons(data->BetaList()), (std::vector<int>{1, 1, 0}));
}

enum Where { OnNumberText, OnEnergyText, InBox };

struct SelectionCase
{
    const char* name;
    Where where;
    bool slow;
    bool toggles;
};

class MOViewSelectionTest : public MOViewTest, public ::testing::WithParamInterface<SelectionCase>
{
protected:
    // A fixed interval of 200 ms keeps the meaning of a quick click independent of the desktop
    // settings. The slow case holds the button for 150 ms, less than the full interval, and must
    // already count as too slow.
    void SetUp() override
    {
        m_interval = QApplication::doubleClickInterval();
        QApplication::setDoubleClickInterval(200);
    }
    // The interval belongs to the whole application, so later tests need the old value back. This
    // override replaces the fixture's TearDown, which must still run to destroy the view before
    // its data.
    void TearDown() override
    {
        QApplication::setDoubleClickInterval(m_interval);
        MOViewTest::TearDown();
    }
    int m_interval = 0;
};

TEST_P(MOViewSelectionTest, OnlyAQuickClickOutsideTheBoxTogglesTheSelection)
{
    const SelectionCase& c = GetParam();
    for (const bool selectedBefore : {false, true}) {
        SCOPED_TRACE(selectedBefore ? "selected before" : "not selected before");
        CMOList list = Ladder({2, 0});
        list.SetSelected(1, selectedBefore);
        Show(list);
        QSignalSpy selections(data.get(), &CMOData::selectedChanged);
        CMOItem* level = Alpha(1);
        const QRect rect = level->ItemRect();
        const QPoint at = c.where == OnNumberText ? OnNumber(level)
                          : c.where == InBox      ? Inside(level->MiddlePartRect())
                                                  : QPoint(rect.right() - 3, rect.center().y());
        Press(at);
        if (c.where != InBox) {
            // For a level not selected before, this look runs ahead of the data, which change only
            // on release. A slow click must therefore take it back.
            EXPECT_TRUE(level->IsSelected()) << "looks selected while pressed";
        }
        if (c.slow)
            QTest::qWait(150);
        Release(at);
        const bool after = c.toggles ? !selectedBefore : selectedBefore;
        EXPECT_EQ(level->IsSelected(), after);
        EXPECT_EQ(data->AlphaList()->IsSelected(1), after);
        // The count is asserted before the signal's argument is read, since at(0) needs an entry.
        ASSERT_EQ(selections.count(), c.toggles ? 1 : 0);
        if (c.toggles) {
            EXPECT_FALSE(selections.at(0).at(0).toBool());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Clicks, MOViewSelectionTest,
                         ::testing::Values(SelectionCase{"QuickOnNumber", OnNumberText, false, true},
                                           SelectionCase{"QuickOnEnergy", OnEnergyText, false, true},
                                           SelectionCase{"SlowOnNumber", OnNumberText, true, false},
                                           SelectionCase{"QuickInBox", InBox, false, false}),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) {
                             return std::string(info.param.name);
                         });

// The toolkit delivers the second press of a quick double click only as a
// double-click event: it must act as a press, or the release finishes the
// first press over again.
TEST_F(MOViewTest, TheSecondPressOfADoubleClickActsAsAPress)
{
    Show(Ladder({2, 1, 0}));
    QSignalSpy selections(data.get(), &CMOData::selectedChanged);
    const QPoint number = OnNumber(Alpha(2));
    Click(number);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, At(number));
    Release(number);
    // The first click selects and the second clears, so the final state equals that of no click at
    // all. Only the count tells them apart.
    EXPECT_EQ(selections.count(), 2) << "two quick clicks, two toggles";
    EXPECT_FALSE(data->AlphaList()->IsSelected(2));
    EXPECT_FALSE(Alpha(2)->IsSelected());

    // A drag begun by the second press of a double click moves its electron.
    const QPoint arrow = Inside(Alpha(1)->LeftPartRect());
    // A plain left click on an arrow, without a move, must leave the occupation alone. The drag
    // that follows then takes {2, 1, 0} to {2, 0, 1}.
    Click(arrow);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, At(arrow));
    Move(OnNumber(Alpha(2)), Qt::LeftButton);
    Release(OnNumber(Alpha(2)));
    EXPECT_EQ(Electrons(data->AlphaList()), (std::vector<int>{2, 0, 1}));
}

// A Control-click on the number toggles no selection and leaves no pressed
// look behind.
TEST_F(MOViewTest, AControlClickReleaseRestoresThePressedLevelsLook)
{
    Show(Ladder({2, 1, 0}));
    QSignalSpy selections(data.get(), &CMOData::selectedChanged);
    Press(OnNumber(Alpha(2)), Qt::LeftButton, Qt::ControlModifier);
    // The pressed look comes with the Control key too, while the list stays unselected, so the
    // release has to draw the level from the list again.
    EXPECT_TRUE(Alpha(2)->IsSelected());
    Release(OnNumber(Alpha(2)), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(Alpha(2)->IsSelected());
    EXPECT_FALSE(data->AlphaList()->IsSelected(2));
    EXPECT_EQ(selections.count(), 0);
}

TEST_F(MOViewTest, ClickingAGrayMarkMakesItTheOnlyRedOneInBothColumns)
{
    CMOList alpha = Ladder({1, 1, 0});
    // Mark 0 is gray and 1 is red. The red ones at the start are alpha 1 and beta 2, one in each
    // column.
    alpha.SetSurfaceMark(0, 0);
    alpha.SetSurfaceMark(1, 1);
    CMOList beta = Ladder({1, 0, 0});
    beta.SetSurfaceMark(2, 1);
    Show(alpha, &beta);
    QSignalSpy marks(data.get(), &CMOData::surfModeChanged);
    Click(Alpha(0)->MarkRect().center());
    EXPECT_EQ(Alpha(0)->MarkState(), 1);
    EXPECT_EQ(Alpha(1)->MarkState(), 0);
    EXPECT_EQ(Beta(2)->MarkState(), 0);
    EXPECT_EQ(data->AlphaList()->SurfaceMark(0), 1);
    EXPECT_EQ(data->AlphaList()->SurfaceMark(1), 0);
    EXPECT_EQ(data->BetaList()->SurfaceMark(2), 0);
    // One signal comes for each changed mark: alpha 0 turns red, alpha 1 and beta 2 turn gray.
    EXPECT_EQ(marks.count(), 3);
    EXPECT_FALSE(Alpha(0)->IsSelected()) << "a mark click is no selection click";
}

// The window re-sorts the occupancy arrangement after each edit; the diagram
// then shows each MO at its new place, and the next click edits the MO shown.
TEST_F(MOViewTest, AnEditThatReSortsTheListLaysTheDiagramOutAgain)
{
    Show(Ladder({2, 0, 0}));
    data->OrderByOccupancy();
    view->SetByEnergy(false);
    view->Rebuild();
    // This plays the window's part. The lambda runs directly inside the signal, so the list is
    // already in its new order when control returns to the code that made the edit. The connection
    // ends with the data in TearDown, before the captured fixture goes away.
    QObject::connect(data.get(), &CMOData::occChanged, [this] { data->OrderByOccupancy(); });
    // A pair into MO 3, the top level: MO 3 then sorts to the bottom.
    Click(Inside(Alpha(2)->MiddlePartRect()), Qt::RightButton);
    const CMOList* list = data->AlphaList();
    for (int p = 0; p < 3; ++p) {
        // FileIndex counts from 0 and the shown number from 1. After sorting, the position says
        // nothing about which MO it holds.
        EXPECT_EQ(Alpha(p)->Number(), list->FileIndex(p) + 1) << p;
        EXPECT_EQ(Alpha(p)->ElectronState(), StateFor(CMOList::ElectronsOf(list->Occupation(p)), false)) << p;
    }
    // A pair into the empty level now at the top fills the MO it shows.
    const int shown = Alpha(2)->Number();
    ASSERT_EQ(Alpha(2)->ElectronState(), int(CMOItem::NoElectron));
    Click(Inside(Alpha(2)->MiddlePartRect()), Qt::RightButton);
    for (int p = 0; p < 3; ++p) {
        if (list->FileIndex(p) + 1 == shown) {
            EXPECT_EQ(list->Occupation(p), int(CMOList::Double));
        }
    }
}

TEST_F(MOViewTest, TheHoverFrameMarksThePartUnderTheFreePointer)
{
    Show(Ladder({2, 0}));
    // Over the left part the frame covers the left half of the box.
    const QRect box = Alpha(0)->BoxRect();
    Move(Inside(Alpha(0)->LeftPartRect()), Qt::NoButton);
    ASSERT_TRUE(view->HoverFrame()->isVisible());
    const QRect frame = view->HoverFrame()->rect().toRect();
    EXPECT_TRUE(box.contains(frame));
    // The frame starts one pixel inside the box, and its right edge may pass the box's center by
    // one pixel at most.
    EXPECT_EQ(frame.left(), box.left() + 1);
    EXPECT_LE(frame.right(), box.center().x() + 1);
    Move(QPoint(2, 2), Qt::NoButton);
    EXPECT_FALSE(view->HoverFrame()->isVisible());
}

} // namespace

// A right click while the left button still holds a level leaves that level
// drawn as its MO is, not in the pressed look.
TEST_F(MOViewTest, ASecondButtonDuringAPressRestoresTheFirstLevelsLook)
{
    Show(Ladder({2, 1, 0}));
    Press(OnNumber(Alpha(2)));
    ASSERT_TRUE(Alpha(2)->IsSelected());
    // Position 0 is the lowest level, so a point 40 below it is clear of the levels and the second
    // press hits none.
    const QPoint elsewhere = Alpha(0)->ItemRect().bottomRight() + QPoint(0, 40);
    // The right press comes while the left button is still down.
    QMouseEvent rightPress(QEvent::MouseButtonPress, At(elsewhere), Qt::RightButton,
                           Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    // The event is built by hand so that its buttons() reports both buttons as down.
    QApplication::sendEvent(view->viewport(), &rightPress);
    Release(elsewhere, Qt::RightButton);
    Release(elsewhere);
    // Both buttons were released away from the level, so no selection toggles, and the look must
    // match the unchanged list.
    EXPECT_FALSE(Alpha(2)->IsSelected());
    EXPECT_FALSE(data->AlphaList()->IsSelected(2));
    EXPECT_FALSE(view->DragSourcePatch()->isVisible());
}
