// The Link 0 editor as a user works it: picking options, typing in the Edit
// tab and leaving it with Tab, and browsing for files. Every box and file
// dialog is answered through the hook.

#include "dialogs/setup/link0widget.h"
#include "keyinput.h"
#include "testsupport.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::ScopedModalAnswers;

// A fresh widget is built for each test, so option changes do not carry over. What does outlast a
// test is program-wide: the current directory and the full-path choice, both put back in TearDown.
class Link0WidgetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The first look at the job directories misses the engine's
        // installation here and says so once a run; not what is tested.
        ScopedModalAnswers absorbed;
        CheckCurrentDirectory(true, false);
    }

    void SetUp() override
    {
        m_previousDirectory = QDir::currentPath();
        // The directory must exist before it becomes the current one. Working in it keeps the
        // files a test creates or browses to out of the real job directories.
        ASSERT_TRUE(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        m_widget.show();
        m_widget.activateWindow();
        // Key clicks and hasFocus() depend on an active window, so the test must not go on before
        // the window system has made it one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_widget));
    }

    void TearDown() override
    {
        // This has to come before m_dir is destroyed, which removes the directory; otherwise later
        // tests would start in a directory that no longer exists.
        QDir::setCurrent(m_previousDirectory);
        // The full-path choice is program-wide; put the default back.
        CLink0Data().SetWriteFullPath(true);
    }

    template <typename T>
    T* Child(const char* name)
    {
        T* child = m_widget.findChild<T*>(QLatin1String(name));
        // An ASSERT cannot be used in a function that returns a value. A wrong name is therefore
        // recorded here with its text, and the null pointer still goes to the caller.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Moves the combo box to the item with the arrow keys, as a user would.
    void Pick(const char* comboName, int index)
    {
        TComboBox* combo = Child<TComboBox>(comboName);
        testsupport::ChooseByKeys(combo, index);
        // An ASSERT ends just this helper, not the test that called it.
        ASSERT_EQ(combo->currentIndex(), index);
    }

    QPlainTextEdit* Editor() { return Child<QPlainTextEdit>("link0_text"); }
    // Skipping empty parts makes an empty editor give an empty list; otherwise it would give a
    // list with one empty string.
    QStringList TextLines() { return Editor()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

    // Opens the Edit tab, adds a line below the text and leaves with Tab.
    void AppendLineAndLeave(const QString& line)
    {
        // The editor has to be on the visible tab before it can take the focus.
        Child<QTabWidget>("main_link0_tabwidget")->setCurrentIndex(1);
        QPlainTextEdit* editor = Editor();
        editor->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));
        // Ctrl+End goes to the end of the whole text and Return opens a new line, so the existing
        // commands stay untouched above the typed one.
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, line);
        // The typed text is taken over when the editor loses the focus. Tab must therefore move on
        // and not be inserted, which the next check confirms.
        QTest::keyClick(editor, Qt::Key_Tab);
        ASSERT_FALSE(editor->hasFocus());
    }

    // Answers a browse: the file dialog gets the name typed and OK, a later
    // question the given answer.
    static void TypeIntoFileDialog(ScopedModalAnswers& answers, const QString& typed, QString* caption,
                                   QStringList* filters)
    {
        // The lambda copies the typed name and the two pointers, not what they point to. The
        // caption and filter list must outlive the answers object, so the tests declare them
        // before it.
        answers.SetInspector([=](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                *caption = files->windowTitle();
                *filters = files->nameFilters();
                // This just enters the name. Whether the dialog is accepted comes from the answers
                // the test has queued.
                files->selectFile(typed);
            }
        });
    }

    QTemporaryDir m_dir;
    QString m_previousDirectory;
    // Declared after the directory, the widget is destroyed before the directory is removed.
    CLink0Widget m_widget{ nullptr, "link0_widget" };
};

