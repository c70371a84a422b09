// The save-molecule dialog (type and name of the choice, the filter that the
// type selects, the caption, the panel's boxes) and the save-image panel's
// enlargement factor.

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/savefilehook.h"
#include "dialogs/common/savemoleculedialog.h"
#include "dialogs/images/saveimagehook.h"
#include "testsupport.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/combobox.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::ScopedModalAnswers;

// Runs one dialog of type Hook: act plays the user, then the run ends with
// answer; other questions on the way are closed.
template <class Hook>
class DialogPlayer
{
public:
    // The hook is active from construction on, so a player must be built before the dialog runs.
    // The hook keeps a pointer to this object, which therefore has to stay in place until the run
    // is over.
    DialogPlayer(std::function<void(Hook&)> act, int answer)
        : m_act(std::move(act)), m_answer(answer)
    {
        SetModalAnswerHook([this](QDialog& shown) {
            auto* hook = qobject_cast<Hook*>(&shown);
            // Dialogs of another type are closed with 0 and leave count and caption alone.
            if (!hook)
                return 0;
            ++m_runs;
            // Taken while the dialog is open and overwritten by each run, so one player can serve
            // several runs and report the latest caption.
            m_caption = hook->windowTitle();
            m_act(*hook);
            return m_answer;
        });
    }
    int Runs() const { return m_runs; }
    QString Caption() const { return m_caption; }

private:
    // As the first member it is set up before the constructor's body installs the hook.
    ScopedModalAnswers m_restoreOnExit;
    std::function<void(Hook&)> m_act;
    int m_answer;
    int m_runs = 0;
    QString m_caption;
};

class SaveMoleculeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    // The temporary directory is removed when m_dir is destroyed, after this step, so by then it
    // is no longer the current one.
    void TearDown() override { QDir::setCurrent(m_previous); }

    QTemporaryDir m_dir;
    QString m_previous;
};

// Takes the common base class, because the save-molecule and the save-image dialog both name their
// type box "save_as".
TComboBox* SaveAs(QFileDialog& hook)
{
    return hook.findChild<TComboBox*>(QStringLiteral("save_as"));
}

// A typed name, the filter and "Save as" position chosen, and the name and
// type saved.
struct SaveNameCase
{
    const char* typed;
    const char* filter;
    // Position in the "Save as" box, where 0 is "Auto"; it is not the file type.
    int saveAs;
    const char* saved;
    int fileType;
};

class SaveNameTest : public SaveMoleculeTest, public ::testing::WithParamInterface<SaveNameCase>
{
};

TEST_P(SaveNameTest, NameAndTypeFollowExtensionSaveAsAndFilter)
{
    const SaveNameCase& c = GetParam();
    CSaveMoleculeDialog dialog;
    DialogPlayer<CSaveFileHook> player([&](CSaveFileHook& hook) {
        hook.selectNameFilter(QLatin1String(c.filter));
        SaveAs(hook)->setCurrentIndex(c.saveAs);
        hook.selectFile(QLatin1String(c.typed));
    }, QDialog::Accepted);
    ASSERT_TRUE(dialog.Exec(true));
    // The dialog returns a full path, while the cases list only the name within the temporary
    // directory.
    EXPECT_EQ(dialog.FileName(), m_dir.filePath(QLatin1String(c.saved)));
    EXPECT_EQ(dialog.FileType(), c.fileType);
}

// On "Auto" a typed extension decides, and without one the filter gives both type and extension:
// "mol" under the Mol2 filter becomes mol.mol2 with type 20. An explicit position overrides both,
// adding an extension only when there is none: position 3 turns "mol" into mol.mol2, while
// position 2 keeps the name x.pdb and still gives type 19.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveNameTest,
    ::testing::Values(SaveNameCase{"mol", "Sybyl Mol2 Files (*.mol2 *.ml2)", 0, "mol.mol2", 20},
                      SaveNameCase{"mol", "All Files (*.*)", 0, "mol", 0},
                      SaveNameCase{"mol", "Korvane Input Files (*.kjf *.com)", 0, "mol.kjf", 5},
                      SaveNameCase{"mol", "MDL Files (*.mol *.rxn *.sdf)", 0, "mol.mol", 19},
                      SaveNameCase{"mol", "PDB Files (*.pdb *.pdb1)", 0, "mol.pdb", 11},
                      // An extension decides on "Auto", whatever the filter; a log cannot be written.
                      SaveNameCase{"run.log", "Korvane Input Files (*.kjf *.com)", 0, "run.log", 6},
                      SaveNameCase{"x.pdb", "Sybyl Mol2 Files (*.mol2 *.ml2)", 0, "x.pdb", 11},
                      // An explicit "Save as" gives its type whatever the extension.
                      SaveNameCase{"x.pdb", "All Files (*.*)", 2, "x.pdb", 19},
                      SaveNameCase{"mol", "All Files (*.*)", 3, "mol.mol2", 20},
                      SaveNameCase{"mol", "All Files (*.*)", 1, "mol.kjf", 5}));

