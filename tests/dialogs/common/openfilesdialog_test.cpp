// The "Open Files" dialog: the filter it preselects, the targets it offers,
// the completion of typed names, the file type of the choice, the option
// flags taken from the options dialog and stored in the settings.

#include "dialogs/common/openfilesdialog.h"
#include "dialogs/common/openfileshook.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/appregistry.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/combobox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::ScopedModalAnswers;

// Runs tests in an empty directory of their own, with no active molecule and
// the type of the last opened file as at program start.
class OpenFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The working directory belongs to the whole process, so it is remembered here and put
        // back in TearDown.
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        // This global outlives each dialog and decides the filter the next one preselects. Type 5
        // stands for the input files, so the tests do not depend on which ran before.
        LastOpenedFileType = 5;
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        // Options stored by an earlier test would otherwise set the starting flags of each new
        // dialog.
        GlobalAppRegistry()->DeleteGroupValue(QStringLiteral("General Preferences"),
                                              QStringLiteral("File Open Options"));
    }
    void TearDown() override
    {
        // Tests make local molecules active, and the global view control must not go on pointing
        // to one of them after the test.
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        // The directory is left before m_dir is destroyed and removes it; some platforms refuse to
        // delete the current directory of a process.
        QDir::setCurrent(m_previous);
    }

    QString PathOf(const QString& name) const { return m_dir.filePath(name); }
    // Makes an empty file, which is closed when the local QFile goes out of scope. The tests need
    // only its name and existence.
    void Touch(const QString& name) const
    {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // One run of the dialog: act plays the user on the open dialog, then the
    // run ends with answer (1 chooses, 0 cancels). Other questions asked on
    // the way (the first use of the settings may ask some) are closed.
    // Returns Exec's result.
    bool Run(COpenFilesDialog& dialog, const std::function<void(COpenFilesHook&)>& act, int answer = 1)
    {
        // The hook set below refers to locals of this function, so it must not stay installed once
        // Run returns.
        ScopedModalAnswers restoreOnExit;
        int runs = 0;
        SetModalAnswerHook([&](QDialog& shown) {
            // Only the open dialog is handed to act. Any other modal dialog gets 0, which closes
            // it without counting as a run.
            auto* hook = qobject_cast<COpenFilesHook*>(&shown);
            if (!hook)
                return 0;
            ++runs;
            act(*hook);
            return answer;
        });
        const bool chosen = dialog.Exec();
        // One run means that act was called once. With none, the values a test collects in act
        // would still be their initial ones.
        EXPECT_EQ(runs, 1);
        return chosen;
    }

    QTemporaryDir m_dir;
    QString m_previous;
};

// Finds a box by its object name, so the tests do not depend on the layout of the panel. findChild
// gives null when no child has that name and type.
TComboBox* Combo(COpenFilesHook& hook, const char* name)
{
    return hook.findChild<TComboBox*>(QLatin1String(name));
}

