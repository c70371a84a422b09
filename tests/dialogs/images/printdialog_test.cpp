// The save-image dialog state: the type a choice, a name and a filter stand
// for, the filter a file type selects, the caption, and the capture choices
// that go straight to the preferences.

#include "dialogs/images/printdialog.h"
#include "dialogs/images/saveimagehook.h"
#include "dialogs/preferences/prefdata.h"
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

// Answers the save-image dialog: act plays the user, then it is accepted
// (or closed when accept is false).
class SaveImagePlayer
{
public:
    // Installs the answer at once, so a player has to be built before ShowSaveDialog is called.
    // The stored lambda holds this, so the player must stay alive and in place while a dialog can
    // appear.
    SaveImagePlayer(std::function<void(CSaveImageHook&)> act, bool accept = true)
    {
        SetModalAnswerHook([this, act, accept](QDialog& shown) {
            auto* hook = qobject_cast<CSaveImageHook*>(&shown);
            // Another kind of dialog is not played: act does not run and the recorded strings stay
            // as they were.
            if (!hook)
                return 0;
            // Both are read before act runs, as act may select another filter. They show how the
            // dialog opened and are kept even when it is then closed.
            m_caption = hook->windowTitle();
            m_shownFilter = hook->selectedNameFilter();
            act(*hook);
            return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    QString Caption() const { return m_caption; }
    QString ShownFilter() const { return m_shownFilter; }

private:
    // Not used by name: it is held for its lifetime, which ties the installed answer to the
    // player. Tests that need two players in turn end the first one's scope or build the second
    // later.
    ScopedModalAnswers m_restoreOnExit;
    QString m_caption;
    QString m_shownFilter;
};

// Gives each test an empty current directory and puts back the two process-wide things it may
// change, the current directory and the preference record.
class PrintDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        // Names typed into the dialog are relative, so they resolve inside the temporary
        // directory.
        QDir::setCurrent(m_dir.path());
        m_savedRecord = GlobalPrefData()->record;
    }
    void TearDown() override
    {
        GlobalPrefData()->record = m_savedRecord;
        // This has to come before m_dir is destroyed, since that removes the directory, and some
        // platforms refuse to remove the current one.
        QDir::setCurrent(m_previous);
    }

    QTemporaryDir m_dir;
    QString m_previous;
    CPrefRecord m_savedRecord;
};

// The first three fields are what the user does: the index in the save_as box, the typed name and
// the name filter. The last two are the file type and the file name expected from them.
struct TypeCase
{
    int choice;
    const char* typed;
    const char* filter;
    int type;
    const char* saved;
};

class PrintDialogTypeTest : public PrintDialogTest, public ::testing::WithParamInterface<TypeCase>
{
};

// Acts out one row of the table in the dialog, accepts it, and checks the type and the full path
// the dialog object reports.
TEST_P(PrintDialogTypeTest, ChoiceNameAndFilterGiveTypeAndName)
{
    const TypeCase& c = GetParam();
    SaveImagePlayer player([&](CSaveImageHook& hook) {
        hook.findChild<TComboBox*>(QStringLiteral("save_as"))->setCurrentIndex(c.choice);
        hook.selectNameFilter(QLatin1String(c.filter));
        hook.selectFile(QLatin1String(c.typed));
    });
    CPrintDialog dialog;
    ASSERT_TRUE(dialog.ShowSaveDialog(QStringLiteral("SaveImage")));
    EXPECT_EQ(dialog.FileType(), c.type);
    EXPECT_EQ(dialog.FileName(), QDir(m_dir.path()).filePath(QLatin1String(c.saved)));
}

// With choice 0 a known suffix decides, in either case: a.JPG under the TIFF filter is 15. An
// unknown suffix gives 0, and a bare name takes type and suffix from the filter, the first pattern
// if there are two: e becomes e.eps. Any other choice fixes the type, so x.png with choice 1 is 16
// and keeps its name, while x becomes x.tif even under the PNG filter.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintDialogTypeTest,
    ::testing::Values(TypeCase{0, "a", "PNG Files (*.png)", 18, "a.png"},
                      TypeCase{0, "a.xyz", "PNG Files (*.png)", 0, "a.xyz"},
                      TypeCase{0, "a.pdb", "TIFF Files (*.tif)", 11, "a.pdb"},
                      TypeCase{0, "a.JPG", "TIFF Files (*.tif)", 15, "a.JPG"},
                      TypeCase{1, "x.png", "PNG Files (*.png)", 16, "x.png"},
                      TypeCase{1, "x", "PNG Files (*.png)", 16, "x.tif"},
                      TypeCase{7, "y.png", "TIFF Files (*.tif)", 23, "y.png"},
                      TypeCase{6, "z", "All Files (*.*)", 22, "z.jp2"},
                      TypeCase{0, "e", "Vector Image Files (*.eps* *.ps)", 14, "e.eps"},
                      TypeCase{0, "g", "GIF Files (*.gif)", 23, "g.gif"},
                      TypeCase{0, "n", "All Files (*.*)", 0, "n"}));

struct FilterCase
{
    int fileType;
    int filterIndex;
    const char* filter;
};

class PrintDialogFilterTest : public PrintDialogTest, public ::testing::WithParamInterface<FilterCase>
{
};

