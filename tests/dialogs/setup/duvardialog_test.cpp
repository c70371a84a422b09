// The setup dialog's frame and life cycle: what a dialog holds before it is
// ever shown, sizing, the two modes and who receives its scheme box, closing
// without committing, and losing the molecule it is bound to.

#include "dialogs/common/helpdialog.h"
#include "dialogs/schemes/korvaneschemebox.h"
#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "main/actions/calcaction.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/window/appwindow.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Whether the connection exists; it is left as it was.
bool Connected(QObject* sender, const char* signal, QObject* receiver, const char* slot)
{
    // The return value of disconnect is the probe: it is true only if there was such a connection
    // to break.
    if (!QObject::disconnect(sender, signal, receiver, slot))
        return false;
    // The probe has just cut the connection, so it has to be made again or the dialog under test
    // would stay changed.
    QObject::connect(sender, signal, receiver, slot);
    return true;
}

// The scheme box and the button next to it must lead to the same receiver. False means only that
// at least one of the two connections is missing. The string form of the signals lets the action
// and the dialog, which have slots of the same names, be passed as plain QObject pointers.
bool SchemeBoxGoesTo(CDuvarDialog& dialog, QObject* receiver)
{
    return Connected(dialog.SchemeBox(), SIGNAL(ActivatedByIDSignal(int)), receiver, SLOT(KorvaneSchemeSlot(int)))
           && Connected(dialog.SchemeButton(), SIGNAL(clicked()), receiver, SLOT(KorvaneSchemeDialogSlot()));
}

class DuvarDialogFrameTest : public ::testing::Test
{
protected:
    // Being in the base class, it is set up before the dialog and molecule of the derived fixture
    // and outlives both.
    testsupport::ScopedMessageCapture m_quiet;
};

TEST_F(DuvarDialogFrameTest, NeverShownDialogIsWhollyBuilt)
{
    CDuvarDialog dialog(nullptr, "duvar_dialog");
    EXPECT_TRUE(dialog.IsBuilt());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(CDuvarDialog::WindowFlags(), 434);
    // The bits for the window type are masked off, leaving just the hints to compare.
    EXPECT_EQ(dialog.windowFlags() & ~Qt::WindowType_Mask,
              Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Korvane Calculation Setup"));

    QTabWidget* tabWidget = dialog.TabWidget();
    // An ASSERT, because the loop below reads ten tab texts and must not run over a different
    // number of pages.
    ASSERT_EQ(tabWidget->count(), 10);
    const QStringList expected{"Job Type", "Method", "Title", "Link 0", "General",
                               "Guess",    "NBO",    "PBC",   "Solvation", "Add. Inp."};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tabWidget->tabText(i), expected[i]);
    EXPECT_EQ(tabWidget->currentIndex(), 0);

    const std::pair<const char*, const char*> buttons[] = {
        {"submit", "&Submit..."}, {"quick_launch", "&Quick Launch"}, {"cancel", "&Cancel"}, {"edit", "&Edit..."},
        {"retain", "&Retain"},    {"setdef", "&Defaults"},           {"help", "&Help"}};
    // The buttons are looked up by object name, so these names are part of what the dialog
    // promises; the ampersand in a text marks its shortcut letter.
    for (const auto& button : buttons) {
        QPushButton* found = dialog.ActionButton(button.first);
        ASSERT_NE(found, nullptr) << button.first;
        EXPECT_EQ(found->text(), QLatin1String(button.second));
        EXPECT_EQ(found->focusPolicy(), Qt::StrongFocus);
    }
    // With no molecule bound the three labels hold a placeholder.
    for (const char* name : {"job_title", "job_keywords", "job_charge"}) {
        auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), QStringLiteral("(empty)"));
        EXPECT_EQ(label->font().weight(), 75);
    }
    // Showing builds nothing more.
    const int children = dialog.findChildren<QObject*>().size();
    // The first argument selects the defaults mode. With the second one true the dialog is
    // prepared but stays hidden, as the last check confirms.
    dialog.ShowDialog(false, true);
    EXPECT_EQ(dialog.findChildren<QObject*>().size(), children);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(DuvarDialogFrameTest, SizedOnceUntilTheFontChanges)
{
    CDuvarDialog dialog(nullptr, "duvar_dialog");
    EXPECT_TRUE(dialog.NeedsSizing());
    dialog.ShowDialog(false, false);
    EXPECT_FALSE(dialog.NeedsSizing());
    // The width follows from what the tabs ask for plus a fixed 24 pixels.
    EXPECT_EQ(dialog.minimumWidth(), dialog.TabWidget()->sizeHint().width() + 24);
    // Stands for a user dragging the window wider; the next ShowDialog must not undo it.
    dialog.resize(dialog.width() + 150, dialog.height());
    const QSize userSize = dialog.size();
    dialog.ShowDialog(false, false);
    EXPECT_EQ(dialog.size(), userSize);

    QFont larger = dialog.font();
    larger.setPointSize(larger.pointSize() + 6);
    // The font change takes effect at once: the minimum width already fits the larger tabs, while
    // the sizing itself waits for the next ShowDialog.
    dialog.setFont(larger);
    EXPECT_TRUE(dialog.NeedsSizing());
    EXPECT_EQ(dialog.minimumWidth(), dialog.TabWidget()->sizeHint().width() + 24);
    dialog.ShowDialog(false, false);
    EXPECT_FALSE(dialog.NeedsSizing());
}

