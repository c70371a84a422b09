// The second engine's setup dialog beyond its pages: the validity line under
// the action buttons, which only informs, in red for a job that cannot run
// and in black for advice; the stored defaults, the help page, the scheme
// row and Quick Launch.
#include "../../common/keyinput.h"
#include "../../common/testsupport.h"
#include "../../rbuilder/atomlistsupport.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/schemes/orlexschemebox.h"
#include "dialogs/schemes/schemedialog.h"
#include "dialogs/setup/orlexdialog.h"
#include "dialogs/setup/rcwidget.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/zddmanager.h"
#include "main/groups/molgroup.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/persistentdata.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

// Water, or with swapped the same atoms in another order; with rxn the last
// hydrogen's bond carries the "Rxn" flag.
void OrlexActionsWater(CMolecule& molecule, bool swapped, bool rxn)
{
    // The swapped order moves the oxygen from first to second place but keeps each atom's
    // position, so only the ordering differs between the two geometries.
    CAtomList& atoms = *molecule.GetAtomList();
    if (swapped)
        testatomlist::Fill(atoms, { { 1, 0.96, 0, 0 }, { 8, 0, 0, 0 }, { 1, -0.24, 0.93, 0 } });
    else
        testatomlist::Fill(atoms, { { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 }, { 1, -0.24, 0.93, 0 } });
    // A null result means success. The assertion leaves only this helper when it fails, not the
    // test that called it.
    ASSERT_EQ(atoms.UpdateInternalCoordinateData(true, 0, -1, 180.0, false), nullptr);
    // Index 2 is the third atom. Only the first of its three flags is set, so the molecule has
    // exactly one reaction coordinate: enough for a path job, one short for a grid job.
    if (rxn)
        atoms.AtomAt(2)->SetOptFlags(-1, 0, 0);
    molecule.RecountElectrons();
}

// Sets up a dialog on water molecules and gives the tests named access to its controls and data.
// Members are destroyed in reverse order, so the dialog goes before the molecules it is bound to,
// and the settings store goes last.
class OrlexActionsTest : public ::testing::Test
{
protected:
    // Binds the dialog to a lone molecule (geometries 0) or to the first of a
    // group of that many; the second of a group may list its atoms otherwise.
    void Open(int geometries, bool rxn = false, bool secondSwapped = false, bool defaultsMode = false)
    {
        CMolecule* molecule = &m_lone;
        if (geometries > 0) {
            // The group is kept in a member because the dialog works on its first molecule for the
            // whole test.
            m_group = std::make_unique<CMolGroup>(1);
            for (int i = 0; i < geometries; ++i)
                OrlexActionsWater(*m_group->NewMolecule(false, false, nullptr), i == 1 && secondSwapped, rxn);
            molecule = m_group->MoleculeAt(0);
        } else {
            OrlexActionsWater(m_lone, false, rxn);
        }
        // The molecule gets its manager before the dialog is bound to it. The fixture does not
        // delete the manager; it keeps a QPointer, which turns null if the object is destroyed
        // elsewhere.
        m_manager = new CZDDManager;
        molecule->SetZDDManager(m_manager);
        m_dialog = std::make_unique<COrlexDialog>(nullptr, "orlex_dialog");
        m_dialog->SetMolecule(molecule);
        m_dialog->ShowDialog(defaultsMode, false);
    }