TEST_F(Link0WidgetTest, ANewJobShowsItsDefaultCheckpointInControlsAndText)
{
    EXPECT_EQ(Child<TComboBox>("chk_options_tcombobox")->currentIndex(), 1);
    EXPECT_EQ(Child<RInputField>("chk_inputfield")->text(), QStringLiteral("{parent file name}.chk"));
    EXPECT_FALSE(Child<RInputField>("chk_inputfield")->isEnabled());
    EXPECT_EQ(TextLines(), QStringList{ QStringLiteral("%chk={parent file name}.chk") });
    EXPECT_TRUE(Child<QCheckBox>("full_path_checkbox")->isChecked());
    // The field already holds a count although no processor line is in the text: the value is kept
    // while its option is off.
    EXPECT_EQ(Child<RInputField>("nproc_shared_inputfield")->text(), QStringLiteral("1"));
}

TEST_F(Link0WidgetTest, CopyExistingShowsItsPlaceholderInTheDisabledField)
{
    QSignalSpy changed(&m_widget, &CLink0Widget::link0_changed);
    Pick("chk_options_tcombobox", 2);
    RInputField* field = Child<RInputField>("chk_inputfield");
    EXPECT_EQ(field->text(), QStringLiteral("{copy existing}.chk"));
    EXPECT_FALSE(field->isEnabled());
    EXPECT_TRUE(TextLines().contains(QStringLiteral("%chk={copy existing}.chk")));
    EXPECT_EQ(m_widget.Link0Data().checkpointOption, 2);
    // The test asks for at least one signal and leaves open how many a change made by keys sends.
    EXPECT_GE(changed.count(), 1);

    Pick("chk_options_tcombobox", 0);
    EXPECT_TRUE(field->text().isEmpty());
    // The checkpoint was the sole command, so without it the text has no lines left.
    EXPECT_TRUE(TextLines().isEmpty());
}

TEST_F(Link0WidgetTest, ADefaultReadWriteFileComesFirstWithNoSave)
{
    Pick("rwf_options_tcombobox", 1);
    EXPECT_EQ(Child<RInputField>("rwf_inputfield")->text(), QStringLiteral("{parent file name}.rwf"));
    // The list stands in its own parentheses because the preprocessor would otherwise take the
    // commas between the braces as separators of macro arguments.
    EXPECT_EQ(TextLines(), (QStringList{ QStringLiteral("%rwf={parent file name}.rwf"), QStringLiteral("%nosave"),
                                         QStringLiteral("%chk={parent file name}.chk") }));
}

TEST_F(Link0WidgetTest, SpecifyingShowsTheValueControls)
{
    Pick("lindaworkers_options_tcombobox", 1);
    EXPECT_EQ(Child<RInputField>("linda_workers")->text(), QStringLiteral(":1"));
    EXPECT_TRUE(Child<RInputField>("linda_workers")->isEnabled());
    EXPECT_TRUE(TextLines().contains(QStringLiteral("%lindaworkers=:1")));

    QWidget* memory = Child<QWidget>("mem_limit");
    // The memory and processor values are hidden until their option asks for them, unlike the
    // Linda and checkpoint fields, whose enabled state the tests check instead.
    EXPECT_FALSE(memory->isVisible());
    Pick("mem_options_tcombobox", 1);
    EXPECT_TRUE(memory->isVisible());
    EXPECT_TRUE(TextLines().contains(QStringLiteral("%mem=6MW")));

    RInputField* processors = Child<RInputField>("nproc_shared_inputfield");
    Pick("nprocshared_options_tcombobox", 1);
    ASSERT_TRUE(processors->isVisible());
    processors->setFocus();
    // The field starts with "1". Selecting it makes the typed digit replace that value and not
    // join it.
    processors->selectAll();
    QTest::keyClicks(processors, QStringLiteral("4"));
    // Return finishes the entry, after which the text and the data are expected to show it.
    QTest::keyClick(processors, Qt::Key_Return);
    EXPECT_TRUE(TextLines().contains(QStringLiteral("%nprocshared=4")));
    EXPECT_EQ(m_widget.Link0Data().sharedProcCount, 4);
}