TEST_F(DuvarDialogFrameTest, ModesSetTheButtonsAndTheSchemeReceivers)
{
    CCalcAction* action = GlobalAppWindow()->CalcAction();
    ASSERT_NE(action, nullptr);
    CDuvarDialog dialog(nullptr, "duvar_dialog");
    // A new dialog is in normal mode: its scheme choices go to the action.
    EXPECT_TRUE(SchemeBoxGoesTo(dialog, action));
    EXPECT_FALSE(SchemeBoxGoesTo(dialog, &dialog));

    dialog.ShowDialog(true, true);
    EXPECT_TRUE(dialog.IsDefaultsMode());
    for (const char* name : {"submit", "quick_launch", "edit"})
        EXPECT_FALSE(dialog.ActionButton(name)->isEnabled()) << name;
    // In defaults mode a chosen scheme has to change the dialog itself, so both connections move
    // from the action to the dialog.
    EXPECT_TRUE(SchemeBoxGoesTo(dialog, &dialog));
    EXPECT_FALSE(SchemeBoxGoesTo(dialog, action));

    dialog.ShowDialog(false, true);
    EXPECT_TRUE(dialog.ActionButton("edit")->isEnabled());
    // Whether a job can be submitted depends on the machine running the test, so the expected
    // state is asked for instead of written down.
    EXPECT_EQ(dialog.ActionButton("submit")->isEnabled(), CheckKorvaneCommand(false, false));
    EXPECT_EQ(dialog.ActionButton("quick_launch")->isEnabled(), CheckKorvaneCommand(false, false));
    EXPECT_TRUE(SchemeBoxGoesTo(dialog, action));
    EXPECT_FALSE(SchemeBoxGoesTo(dialog, &dialog));

    // The mode it already has touches neither Edit... nor the receivers.
    dialog.ActionButton("edit")->setEnabled(false);
    QObject::disconnect(dialog.SchemeBox(), nullptr, action, nullptr);
    dialog.SetDefaultsMode(false);
    EXPECT_FALSE(dialog.ActionButton("edit")->isEnabled());
    EXPECT_FALSE(Connected(dialog.SchemeBox(), SIGNAL(ActivatedByIDSignal(int)), action,
                           SLOT(KorvaneSchemeSlot(int))));
}

TEST_F(DuvarDialogFrameTest, HelpAsksForTheSetupPage)
{
    CDuvarDialog dialog(nullptr, "duvar_dialog");
    QTest::mouseClick(dialog.ActionButton("help"), Qt::LeftButton);
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("dialogs/korvanecalculationsetup"));
}

// ---- Binding and closing ----

class DuvarDialogBindingTest : public DuvarDialogFrameTest
{
protected:
    // After this the active description has the title "changed" and the saved one still has none.
    // The tests below tell a revert from a commit by that difference.
    void SetUp() override
    {
        m_molecule = std::make_unique<CMolecule>();
        m_dialog.SetMolecule(m_molecule.get());
        m_dialog.ShowDialog(false, false);
        Active()->SetTitleText(QStringLiteral("changed"));
    }

    // Goes through the molecule on every call, so it must not be used once m_molecule has been
    // reset.
    CDuvarDialogData* Active() { return m_molecule->GetKDDManager()->ActiveData(); }

