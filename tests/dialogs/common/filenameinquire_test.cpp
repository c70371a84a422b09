// The save-file-name inquiry: the kind and extension that the chosen filter
// gives a typed name, the overwrite question, and the spectrum variant's range
// fields.

#include "dialogs/common/filenameinquire.h"
#include "dialogs/plots/vibspecsavedialog.h"
#include "testsupport.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/inputfield.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::ScopedModalAnswers;

// Plays the file dialog: the name typed and the filter picked, then answer;
// the overwrite question gets overwriteAnswer.
class FileDialogPlayer
{
public:
    FileDialogPlayer(QString typed, QString filter, int answer = QDialog::Accepted,
                     int overwriteAnswer = QMessageBox::No)
    {
        // The lambda copies the names and answers but reaches the records and m_act through this,
        // so the player has to stay in place and alive for as long as the hook may be called.
        SetModalAnswerHook([=](QDialog& shown) {
            if (qobject_cast<QMessageBox*>(&shown)) {
                // A question is recorded as caption, bar and text, for example "Saving File|File
                // already exists. Overwrite it?", so one string comparison checks both.
                m_questions << shown.windowTitle() + QLatin1Char('|') + static_cast<QMessageBox&>(shown).text();
                return overwriteAnswer;
            }
            // A dialog that is neither a message box nor a file dialog is answered with 0, the
            // value of QDialog::Rejected.
            auto* dialog = qobject_cast<QFileDialog*>(&shown);
            if (!dialog)
                return 0;
            m_objectName = dialog->objectName();
            m_caption = dialog->windowTitle();
            m_filters = dialog->nameFilters();
            // An empty filter leaves the dialog on the filter that the inquiry itself selected.
            if (!filter.isEmpty())
                dialog->selectNameFilter(filter);
            dialog->selectFile(typed);
            // The extra action runs last, after the name and filter are set and before the answer,
            // so whatever it changes in the dialog is there when the inquiry reads it.
            m_act(*dialog);
            return answer;
        });
    }
    // The hook looks at m_act only when a dialog is shown, so an action set after construction
    // still takes effect if it comes before GetFileName.
    void SetAct(std::function<void(QFileDialog&)> act) { m_act = std::move(act); }

    QString m_objectName;
    QString m_caption;
    QStringList m_filters;
    QStringList m_questions;

private:
    // As a member it is constructed before the constructor's body installs the hook, and it is
    // destroyed before the record lists declared above it.
    ScopedModalAnswers m_restoreOnExit;
    // The default is a lambda that does nothing, because calling an empty std::function would
    // throw.
    std::function<void(QFileDialog&)> m_act = [](QFileDialog&) {};
};

class FileNameInquireTest : public ::testing::Test
{
protected:
    // The names typed in the tests are relative, so the current directory is moved to a fresh
    // temporary one. This is state of the whole process, hence the old path is kept for TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    // TearDown runs before the members are destroyed, so the temporary directory is no longer the
    // current one when it is removed.
    void TearDown() override { QDir::setCurrent(m_previous); }

