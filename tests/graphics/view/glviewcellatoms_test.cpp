// Which atoms a view of a periodic molecule treats as the cell's atom set
// (the asymmetric unit of the chosen general position) when it shows only
// that set, highlights it or draws the rest of the base cell as tubes.

#include "graphics/view/glviewwidget.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Lets a test say which replica cell is being drawn.
class TestView : public CGLViewWidget
{
public:
    using CGLViewWidget::drawingCell;
};

// Three carbons: tag 1 made by no operation, well outside the cell; tags 2
// and 3 images of it by operations 2 and 3, tag 2 inside the cell.
class CellAtomSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAtomList atoms;
        atoms.AddAtom(new CAtom(6, -7.0, -7.0, -7.0), false, false);
        atoms.AddAtom(new CAtom(6, 0.5, 0.5, 0.5), false, false);
        atoms.AddAtom(new CAtom(6, 30.0, 0.5, 0.5), false, false);
        molecule.AssignAtomList(&atoms, false);
        molecule.GetPBCData()->SetLatticeDimension(3, false);
        CAtomList* list = molecule.GetAtomList();
        for (int i = 1; i <= 2; ++i) {
            CSymmetryOrigin origin;
            origin.m_FirstSource = list->AtomAt(0);
            origin.m_FirstImage = i;
            origin.m_FirstOperation = i + 1;
            list->AtomAt(i)->SetSymmetryOrigin(origin);
        }
        view = std::make_unique<TestView>();
        view->resize(120, 80);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->SetMolecule(&molecule);
    }

    const CAtom* Atom(int i) const { return molecule.GetAtomList()->AtomAt(i); }

    CMolecule molecule;
    std::unique_ptr<TestView> view;
};

struct SetCase
{
    int operation;
    bool inSet[3];
};

class CellAtomSetModes : public CellAtomSet, public ::testing::WithParamInterface<SetCase>
{
};

TEST_P(CellAtomSetModes, OperationNotPlaceDecidesWhatIsShownAndHighlighted)
{
    const SetCase& c = GetParam();
    CPBCData* cell = molecule.GetPBCData();
    cell->SetAsymUnitMode(c.operation);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        cell->SetViewAsymUnitMode(1); // "Show Current"
        EXPECT_EQ(view->IsAtomShown(Atom(i), false), c.inSet[i]);
        cell->SetViewAsymUnitMode(2); // "Highlight Current"
        EXPECT_TRUE(view->IsAtomShown(Atom(i), false));
        EXPECT_EQ(view->AtomHighlight(Atom(i)), c.inSet[i] ? 2048 : 0);
        cell->SetViewAsymUnitMode(0); // "Show All"
        EXPECT_TRUE(view->IsAtomShown(Atom(i), false));
        EXPECT_EQ(view->AtomHighlight(Atom(i)), 0);
        cell->SetViewAsymUnitMode(3); // "Tube Format for Remainder of Cell"
        const int layerStyle = view->AtomStyle(Atom(i));
        ASSERT_NE(layerStyle, 2);
        view->drawingCell = cell->HomeCellIndex();
        EXPECT_EQ(view->AtomStyle(Atom(i)), c.inSet[i] ? layerStyle : 2);
        view->drawingCell = -1;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CellAtomSetModes,
                         ::testing::Values(SetCase{0, {true, false, false}}, SetCase{2, {false, true, false}},
                                           SetCase{3, {false, false, true}}, SetCase{5, {false, false, false}}));

} // namespace
