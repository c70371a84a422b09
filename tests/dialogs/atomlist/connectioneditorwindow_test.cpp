// The connection editor window on a molecule group: opening it beside the
// group's view, the check's messages and the autofix toggle, view clicks that
// set the reference atom and swap tags, OK and Cancel (also after molecules
// joined or left the group), the display settings it forces while open, the
// Z-matrix tools and the builder modes of the molecules.

#include "dialogs/atomlist/connectioneditor.h"

#include "../../rbuilder/atomlistsupport.h"
#include "dialogs/common/helpdialog.h"
#include "graphics/view/displaydata.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/groups/molgroup.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/core/messagebox.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using testsupport::ScopedModalAnswers;

// A view that answers every pick with the atom it is given.
class ConnectionPickingView : public CGraphicView
{
public:
    CRepAtom PickAtom(int, int) override { return CRepAtom{atom, 0, 0}; }
    CAtom* atom = nullptr;
};

// Ethanol: C1 C2 O3, methyl hydrogens 4-6, methylene hydrogens 7-8, hydroxyl
// hydrogen 9. New tag i+1 holds the atom order[i] of that numbering.
void FillEthanol(CMolecule* molecule, const std::vector<int>& order = {1, 2, 3, 4, 5, 6, 7, 8, 9})
{
    const testatomlist::AtomRow rows[] = {
        {6, 0.0, 0.0, 0.0},    {6, 1.52, 0.0, 0.0},    {8, 2.03, 1.35, 0.0},
        {1, -0.36, -1.02, 0.0}, {1, -0.36, 0.51, 0.89}, {1, -0.36, 0.51, -0.89},
        {1, 1.88, -0.51, 0.89}, {1, 1.88, -0.51, -0.89}, {1, 2.97, 1.35, 0.0},
    };
    const std::pair<int, int> bonds[] = {{1, 2}, {2, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {3, 9}};
    CAtomList& list = *molecule->GetAtomList();
    list.Reset(int(order.size()));
    std::vector<int> newTag(order.size() + 1, 0);
    for (size_t i = 0; i < order.size(); ++i) {
        const testatomlist::AtomRow& row = rows[order[i] - 1];
        list.AtomAt(int(i))->Set(row.element, row.x, row.y, row.z);
        list.AtomAt(int(i))->SetTag(int(i) + 1);
        newTag[size_t(order[i])] = int(i) + 1;
    }
    for (const auto& bond : bonds)
        testatomlist::Bond(list, newTag[size_t(bond.first)], newTag[size_t(bond.second)]);
}

// Five carbons, the fourth on top of the third: every reconnection of the
// Z-matrix warns about atom 4. The fifth atom's row is chosen by hand (NA 1,
// NB 2, NC 3), so a reconnection shows.
void FillWithOverlap(CMolecule* molecule)
{
    const testatomlist::AtomRow rows[] = {
        {6, 0.0, 0.0, 0.0}, {6, 1.5, 0.0, 0.0}, {6, 2.0, 1.2, 0.0}, {6, 2.0, 1.2, 0.0}, {6, 0.5, 2.5, 1.0}};
    CAtomList& list = *molecule->GetAtomList();
    list.Reset(5);
    for (int i = 0; i < 5; ++i) {
        list.AtomAt(i)->Set(rows[i].element, rows[i].x, rows[i].y, rows[i].z);
        list.AtomAt(i)->SetTag(i + 1);
    }
    molecule->Update(false);
    CInternalCoord row = list.AtomByTag(5)->GetInternalCoord();
    row.m_NA = list.AtomByTag(1);
    row.m_NB = list.AtomByTag(2);
    row.m_NC = list.AtomByTag(3);
    row.UpdateFromGeometry();
    list.AtomByTag(5)->SetInternalCoord(row);
}

// Z-matrix references by tag: the tags of NA, NB and NC (0: none).
std::vector<std::array<int, 3>> Rows(const CMolecule* molecule)
{
    const auto tagOf = [](const CAtom* atom) { return atom ? atom->Tag() : 0; };
    std::vector<std::array<int, 3>> rows;
    const CAtomList* list = molecule->GetAtomList();
    for (int tag = 1; tag <= list->Count(); ++tag) {
        const CInternalCoord& row = list->AtomByTag(tag)->GetInternalCoord();
        rows.push_back({tagOf(row.m_NA), tagOf(row.m_NB), tagOf(row.m_NC)});
    }
    return rows;
}

using AtomRecord = std::tuple<int, double, double, double>;

// Element and position by tag.
std::vector<AtomRecord> Atoms(const CMolecule* molecule)
{
    std::vector<AtomRecord> atoms;
    const CAtomList* list = molecule->GetAtomList();
    for (int tag = 1; tag <= list->Count(); ++tag) {
        const CAtom* atom = list->AtomByTag(tag);
        atoms.emplace_back(atom->AtomicNumber(), atom->Position()[0], atom->Position()[1], atom->Position()[2]);
    }
    return atoms;
}

// Records the message a status line shows whenever it is painted.
class PaintedMessages : public QObject
{
public:
    QStringList messages;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            messages << static_cast<QStatusBar*>(watched)->currentMessage();
        return false;
    }
};