TEST_F(SaveMoleculeTest, CancelGivesNoNameAndType0)
{
    CSaveMoleculeDialog dialog;
    // A name is entered and then the run is cancelled, so the empty name below shows that the
    // entry is discarded.
    DialogPlayer<CSaveFileHook> player([](CSaveFileHook& hook) { hook.selectFile(QStringLiteral("a")); }, 0);
    EXPECT_FALSE(dialog.Exec(true));
    EXPECT_EQ(player.Runs(), 1);
    EXPECT_EQ(dialog.FileName(), QString());
    EXPECT_EQ(dialog.FileType(), 0);
}

// A type given before the dialog runs, and the filter it preselects.
struct TypeFilterCase
{
    int fileType;
    const char* filter;
};

class SaveTypeFilterTest : public SaveMoleculeTest, public ::testing::WithParamInterface<TypeFilterCase>
{
};

TEST_P(SaveTypeFilterTest, GivenTypeSelectsTheFilter)
{
    CSaveMoleculeDialog dialog;
    // The type must be given before Exec, since it is the filter shown at the start that depends
    // on it.
    dialog.SetFileType(GetParam().fileType);
    QString preselected;
    DialogPlayer<CSaveFileHook> player([&](CSaveFileHook& hook) { preselected = hook.selectedNameFilter(); }, 0);
    dialog.Exec(true);
    EXPECT_EQ(preselected, QLatin1String(GetParam().filter));
}

// Type 0 means that none was given and falls back to the input filter. Type 6 has no filter of its
// own among those for saving, so it shows all files.
INSTANTIATE_TEST_SUITE_P(Types, SaveTypeFilterTest,
                         ::testing::Values(TypeFilterCase{0, "Korvane Input Files (*.kjf *.com)"},
                                           TypeFilterCase{5, "Korvane Input Files (*.kjf *.com)"},
                                           TypeFilterCase{19, "MDL Files (*.mol *.rxn *.sdf)"},
                                           TypeFilterCase{20, "Sybyl Mol2 Files (*.mol2 *.ml2)"},
                                           TypeFilterCase{11, "PDB Files (*.pdb *.pdb1)"},
                                           TypeFilterCase{6, "All Files (*.*)"}));

TEST_F(SaveMoleculeTest, CaptionIsTheCallersOrSaveFileWithoutAViewPrefix)
{
    CSaveMoleculeDialog dialog;
    // One player covers both runs; Caption is checked after each, before the next overwrites it.
    DialogPlayer<CSaveFileHook> player([](CSaveFileHook&) {}, 0);
    dialog.Exec(true);
    EXPECT_EQ(player.Caption(), QStringLiteral("Save File"));
    dialog.Exec(true, QStringLiteral("Save Korvane Input File"));
    EXPECT_EQ(player.Caption(), QStringLiteral("Save Korvane Input File"));
}

TEST_F(SaveMoleculeTest, ProposedNameIsShownInUnicodeInTheCurrentDirectoryUntilTheFileExists)
{
    // The name holds characters outside ASCII, so any detour through an 8-bit encoding would show
    // up as a difference. The file itself is not created by the test.
    const QString proposed = m_dir.filePath(QStringLiteral("Ç–αβ.kjf"));
    CSaveMoleculeDialog dialog;
    dialog.SetInitialFile(proposed);
    QStringList selected;
    DialogPlayer<CSaveFileHook> player([&](CSaveFileHook& hook) { selected = hook.selectedFiles(); },
                                       QDialog::Accepted);
    ASSERT_TRUE(dialog.Exec(true));
    // Unlike the open dialog, this one keeps the extension of the proposed name, and .kjf then
    // gives type 5.
    EXPECT_EQ(selected, QStringList{proposed});
    EXPECT_EQ(dialog.FileName(), proposed);
    EXPECT_EQ(dialog.FileType(), 5);
}

TEST_F(SaveMoleculeTest, BoxesStartAsGivenAndAreKeptFromTheRun)
{
    CSaveMoleculeDialog dialog;
    dialog.SetExtraInputAvailable(false);
    dialog.SetNewMoleculeGroup(true);
    // All three start opposite to what is expected, so the checks depend on the values read from
    // the shown boxes.
    bool appendEnabled = true;
    bool groupEnabled = true;
    bool groupChecked = false;
    DialogPlayer<CSaveFileHook> player([&](CSaveFileHook& hook) {
        appendEnabled = hook.findChild<QCheckBox*>(QStringLiteral("append_extra_input"))->isEnabled();
        auto* group = hook.findChild<QCheckBox*>(QStringLiteral("new_molecule_group"));
        groupEnabled = group->isEnabled();
        groupChecked = group->isChecked();
        hook.findChild<QCheckBox*>(QStringLiteral("write_cartesians"))->setChecked(false);
        hook.selectFile(QStringLiteral("x.kjf"));
    }, QDialog::Accepted);
    ASSERT_TRUE(dialog.Exec(false));
    EXPECT_FALSE(appendEnabled);
    EXPECT_FALSE(groupEnabled);
    // Disabled does not mean cleared: the box shows the value given beforehand, and the same value
    // comes back after the run.
    EXPECT_TRUE(groupChecked);
    EXPECT_FALSE(dialog.WriteCartesians());
    EXPECT_TRUE(dialog.NewMoleculeGroup());
}