// The filter is checked twice, as the dialog object reports it and as the shown dialog has it
// selected when it opens.
TEST_P(PrintDialogFilterTest, FileTypeSelectsItsFilterInTheDialog)
{
    const FilterCase& c = GetParam();
    CPrintDialog dialog;
    dialog.SetFileType(c.fileType);
    EXPECT_EQ(dialog.FilterIndex(), c.filterIndex);
    EXPECT_EQ(dialog.SelectedFilter(), QLatin1String(c.filter));
    // The player does nothing and closes the dialog, which ShowSaveDialog has to report as false.
    SaveImagePlayer player([](CSaveImageHook&) {}, false);
    EXPECT_FALSE(dialog.ShowSaveDialog(QStringLiteral("SaveImage")));
    EXPECT_EQ(player.ShownFilter(), QLatin1String(c.filter));
}

// Types 0 and 16 share the first filter. Type 11 has no filter of its own and falls to the last
// one, All Files.
INSTANTIATE_TEST_SUITE_P(Cases, PrintDialogFilterTest,
                         ::testing::Values(FilterCase{0, 0, "TIFF Files (*.tif)"}, FilterCase{16, 0, "TIFF Files (*.tif)"},
                                           FilterCase{15, 1, "JPEG Files (*.jpg)"},
                                           FilterCase{14, 2, "Vector Image Files (*.eps* *.ps)"},
                                           FilterCase{17, 3, "BMP Files (*.bmp)"}, FilterCase{18, 4, "PNG Files (*.png)"},
                                           FilterCase{22, 5, "JPEG 2000 Files (*.jp2)"},
                                           FilterCase{23, 6, "GIF Files (*.gif)"}, FilterCase{11, 7, "All Files (*.*)"}));

// Each block ends its player before the next one is built, so the two captions cannot be mixed up.
TEST_F(PrintDialogTest, CaptionFollowsTheKey)
{
    CPrintDialog dialog;
    {
        SaveImagePlayer player([](CSaveImageHook&) {}, false);
        dialog.ShowSaveDialog(QStringLiteral("SaveImage"));
        EXPECT_EQ(player.Caption(), QStringLiteral("Save Image File"));
    }
    {
        SaveImagePlayer player([](CSaveImageHook&) {}, false);
        dialog.ShowSaveDialog(QStringLiteral("SaveFilm"));
        EXPECT_EQ(player.Caption(), QStringLiteral("Save Film"));
    }
}

TEST_F(PrintDialogTest, CaptureChoicesReachThePreferencesAtOnceAndCancelKeepsThem)
{
    // A reference into the global record, so the checks below read what the dialog wrote there.
    // The fixture restores the record afterwards.
    CPrefRecord& record = GlobalPrefData()->record;
    record.m_ImageCaptureResolution = 2;
    record.m_ImageCaptureWhiteBackground = false;
    record.m_ImageCaptureGrayScale = false;
    CPrintDialog dialog;
    {
        SaveImagePlayer player([](CSaveImageHook& hook) {
            // The field has to open with the preference set above, before the player types over
            // it.
            EXPECT_EQ(hook.findChild<QLineEdit*>(QStringLiteral("enlargement"))->text(), QStringLiteral("2"));
            hook.findChild<QLineEdit*>(QStringLiteral("enlargement"))->setText(QStringLiteral("4"));
            hook.findChild<QCheckBox*>(QStringLiteral("white_background"))->setChecked(true);
            hook.findChild<QCheckBox*>(QStringLiteral("gray_scale"))->setChecked(true);
            hook.selectFile(QStringLiteral("shot.png"));
        });
        ASSERT_TRUE(dialog.ShowSaveDialog(QStringLiteral("SaveImage")));
    }
    EXPECT_EQ(record.m_ImageCaptureResolution, 4);
    EXPECT_TRUE(record.m_ImageCaptureWhiteBackground);
    EXPECT_TRUE(record.m_ImageCaptureGrayScale);
    // The dialog object has to agree with the record after the choices were accepted.
    EXPECT_EQ(dialog.Resolution(), 4);
    EXPECT_TRUE(dialog.UseWhiteBackground());
    EXPECT_TRUE(dialog.UseGrayScale());

    // The box is cleared and the dialog then closed, so the change has to be dropped: grey scale
    // stays on and the resolution stays 4.
    SaveImagePlayer cancel([](CSaveImageHook& hook) {
        hook.findChild<QCheckBox*>(QStringLiteral("gray_scale"))->setChecked(false);
    }, false);
    EXPECT_FALSE(dialog.ShowSaveDialog(QStringLiteral("SaveImage")));
    EXPECT_TRUE(record.m_ImageCaptureGrayScale);
    EXPECT_EQ(record.m_ImageCaptureResolution, 4);
}

TEST_F(PrintDialogTest, LastFileIsKeptOnlyWhileItExistsAndOpensTheDialogThere)
{
    QTemporaryDir other;
    const QString last = QDir(other.path()).filePath(QStringLiteral("old.tif"));
    CPrintDialog dialog;
    dialog.SetLastFile(last);
    // The file has not been created yet, so the name is refused and the stored one stays empty.
    EXPECT_TRUE(dialog.LastFile().isEmpty());
    // An empty file is enough, as only its existence counts.
    QFile file(last);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    dialog.SetLastFile(last);
    EXPECT_EQ(dialog.LastFile(), last);
    QString directory, chosen;
    // Directory and selection are read while the dialog is up, since the hook object is reachable
    // only there. value(0) gives an empty string when nothing is selected, so that case fails the
    // comparison instead of crashing.
    SaveImagePlayer player([&](CSaveImageHook& hook) {
        directory = hook.directory().absolutePath();
        chosen = hook.selectedFiles().value(0);
    }, false);
    dialog.ShowSaveDialog(QStringLiteral("SaveImage"));
    EXPECT_EQ(directory, QDir(other.path()).absolutePath());
    EXPECT_EQ(chosen, last);
}

} // namespace