const std::vector<int> Shuffled = {9, 4, 3, 1, 6, 8, 2, 5, 7};

class ConnectionEditorWindowTest : public ::testing::Test
{
protected:
    // A group of ethanol geometries, the first current and shown in the
    // active view, and its editor opened as Edit > Connection does.
    void Open(std::vector<std::vector<int>> orders = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, Shuffled})
    {
        OpenFilled(int(orders.size()),
                   [&orders](CMolecule* molecule, int k) { FillEthanol(molecule, orders[size_t(k)]); });
    }

    // The same with molecules filled by the caller.
    void OpenFilled(int count, const std::function<void(CMolecule*, int)>& fill)
    {
        group = std::make_unique<CMolGroup>(1);
        for (int k = 0; k < count; ++k)
            fill(group->NewMolecule(false, false, nullptr), k);
        group->SetCurrentMolecule(group->MoleculeAt(0));
        view.SetDisplayData(&display);
        view.SetMolecule(group->MoleculeAt(0));
        GlobalViewCtrl()->SetActiveView(&view, false, false);
        GlobalViewCtrl()->SetActiveMolecule(group->MoleculeAt(0));
        group->ShowConnectionEditor();
        editor = group->ConnectionEditor();
        ASSERT_NE(editor, nullptr);
    }

    void TearDown() override
    {
        view.SetMolecule(nullptr);
        group.reset();
        GlobalViewCtrl()->SetActiveView(nullptr, false, false);
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        view.SetDisplayData(nullptr);
    }

    template <typename T> T* Child(const char* name) { return editor->findChild<T*>(QLatin1String(name)); }

    CMolecule* Molecule(int k) { return group->MoleculeAt(k); }
    CAtom* AtomAt(int k, int tag) { return Molecule(k)->GetAtomList()->AtomByTag(tag); }

    // A click in the view on the atom (none: empty space), as the view hands
    // it to the molecule it shows.
    bool Click(CAtom* atom, int clickKind)
    {
        view.atom = atom;
        return Molecule(0)->HandleClick(10, 10, 0, clickKind, &view, false);
    }

    void ChooseTool(int id)
    {
        for (QAction* action : Child<QPushButton>("zmat_button")->menu()->actions()) {
            if (action->data().toInt() == id)
                action->trigger();
        }
    }

    CDisplayData display;
    ConnectionPickingView view;
    std::unique_ptr<CMolGroup> group;
    CConnectionEditor* editor = nullptr; // the group's
};