    template <class T> T* Control(const char* name) const
    {
        // Looks up by object name and by type, so a renamed control or one of another class fails
        // here with the name in the message. EXPECT is used because ASSERT cannot appear in a
        // function that returns a value.
        T* found = m_dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void Choose(const char* list, int index) { testsupport::ChooseByKeys(Control<TComboBox>(list), index); }
    // Asked of the dialog on each call, so a test does not hold on to a pointer across a change of
    // defaults or scheme.
    COrlexDialogData* Data() const { return m_dialog->JobData(); }

    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedModalAnswers m_answers;
    testsupport::ScopedMessageCapture m_quiet;
    CMolecule m_lone;
    std::unique_ptr<CMolGroup> m_group;
    QPointer<CZDDManager> m_manager;
    std::unique_ptr<COrlexDialog> m_dialog;
};

// One job choice on one set of geometries, with the line it must produce.
struct OrlexValidityCase
{
    const char* name;
    int geometries; // 0: a molecule of no group
    bool rxn;
    bool secondSwapped;
    int jobType;
    const char* text;
    // Picks the expected colour and weight; it has no effect when the text is empty.
    bool advice;
};

// GoogleTest finds this by argument type and prints the case's name in failure messages instead of
// the bytes of the struct.
void PrintTo(const OrlexValidityCase& c, std::ostream* out)
{
    *out << c.name;
}

class OrlexValidityLine : public OrlexActionsTest, public ::testing::WithParamInterface<OrlexValidityCase>
{
};

TEST_P(OrlexValidityLine, NamesWhatStopsTheJobWithoutTouchingTheButtons)
{
    const OrlexValidityCase& c = GetParam();
    Open(c.geometries, c.rxn, c.secondSwapped);
    QStringList enabledBefore;
    // The states are kept as words in a list, so a mismatch prints both lists and shows which
    // button changed.
    for (const char* name : { "submit", "quick_launch", "cancel", "edit", "retain", "setdef", "help" })
        enabledBefore << (m_dialog->ActionButton(name)->isEnabled() ? "on" : "off");
    Choose("jobtype", c.jobType);
    // Confirms that the choice reached the job data; otherwise an empty line could pass for the
    // wrong reason.
    ASSERT_EQ(Data()->m_jobType, c.jobType);

    auto* line = Control<QLabel>("orlex_status_bar");
    EXPECT_EQ(line->text(), QString::fromUtf8(c.text));
    QStringList enabledAfter;
    for (const char* name : { "submit", "quick_launch", "cancel", "edit", "retain", "setdef", "help" })
        enabledAfter << (m_dialog->ActionButton(name)->isEnabled() ? "on" : "off");
    EXPECT_EQ(enabledAfter, enabledBefore);
    // An empty line has no visible style, so colour and weight are left unchecked.
    if (line->text().isEmpty())
        return;
    EXPECT_EQ(line->palette().color(QPalette::Active, QPalette::WindowText),
        c.advice ? QColor(Qt::black) : QColor(Qt::red));
    // On the font scale used here 50 is normal and 75 is bold, so an error is bold as well as red.
    EXPECT_EQ(line->font().weight(), c.advice ? 50 : 75);
}

// The texts are compared in full, so line breaks and double spaces count.
const char OrlexPathText[] = "Invalid reaction coordinates for a Reaction Path job!\nUse the Atom List Editor to set "
                             "exactly one optimization flag to \"Rxn\".";
const char OrlexGridText[] = "Invalid reaction coordinates for a Reaction Grid job!\nUse the Atom List Editor to set "
                             "exactly two optimization flags to \"Rxn\".";
const char OrlexFewText[] = "Invalid Chain job!  Chain jobs require at least two input geometries.";
const char OrlexOrderText[] = "Invalid Chain job!  Atom list ordering must be the same for all input geometries!";
const char OrlexChainAdvice[] = "For Chain jobs, input geometries from the molecule group should be ordered "
                                "sequentially from \"reactants\" to \"products\".";
const char OrlexStrayRxnText[] = "One or more reaction coordinates are defined, invalidating this job type!\nUse the "
                                 "Atom List Editor to set exactly zero optimization flags to \"Rxn\".";

// The chain cases go through the checks in turn: no group or one geometry is too few, two
// geometries with different atom orders fail on the order, and two that match get only advice. A
// single "Rxn" flag satisfies the path job, falls short for the grid job and is one too many for
// the energy job. The names become parts of test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(OrlexDialog, OrlexValidityLine,
    ::testing::Values(OrlexValidityCase { "PathWithoutRxn", 0, false, false, 4, OrlexPathText, false },
        OrlexValidityCase { "PathWithRxn", 0, true, false, 4, "", false },
        OrlexValidityCase { "GridWithOneRxn", 0, true, false, 9, OrlexGridText, false },
        OrlexValidityCase { "ChainOfNoGroup", 0, false, false, 8, OrlexFewText, false },
        OrlexValidityCase { "ChainOfOneGeometry", 1, false, false, 8, OrlexFewText, false },
        OrlexValidityCase { "ChainInTwoAtomOrders", 2, false, true, 8, OrlexOrderText, false },
        OrlexValidityCase { "ChainOfTwoMatching", 2, false, false, 8, OrlexChainAdvice, true },
        OrlexValidityCase { "EnergyWithRxn", 0, true, false, 0, OrlexStrayRxnText, false },
        OrlexValidityCase { "Energy", 0, false, false, 0, "", false }),
    [](const ::testing::TestParamInfo<OrlexValidityCase>& info) { return std::string(info.param.name); });