// A "Save as" position, and whether a click can then clear "Write Cartesians".
struct CartesianCase
{
    int saveAs;
    bool clearable;
};

// No directory is needed here, because the dialog is only built and its boxes are used directly,
// without a run.
class WriteCartesiansTest : public ::testing::TestWithParam<CartesianCase>
{
};

TEST_P(WriteCartesiansTest, Mol2AndPdbKeepCartesiansChecked)
{
    CSaveFileHook hook;
    auto* box = hook.findChild<QCheckBox*>(QStringLiteral("write_cartesians"));
    // Cleared first, so the check mark seen after the switch to PDB must come from the switch
    // itself.
    box->setChecked(false);
    SaveAs(hook)->setCurrentIndex(CSaveFileHook::SavePDB);
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_TRUE(box->isChecked());

    // Each case starts from PDB with the box checked, so this also tests that leaving PDB gives
    // the box back to the user.
    SaveAs(hook)->setCurrentIndex(GetParam().saveAs);
    box->click();
    // With "Auto" the click clears the box; with Mol2 it springs back to checked. The second click
    // therefore ends with a checked box in each case.
    EXPECT_EQ(box->isChecked(), !GetParam().clearable);
    // A cleared box checks again on a click.
    box->click();
    EXPECT_TRUE(box->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Positions, WriteCartesiansTest,
                         ::testing::Values(CartesianCase{CSaveFileHook::SaveAuto, true},
                                           CartesianCase{CSaveFileHook::SaveInput, true},
                                           CartesianCase{CSaveFileHook::SaveMDL, true},
                                           CartesianCase{CSaveFileHook::SaveMol2, false},
                                           CartesianCase{CSaveFileHook::SavePDB, false}));

// The image dialog: the text typed into the enlargement field, with or
// without "Vector Image File", and the factor and text that result.
struct FactorCase
{
    bool vector;
    const char* typed;
    int factor;
    const char* shown;
};

class EnlargementTest : public ::testing::TestWithParam<FactorCase>
{
};

TEST_P(EnlargementTest, FactorFollowsTheFieldAndVectorImagesHoldIt)
{
    const FactorCase& c = GetParam();
    int factor = 0;
    QString shown;
    // Filters are passed as pairs of a description and a pattern; the pattern half is what
    // ReportedPattern gives back at the end.
    const QString filters = JoinFilterPairs({QStringLiteral("PNG Files (*.png)"), QStringLiteral("*.png")});
    DialogPlayer<CSaveImageHook> player([&](CSaveImageHook& hook) {
        auto* field = hook.findChild<QLineEdit*>(QStringLiteral("enlargement"));
        // The field starts with the factor 3 passed to GetSaveImageFileName below.
        EXPECT_EQ(field->text(), QStringLiteral("3"));
        if (c.vector)
            SaveAs(hook)->setCurrentIndex(CSaveImageHook::SaveVector);
        // Typed after the switch to a vector image, so those cases show that the field does not
        // accept a new factor from then on.
        field->setText(QLatin1String(c.typed));
        factor = hook.Factor();
        // Read after Factor(), so the text checked is the one the field shows once its content has
        // been evaluated.
        shown = field->text();
        hook.selectFile(QStringLiteral("picture.png"));
    }, QDialog::Accepted);
    CSaveImageHook hook;
    QTemporaryDir dir;
    const QString name = hook.GetSaveImageFileName(QStringLiteral("Save Image"), filters, 1, QString(), dir.path(),
                                                   3, false, true);
    EXPECT_EQ(name, QDir(dir.path()).filePath(QStringLiteral("picture.png")));
    EXPECT_EQ(factor, c.factor);
    EXPECT_EQ(shown, QLatin1String(c.shown));
    // The factor must still be available from the hook once the dialog has closed, because the
    // caller asks for it only then.
    EXPECT_EQ(hook.Factor(), c.factor);
    EXPECT_TRUE(hook.WhiteBackground());
    EXPECT_EQ(hook.ReportedPattern(), QStringLiteral("*.png"));
    // Filter indices count from 1, so the only filter has index 1.
    EXPECT_EQ(hook.FilterIndex(), 1);
}

// Text that is no positive number, such as "0", "-2", "two" or nothing, falls back to the starting
// factor 3 in both value and field. For a vector image the factor is 1 whatever is typed, so "4"
// ends as 1.
INSTANTIATE_TEST_SUITE_P(Texts, EnlargementTest,
                         ::testing::Values(FactorCase{false, "5", 5, "5"}, FactorCase{false, "0", 3, "3"},
                                           FactorCase{false, "-2", 3, "3"}, FactorCase{false, "two", 3, "3"},
                                           FactorCase{false, "", 3, "3"}, FactorCase{true, "4", 1, "1"},
                                           FactorCase{true, "abc", 1, "1"}, FactorCase{true, "1", 1, "1"}));

} // namespace