TEST_F(ConnectionEditorWindowTest, OpensBesideTheViewAsTheGroupsModelessEditor)
{
    Open();
    EXPECT_EQ(editor->objectName(), "cedit_dialog");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->isModal());
    EXPECT_TRUE(editor->IsActive());
    EXPECT_EQ(editor->windowTitle(), "G1 - Connection Editor");
    const Qt::WindowFlags flags = editor->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_EQ(editor->StatusMessage(),
              "Use left mouse button to select atom and right mouse button to switch tags.");
    for (const char* name : {"group_msg", "status_bar"})
        EXPECT_FALSE(Child<QStatusBar>(name)->isSizeGripEnabled()) << name;

    auto* selector = Child<QSpinBox>("atom_selector");
    EXPECT_TRUE(selector->wrapping());
    EXPECT_EQ(selector->maximum(), 9);
    EXPECT_EQ(selector->text(), "None");
    EXPECT_EQ(Child<QLabel>("atom_count")->text(), " of   9");
    selector->setValue(3);
    EXPECT_EQ(editor->RefAtom(), 3);
    EXPECT_EQ(Molecule(1)->ReferenceAtom(), 3);

    // A second request while it is open keeps its binding.
    ChooseTool(4);
    group->ShowConnectionEditor();
    EXPECT_EQ(group->ConnectionEditor(), editor);
    EXPECT_TRUE(editor->IsModified());

    Child<QPushButton>("help_button")->click();
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), "dialogs/connectioneditor");

    // The editor goes with its group.
    QPointer<CConnectionEditor> watched(editor);
    view.SetMolecule(nullptr);
    group.reset();
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ConnectionEditorWindowTest, OneMoleculeLeavesNothingToFix)
{
    Open({{1, 2, 3, 4, 5, 6, 7, 8, 9}});
    auto* toggle = Child<QPushButton>("auto_fix");
    auto* message = Child<QStatusBar>("group_msg");
    EXPECT_EQ(message->currentMessage(), "Only one molecule present!");
    EXPECT_EQ(message->font().weight(), 75);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(toggle->text(), "No Autofixing");
    EXPECT_FALSE(toggle->isEnabled());
}

