// Binding and closing the second engine's setup dialog: Cancel, Escape and
// the window's close box give the saved settings back (unless a second
// dialog still uses the manager) with one closing signal each, Retain keeps
// the edits, a destroyed molecule or manager unbinds the dialog, and the
// preferences' defaults mode takes the job buttons away.
#include "../../common/keyinput.h"
#include "../../common/testsupport.h"
#include "../../rbuilder/atomlistsupport.h"
#include "dialogs/setup/orlexdialog.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/zddmanager.h"
#include "main/jobs/jobcommandcheck.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test starts with a two-atom molecule, its manager and one visible dialog bound to them. The
// members go in reverse order of declaration, so the dialog is destroyed before the molecule it
// points to, and the settings store outlives both.
class OrlexDialogClosingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_molecule = std::make_unique<CMolecule>();
        testatomlist::Fill(*m_molecule->GetAtomList(), { { 7, 0, 0, 0 }, { 8, 1.15, 0, 0 } });
        m_molecule->RecountElectrons();
        // The molecule owns the manager once it is handed over: replacing it or destroying the
        // molecule deletes it, so no test deletes it itself.
        m_manager = new CZDDManager;
        m_molecule->SetZDDManager(m_manager);
        m_dialog = NewBoundDialog();
    }

    // Each dialog bound here counts as one more user of the manager, and the caller ends that use
    // by destroying the dialog or binding it to nothing.
    std::unique_ptr<COrlexDialog> NewBoundDialog()
    {
        auto dialog = std::make_unique<COrlexDialog>(nullptr, "orlex_dialog");
        dialog->SetMolecule(m_molecule.get());
        dialog->ShowDialog(false, false);
        return dialog;
    }

    // Chooses a model other than the saved one through the list.
    void EditModel(COrlexDialog& dialog, int model)
    {
        testsupport::ChooseByKeys(dialog.findChild<TComboBox*>(QStringLiteral("model")), model);
        // The edit must reach the active data at once and leave the saved data alone, or the later
        // checks for a give-back would prove nothing. A failed assertion leaves only this helper;
        // the calling test runs on.
        ASSERT_EQ(m_manager->ActiveData()->m_model, model);
        ASSERT_NE(m_manager->SavedData()->m_model, model);
    }

    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedModalAnswers m_answers;
    testsupport::ScopedMessageCapture m_quiet;
    std::unique_ptr<CMolecule> m_molecule;
    // The guarded pointer turns null when the molecule deletes the manager, which lets a test see
    // the deletion without touching freed memory.
    QPointer<CZDDManager> m_manager;
    std::unique_ptr<COrlexDialog> m_dialog;
};

enum class OrlexCloseWay { CancelButton, Escape, CloseBox };

class OrlexCloseWays : public OrlexDialogClosingTest, public ::testing::WithParamInterface<OrlexCloseWay>
{
protected:
    void CloseBy(OrlexCloseWay way)
    {
        switch (way) {
        case OrlexCloseWay::CancelButton:
            QTest::mouseClick(m_dialog->ActionButton("cancel"), Qt::LeftButton);
            break;
        case OrlexCloseWay::Escape:
            QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
            break;
        case OrlexCloseWay::CloseBox:
            // close() sends the same close event as the title bar's box, so no real window frame
            // is needed.
            m_dialog->close();
            break;
        }
    }
};

TEST_P(OrlexCloseWays, ClosingGivesTheSavedSettingsBackWithOneSignal)
{
    const int saved = m_manager->SavedData()->m_model;
    EditModel(*m_dialog, 7);
    // The spy starts after the edit, so it counts the closing alone. A count of two would mean
    // that one closing was reported twice.
    QSignalSpy closing(m_dialog.get(), &COrlexDialog::OrlexDialogClosing);
    CloseBy(GetParam());
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_EQ(m_manager->ActiveData()->m_model, saved);
    // The list has to follow the restored data as well, because the hidden dialog can be shown
    // again.
    EXPECT_EQ(m_dialog->findChild<TComboBox*>(QStringLiteral("model"))->currentIndex(), saved);
}

TEST_P(OrlexCloseWays, ASecondDialogOnTheManagerKeepsTheEdits)
{
    // With the second dialog bound the use count is 2, so closing the first may not reset the
    // active data that both share.
    std::unique_ptr<COrlexDialog> second = NewBoundDialog();
    EditModel(*m_dialog, 7);
    CloseBy(GetParam());
    EXPECT_EQ(m_manager->ActiveData()->m_model, 7);
    EXPECT_EQ(second->findChild<TComboBox*>(QStringLiteral("model"))->currentIndex(), 7);
}