// Texts in the order shown, so that a test can compare the whole offer, including its order, in
// one check.
QStringList Items(TComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

TEST_F(OpenFilesTest, FirstOpenPreselectsInputFilesAndAPdbFilePreselectsPdbNext)
{
    Touch(QStringLiteral("crambin.pdb"));
    COpenFilesDialog dialog;
    QString preselected;
    ASSERT_TRUE(Run(dialog, [&](COpenFilesHook& hook) {
        // Read before a file is chosen, so it is the dialog's own preselection and not a reaction
        // to the choice.
        preselected = hook.selectedNameFilter();
        hook.selectFile(QStringLiteral("crambin.pdb"));
    }));
    EXPECT_EQ(preselected, QStringLiteral("Korvane Input Files (*.kjf *.com)"));
    EXPECT_EQ(dialog.SelectedFiles(), QStringList{PathOf(QStringLiteral("crambin.pdb"))});
    // The type comes from the extension of the chosen file, although the filter still stood on
    // input files: .pdb gives 11.
    EXPECT_EQ(LastOpenedFileType, 11);

    // The second run on the same dialog is cancelled, as only the filter that follows from type 11
    // is of interest.
    Run(dialog, [&](COpenFilesHook& hook) { preselected = hook.selectedNameFilter(); }, 0);
    EXPECT_EQ(preselected, QStringLiteral("PDB Files (*.pdb *.pdb1)"));
}

TEST_F(OpenFilesTest, CancelReturnsFalseAndKeepsTheChoices)
{
    COpenFilesDialog dialog;
    // A name is entered before cancelling, so the zeros below show that the entry left no trace in
    // the dialog.
    EXPECT_FALSE(Run(dialog, [](COpenFilesHook& hook) { hook.selectFile(QStringLiteral("abc")); }, 0));
    EXPECT_EQ(dialog.TargetIndex(), 0);
    EXPECT_EQ(dialog.FileType(), 0);
}

TEST_F(OpenFilesTest, TargetsWithoutActiveMoleculeAndRememberedTargetsMovedToOfferedOnes)
{
    COpenFilesDialog dialog;
    CMolecule molecule;
    // The active molecule must be set before the run, because the targets offered depend on it.
    GlobalViewCtrl()->SetActiveMolecule(&molecule);
    QStringList offered;
    Run(dialog, [&](COpenFilesHook& hook) {
        offered = Items(Combo(hook, "target"));
        Combo(hook, "target")->setCurrentIndex(3);
        hook.selectFile(QStringLiteral("a.kjf"));
    });
    EXPECT_EQ(offered.size(), 5);
    // With an active molecule all five targets are offered and the position in the box equals the
    // target index.
    EXPECT_EQ(dialog.TargetIndex(), 3);

    // Remembered 3 ("add to active molecule group") shows as 0 without an active molecule.
    GlobalViewCtrl()->SetActiveMolecule(nullptr);
    // An impossible position, so the check below cannot pass on a value left over from before.
    int shown = -1;
    Run(dialog, [&](COpenFilesHook& hook) {
        offered = Items(Combo(hook, "target"));
        shown = Combo(hook, "target")->currentIndex();
        hook.selectFile(QStringLiteral("a.kjf"));
    });
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Separate new molecule group for each file"),
                                    QStringLiteral("Single new molecule group for all files"),
                                    QStringLiteral("Single new molecule for all files")}));
    EXPECT_EQ(shown, 0);
    // Accepting the run stores the target actually shown, so the remembered 3 is now replaced by
    // 0.
    EXPECT_EQ(dialog.TargetIndex(), 0);

    // Remembered 2 ("append to active molecule") shows as 4, the third item.
    GlobalViewCtrl()->SetActiveMolecule(&molecule);
    Run(dialog, [&](COpenFilesHook& hook) {
        Combo(hook, "target")->setCurrentIndex(2);
        hook.selectFile(QStringLiteral("a.kjf"));
    });
    EXPECT_EQ(dialog.TargetIndex(), 2);
    GlobalViewCtrl()->SetActiveMolecule(nullptr);
    Run(dialog, [&](COpenFilesHook& hook) {
        shown = Combo(hook, "target")->currentIndex();
        hook.selectFile(QStringLiteral("a.kjf"));
    });
    EXPECT_EQ(shown, 2);
    // TargetIndex is a fixed number for the target, not the position in the box. Without an active
    // molecule the positions 0, 1 and 2 stand for the targets 0, 1 and 4, so the third item reads
    // back as 4.
    EXPECT_EQ(dialog.TargetIndex(), 4);
}