TEST_F(Link0WidgetTest, AnEditedTextIsTakenWhenTheEditorIsLeft)
{
    ScopedModalAnswers answers;
    AppendLineAndLeave(QStringLiteral("%nproc=8"));
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_EQ(Child<TComboBox>("nprocshared_options_tcombobox")->currentIndex(), 1);
    EXPECT_EQ(Child<RInputField>("nproc_shared_inputfield")->text(), QStringLiteral("8"));
    // The short "%nproc=8" comes back as "%nprocshared=8". It stays below the checkpoint, because
    // a parsed command keeps its place, whereas one picked in a combo box is put in front.
    EXPECT_EQ(TextLines(),
              (QStringList{ QStringLiteral("%chk={parent file name}.chk"), QStringLiteral("%nprocshared=8") }));
}

TEST_F(Link0WidgetTest, AnInvalidEditedTextIsRefusedAndTheLastValidOneComesBack)
{
    const QString before = Editor()->toPlainText();
    // Exactly one answer is queued, for the single box that reports the refused text.
    ScopedModalAnswers answers({ QMessageBox::Ok });
    AppendLineAndLeave(QStringLiteral("#p opt"));
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Invalid Link0"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("All link0 fields must begin with a '%' or a '!'.\nLink0 will "
                                                      "be restored to previous valid data."));
    EXPECT_EQ(Editor()->toPlainText(), before);
    // The data holds the full command again, value included, and not the bare "%chk=" that parsing
    // leaves in link0Text.
    EXPECT_EQ(m_widget.Link0Data().link0Text, before);
}

// Losing the focus alone must not trigger a check or a question. No answer is queued, and the list
// of asked boxes has to stay empty.
TEST_F(Link0WidgetTest, LeavingAnUnchangedTextAsksNothing)
{
    ScopedModalAnswers answers;
    Child<QTabWidget>("main_link0_tabwidget")->setCurrentIndex(1);
    Editor()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Editor()->hasFocus(); }));
    QTest::keyClick(Editor(), Qt::Key_Tab);
    EXPECT_FALSE(Editor()->hasFocus());
    EXPECT_TRUE(answers.Asked().empty());
}

TEST_F(Link0WidgetTest, ABrowsedCheckpointWithoutExtensionGetsOne)
{
    QString caption;
    QStringList filters;
    ScopedModalAnswers answers({ QDialog::Accepted });
    TypeIntoFileDialog(answers, m_dir.filePath(QStringLiteral("abc")), &caption, &filters);
    // The click does not return until the modal file dialog has been closed. The answer and the
    // inspector must therefore be in place beforehand.
    QTest::mouseClick(Child<QPushButton>("chk_file_browse"), Qt::LeftButton);

    EXPECT_EQ(caption, QStringLiteral("Checkpoint File"));
    EXPECT_EQ(filters, (QStringList{ QStringLiteral("Korvane Checkpoint Files (*.chk)"),
                                     QStringLiteral("All Files (*)") }));
    const QString expected = m_dir.filePath(QStringLiteral("abc.chk"));
    // Naming a file by browsing moves the option from 1, the default name, to 3, a specified file,
    // which also enables the field.
    EXPECT_EQ(Child<TComboBox>("chk_options_tcombobox")->currentIndex(), 3);
    EXPECT_EQ(Child<RInputField>("chk_inputfield")->text(), expected);
    EXPECT_TRUE(Child<RInputField>("chk_inputfield")->isEnabled());
    EXPECT_TRUE(TextLines().contains(QStringLiteral("%chk=") + expected));
    EXPECT_EQ(m_widget.Link0Data().checkpointName, expected);
}