    QString PathOf(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    QTemporaryDir m_dir;
    QString m_previous;
};

// Filter type, typed name and filter picked; the name returned (in the test
// directory) and the kind.
struct InquireCase
{
    int filterType;
    const char* typed;
    const char* filter;
    const char* result;
    int kind;
};

class InquireNameTest : public FileNameInquireTest, public ::testing::WithParamInterface<InquireCase>
{
};

TEST_P(InquireNameTest, KindAndExtensionComeFromTheChosenFilter)
{
    const InquireCase& c = GetParam();
    FileDialogPlayer player(QLatin1String(c.typed), QLatin1String(c.filter));
    CFileNameInquire inquire(c.filterType);
    // The kind is OtherKind until a name has been accepted; GetFileName sets it from the filter.
    EXPECT_EQ(inquire.ChosenKind(), CFileNameInquire::OtherKind);
    EXPECT_EQ(inquire.GetFileName(QString()), PathOf(QLatin1String(c.result)));
    EXPECT_EQ(inquire.ChosenKind(), c.kind);
    EXPECT_EQ(player.m_objectName, QStringLiteral("FNI_file_dialog"));
    EXPECT_EQ(player.m_caption, QStringLiteral("Save File"));
}

// The extension of the chosen filter is added when the name has none: "name" gives "name.txt". A
// lone trailing dot does not count as an extension, so "name." gives "name..txt". Blanks around a
// name are cut off. A typed extension stays even when it disagrees with the filter: "a.jpg" under
// the PNG filter keeps its name, while the kind is that of PNG, 2. The JPEG filter lists two
// patterns and "a" gets ".jpg". All Files adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, InquireNameTest,
    ::testing::Values(InquireCase{1, "name", "Text File (*.txt)", "name.txt", 0},
                      InquireCase{1, "name.", "Text File (*.txt)", "name..txt", 0},
                      InquireCase{1, "  spaced  ", "Text File (*.txt)", "spaced.txt", 0},
                      InquireCase{0, "name", "All Files (*.*)", "name", 5},
                      InquireCase{6, "a.jpg", "PNG Raster Image File (*.png)", "a.jpg", 2},
                      InquireCase{6, "a", "JPEG Raster Image File (*.jpeg *.jpg)", "a.jpg", 3},
                      InquireCase{6, "a", "Vector Graphic (*.svg)", "a.svg", 1},
                      InquireCase{6, "a", "BMP Raster Image File (*.bmp)", "a.bmp", 4},
                      InquireCase{4, "a", "BMP Raster Image File (*.bmp)", "a.bmp", 4},
                      InquireCase{5, "a", "JPEG Raster Image File (*.jpeg *.jpg)", "a.jpg", 3},
                      InquireCase{3, "a", "PNG Raster Image File (*.png)", "a.png", 2}));

class InquireNoNameTest : public FileNameInquireTest, public ::testing::WithParamInterface<InquireCase>
{
};

// Blanks alone, or a folder part without a name, name no file: nothing is
// saved, no question asked, the kind stays.
TEST_P(InquireNoNameTest, NoFileNameTypedGivesAnEmptyName)
{
    const InquireCase& c = GetParam();
    // The overwrite question would be answered Yes, so a refusal cannot be the cause of the empty
    // name.
    FileDialogPlayer player(QLatin1String(c.typed), QLatin1String(c.filter), QDialog::Accepted, QMessageBox::Yes);
    CFileNameInquire inquire(c.filterType);
    EXPECT_EQ(inquire.GetFileName(QString()), QString());
    EXPECT_EQ(inquire.ChosenKind(), CFileNameInquire::OtherKind);
    EXPECT_TRUE(player.m_questions.isEmpty());
}

// The temporary directory is new for each case, so "missing/" points to a folder that does not
// exist.
INSTANTIATE_TEST_SUITE_P(Names, InquireNoNameTest,
                         ::testing::Values(InquireCase{1, "   ", "Text File (*.txt)", "", 5},
                                           InquireCase{0, "   ", "All Files (*.*)", "", 5},
                                           InquireCase{1, "missing/", "Text File (*.txt)", "", 5}));

TEST_F(FileNameInquireTest, FilterTypeSixOffersTheFourImageFilters)
{
    // The answer 0 cancels the dialog. The filters are recorded before that, so they can be
    // checked although no name comes back and the kind stays as it was.
    FileDialogPlayer player(QStringLiteral("a"), QString(), 0);
    CFileNameInquire inquire(6);
    EXPECT_EQ(inquire.GetFileName(QString()), QString());
    EXPECT_EQ(player.m_filters,
              (QStringList{QStringLiteral("Vector Graphic (*.svg)"), QStringLiteral("PNG Raster Image File (*.png)"),
                           QStringLiteral("JPEG Raster Image File (*.jpeg *.jpg)"),
                           QStringLiteral("BMP Raster Image File (*.bmp)")}));
    EXPECT_EQ(inquire.ChosenKind(), CFileNameInquire::OtherKind);
}

// The answer to the overwrite question, and whether the name comes back.
struct OverwriteCase
{
    int answer;
    bool kept;
};

class InquireOverwriteTest : public FileNameInquireTest, public ::testing::WithParamInterface<OverwriteCase>
{
};

