// The layer selection tool as the user drives it: opening it from the
// molecule, its slider and fields, Apply, Close, Cancel, Escape and the title
// bar, and another tool taking over.

#include "testsupport.h"

#include "dialogs/pdb/selectdialog.h"
#include "graphics/windows/graphicview.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/showhidegroup.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using testsupport::ScopedModalAnswers;

// Compares the full text, mnemonic ampersand included, so a caller asks for "&Apply" but plain
// "Close". A miss adds a failure without ending the test and returns null, which the callers here
// pass on unchecked.
QPushButton* SelectButton(QWidget* window, const QString& text)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// A chain of four atoms, bonded 1-2-3-4, in the layers Low, Medium, High, Low.
class SelectDialogTest : public ::testing::Test
{
protected:
    // Fills whichever molecule the fixture holds at the time, which lets AnotherToolClosesTheRun
    // call it again by hand after swapping in a new one. The atoms lie on the x axis at 0, 1.5, 3
    // and 4.5, and the distance test counts on that spacing.
    void SetUp() override
    {
        CAtomList* atoms = molecule->GetAtomList();
        atoms->Reset(4);
        const int layers[] = { 0, 1, 2, 0 };
        for (int i = 0; i < 4; ++i) {
            CAtom* atom = atoms->AtomAt(i);
            atom->Set(6, 1.5 * i, 0, 0);
            atom->SetTag(i + 1);
            CONIOMData data;
            data.m_Layer = layers[i];
            atom->SetONIOMData(data);
        }
        // Three rounds give the bonds 0-1, 1-2 and 2-3, each entered in the lists of both its
        // atoms. The lists are read afresh in each round, so atom 1 keeps its bond to atom 0 from
        // the first round when the second adds the one to atom 2.
        for (int i = 0; i + 1 < 4; ++i) {
            CAtom* a = atoms->AtomAt(i);
            CAtom* b = atoms->AtomAt(i + 1);
            CBondList first = a->GetBondList();
            first.AddBond(a, b, CBond::Single, 0);
            a->SetBondList(first);
            CBondList second = b->GetBondList();
            second.AddBond(b, a, CBond::Single, 0);
            b->SetBondList(second);
        }
    }

    // The molecule keeps the dialog, so a repeated call gives the same pointer, and that pointer
    // dies with the molecule.
    CSelectDialog* Open()
    {
        molecule->OpenSelectDialog();
        return molecule->SelectDialog();
    }
    // Read in atom order, so the result compares directly with opening.
    std::vector<int> Layers() const
    {
        std::vector<int> layers;
        for (int i = 0; i < molecule->GetAtomList()->Count(); ++i)
            layers.push_back(molecule->GetAtomList()->AtomAt(i)->GetONIOMData().m_Layer);
        return layers;
    }
    // 0 is an unselected atom and 1 the clicked centre. While the slider counts bonds, an atom's
    // mark is 1 plus its bonds from the centre; in distance mode the atoms reached are marked 1
    // like the centre.
    std::vector<int> Marks() const
    {
        std::vector<int> marks;
        for (int i = 0; i < molecule->GetAtomList()->Count(); ++i)
            marks.push_back(molecule->GetAtomList()->AtomAt(i)->m_LayerMark);
        return marks;
    }
    // A plain click on the atom in a view.
    void ClickAtom(int position)
    {
        // The view returns this atom whatever the coordinates, so it has to be set before the
        // click and the 5, 5 has no meaning. A failing assertion here leaves only this helper; the
        // test goes on.
        view.atom = molecule->GetAtomList()->AtomAt(position);
        ASSERT_TRUE(molecule->HandleClick(5, 5, 0, 1, &view, false));
    }
    void ChooseLayer(CSelectDialog* dialog, int layer)
    {
        // Relies on the combo box listing the layers in the order of their values, so that the
        // index is the layer: 0 Low, 1 Medium, 2 High.
        dialog->findChild<TComboBox*>(QStringLiteral("layer"))->setCurrentIndex(layer);
    }

    // Replaces picking by a fixed answer, so a click needs no drawn scene.
    struct PickingView : CGraphicView
    {
        CRepAtom PickAtom(int, int) override { return CRepAtom{ atom, 0, 0 }; }
        CAtom* atom = nullptr;
    };

    // Repeats the layers that SetUp assigns; the two must change together.
    const std::vector<int> opening{ 0, 1, 2, 0 };
    // Declared before the molecule and therefore destroyed after it, so the view last clicked in
    // outlives the molecule.
    PickingView view;
    std::unique_ptr<CMolecule> molecule = std::make_unique<CMolecule>();
};