TEST_F(ConnectionEditorWindowTest, TurningAutofixOnRenumbersAtOnce)
{
    Open();
    auto* toggle = Child<QPushButton>("auto_fix");
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_EQ(toggle->text(), "Enable Autofixing");
    EXPECT_NE(Atoms(Molecule(1)), Atoms(Molecule(0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    PaintedMessages painted;
    Child<QStatusBar>("status_bar")->installEventFilter(&painted);
    QTest::mouseClick(toggle, Qt::LeftButton);
    // The search runs without the event loop: its message must be painted
    // before it starts.
    EXPECT_TRUE(painted.messages.contains("Wait...")) << painted.messages.join('|').toStdString();
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggle->text(), "Disable Autofixing");
    EXPECT_EQ(Child<QStatusBar>("group_msg")->currentMessage(), "Valid structure found.");
    // Only the methyl and methylene hydrogens may stand in for one another.
    for (int tag : {1, 2, 3, 9})
        EXPECT_EQ(Atoms(Molecule(1))[size_t(tag - 1)], Atoms(Molecule(0))[size_t(tag - 1)]) << tag;
    EXPECT_TRUE(editor->IsModified());
}

TEST_F(ConnectionEditorWindowTest, RightClicksSetTheReferenceThenSwapWithIt)
{
    Open();
    CAtom* oxygen = AtomAt(0, 3);
    CAtom* hydroxyl = AtomAt(0, 9);
    EXPECT_TRUE(Click(oxygen, 3));
    EXPECT_EQ(editor->RefAtom(), 3);
    EXPECT_EQ(Molecule(0)->ReferenceAtom(), 3);
    EXPECT_FALSE(editor->IsModified());

    EXPECT_TRUE(Click(hydroxyl, 3));
    EXPECT_EQ(AtomAt(0, 3), hydroxyl);
    EXPECT_EQ(AtomAt(0, 9), oxygen);
    EXPECT_TRUE(editor->IsModified());

    EXPECT_TRUE(Click(oxygen, 1)); // a left click only moves the reference
    EXPECT_EQ(editor->RefAtom(), 9);
    EXPECT_EQ(Child<QSpinBox>("atom_selector")->value(), 9);
    EXPECT_FALSE(Click(nullptr, 1));
    EXPECT_EQ(editor->RefAtom(), 0);
    EXPECT_EQ(Molecule(0)->ReferenceAtom(), 0);
}

TEST_F(ConnectionEditorWindowTest, MiddleClicksNumberAtomsInTurnThenWrap)
{
    Open();
    const std::vector<CAtom*> clicked = {AtomAt(0, 7), AtomAt(0, 3), AtomAt(0, 5)};
    for (CAtom* atom : clicked)
        EXPECT_TRUE(Click(atom, 2));
    for (size_t i = 0; i < clicked.size(); ++i)
        EXPECT_EQ(clicked[i]->Tag(), int(i) + 1);
    EXPECT_EQ(editor->RefAtom(), 3);

    editor->SetRefAtomSlot(9);
    const std::vector<AtomRecord> before = Atoms(Molecule(0));
    EXPECT_TRUE(Click(AtomAt(0, 4), 2));
    EXPECT_EQ(editor->RefAtom(), 0);
    EXPECT_EQ(Atoms(Molecule(0)), before);
}

// How the editor is left after one swap (or none).
struct EndCase
{
    const char* name;
    bool swap;
    int end; // 0 OK, 1 Cancel button, 2 Escape, 3 close box
    bool restored;
};

class ConnectionEditorEndTest : public ConnectionEditorWindowTest, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(ConnectionEditorEndTest, OkKeepsAndCancelRestoresTheGroup)
{
    const EndCase& c = GetParam();
    Open();
    const std::vector<AtomRecord> first = Atoms(Molecule(0));
    const std::vector<AtomRecord> second = Atoms(Molecule(1));
    const int undoSteps = Molecule(0)->UndoCount();
    if (c.swap) {
        Click(AtomAt(0, 1), 3);
        Click(AtomAt(0, 3), 3);
    }
    const std::vector<AtomRecord> edited = Atoms(Molecule(0));
    switch (c.end) {
    case 0:
        Child<QPushButton>("okay_button")->click();
        break;
    case 1:
        Child<QPushButton>("cancel_button")->click();
        break;
    case 2:
        QTest::keyClick(editor, Qt::Key_Escape);
        break;
    default:
        editor->close();
        break;
    }
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(editor->IsActive());
    EXPECT_EQ(editor->MolGroup(), nullptr);
    EXPECT_EQ(Atoms(Molecule(0)), c.restored ? first : edited);
    EXPECT_EQ(Atoms(Molecule(1)), second);
    if (!c.swap) {
        // Nothing was written back.
        EXPECT_EQ(Molecule(0)->UndoCount(), undoSteps);
    }
    for (int k = 0; k < 2; ++k) {
        EXPECT_NE(Molecule(k)->CurrentActionMode(), CMolecule::ConnectionEditorAction);
        EXPECT_FALSE(Molecule(k)->IsModifying());
        EXPECT_EQ(Molecule(k)->ReferenceAtom(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, ConnectionEditorEndTest,
                         ::testing::Values(EndCase{"SwapThenOk", true, 0, false},
                                           EndCase{"SwapThenCancel", true, 1, true},
                                           EndCase{"SwapThenEscape", true, 2, true},
                                           EndCase{"SwapThenClose", true, 3, true},
                                           EndCase{"CancelWithoutChanges", false, 1, false}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// Cancel writes each saved molecule back into the one it was taken from:
// by position, the second geometry would take the first one's atoms once the
// first left the group, and a molecule loaded meanwhile would be overwritten.
TEST_F(ConnectionEditorWindowTest, CancelRestoresEachMoleculeItselfAfterTheGroupChanged)
{
    Open({{1, 2, 3, 4, 5, 6, 7, 8, 9}, Shuffled, Shuffled});
    CMolecule* second = Molecule(1);
    const std::vector<AtomRecord> secondBefore = Atoms(second);
    group->SetCurrentMolecule(second);
    view.SetMolecule(second);
    view.atom = second->GetAtomList()->AtomByTag(1);
    editor->HandleClick(10, 10, 0, 3, &view);
    view.atom = second->GetAtomList()->AtomByTag(2);
    editor->HandleClick(10, 10, 0, 3, &view);
    ASSERT_NE(Atoms(second), secondBefore);

    std::unique_ptr<CMolecule> first(Molecule(0));
    ASSERT_TRUE(group->RemoveMolecule(first.get()));
    CMolecule* added = group->NewMolecule(false, true, nullptr);
    FillEthanol(added, {2, 1, 3, 4, 5, 6, 7, 8, 9});
    const std::vector<AtomRecord> addedAtoms = Atoms(added);
    const std::vector<AtomRecord> firstAtoms = Atoms(first.get());

    editor->CancelSlot();
    EXPECT_EQ(Atoms(second), secondBefore);
    EXPECT_EQ(Atoms(added), addedAtoms);
    EXPECT_EQ(Atoms(first.get()), firstAtoms);
}

// Which view settings are off before the editor binds, and what the user
// switches while it is open.
struct DisplayCase
{
    const char* name;
    bool hydrogens, dummies, tags; // before
    bool userTagsOff;              // the user switches tags off while open
    bool userTagsOnAgain;          // and on again
    bool ok;
    bool tagsAfter;
};

class ConnectionEditorDisplayTest : public ConnectionEditorWindowTest,
                                    public ::testing::WithParamInterface<DisplayCase>
{
};

TEST_P(ConnectionEditorDisplayTest, ForcedSettingsAreReleasedButTheUsersChoiceStays)
{
    const DisplayCase& c = GetParam();
    display.m_ShowHydrogens = c.hydrogens;
    display.m_ShowDummies = c.dummies;
    display.m_ShowTags = c.tags;
    Open();
    EXPECT_TRUE(display.m_ShowHydrogens);
    EXPECT_TRUE(display.m_ShowDummies);
    EXPECT_TRUE(display.m_ShowTags);
    if (c.userTagsOff) {
        display.m_ShowTags = false;
        display.NotifyChanged();
    }
    if (c.userTagsOnAgain) {
        display.m_ShowTags = true;
        display.NotifyChanged();
    }
    Child<QPushButton>(c.ok ? "okay_button" : "cancel_button")->click();
    EXPECT_EQ(display.m_ShowHydrogens, c.hydrogens);
    EXPECT_EQ(display.m_ShowDummies, c.dummies);
    EXPECT_EQ(display.m_ShowTags, c.tagsAfter);
    EXPECT_EQ(editor->DisplayData(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ConnectionEditorDisplayTest,
    ::testing::Values(DisplayCase{"AllOffBeforeOk", false, false, false, false, false, true, false},
                      DisplayCase{"AllOnBeforeCancel", true, true, true, false, false, false, true},
                      DisplayCase{"TagsSwitchedOffThenOk", true, false, false, true, false, true, false},
                      DisplayCase{"TagsSwitchedOffThenCancel", false, true, false, true, false, false, false},
                      DisplayCase{"TagsOffAndOnAgainStayOn", true, true, false, true, true, true, true}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

TEST_F(ConnectionEditorWindowTest, ReorderAfterAChangeAsksFirst)
{
    Open({Shuffled, Shuffled});
    {
        ScopedModalAnswers answers;
        ChooseTool(2);
        EXPECT_TRUE(answers.Asked().empty());
    }
    Click(AtomAt(0, 1), 3);
    Click(AtomAt(0, 9), 3);
    ASSERT_TRUE(editor->IsModified());
    const std::vector<AtomRecord> before = Atoms(Molecule(0));
    const std::vector<AtomRecord> other = Atoms(Molecule(1));
    ScopedModalAnswers answers({QMessageBox::No});
    ChooseTool(2);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, "Reorder Warning");
    EXPECT_EQ(answers.Asked()[0].text, "Reorder may undo previous changes.  Continue?");
    EXPECT_EQ(Atoms(Molecule(0)), before);
    EXPECT_EQ(Atoms(Molecule(1)), other);

    // Yes goes on and renumbers along the bonds again.
    ScopedModalAnswers yes({QMessageBox::Yes});
    ChooseTool(2);
    ASSERT_EQ(yes.Asked().size(), 1u);
    EXPECT_NE(Atoms(Molecule(0)), before);
}

// The Reorder question lets events run: a Cancel that reaches the editor
// meanwhile (a builder-action change) leaves nothing for the tool to change.
TEST_F(ConnectionEditorWindowTest, ReorderCancelledDuringItsQuestionChangesNothing)
{
    Open({Shuffled, Shuffled});
    const std::vector<AtomRecord> shuffled = Atoms(Molecule(0));
    Click(AtomAt(0, 1), 3);
    Click(AtomAt(0, 9), 3);
    ASSERT_TRUE(editor->IsModified());
    Child<QCheckBox>("group_flag")->setChecked(false);

    ScopedModalAnswers answers({QMessageBox::Yes});
    answers.SetInspector([this](QDialog&) { editor->CancelSlot(); });
    ChooseTool(2);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(editor->MolGroup(), nullptr);
    EXPECT_EQ(Atoms(Molecule(0)), shuffled); // restored, and left so
    EXPECT_FALSE(editor->IsModified());
}

// A current molecule that leaves the group while the question is open is not
// the one Reorder works on afterwards: the group's new current one is.
TEST_F(ConnectionEditorWindowTest, ReorderWorksOnTheCurrentMoleculeAfterItsQuestion)
{
    Open({Shuffled, Shuffled});
    Click(AtomAt(0, 1), 3);
    Click(AtomAt(0, 9), 3);
    ASSERT_TRUE(editor->IsModified());
    Child<QCheckBox>("group_flag")->setChecked(false);
    ASSERT_EQ(group->CurrentMolecule(), Molecule(0));
    CMolecule* second = Molecule(1);
    const std::vector<AtomRecord> secondBefore = Atoms(second);
    std::unique_ptr<CMolecule> first;

    ScopedModalAnswers answers({QMessageBox::Yes});
    answers.SetInspector([&](QDialog&) {
        view.SetMolecule(second);
        first.reset(Molecule(0));
        group->RemoveMolecule(first.get());
    });
    const std::vector<AtomRecord> firstBefore = Atoms(Molecule(0));
    ChooseTool(2);
    ASSERT_EQ(answers.Asked().size(), 1u);
    ASSERT_EQ(group->CurrentMolecule(), second);
    EXPECT_EQ(Atoms(first.get()), firstBefore);
    EXPECT_NE(Atoms(second), secondBefore);
}

// Reconnect's warnings let events run: a Cancel that reaches the editor
// meanwhile (a builder-action change) finds what was reconnected, on the
// current molecule or on the whole group, and puts it back.
class ConnectionEditorReconnectTest : public ConnectionEditorWindowTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ConnectionEditorReconnectTest, CancelledDuringItsWarningRestoresEveryMolecule)
{
    OpenFilled(2, [](CMolecule* molecule, int) { FillWithOverlap(molecule); });
    Child<QCheckBox>("group_flag")->setChecked(GetParam());
    ASSERT_FALSE(editor->IsModified());
    const std::vector<std::array<int, 3>> first = Rows(Molecule(0));
    const std::vector<std::array<int, 3>> second = Rows(Molecule(1));

    std::vector<std::array<int, 3>> reconnected;
    ScopedModalAnswers answers;
    answers.SetInspector([&](QDialog&) {
        if (reconnected.empty())
            reconnected = Rows(Molecule(0));
        editor->CancelSlot();
    });
    ChooseTool(3);
    ASSERT_FALSE(answers.Asked().empty());
    EXPECT_EQ(answers.Asked()[0].text, "Bad dihedral angle coordinate for atom 4, consider reordering atoms.");
    EXPECT_NE(reconnected, first);
    EXPECT_EQ(editor->MolGroup(), nullptr);
    EXPECT_EQ(Rows(Molecule(0)), first);
    EXPECT_EQ(Rows(Molecule(1)), second);
}

INSTANTIATE_TEST_SUITE_P(GroupFlag, ConnectionEditorReconnectTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WholeGroup" : "CurrentMolecule";
                         });

// The tools on the current molecule alone when "Apply to Molecule Group" is
// off, on every molecule when it is on.
TEST_F(ConnectionEditorWindowTest, ZMatrixToolsFollowTheGroupFlag)
{
    Open({Shuffled, Shuffled});
    auto optFlags = [this](int k) {
        int sum = 0;
        for (int tag = 1; tag <= 9; ++tag)
            sum += AtomAt(k, tag)->GetOptFlag(0) + AtomAt(k, tag)->GetOptFlag(1) + AtomAt(k, tag)->GetOptFlag(2);
        return sum;
    };
    auto hydrogensLast = [this](int k) {
        for (int tag = 1; tag <= 3; ++tag) {
            if (AtomAt(k, tag)->AtomicNumber() == 1)
                return false;
        }
        return true;
    };
    ChooseTool(5);
    ASSERT_EQ(optFlags(0), 0);
    ASSERT_EQ(optFlags(1), 0);
    ASSERT_FALSE(hydrogensLast(0));

    Child<QCheckBox>("group_flag")->setChecked(false);
    ChooseTool(4);
    EXPECT_EQ(editor->StatusMessage(), "Setting All Optimization Flags to 1");
    EXPECT_EQ(optFlags(0), 27);
    EXPECT_EQ(optFlags(1), 0);
    ChooseTool(1);
    EXPECT_TRUE(hydrogensLast(0));
    EXPECT_FALSE(hydrogensLast(1));

    Child<QCheckBox>("group_flag")->setChecked(true);
    ChooseTool(1);
    EXPECT_TRUE(hydrogensLast(1));
    ChooseTool(4);
    EXPECT_EQ(optFlags(1), 27);
}

TEST_F(ConnectionEditorWindowTest, MoleculesStayInTheEditorsModeUntilItEnds)
{
    Open();
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(Molecule(k)->CurrentActionMode(), CMolecule::ConnectionEditorAction);
        EXPECT_TRUE(Molecule(k)->IsModifying());
    }
    // A molecule loaded into the group joins the mode.
    CMolecule* added = group->NewMolecule(false, true, nullptr);
    FillEthanol(added);
    EXPECT_EQ(added->CurrentActionMode(), CMolecule::ConnectionEditorAction);

    // Another builder action on the active molecule cancels the editor.
    const std::vector<AtomRecord> before = Atoms(Molecule(0));
    Click(AtomAt(0, 1), 3);
    Click(AtomAt(0, 2), 3);
    const int defaultMode = CMolecule::DefaultActionMode;
    CMolecule::SetDefaultAction(CMolecule::InquireAction);
    CMolecule::SetDefaultAction(defaultMode);
    EXPECT_FALSE(editor->IsActive());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Atoms(Molecule(0)), before);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NE(Molecule(k)->CurrentActionMode(), CMolecule::ConnectionEditorAction);
        EXPECT_FALSE(Molecule(k)->IsModifying());
    }
}

} // namespace