// The same label serves errors and advice, so its style has to be set both ways. Two matching
// geometries without a "Rxn" flag give an error for job 4, advice for job 8 and nothing for job 0.
TEST_F(OrlexActionsTest, TheLineTurnsBlackAgainForAdviceAfterAnError)
{
    Open(2);
    Choose("jobtype", 4);
    auto* line = Control<QLabel>("orlex_status_bar");
    ASSERT_EQ(line->font().weight(), 75);
    Choose("jobtype", 8);
    EXPECT_EQ(line->text(), QString::fromUtf8(OrlexChainAdvice));
    EXPECT_EQ(line->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(line->font().weight(), 50);
    Choose("jobtype", 0);
    EXPECT_TRUE(line->text().isEmpty());
}

TEST_F(OrlexActionsTest, DefaultsLoadTheStoredDefaultsAndHelpAsksForTheSetupPage)
{
    Open(0);
    COrlexDialogData stored;
    // The stored model, 7, differs from the 3 chosen below, so the button's effect can be told
    // from the user's choice.
    stored.m_model = 7;
    stored.SaveRegData(true);
    Choose("model", 3);
    ASSERT_EQ(Data()->m_model, 3);
    QTest::mouseClick(m_dialog->ActionButton("setdef"), Qt::LeftButton);
    EXPECT_EQ(Data()->m_model, 7);
    // The list has to follow the data, not only the data change.
    EXPECT_EQ(Control<TComboBox>("model")->currentIndex(), 7);
    // The factory defaults again for the tests after this one.
    stored.SaveRegData(false);

    QTest::mouseClick(m_dialog->ActionButton("help"), Qt::LeftButton);
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("dialogs/orlexcalculationsetup"));
}

// In the preferences' defaults mode the scheme row acts on the dialog.
class OrlexSchemeRowTest : public OrlexActionsTest
{
protected:
    void SetUp() override
    {
        // Four parallel lists with one entry each describe a single scheme. Its title is three
        // spaces, which the first test needs in order to show that a blank title replaces nothing.
        ASSERT_TRUE(GlobalPersistentData()->SetOrlexSchemes({ QStringLiteral("Main_/_pm3 plain") },
            { QStringLiteral("pm3 1scf") }, { QStringLiteral("   ") }, { QString() }, false));
    }
    void TearDown() override
    {
        // The settings object is global and outlives the fixture, so the scheme is removed again
        // to keep it out of later tests.
        const QStringList none;
        GlobalPersistentData()->SetOrlexSchemes(none, none, none, none, false);
    }
    // Sends the signal that the scheme box gives for a chosen entry, with the entry's id: 0 is the
    // unnamed scheme and 2 the stored one.
    void Apply(int id) { emit m_dialog->SchemeBox()->ActivatedByIDSignal(id); }
    // Stored schemes start at id 2, so the entry after the last of them has the number of names
    // plus 2; with one name that is 3.
    static int MoreSchemesId() { return GlobalPersistentData()->GetOrlexSchemeNames(false).size() + 2; }
};

TEST_F(OrlexSchemeRowTest, AStoredSchemeKeepsChargeSpinAndABlankTitlesCurrentTitle)
{
    Open(0, false, false, true);
    Data()->m_charge = 1;
    Data()->m_spin1 = 1;
    Data()->m_title = QStringLiteral("Cation scan \u00e9tape");
    // The fields were written directly, so the dialog has to be told. The assertion after it
    // checks that this notice left the spin as set.
    Data()->EmitChanged();
    ASSERT_EQ(Data()->m_spin1, 1);
    Apply(2);
    // Model 7 comes from the scheme's keywords, while charge, spin and title are still those set
    // above.
    EXPECT_EQ(Data()->m_model, 7);
    EXPECT_EQ(Data()->m_charge, 1);
    EXPECT_EQ(Data()->m_spin1, 1);
    EXPECT_EQ(Data()->m_title, QStringLiteral("Cation scan \u00e9tape"));
    EXPECT_EQ(Data()->SchemeIndex(), 2);
    EXPECT_EQ(Control<TComboBox>("model")->currentIndex(), 7);
}