INSTANTIATE_TEST_SUITE_P(OrlexDialog, OrlexCloseWays,
    ::testing::Values(OrlexCloseWay::CancelButton, OrlexCloseWay::Escape, OrlexCloseWay::CloseBox));

TEST_F(OrlexDialogClosingTest, RetainKeepsTheEdits)
{
    EditModel(*m_dialog, 7);
    QSignalSpy closing(m_dialog.get(), &COrlexDialog::OrlexDialogClosing);
    QTest::mouseClick(m_dialog->ActionButton("retain"), Qt::LeftButton);
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    // Retain copies the other way from Cancel: the active model 7 becomes the saved one, and the
    // two records no longer differ.
    EXPECT_EQ(m_manager->SavedData()->m_model, 7);
    EXPECT_FALSE(m_manager->IsModified());
    // A later Cancel has nothing to give back.
    m_dialog->ShowDialog(false, false);
    QTest::mouseClick(m_dialog->ActionButton("cancel"), Qt::LeftButton);
    EXPECT_EQ(m_manager->ActiveData()->m_model, 7);
}

TEST_F(OrlexDialogClosingTest, ADestroyedManagerOrMoleculeUnbindsTheDialog)
{
    EXPECT_EQ(m_manager->UseCount(), 1);
    // Taking the manager away deletes it, and the dialog must drop the molecule too, not just the
    // manager and its data.
    m_molecule->SetZDDManager(nullptr);
    EXPECT_TRUE(m_manager.isNull());
    EXPECT_EQ(m_dialog->Manager(), nullptr);
    EXPECT_EQ(m_dialog->JobData(), nullptr);
    EXPECT_EQ(m_dialog->Molecule(), nullptr);
    // Edits of the unbound dialog go nowhere.
    testsupport::ChooseByKeys(m_dialog->findChild<TComboBox*>(QStringLiteral("wavefunction")), 2);

    m_manager = new CZDDManager;
    m_molecule->SetZDDManager(m_manager);
    // A new manager does not bind the dialog again by itself, since the dialog has forgotten the
    // molecule; SetMolecule has to be called once more.
    m_dialog->SetMolecule(m_molecule.get());
    ASSERT_EQ(m_dialog->JobData(), m_manager->ActiveData());
    m_molecule.reset();
    EXPECT_EQ(m_dialog->Molecule(), nullptr);
    EXPECT_EQ(m_dialog->Manager(), nullptr);
    EXPECT_EQ(m_dialog->JobData(), nullptr);
}

TEST_F(OrlexDialogClosingTest, RebindingGivesTheManagersPlaceBack)
{
    std::unique_ptr<COrlexDialog> second = NewBoundDialog();
    EXPECT_EQ(m_manager->UseCount(), 2);
    second.reset();
    EXPECT_EQ(m_manager->UseCount(), 1);
    // Unbinding gives the place back just as destroying a dialog does. The manager lives on with a
    // count of 0, because the molecule owns it and not its users.
    m_dialog->SetMolecule(nullptr);
    EXPECT_EQ(m_manager->UseCount(), 0);
}

TEST_F(OrlexDialogClosingTest, DefaultsModeTakesTheJobButtonsAway)
{
    // Whether a job can be launched depends on the machine, so the buttons are compared with the
    // command check and not with a fixed value.
    const bool canRun = CheckOrlexCommand(false);
    EXPECT_EQ(m_dialog->ActionButton("submit")->isEnabled(), canRun);
    EXPECT_EQ(m_dialog->ActionButton("quick_launch")->isEnabled(), canRun);
    EXPECT_TRUE(m_dialog->ActionButton("edit")->isEnabled());
    m_dialog->ShowDialog(true, false);
    EXPECT_TRUE(m_dialog->IsDefaultsMode());
    // Here the buttons are off whatever the command check said, and so is "edit", which was
    // enabled regardless of it.
    for (const char* name : { "submit", "quick_launch", "edit" })
        EXPECT_FALSE(m_dialog->ActionButton(name)->isEnabled()) << name;
    m_dialog->ShowDialog(false, false);
    EXPECT_TRUE(m_dialog->ActionButton("edit")->isEnabled());
    EXPECT_EQ(m_dialog->ActionButton("submit")->isEnabled(), canRun);
}

} // namespace
