// The cell editor's Contents page: the bond commands on a crystal whose
// atoms bond both inside the cell and across its face, the intercell change
// mode, and the embedded atom list that the page hosts.

#include "pbcdialogfixture.h"

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/tables/table.h"
#include "rbuilder/atoms/bond.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTabWidget>

namespace {

using namespace pbcdialogtest;

struct BondCounts
{
    int inCell = 0;
    int crossCell = 0;
    bool operator==(const BondCounts& other) const
    {
        return inCell == other.inCell && crossCell == other.crossCell;
    }
};

void PrintTo(const BondCounts& counts, std::ostream* out)
{
    *out << "{in cell " << counts.inCell << ", across " << counts.crossCell << "}";
}

class PBCContentsTest : public PBCDialogTest
{
protected:
    // Two carbons 1.5 A apart in a cell 3 A long along a: each bonds to the
    // other inside the cell and to the other's image across the a face.
    void BindChainCrystal()
    {
        Cell()->SetLatticeDimension(3, false);
        Cell()->SetCellLength(0, 3.0, false, false);
        AddAtom(m_molecule, 6, {0.5, 1, 1});
        AddAtom(m_molecule, 6, {2.0, 1, 1});
        m_molecule.UpdateBonds(true, true, true, true, false);
        m_dialog.SetMolecule(&m_molecule);
    }
    BondCounts Bonds() const
    {
        BondCounts counts;
        const CAtomList* atoms = m_molecule.GetAtomList();
        for (int i = 0; i < atoms->Count(); ++i) {
            const CBondList& bonds = atoms->AtomAt(i)->GetBondList();
            counts.inCell += bonds.CountInCellBonds();
            counts.crossCell += bonds.CountBonds() - bonds.CountInCellBonds();
        }
        return counts;
    }
    // The user picks entry id of the Bonds menu.
    void ChooseBonds(int id) const
    {
        auto* menu = Child<QMenu>("Bonds Menu");
        ASSERT_NE(menu, nullptr);
        menu->actions().at(id)->trigger();
    }
    CAtomListEditor* Editor() const { return Child<CAtomListEditor>("PBC_atom_list_editor"); }
};

struct BondsCase
{
    const char* name;
    // Bonds taken away before the command: none, or both kinds.
    bool startBare;
    int id;
    bool inCellAfter;
    bool crossCellAfter;
    // Undo steps the command records.
    int steps;
};

void PrintTo(const BondsCase& c, std::ostream* out)
{
    *out << c.name;
}

class PBCContentsBonds : public PBCContentsTest, public ::testing::WithParamInterface<BondsCase>
{};

TEST_P(PBCContentsBonds, EachEntryTouchesOnlyItsKindInOneUndoStep)
{
    const BondsCase& c = GetParam();
    BindChainCrystal();
    const BondCounts full = Bonds();
    ASSERT_GT(full.inCell, 0);
    ASSERT_GT(full.crossCell, 0);
    if (c.startBare)
        m_molecule.RemoveBonds(true, true, true);
    const BondCounts before = Bonds();
    const int steps = m_molecule.UndoCount();

    ChooseBonds(c.id);

    EXPECT_EQ(Bonds(), (BondCounts{c.inCellAfter ? full.inCell : 0, c.crossCellAfter ? full.crossCell : 0}));
    EXPECT_EQ(m_molecule.UndoCount(), steps + c.steps);
    if (c.steps > 0) {
        m_dialog.UndoSlot();
        EXPECT_EQ(Bonds(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PBCContentsBonds,
    ::testing::Values(BondsCase{"RemoveIntercell", false, 5, true, false, 1},
                      BondsCase{"RemoveIntracell", false, 4, false, true, 1},
                      BondsCase{"RemoveAll", false, 3, false, false, 1},
                      BondsCase{"RebondIntracell", true, 1, true, false, 1},
                      // Rebonding one kind leaves the other kind's bonds.
                      BondsCase{"RebondIntracellKeepsIntercell", false, 1, true, true, 1},
                      BondsCase{"RebondIntercellKeepsIntracell", false, 2, true, true, 1},
                      BondsCase{"RebondIntercell", true, 2, false, true, 1},
                      BondsCase{"RebondAll", true, 0, true, true, 1},
                      // Nothing of the kind to remove: no change, no step.
                      BondsCase{"RemoveAbsentKind", true, 5, false, false, 0}),
    [](const ::testing::TestParamInfo<BondsCase>& info) { return std::string(info.param.name); });

TEST_F(PBCContentsTest, BondsNeedAMoleculeWithAtoms)
{
    // Unbound: the editor's own cell has no atoms to bond.
    for (int id = 0; id < 6; ++id)
        ChooseBonds(id);
    m_dialog.SetMolecule(&m_molecule);
    const int steps = m_molecule.UndoCount();
    for (int id = 0; id < 6; ++id)
        ChooseBonds(id);
    EXPECT_EQ(m_molecule.UndoCount(), steps);
}

// Fixing the cell parameters moves nothing at once and makes the cell model
// refuse a new intercell distance that it would otherwise take.
TEST_F(PBCContentsTest, FixCellParametersRefusesIntercellDistances)
{
    BindChainCrystal();
    TComboBox* modes = Box("intercell_change_mode_box");
    ASSERT_NE(modes, nullptr);
    ASSERT_EQ(modes->count(), 3);
    EXPECT_EQ(modes->itemText(2), QStringLiteral("Fix Cell Parameters"));
    const CAtom* first = m_molecule.GetAtomList()->AtomAt(0);
    const CAtom* second = m_molecule.GetAtomList()->AtomAt(1);
    const Vec position = Position(m_molecule, 0);

    struct
    {
        int mode;
        bool accepted;
    } const cases[] = {{2, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Choose(modes, c.mode);
        EXPECT_EQ(Cell()->InterCellChangeMode(), c.mode);
        ExpectNear(Position(m_molecule, 0), position);
        const Vec lengths = Lengths(*Cell());
        EXPECT_EQ(Cell()->SetIntercellDistance(1.7, first, second, CPBCData::PlusA, 0, false), c.accepted);
        if (!c.accepted)
            ExpectNear(Lengths(*Cell()), lengths);
    }
}

TEST_F(PBCContentsTest, TheUpdateShowsTheStoredMode)
{
    BindChainCrystal();
    Cell()->SetInterCellChangeMode(1);
    m_dialog.UpdateControls();
    EXPECT_EQ(Box("intercell_change_mode_box")->currentIndex(), 1);
}

TEST_F(PBCContentsTest, TheEmbeddedListFollowsTheMoleculeAndRefillsOnTheTab)
{
    BindChainCrystal();
    CAtomListEditor* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor, m_dialog.AtomListEditor());
    EXPECT_FALSE(editor->isWindow());
    EXPECT_EQ(editor->Molecule(), &m_molecule);
    EXPECT_TRUE(editor->ColumnItem(CAtomListEditor::FractionalGroupItem)->isChecked());

    // An atom that arrives without an update is listed once the tab opens.
    const size_t rows = editor->RowAtoms().size();
    AddAtom(m_molecule, 1, {1.2, 2, 2});
    EXPECT_EQ(editor->RowAtoms().size(), rows);
    m_dialog.TabWidget()->setCurrentIndex(CPBCDialog::ContentsPage);
    EXPECT_EQ(editor->RowAtoms().size(), rows + 1);

    m_dialog.SetMolecule(nullptr);
    EXPECT_EQ(editor->Molecule(), nullptr);
}

// The embedded list is a main window with a status bar of its own, which
// would keep every tip over it; they belong in the cell editor's tip line.
TEST_F(PBCContentsTest, TheEmbeddedListsTipsShowInTheTipLine)
{
    BindChainCrystal();
    CAtomListEditor* editor = Editor();
    ASSERT_NE(editor, nullptr);
    QLabel* line = m_dialog.TipLabel();

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(editor, &enter);
    EXPECT_EQ(line->text(),
              QStringLiteral("The PBC dialog has a fully functional atom list editor embedded for convenience."));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(editor, &leave);
    EXPECT_TRUE(line->text().isEmpty());

    // A tip from inside the list: a hovered cell, a menu entry.
    QWidget* inner[] = {editor->Table()->viewport(), editor->findChild<QMenuBar*>()};
    for (QWidget* widget : inner) {
        ASSERT_NE(widget, nullptr);
        SCOPED_TRACE(widget->metaObject()->className());
        QStatusTipEvent tip(QStringLiteral("inner tip"));
        QCoreApplication::sendEvent(widget, &tip);
        EXPECT_EQ(line->text(), QStringLiteral("inner tip"));
        QStatusTipEvent clear{QString()};
        QCoreApplication::sendEvent(widget, &clear);
        EXPECT_TRUE(line->text().isEmpty());
    }
}

struct ColumnsCase
{
    const char* name;
    int from;
    int to;
    bool fractional;
    bool cartesian;
};

void PrintTo(const ColumnsCase& c, std::ostream* out)
{
    *out << c.name;
}

class PBCContentsColumns : public PBCContentsTest, public ::testing::WithParamInterface<ColumnsCase>
{};

// The list starts on Cartesian columns: the first fit of a new periodic cell
// puts it on the fractional view, a later growth adds the fractional
// columns, and a shrinking leaves the user's choice.
TEST_P(PBCContentsColumns, ADimensionChangeBringsTheFractionalColumns)
{
    const ColumnsCase& c = GetParam();
    Cell()->SetLatticeDimension(c.from, false);
    AddAtom(m_molecule, 6, {0, 0, 0});
    AddAtom(m_molecule, 6, {1.5, 0, 0});
    m_dialog.SetMolecule(&m_molecule);
    Editor()->SetColumnView(2);
    ASSERT_FALSE(Editor()->ColumnItem(CAtomListEditor::FractionalGroupItem)->isChecked());

    m_dialog.ApplyLatticeDimension(c.to);

    EXPECT_EQ(Cell()->LatticeDimension(), c.to);
    EXPECT_EQ(Editor()->ColumnItem(CAtomListEditor::FractionalGroupItem)->isChecked(), c.fractional);
    EXPECT_EQ(Editor()->ColumnItem(CAtomListEditor::CartesianItem)->isChecked(), c.cartesian);
}

INSTANTIATE_TEST_SUITE_P(Changes, PBCContentsColumns,
                         ::testing::Values(ColumnsCase{"FirstFit", 0, 3, true, false},
                                           ColumnsCase{"Grew", 1, 2, true, true},
                                           ColumnsCase{"Shrank", 3, 2, false, true}),
                         [](const ::testing::TestParamInfo<ColumnsCase>& info) { return std::string(info.param.name); });

} // namespace