    CDuvarDialog m_dialog{nullptr, "duvar_dialog"};
    // Declared after the dialog and so destroyed before it: at the end of each test the dialog
    // loses its molecule while still alive.
    std::unique_ptr<CMolecule> m_molecule;
};

TEST_F(DuvarDialogBindingTest, BindsToTheMoleculesActiveDescription)
{
    EXPECT_EQ(m_dialog.Molecule(), m_molecule.get());
    EXPECT_EQ(m_dialog.Manager(), m_molecule->GetKDDManager());
    EXPECT_EQ(m_dialog.ActiveData(), Active());
}

TEST_F(DuvarDialogBindingTest, CancelAloneReturnsToTheSavedDescription)
{
    // The spy has to exist before the click, since it counts only what is emitted after its
    // creation.
    QSignalSpy closing(&m_dialog, &CDuvarDialog::DuvarDialogClosing);
    QTest::mouseClick(m_dialog.ActionButton("cancel"), Qt::LeftButton);
    EXPECT_TRUE(Active()->TitleText().isEmpty());
    EXPECT_FALSE(m_molecule->GetKDDManager()->IsModified());
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(m_dialog.isVisible());
}

TEST_F(DuvarDialogBindingTest, CancelKeepsWhatASecondDialogStillEdits)
{
    CDuvarDialog second(nullptr, "duvar_dialog");
    // Binding alone makes the second dialog an editor of the description; it need not be shown.
    second.SetMolecule(m_molecule.get());
    QTest::mouseClick(m_dialog.ActionButton("cancel"), Qt::LeftButton);
    // The first dialog's cancel leaves the shared description alone, or it would throw away what
    // the second is editing.
    EXPECT_EQ(Active()->TitleText(), QStringLiteral("changed"));
    // Once the second lets go, the first one's cancel restores again.
    second.SetMolecule(nullptr);
    // The cancel above closed the dialog, so it is shown again before it is rejected a second
    // time.
    m_dialog.ShowDialog(false, false);
    m_dialog.reject();
    EXPECT_TRUE(Active()->TitleText().isEmpty());
}

TEST_F(DuvarDialogBindingTest, CloseBoxActsAsRejectOnce)
{
    QSignalSpy closing(&m_dialog, &CDuvarDialog::DuvarDialogClosing);
    // The close event is refused and the dialog hides itself by rejecting, hence false from
    // close() although the dialog is gone from the screen.
    EXPECT_FALSE(m_dialog.close());
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_TRUE(Active()->TitleText().isEmpty());
}

TEST_F(DuvarDialogBindingTest, AcceptedCommitsTheActiveDescription)
{
    m_dialog.done(QDialog::Accepted);
    EXPECT_EQ(m_molecule->GetKDDManager()->SavedData()->TitleText(), QStringLiteral("changed"));
    // Accepting copies the description to the saved side but keeps the dialog bound to the active
    // one.
    EXPECT_EQ(m_dialog.ActiveData(), Active());
}

TEST_F(DuvarDialogBindingTest, DestroyedMoleculeLeavesTheDialogUnbound)
{
    // The dialog holds plain access to objects owned by the molecule, so all three of its links
    // must be cleared when the molecule goes.
    m_molecule.reset();
    EXPECT_EQ(m_dialog.Molecule(), nullptr);
    EXPECT_EQ(m_dialog.Manager(), nullptr);
    EXPECT_EQ(m_dialog.ActiveData(), nullptr);
    // Closing afterwards has nothing to revert and still closes.
    QSignalSpy closing(&m_dialog, &CDuvarDialog::DuvarDialogClosing);
    m_dialog.reject();
    EXPECT_EQ(closing.count(), 1);
}

TEST_F(DuvarDialogFrameTest, DestroyedManagerLeavesTheDialogUnbound)
{
    CDuvarDialog dialog(nullptr, "duvar_dialog");
    // This manager has no molecule and no parent; the unique_ptr is its sole owner, so the reset
    // below really destroys it.
    auto manager = std::make_unique<CKDDManager>(nullptr, QStringLiteral("pref_korvadialogdata_manager"));
    dialog.SetKDDManager(manager.get());
    EXPECT_EQ(dialog.ActiveData(), manager->ActiveData());
    manager.reset();
    EXPECT_EQ(dialog.Manager(), nullptr);
    EXPECT_EQ(dialog.ActiveData(), nullptr);
}

} // namespace