TEST_F(SelectDialogTest, OpeningStartsARunBesideTheMoleculeOnce)
{
    CSelectDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("select_dialog"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->IsActive());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("???? - Layer Selection Tool"));
    EXPECT_EQ(molecule->CurrentActionMode(), CMolecule::SetLayerAction);
    EXPECT_TRUE(molecule->IsModifying());
    EXPECT_GE(molecule->GetWindowGroup()->FindSlave(dialog), 0);

    // Opening again, and the group showing the tool again, continue the run.
    molecule->SelectAllAtoms();
    // Puts all four atoms in layer 2. Had the second Open or the hide and show begun a new run,
    // Cancel would go back to 2, 2, 2, 2 instead of the opening layers.
    molecule->ApplyLayer(CONIOMData::High);
    EXPECT_EQ(Open(), dialog);
    dialog->hide();
    dialog->show();
    EXPECT_TRUE(dialog->IsActive());
    QTest::mouseClick(SelectButton(dialog, QStringLiteral("&Cancel")), Qt::LeftButton);
    EXPECT_EQ(Layers(), opening);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(molecule->IsModifying());
    EXPECT_NE(molecule->CurrentActionMode(), CMolecule::SetLayerAction);

    // A hidden tool is shown again as the same window; the molecule's end
    // deletes it.
    EXPECT_EQ(Open(), dialog);
    EXPECT_TRUE(dialog->IsActive());
    // The QPointer turns null when the dialog is destroyed, whereas the raw pointer would dangle
    // after the reset.
    QPointer<CSelectDialog> watch(dialog);
    molecule.reset();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(SelectDialogTest, TheGroupShowingTheToolAgainKeepsTheMoleculeModified)
{
    CSelectDialog* dialog = Open();
    // Leaves a mark on the second atom, which shows at the end that the run continued with its
    // selection and was not started afresh.
    ClickAtom(1);
    // Hiding the molecule's dialogs ends its state of being modified by a
    // tool; the run goes on and needs it back once the tool shows again.
    molecule->HideDialogs();
    ASSERT_FALSE(dialog->isVisible());
    ASSERT_FALSE(molecule->IsModifying());
    molecule->ShowDialogs();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->IsActive());
    EXPECT_TRUE(molecule->IsModifying());
    EXPECT_EQ(molecule->CurrentActionMode(), CMolecule::SetLayerAction);
    EXPECT_EQ(Marks(), (std::vector<int>{ 0, 1, 0, 0 }));
}

TEST_F(SelectDialogTest, ApplyThenCloseKeepsTheLayersWithOneUndoStep)
{
    CSelectDialog* dialog = Open();
    // Counted after opening, so the differences below belong to the run alone.
    const int undoSteps = molecule->UndoCount();
    ChooseLayer(dialog, CONIOMData::Medium);
    QTest::mouseClick(SelectButton(dialog, QStringLiteral("Select All")), Qt::LeftButton);
    EXPECT_TRUE(molecule->HasPendingLayerChanges(CONIOMData::Medium));
    QTest::mouseClick(SelectButton(dialog, QStringLiteral("&Apply")), Qt::LeftButton);
    EXPECT_EQ(Layers(), std::vector<int>(4, 1));
    EXPECT_TRUE(dialog->IsActive());
    // Apply changes the layers but records nothing to undo; the single step appears when Close
    // ends the run.
    EXPECT_EQ(molecule->UndoCount(), undoSteps);

    // All atoms are Medium by now, so selecting the Low ones leaves Close with nothing further to
    // change.
    ChooseLayer(dialog, CONIOMData::Low);
    QTest::mouseClick(SelectButton(dialog, QStringLiteral("Select Layer")), Qt::LeftButton); // the Low atoms: none
    QTest::mouseClick(SelectButton(dialog, QStringLiteral("Close")), Qt::LeftButton);
    EXPECT_EQ(Layers(), std::vector<int>(4, 1));
    EXPECT_EQ(molecule->UndoCount(), undoSteps + 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->IsActive());
    EXPECT_FALSE(molecule->IsModifying());
}

TEST_F(SelectDialogTest, EscapeAndTheTitleBarCloseCancel)
{
    // Both rounds use the same molecule, so the second also shows that a cancelled run can be
    // followed by another from the same opening layers.
    for (bool escape : { true, false }) {
        SCOPED_TRACE(escape);
        CSelectDialog* dialog = Open();
        molecule->SelectAllAtoms();
        molecule->ApplyLayer(CONIOMData::High);
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        EXPECT_EQ(Layers(), opening);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(molecule->IsModifying());
    }
}

TEST_F(SelectDialogTest, ChoosingDistanceKeepsOnlyTheCentreAndZeroesTheSlider)
{
    CSelectDialog* dialog = Open();
    ClickAtom(3);
    auto* slider = dialog->findChild<QSlider*>(QStringLiteral("radius"));
    // One bond from the last atom reaches its neighbour, which gets mark 2; the first two atoms
    // stay at 0.
    slider->setValue(1);
    EXPECT_EQ(Marks(), (std::vector<int>{ 0, 0, 2, 1 }));
    // A new centre puts the slider back to 0.
    ClickAtom(0);
    EXPECT_EQ(slider->value(), 0);
    slider->setValue(2);
    EXPECT_EQ(Marks(), (std::vector<int>{ 1, 2, 3, 0 }));
    auto* mode = dialog->findChild<TComboBox*>(QStringLiteral("mode"));
    mode->setFocus();
    // Changes the mode by keyboard, as a user does, and needs the focus set just before. The
    // assertion that follows stops the test if the key did not move the choice from 0 to 1.
    QTest::keyClick(mode, Qt::Key_Down);
    ASSERT_EQ(mode->currentIndex(), 1);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(Marks(), (std::vector<int>{ 1, 0, 0, 0 }));
    // Atoms 1.5 Angstrom apart: radius 3 reaches the third.
    slider->setValue(3);
    // The atoms at 0, 1.5 and 3 are within the radius, its limit included; the one at 4.5 is not.
    EXPECT_EQ(Marks(), (std::vector<int>{ 1, 1, 1, 0 }));
    QTest::mouseClick(SelectButton(dialog, QStringLiteral("Select None")), Qt::LeftButton);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(Marks(), (std::vector<int>{ 0, 0, 0, 0 }));
}