TEST_P(InquireOverwriteTest, AnExistingFileIsKeptOnlyOnYes)
{
    // The file on disk is "data.txt" while the name typed is "data". The question therefore
    // appears only if the look at the disk comes after the extension has been added.
    QFile existing(PathOf(QStringLiteral("data.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    FileDialogPlayer player(QStringLiteral("data"), QStringLiteral("Text File (*.txt)"), QDialog::Accepted,
                            GetParam().answer);
    CFileNameInquire inquire(1);
    const QString name = inquire.GetFileName(QString());
    EXPECT_EQ(name, GetParam().kept ? existing.fileName() : QString());
    EXPECT_EQ(player.m_questions,
              QStringList{QStringLiteral("Saving File|File already exists. Overwrite it?")});
}

// The answer 0 is neither Yes nor No and counts as a refusal, so only an explicit Yes returns the
// name.
INSTANTIATE_TEST_SUITE_P(Answers, InquireOverwriteTest,
                         ::testing::Values(OverwriteCase{QMessageBox::Yes, true}, OverwriteCase{QMessageBox::No, false},
                                           OverwriteCase{0, false}));

// The fields are found by object name inside the file dialog that the player is handed, and they
// are reachable only while that dialog exists.
RInputField* RangeField(QFileDialog& dialog, const char* name)
{
    return dialog.findChild<RInputField*>(QLatin1String(name));
}

TEST_F(FileNameInquireTest, SpectrumRangeIsShownAndReadBack)
{
    FileDialogPlayer player(QStringLiteral("spectrum"), QString());
    QStringList shown;
    player.SetAct([&](QFileDialog& dialog) {
        // The texts are read before two of the fields are changed, so they show how the caller's
        // numbers were written.
        for (const char* name : {"first", "last", "step"})
            shown << RangeField(dialog, name)->text();
        RangeField(dialog, "first")->setText(QStringLiteral("500"));
        RangeField(dialog, "last")->setText(QStringLiteral("3500.5"));
    });
    CVibFileNameInquire inquire(400.0, 1.0 / 3.0, 1234567.0);
    EXPECT_EQ(inquire.GetFileName(QString()), PathOf(QStringLiteral("spectrum.txt")));
    // Numbers are shown with six significant digits: 1/3 becomes 0.333333, and 1234567 becomes
    // 1.23457e06.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("400"), QStringLiteral("0.333333"), QStringLiteral("1.23457e06")}));
    EXPECT_DOUBLE_EQ(inquire.StartBoundary(), 500.0);
    EXPECT_DOUBLE_EQ(inquire.EndBoundary(), 3500.5);
    // The step was not touched, yet it is read back from its shown text: 1.23457e06 gives 1234570,
    // not the 1234567 passed in.
    EXPECT_DOUBLE_EQ(inquire.Increment(), 1234570.0);
    EXPECT_EQ(inquire.ChosenKind(), CFileNameInquire::TextKind);
}

TEST_F(FileNameInquireTest, SpectrumCancelledKeepsTheValues)
{
    FileDialogPlayer player(QStringLiteral("spectrum"), QString(), 0);
    // The field is changed before the dialog is cancelled, so the check shows that 9 is not taken
    // over into the start value of 400.
    player.SetAct([](QFileDialog& dialog) { RangeField(dialog, "first")->setText(QStringLiteral("9")); });
    CVibFileNameInquire inquire(400.0, 4000.0, 2.0);
    EXPECT_EQ(inquire.GetFileName(QString()), QString());
    EXPECT_DOUBLE_EQ(inquire.StartBoundary(), 400.0);
    EXPECT_DOUBLE_EQ(inquire.EndBoundary(), 4000.0);
    EXPECT_DOUBLE_EQ(inquire.Increment(), 2.0);
}

TEST_F(FileNameInquireTest, LettersInTheIncrementReadAsTheCallersValue)
{
    FileDialogPlayer player(QStringLiteral("spectrum"), QString());
    // The text "abc" is no number, so accepting the dialog leaves the increment at the 2.5 given
    // to the constructor.
    player.SetAct([](QFileDialog& dialog) { RangeField(dialog, "step")->setText(QStringLiteral("abc")); });
    CVibFileNameInquire inquire(400.0, 4000.0, 2.5);
    inquire.GetFileName(QString());
    EXPECT_DOUBLE_EQ(inquire.Increment(), 2.5);
}

} // namespace