struct Link0OverwriteCase
{
    bool guessOverwrites;
    // Taken in order: the first answer closes the file dialog, the second one the question about
    // overwriting. The 0 in one case stands for no button at all.
    std::deque<int> answers;
    bool taken;
    // Counts the boxes after the file dialog.
    int questions;
};

// Both bases are needed: one brings the widget and its helpers, the other the parameter.
class Link0WidgetOverwrite : public Link0WidgetTest, public ::testing::WithParamInterface<Link0OverwriteCase>
{
};

TEST_P(Link0WidgetOverwrite, AnExistingCheckpointIsTakenOnlyAsAllowed)
{
    // The file on disk is abc.chk while "abc" is typed below, so the question can appear only if
    // the extension is added before the name is looked up.
    QFile existing(m_dir.filePath(QStringLiteral("abc.chk")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    m_widget.guessOverwritesCheckpoint = GetParam().guessOverwrites;

    QString caption;
    QStringList filters;
    ScopedModalAnswers answers(GetParam().answers);
    TypeIntoFileDialog(answers, m_dir.filePath(QStringLiteral("abc")), &caption, &filters);
    QTest::mouseClick(Child<QPushButton>("chk_file_browse"), Qt::LeftButton);

    // The file dialog is recorded as well, hence the 1. The count must be right before the second
    // entry is read.
    ASSERT_EQ(int(answers.Asked().size()), 1 + GetParam().questions);
    if (GetParam().questions == 1) {
        EXPECT_EQ(answers.Asked()[1].caption, QStringLiteral("Checkpoint File"));
        EXPECT_EQ(answers.Asked()[1].text,
                  QStringLiteral("File already exists and current Guess Type will overwrite it."));
    }
    const bool taken = GetParam().taken;
    EXPECT_EQ(Child<TComboBox>("chk_options_tcombobox")->currentIndex(), taken ? 3 : 1);
    // A refused file leaves the option and the placeholder as they were.
    EXPECT_EQ(Child<RInputField>("chk_inputfield")->text(),
              taken ? existing.fileName() : QStringLiteral("{parent file name}.chk"));
}

// Only Ok takes the file when the guess would overwrite it; Cancel and no button both refuse. In
// the last case the guess does not overwrite, so the existing file is taken without a question.
INSTANTIATE_TEST_SUITE_P(
    Answers, Link0WidgetOverwrite,
    ::testing::Values(Link0OverwriteCase{ true, { QDialog::Accepted, QMessageBox::Cancel }, false, 1 },
                      Link0OverwriteCase{ true, { QDialog::Accepted, 0 }, false, 1 },
                      Link0OverwriteCase{ true, { QDialog::Accepted, QMessageBox::Ok }, true, 1 },
                      Link0OverwriteCase{ false, { QDialog::Accepted }, true, 0 }));

TEST_F(Link0WidgetTest, ABrowseCancelledOrIntoAMissingDirectoryChangesNothing)
{
    const QString before = Editor()->toPlainText();
    QString caption;
    QStringList filters;
    {
        // Each answers object has its own block, so that the first hook is gone before the second
        // one is installed.
        ScopedModalAnswers answers({ QDialog::Rejected });
        TypeIntoFileDialog(answers, m_dir.filePath(QStringLiteral("abc")), &caption, &filters);
        QTest::mouseClick(Child<QPushButton>("chk_file_browse"), Qt::LeftButton);
    }
    {
        ScopedModalAnswers answers({ QDialog::Accepted });
        // The dialog is accepted here, but the directory of the typed name does not exist, so the
        // name must still not be taken.
        TypeIntoFileDialog(answers, m_dir.filePath(QStringLiteral("missing/scratch")), &caption, &filters);
        QTest::mouseClick(Child<QPushButton>("rwf_file_browse"), Qt::LeftButton);
    }
    // The second dialog has overwritten the caption of the first, which shows that it did open.
    EXPECT_EQ(caption, QStringLiteral("Read-write File"));
    EXPECT_EQ(Child<TComboBox>("chk_options_tcombobox")->currentIndex(), 1);
    EXPECT_EQ(Child<TComboBox>("rwf_options_tcombobox")->currentIndex(), 0);
    EXPECT_EQ(Editor()->toPlainText(), before);
}

TEST_F(Link0WidgetTest, ABrowsedReadWriteFileIsSpecifiedWithItsExtension)
{
    QString caption;
    QStringList filters;
    ScopedModalAnswers answers({ QDialog::Accepted });
    TypeIntoFileDialog(answers, m_dir.filePath(QStringLiteral("scratch")), &caption, &filters);
    QTest::mouseClick(Child<QPushButton>("rwf_file_browse"), Qt::LeftButton);
    EXPECT_EQ(filters, (QStringList{ QStringLiteral("Korvane Read-write Files (*.rwf)"),
                                     QStringLiteral("All Files (*)") }));
    const QString expected = m_dir.filePath(QStringLiteral("scratch.rwf"));
    // A specified read-write file is option 2, not 3 as for the checkpoint, whose list has the
    // copy choice at 2.
    EXPECT_EQ(Child<TComboBox>("rwf_options_tcombobox")->currentIndex(), 2);
    // value() returns an empty string for a line that is not there, so a short text fails the
    // comparison and does not abort the run.
    EXPECT_EQ(TextLines().value(0), QStringLiteral("%rwf=") + expected);
    EXPECT_EQ(TextLines().value(1), QStringLiteral("%nosave"));
}

TEST_F(Link0WidgetTest, FullPathReachesTheDataAtOnce)
{
    QSignalSpy changed(&m_widget, &CLink0Widget::link0_changed);
    QTest::mouseClick(Child<QCheckBox>("full_path_checkbox"), Qt::LeftButton);
    // One click is one change, so here the count has to be exact.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(m_widget.Link0Data().writeFullPath);
    // The choice is also the one of every Link 0 data made afterwards.
    EXPECT_FALSE(CLink0Data().writeFullPath);
}

TEST_F(Link0WidgetTest, ShownDataComesBackFromTheControls)
{
    CLink0Data data;
    data.SetParentFile(m_dir.filePath(QStringLiteral("water.kjf")));
    // The last line has no control of its own. It has to come through unchanged and in its place.
    data.SetLink0String(QStringLiteral("%mem=2GB\n%chk=other.chk\n%lindaworkers=n1:2\n%nprocshared=6\n%kjob l301"));
    QSignalSpy changed(&m_widget, &CLink0Widget::link0_changed);
    m_widget.SetLink0Data(data);
    // Filling all the controls must reach listeners as a single change, not as one per control.
    EXPECT_EQ(changed.count(), 1);

    EXPECT_EQ(Child<TComboBox>("mem_options_tcombobox")->currentIndex(), 1);
    EXPECT_EQ(Child<TComboBox>("chk_options_tcombobox")->currentIndex(), 3);
    EXPECT_EQ(Child<RInputField>("chk_inputfield")->text(), QStringLiteral("other.chk"));
    EXPECT_EQ(Child<RInputField>("linda_workers")->text(), QStringLiteral("n1:2"));
    EXPECT_EQ(Child<RInputField>("nproc_shared_inputfield")->text(), QStringLiteral("6"));
    EXPECT_EQ(TextLines(), (QStringList{ QStringLiteral("%mem=2GB"), QStringLiteral("%chk=other.chk"),
                                         QStringLiteral("%lindaworkers=n1:2"), QStringLiteral("%nprocshared=6"),
                                         QStringLiteral("%kjob l301") }));
    CLink0Data& shown = m_widget.Link0Data();
    // The input file has come along too, although a copy-constructed CLink0Data does not carry it.
    EXPECT_EQ(shown.ParentBaseName(), QStringLiteral("water"));
    EXPECT_EQ(shown.memoryLimit, QStringLiteral("2GB"));
    EXPECT_EQ(shown.sharedProcCount, 6);
}

} // namespace