TEST_F(SelectDialogTest, TheMaximumRadiusSetsTheSliderRange)
{
    CSelectDialog* dialog = Open();
    auto* slider = dialog->findChild<QSlider*>(QStringLiteral("radius"));
    auto* field = dialog->findChild<RInputField*>(QStringLiteral("max_radius"));
    ASSERT_TRUE(slider && field);
    EXPECT_EQ(slider->maximum(), 10);
    // Answers the warnings raised by refused input, which would otherwise wait for a user, and
    // counts them.
    ScopedModalAnswers answers;
    auto enter = [field](const QString& text) {
        // As a paste: the minus sign cannot be typed.
        field->setText(text);
        // setText clears the modified flag of a line edit, so it is set again to make the text
        // count as an edit when Return is pressed.
        field->setModified(true);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    enter(QStringLiteral("25"));
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 25);
    // A maximum below 1 is refused: the slider keeps its range and the field goes back to the last
    // accepted text, 25.
    for (const char* refused : { "0", "-3" }) {
        SCOPED_TRACE(refused);
        enter(QString::fromLatin1(refused));
        EXPECT_EQ(slider->maximum(), 25);
        EXPECT_EQ(field->text(), QStringLiteral("25"));
    }
    EXPECT_EQ(answers.Asked().size(), 2u); // the field's own warnings
    // Shrinking the range to 5 must pull a slider standing at 20 down to the new maximum.
    slider->setValue(20);
    enter(QStringLiteral("5"));
    EXPECT_EQ(slider->value(), 5);
}

TEST_F(SelectDialogTest, AnotherToolClosesTheRun)
{
    // One way of leaving the run: whether layers were changed, the button given to the question,
    // whether the question comes at all, and the layers expected afterwards.
    struct Case
    {
        bool changes;
        int answer;
        bool asked;
        std::vector<int> layers;
    };
    // Without changes no question is due, so the 0 there is never used as an answer. Yes keeps
    // layer 2 on all atoms; No brings back the opening layers.
    const Case cases[] = {
        { false, 0, false, opening },
        { true, QMessageBox::Yes, true, std::vector<int>(4, 2) },
        { true, QMessageBox::No, true, opening },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case gets its own molecule and dialog, so no undo steps or layers carry over from
        // the case before.
        molecule = std::make_unique<CMolecule>();
        SetUp();
        CSelectDialog* dialog = Open();
        if (c.changes) {
            molecule->SelectAllAtoms();
            molecule->ApplyLayer(CONIOMData::High);
        }
        const int undoSteps = molecule->UndoCount();
        // Must exist before SetAction, which raises the question while it runs.
        ScopedModalAnswers answers({ c.answer });
        molecule->SetAction(CMolecule::InquireAction, true);
        // Asserted rather than expected, because the entry at index 0 is read next.
        ASSERT_EQ(answers.Asked().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(answers.Asked()[0].caption, dialog->windowTitle());
            EXPECT_EQ(answers.Asked()[0].text,
                      QStringLiteral("This tool is closing because another atom selection tool has been "
                                     "activated.\n\nWould you like to save your changes before closing?"));
        }
        EXPECT_EQ(Layers(), c.layers);
        // Only the saved changes add an undo step; discarded ones leave the count as it was.
        EXPECT_EQ(molecule->UndoCount(), undoSteps + (c.answer == QMessageBox::Yes ? 1 : 0));
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(molecule->CurrentActionMode(), CMolecule::InquireAction);
        EXPECT_FALSE(molecule->IsModifying());
    }
}

TEST_F(SelectDialogTest, WithoutAMoleculeTheButtonsOnlyHide)
{
    CSelectDialog dialog(nullptr, "select_dialog", false);
    // Installed after the constructor and before show, so the message looked for is the one that
    // showing the dialog gives.
    testsupport::ScopedMessageCapture messages;
    dialog.show();
    EXPECT_TRUE(messages.Contains(QStringLiteral("CSelectDialog: molecule is missing")));
    EXPECT_FALSE(SelectButton(&dialog, QStringLiteral("Select PDB Residues..."))->isEnabled());
    // No expectation follows this click: the check is that it does no harm without a molecule.
    QTest::mouseClick(SelectButton(&dialog, QStringLiteral("Select All")), Qt::LeftButton);
    QTest::mouseClick(SelectButton(&dialog, QStringLiteral("Close")), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