TEST_F(OpenFilesTest, AppendIsNotOfferedWhileAToolModifiesTheActiveMolecule)
{
    COpenFilesDialog dialog;
    CMolecule molecule;
    // Marks the molecule as being changed by a tool. Only appending to it is then withdrawn;
    // adding to its group remains on offer.
    molecule.SetModifying(true, false, false);
    GlobalViewCtrl()->SetActiveMolecule(&molecule);
    QStringList offered;
    Run(dialog, [&](COpenFilesHook& hook) { offered = Items(Combo(hook, "target")); }, 0);
    EXPECT_FALSE(offered.contains(QStringLiteral("Append all files to active molecule")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Add all files to active molecule group")));
    // The mark is taken back before the local molecule is destroyed at the end of the test.
    molecule.SetModifying(false, false, false);
}

TEST_F(OpenFilesTest, OpenAsStartsAtAutoWhileTargetAndBoxKeepTheLastChoice)
{
    COpenFilesDialog dialog;
    Run(dialog, [&](COpenFilesHook& hook) {
        // Positions in "Open as" are not file types: position 6 comes back as type 11, the one PDB
        // files have.
        Combo(hook, "open_as")->setCurrentIndex(6);
        Combo(hook, "target")->setCurrentIndex(1);
        hook.findChild<QCheckBox*>(QStringLiteral("read_intermediate"))->setChecked(true);
        hook.selectFile(QStringLiteral("abc"));
    });
    EXPECT_EQ(dialog.FileType(), 11);
    EXPECT_TRUE(dialog.ReadIntermediate());
    // The box for intermediate structures also travels in the options as bit 0x1, so both ways of
    // asking must agree.
    EXPECT_EQ(dialog.OpenInfo().Flags() & 0x1, 0x1);

    // The starting values differ from those expected, so a run that reads nothing fails the
    // checks.
    int openAs = -1;
    int target = -1;
    bool box = false;
    // The second run changes nothing and is cancelled; it only looks at what the first one left.
    // "Open as" is back at position 0, while target and box are as they were chosen.
    Run(dialog, [&](COpenFilesHook& hook) {
        openAs = Combo(hook, "open_as")->currentIndex();
        target = Combo(hook, "target")->currentIndex();
        box = hook.findChild<QCheckBox*>(QStringLiteral("read_intermediate"))->isChecked();
    }, 0);
    EXPECT_EQ(openAs, 0);
    EXPECT_EQ(target, 1);
    EXPECT_TRUE(box);
}

// A typed name without extension, the filter chosen, the files that exist,
// and the file it opens.
struct CompletionCase
{
    const char* filter;
    std::vector<const char*> existing;
    const char* opened;
    // The value LastOpenedFileType must have after the run, which is also what the next dialog
    // would preselect from.
    int lastOpenedType;
};

class OpenCompletionTest : public OpenFilesTest, public ::testing::WithParamInterface<CompletionCase>
{
};

TEST_P(OpenCompletionTest, TypedNameIsCompletedByTheChosenFilter)
{
    const CompletionCase& c = GetParam();
    // The files have to exist before the dialog runs, since completion depends on what is found in
    // the directory.
    for (const char* name : c.existing)
        Touch(QLatin1String(name));
    COpenFilesDialog dialog;
    ASSERT_TRUE(Run(dialog, [&](COpenFilesHook& hook) {
        hook.selectNameFilter(QLatin1String(c.filter));
        hook.selectFile(QStringLiteral("abc"));
    }));
    EXPECT_EQ(dialog.SelectedFiles(), QStringList{PathOf(QLatin1String(c.opened))});
    EXPECT_EQ(LastOpenedFileType, c.lastOpenedType);
}

// Extensions are tried in the filter's order, so with both files present abc.kjf wins over
// abc.com. When nothing matches, the PDB and Mol2 filters still add their first extension, but the
// input filter leaves "abc" as typed. "All Files" completes nothing even though abc.kjf exists,
// and gives type 0.
INSTANTIATE_TEST_SUITE_P(
    Names, OpenCompletionTest,
    ::testing::Values(
        CompletionCase{"Korvane Input Files (*.kjf *.com)", {"abc.kjf", "abc.com"}, "abc.kjf", 5},
        CompletionCase{"Korvane Input Files (*.kjf *.com)", {"abc.com"}, "abc.com", 5},
        CompletionCase{"Korvane Input Files (*.kjf *.com)", {}, "abc", 5},
        CompletionCase{"Korvane Output Files (*.out *.log)", {"abc.log"}, "abc.log", 6},
        CompletionCase{"Korvane Formatted Checkpoint Files (*.fch*)", {"abc.fchk"}, "abc.fchk", 8},
        CompletionCase{"PDB Files (*.pdb *.pdb1)", {}, "abc.pdb", 11},
        CompletionCase{"PDB Files (*.pdb *.pdb1)", {"abc.pdb"}, "abc.pdb", 11},
        CompletionCase{"Sybyl Mol2 Files (*.mol2 *.ml2)", {}, "abc.mol2", 20},
        CompletionCase{"All Files (*.*)", {"abc.kjf"}, "abc", 0}));

// The filter chosen with "Open as" on "Auto", and the type it stands for.
struct AutoTypeCase
{
    const char* filter;
    int fileType;
};

class OpenAutoTypeTest : public OpenFilesTest, public ::testing::WithParamInterface<AutoTypeCase>
{
};

TEST_P(OpenAutoTypeTest, AutoTakesTheTypeOfTheFilter)
{
    COpenFilesDialog dialog;
    ASSERT_TRUE(Run(dialog, [&](COpenFilesHook& hook) {
        hook.selectNameFilter(QLatin1String(GetParam().filter));
        // The extension .dat belongs to none of the filters tried, so the type can only come from
        // the filter.
        hook.selectFile(QStringLiteral("x.dat"));
    }));
    EXPECT_EQ(dialog.FileType(), GetParam().fileType);
}

// "Open as" is left untouched and so stands on "Auto". The filter for all files names no type,
// which is reported as 0.
INSTANTIATE_TEST_SUITE_P(Filters, OpenAutoTypeTest,
                         ::testing::Values(AutoTypeCase{"Korvane Input Files (*.kjf *.com)", 5},
                                           AutoTypeCase{"Korvane Output Files (*.out *.log)", 6},
                                           AutoTypeCase{"Korvane Formatted Checkpoint Files (*.fch*)", 8},
                                           AutoTypeCase{"Korvane Checkpoint Files (*.chk)", 7},
                                           AutoTypeCase{"Cube Files (*.cub*)", 9},
                                           AutoTypeCase{"PDB Files (*.pdb *.pdb1)", 11},
                                           AutoTypeCase{"MDL Files (*.mol *.rxn *.sdf)", 19},
                                           AutoTypeCase{"Sybyl Mol2 Files (*.mol2 *.ml2)", 20},
                                           AutoTypeCase{"Crystallographic Information Files (*.cif)", 21},
                                           AutoTypeCase{"All Files (*.*)", 0}));

// With the filter on input files, a full path typed to an existing file of
// another type, in another directory, turns Open on; clicking it opens that
// file, whose own type the loader takes from its name.
TEST_F(OpenFilesTest, ATypedPathToAFileTheFilterHidesOpensIt)
{
    QTemporaryDir other;
    const QString pdb = other.filePath(QStringLiteral("crambin.pdb"));
    {
        // The inner block closes the file before the dialog looks for it.
        QFile file(pdb);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    COpenFilesDialog dialog;
    // Each flag starts opposite to what is expected. If an assertion leaves the lambda early, the
    // checks after the run fail instead of passing on defaults.
    bool enabledBefore = true, enabledAfter = false, accepted = false;
    ASSERT_TRUE(Run(dialog, [&](COpenFilesHook& hook) {
        EXPECT_EQ(hook.selectedNameFilter(), QStringLiteral("Korvane Input Files (*.kjf *.com)"));
        // These are the object names QFileDialog gives its own widgets. They exist only in Qt's
        // widget version of the dialog, not in a native one, hence the null checks.
        auto* name = hook.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = hook.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(buttons, nullptr);
        QPushButton* open = buttons->button(QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        enabledBefore = open->isEnabled();
        // Typed as a user types: into the focused name field of the shown
        // dialog.
        hook.show();
        hook.activateWindow();
        // Keyboard focus takes effect only in an active window, and activation can arrive later
        // than the request, so the typing waits for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&hook));
        name->setFocus();
        // Key by key, so that the dialog reacts to each change of the text as it would for a user;
        // that reaction is what enables the Open button.
        QTest::keyClicks(name, pdb);
        enabledAfter = open->isEnabled();
        QTest::mouseClick(open, Qt::LeftButton);
        // Read right after the click and before the hook returns its answer, so it shows that the
        // button accepted the dialog, not the answer of the test.
        accepted = hook.result() == QDialog::Accepted;
    }));
    EXPECT_FALSE(enabledBefore) << "nothing typed yet";
    EXPECT_TRUE(enabledAfter);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(dialog.SelectedFiles(), QStringList{pdb});
    // The file's own extension decides here too: the filter for input files stands for 5, yet
    // crambin.pdb gives 11.
    EXPECT_EQ(LastOpenedFileType, 11);
}

TEST_F(OpenFilesTest, SeveralFilesComeBackAsFullPaths)
{
    Touch(QStringLiteral("a.pdb"));
    Touch(QStringLiteral("b.mol2"));
    COpenFilesDialog dialog;
    ASSERT_TRUE(Run(dialog, [&](COpenFilesHook& hook) {
        // Several names go into the field as QFileDialog writes them, each in quotes and separated
        // by a space.
        hook.selectFile(QStringLiteral("\"a.pdb\" \"b.mol2\""));
    }));
    EXPECT_EQ(dialog.SelectedFiles(),
              (QStringList{PathOf(QStringLiteral("a.pdb")), PathOf(QStringLiteral("b.mol2"))}));
    // With files of different types the last one counts: a.pdb would give 11, b.mol2 gives 20.
    EXPECT_EQ(LastOpenedFileType, 20);
}

TEST_F(OpenFilesTest, InitialFileStartsTheDialogInItsDirectoryWithoutExtension)
{
    QTemporaryDir other;
    QFile file(other.filePath(QStringLiteral("benzene.kjf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Closed by hand, because the QFile stays in scope for its name while the dialog runs.
    file.close();
    COpenFilesDialog dialog;
    dialog.SetInitialFile(file.fileName());
    QString directory;
    QStringList selected;
    Run(dialog, [&](COpenFilesHook& hook) {
        directory = hook.directory().absolutePath();
        selected = hook.selectedFiles();
    }, 0);
    EXPECT_EQ(directory, QDir(other.path()).absolutePath());
    // The extension is dropped from the proposed name, so benzene.kjf appears as "benzene" and the
    // filter can complete it again.
    EXPECT_EQ(selected, QStringList{QDir(other.path()).filePath(QStringLiteral("benzene"))});

    // A file that does not exist is dropped: the current directory, no name.
    dialog.SetInitialFile(other.filePath(QStringLiteral("missing.kjf")));
    // The same dialog was in the other directory a moment ago, so this also shows that the earlier
    // place is not kept when the new initial file is missing.
    Run(dialog, [&](COpenFilesHook& hook) { directory = hook.directory().absolutePath(); }, 0);
    EXPECT_EQ(directory, QDir(m_dir.path()).absolutePath());
}

// How the options dialog is left before files are chosen.
enum class OptionsEnd { LeftOpen, Cancelled, Accepted };

class OpenOptionsFlowTest : public OpenFilesTest, public ::testing::WithParamInterface<OptionsEnd>
{
};

TEST_P(OpenOptionsFlowTest, FilesOpenWithTheOptionsLastAcceptedOrStillShown)
{
    COpenFilesDialog dialog;
    ASSERT_TRUE(Run(dialog, [&](COpenFilesHook& hook) {
        hook.ShowOptions();
        CFileOpenOptionsDialog* options = hook.OptionsDialog();
        ASSERT_NE(options, nullptr);
        EXPECT_TRUE(options->isVisible());
        // The options window must not be modal, or the open dialog could not be used while it is
        // still shown.
        EXPECT_FALSE(options->isModal());
        // Skip waters, with the user's way of leaving.
        options->SetOpenInfo(CFileOpenInfo(QString(), 0, 0));
        // The box is found by its visible text, so a changed label makes the accepted and
        // left-open cases fail with flags of 0.
        for (QCheckBox* box : options->findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("Skip Water Molecules (HOH,WAT,H2O)"))
                box->setChecked(true);
        if (GetParam() == OptionsEnd::Cancelled)
            options->CancelSlot();
        if (GetParam() == OptionsEnd::Accepted)
            options->OkaySlot();
        // A second press shows the same dialog again.
        hook.ShowOptions();
        EXPECT_EQ(hook.OptionsDialog(), options);
        // ShowOptions has just made the window visible again. It is hidden for the two finished
        // cases, because options still shown when files are chosen count as chosen too, and that
        // is the LeftOpen case.
        if (GetParam() != OptionsEnd::LeftOpen)
            options->hide();
        hook.selectFile(QStringLiteral("x.pdb"));
    }));
    // 0x40 is the bit of the water box. Cancelling drops it again and leaves the 0 set at the
    // start.
    EXPECT_EQ(dialog.OpenInfo().Flags(), GetParam() == OptionsEnd::Cancelled ? 0 : 0x40);
}

INSTANTIATE_TEST_SUITE_P(Ends, OpenOptionsFlowTest,
                         ::testing::Values(OptionsEnd::LeftOpen, OptionsEnd::Cancelled, OptionsEnd::Accepted));

TEST_F(OpenFilesTest, OptionsAreStoredOnlyWhenRememberIsChecked)
{
    const QString group = QStringLiteral("General Preferences");
    const QString value = QStringLiteral("File Open Options");
    COpenFilesDialog dialog;
    // Sets the flags in the options window and leaves it open, so they are taken over when the
    // file is chosen, without pressing its Ok.
    auto chooseWithOptions = [&](int flags) {
        return Run(dialog, [&](COpenFilesHook& hook) {
            hook.ShowOptions();
            hook.OptionsDialog()->SetOpenInfo(CFileOpenInfo(QString(), 0, flags));
            hook.selectFile(QStringLiteral("x.pdb"));
        });
    };
    // 0x40 lacks the remember bit 0x200, so SaveOptions must write nothing. SetUp has removed any
    // earlier value, which makes the failed read below meaningful.
    ASSERT_TRUE(chooseWithOptions(0x40));
    dialog.SaveOptions();
    QString stored;
    EXPECT_FALSE(GlobalAppRegistry()->ReadGroupString(group, value, stored));

    ASSERT_TRUE(chooseWithOptions(0x200 | 0x8));
    dialog.SaveOptions();
    ASSERT_TRUE(GlobalAppRegistry()->ReadGroupString(group, value, stored));
    // The flags are stored as decimal text with the remember bit included: 0x200 | 0x8 is 0x208,
    // written as "520".
    EXPECT_EQ(stored, QString::number(0x208));

    // Unchecking "remember" keeps the stored value; a new dialog starts from it.
    ASSERT_TRUE(chooseWithOptions(0x4));
    dialog.SaveOptions();
    COpenFilesDialog next;
    int startFlags = -1;
    // A fresh dialog is needed to see the stored value, since the first one still holds the 0x4 of
    // its last run.
    Run(next, [&](COpenFilesHook& hook) { startFlags = hook.OpenInfo().Flags(); }, 0);
    EXPECT_EQ(startFlags, 0x208);

    // A stored text that is no decimal number is ignored.
    GlobalAppRegistry()->WriteGroupString(group, value, QStringLiteral("0x40"));
    COpenFilesDialog third;
    Run(third, [&](COpenFilesHook& hook) { startFlags = hook.OpenInfo().Flags(); }, 0);
    // The variable still held 0x208 from the previous run, so 0 shows that the third dialog
    // started with no flags, not that the read was skipped.
    EXPECT_EQ(startFlags, 0);
    GlobalAppRegistry()->DeleteGroupValue(group, value);
}

} // namespace