TEST_F(OrlexSchemeRowTest, TheUnnamedSchemeKeepsWhatNoKeywordCarries)
{
    // The "Rxn" flag is needed here: without it the path job would have no coordinate whose steps
    // could be edited.
    Open(0, true, false, true);
    Choose("jobtype", 4);
    ASSERT_TRUE(Data()->m_reactionPath.HasCoordinate());
    auto* editor = Control<CRCWidget>("rxnpath_widget");
    editor->NumStepsField()->setFocus();
    editor->NumStepsField()->selectAll();
    QTest::keyClicks(editor->NumStepsField(), QStringLiteral("4"));
    // Return confirms the typed number; the assertion after it makes sure that 4 is in the data
    // before the scheme is applied.
    QTest::keyClick(editor->NumStepsField(), Qt::Key_Return);
    ASSERT_EQ(Data()->m_reactionPath.NumSteps(), 4);
    Choose("model", 7);
    // The unnamed scheme must leave the job as it stands, including the 4 steps, which would be
    // lost if the job were rebuilt from keywords alone.
    Apply(0);
    EXPECT_EQ(Data()->m_jobType, 4);
    EXPECT_EQ(Data()->m_model, 7);
    EXPECT_EQ(Data()->m_reactionPath.NumSteps(), 4);
    EXPECT_EQ(Data()->SchemeIndex(), 0);
}

TEST_F(OrlexSchemeRowTest, MoreSchemesOpensOneEditorAndLeavesTheJob)
{
    Open(0, false, false, true);
    // The stored scheme would set model 7, so starting from another model makes an accidental use
    // of it visible.
    ASSERT_NE(Data()->m_model, 7);
    const int model = Data()->m_model;
    EXPECT_EQ(m_dialog->SchemeDialog(), nullptr);
    Apply(MoreSchemesId());
    CSchemeDialog* editor = m_dialog->SchemeDialog();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Orlex Calculation Schemes"));
    EXPECT_EQ(editor->EngineKind(), 2);
    // Counts how often the editor was asked to show. It reaches 2 after the second request, while
    // the pointer stays the same.
    EXPECT_EQ(editor->ShowRequests(), 1);
    EXPECT_EQ(Data()->m_model, model);
    // Asked again, the same editor comes back.
    Apply(MoreSchemesId());
    EXPECT_EQ(m_dialog->SchemeDialog(), editor);
    EXPECT_EQ(editor->ShowRequests(), 2);
    editor->close();
}

TEST_F(OrlexActionsTest, QuickLaunchCommitsAndClosesWithoutTheClosingSignal)
{
    Open(0);
    Choose("model", 7);
    // There must be an unsaved edit first; otherwise the saved model and the cleared flag below
    // would prove nothing.
    ASSERT_TRUE(m_manager->IsModified());
    // The spy is set up before the launch so that it would catch a signal sent while the dialog
    // closes.
    QSignalSpy closing(m_dialog.get(), &COrlexDialog::OrlexDialogClosing);
    m_dialog->quickSlot();
    EXPECT_EQ(closing.count(), 0);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    // The edit is now in the manager's saved data, and the modified flag is cleared with it.
    EXPECT_EQ(m_manager->SavedData()->m_model, 7);
    EXPECT_FALSE(m_manager->IsModified());
}

TEST_F(OrlexActionsTest, QuickLaunchOfAJobThatCannotRunKeepsTheDialogAndTheEdits)
{
    Open(0);
    Choose("model", 7);
    // A lone molecule without a "Rxn" flag cannot run job 4, so the launch has to be refused.
    Choose("jobtype", 4);
    m_dialog->quickSlot();
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(m_manager->IsModified());
    // The model edit is still pending: the refusal neither saves it nor throws it away.
    EXPECT_NE(m_manager->SavedData()->m_model, 7);
}

} // namespace
