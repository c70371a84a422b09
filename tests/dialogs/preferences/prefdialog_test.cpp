// The preferences dialog: its frame and page list, the working copy's Cancel,
// Default and OK cycle against the global preferences and the settings file,
// and the Job Setup, File/Directory, Image, Print and Movie pages.

#include "dialogs/preferences/prefdialog.h"

#include "dialogs/builder/builderdata.h"
#include "main/app/gapp.h"
#include "utils/core/beep.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Base fixture: each test gets its own settings store, captured messages and a dialog built on the
// process-wide preferences. The dialog edits a working copy, so tests compare three places: the
// widgets, that copy and the global record. Pages are built at the first show, so a test must call
// show() before it looks for a page's widgets.
class PrefDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dialog = std::make_unique<CPrefDialog>(GlobalPrefData()); }

    // The process-wide records outlive the store: leave them at the defaults.
    void TearDown() override
    {
        // The dialog goes first, while the records it was built on still hold the values it knows;
        // the defaults are put back after that, and saved while the test's store still exists.
        m_dialog.reset();
        CBuilderData::SetFragmentList(QStringList());
        GlobalPrefData()->LoadDefaultData();
        GlobalPrefData()->SaveRegData(true);
    }

    // Looks in the whole dialog when page is negative, otherwise in that page's frame. Names such
    // as "quality_slider" occur on the Image, Print and Movie pages, so they need the page. A miss
    // records a failure and returns null; EXPECT is used because ASSERT cannot stand in a function
    // that returns a value.
    template <typename T> T* Find(const char* name, int page = -1) const
    {
        QObject* scope = page < 0 ? static_cast<QObject*>(m_dialog.get()) : m_dialog->PageFrame(page);
        T* found = scope ? scope->findChild<T*>(QLatin1String(name)) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(name); }

    // Types a text into a field and confirms it with Return.
    static void Enter(RInputField* field, const QString& text)
    {
        // Select and delete first, so that the typed keys replace the old text instead of joining
        // it.
        field->selectAll();
        field->del();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        // Gives work queued by the confirmation a turn of the event loop before the caller reads
        // the field.
        QCoreApplication::processEvents();
    }
    // Picks a combo entry as the user does.
    static void Choose(TComboBox* list, int index)
    {
        // A QComboBox does not emit activated when the index is set from code, so a slot that
        // waits for the user's choice needs the signal sent by hand.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    QByteArray SettingsFile() const
    {
        QFile file(m_store.UserFile());
        // A file that cannot be opened reads as empty, so "no file" before and after compares as
        // equal.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are destroyed in reverse order, so the dialog has to stay declared last: the store
    // and the message capture must be there for as long as it lives.
    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedMessageCapture m_quiet;
    std::unique_ptr<CPrefDialog> m_dialog;
};

TEST_F(PrefDialogTest, TheFrameListsFifteenPagesAndShowsDisplayFormatFirst)
{
    // The constructor leaves the pages unbuilt and show() builds them; the searches below would
    // fail before that.
    EXPECT_FALSE(m_dialog->PagesBuilt());
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Velorix Preferences"));
    m_dialog->show();
    ASSERT_TRUE(m_dialog->PagesBuilt());
    auto* list = Find<QListWidget>("list");
    auto* stack = Find<QStackedWidget>("pref_ws");
    // The two tables run in parallel: row i of the list must raise widget i of the stack. Row 5,
    // for example, is "Display Format" and "dformat_frame", the page shown first.
    const char* const titles[] = {"Building",       "Charge Distribution", "Clean Controls", "Colors",
                                  "Desktop",        "Display Format",      "File/Directory", "Korvane Setup",
                                  "Icons",          "Image",               "Job Setup",      "Movie",
                                  "Print",          "Vibrations",          "Window Behavior"};
    const char* const frames[] = {"builder_frame", "charge_frame", "clean_frame",  "color_frame", "desktop_frame",
                                  "dformat_frame", "filedir_frame", "korvane_frame", "icon_frame", "image_frame",
                                  "job_frame",     "movie_frame",  "print_frame",  "vib_frame",   "window_frame"};
    // Stops here on a wrong count, since item(i) is null past the end and the loop dereferences
    // it.
    ASSERT_EQ(list->count(), 15);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(list->item(i)->text(), QLatin1String(titles[i]));
        EXPECT_EQ(stack->widget(i)->objectName(), QLatin1String(frames[i]));
    }
    EXPECT_EQ(stack->currentIndex(), 5);
    EXPECT_EQ(list->currentRow(), 5);
    // The arrow keys raise each page in turn.
    list->setFocus();
    // From row 5, nine presses of Down pass rows 6 to 14, and the stack has to follow at each
    // step.
    for (int i = 6; i < 15; ++i) {
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(stack->currentIndex(), i);
    }
    // Fourteen presses of Up lead from row 14 back to row 0; only the end is checked.
    for (int i = 14; i > 0; --i)
        QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(stack->currentIndex(), 0);
    for (const char* name : {"okay_button", "cancel_button", "default_button", "help_button"})
        EXPECT_EQ(Button(name)->focusPolicy(), Qt::StrongFocus) << name;
}

TEST_F(PrefDialogTest, AnEditLeftInAFocusedFieldRunsNoPageSlotWhenTheDialogGoes)
{
    // At exit the dialog goes while a field may still hold an unconfirmed
    // edit; the field confirms it as it loses the focus.
    m_dialog->show();
    // A widget has the keyboard focus only in the active window, so without this hasFocus() below
    // would be false and nothing would be confirmed on destruction.
    QApplication::setActiveWindow(m_dialog.get());
    Find<QListWidget>("list")->setCurrentRow(CPrefDialog::FileDirectoryPage);
    // Entry 2 is the choice that enables the directory field; a disabled field takes neither focus
    // nor keys.
    Choose(Find<TComboBox>("start_dir_choice"), 2);
    auto* field = Find<RInputField>("start_dir_field");
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("/velorix-missing-directory"));
    ASSERT_TRUE(field->hasFocus());
    bool confirmed = false;
    // Listens on the field directly. This tells a confirmation whose page slot stayed silent from
    // a field that never confirmed, in which case the unchanged beep count would prove nothing.
    QObject::connect(field, &RInputField::textUpdated, [&confirmed] { confirmed = true; });
    const int beeps = BeepCount();
    // The destruction is the step under test; the reset in TearDown then finds an empty pointer
    // and does nothing.
    m_dialog.reset();
    EXPECT_TRUE(confirmed); // the field did confirm ...
    EXPECT_EQ(BeepCount(), beeps); // ... but the dialog no longer checked the text
}

// How a test throws the edits away, and what it did before.
struct CancelCase
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // True presses Default and answers for all pages; false makes two single edits.
    bool restoreAll;
    // Takes the dialog as an argument because the table of cases exists before any fixture has
    // made one.
    std::function<void(CPrefDialog&)> close;
};

class PrefDialogCancel : public PrefDialogTest, public ::testing::WithParamInterface<CancelCase>
{
};

// Every way out except OK must leave the global record, the bytes of the settings file and the
// fragment list as they were. The dialog must also forget the edits, which shows when it is opened
// again.
TEST_P(PrefDialogCancel, LeavesTheGlobalValuesAndTheSettingsFileAlone)
{
    // Stored values that differ from the defaults, and a fragment hot atom.
    CPrefData* global = GlobalPrefData();
    global->record.m_ImageCaptureQuality = 70;
    global->record.m_MaxRecentFiles = 8;
    global->record.m_ExecutionMode[KorvaneJobKind] = ScriptExecution;
    ASSERT_TRUE(global->SaveRegData(true));
    // No SaveRegData follows, yet the entry is expected in the store at the end: storing a hot
    // atom has to write it at once. It therefore comes before the copy of the file is taken.
    global->GetBuilderData()->StoreFragmentHotAtom(2, QStringLiteral("/fragments/benzene.frg"), 4, 1);
    const QStringList fragments = CBuilderData::FragmentList();
    ASSERT_EQ(fragments.size(), 1);
    // A copy by value, taken after all the preparation; a reference would follow any change and
    // always compare equal.
    const CPrefRecord before = global->record;
    const QByteArray storedBefore = SettingsFile();

    // The dialog was made in SetUp, before these values were set, so they have to be handed to it
    // again.
    m_dialog->SetData(global);
    m_dialog->show();
    auto* slider = Find<QSlider>("quality_slider", CPrefDialog::ImagePage);
    EXPECT_EQ(slider->value(), 70);
    if (GetParam().restoreAll) {
        // YesToAll stands for "Restore All", as opposed to Yes, which restores the current page.
        // The slider then goes from the stored 70 to the default 50, and the recent files from 8
        // to 5.
        testsupport::ScopedModalAnswers answers({QMessageBox::YesToAll});
        QTest::mouseClick(Button("default_button"), Qt::LeftButton);
        EXPECT_EQ(slider->value(), 50);
        EXPECT_EQ(Find<RInputField>("maxrecentfiles")->text(), QStringLiteral("5"));
    } else {
        // Both edits differ from the stored values as well as from the defaults (20 against 70 and
        // 50, 2 against 8 and 5), so a later mix-up with either would show.
        slider->setValue(20);
        Enter(Find<RInputField>("maxrecentfiles"), QStringLiteral("2"));
    }
    GetParam().close(*m_dialog);

    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_TRUE(global->record == before);
    // Compares whole bytes, so even a rewrite that changed no preference but altered the file's
    // contents would fail.
    EXPECT_EQ(SettingsFile(), storedBefore);
    EXPECT_EQ(CBuilderData::FragmentList(), fragments);
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("Builder/Fragment Data")).size(), 2); // count and one entry
    // Reopened, the dialog shows the global values.
    m_dialog->SetData(global);
    // The slider found at the first show is used again, so hiding and showing the dialog must keep
    // its widgets and just reload them.
    m_dialog->show();
    EXPECT_EQ(slider->value(), 70);
    EXPECT_EQ(Find<RInputField>("maxrecentfiles")->text(), QStringLiteral("8"));
    EXPECT_TRUE(m_dialog->WorkingCopy()->record == before);
}

// The Cancel button, Escape and closing the window must all throw the edits away. The last case
// matters for the fragment list, which a committed "Restore All" would empty.
const CancelCase CancelCases[] = {
    {"EditsThenCancel", false,
     [](CPrefDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("cancel_button"), Qt::LeftButton); }},
    {"EditsThenEscape", false, [](CPrefDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    {"EditsThenClose", false, [](CPrefDialog& d) { d.close(); }},
    {"RestoreAllThenCancel", true,
     [](CPrefDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("cancel_button"), Qt::LeftButton); }},
};

// The function turns the case's name into the test's suffix, so a failure reads as
// "EditsThenEscape" rather than as an index.
INSTANTIATE_TEST_SUITE_P(Closes, PrefDialogCancel, ::testing::ValuesIn(CancelCases),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

TEST_F(PrefDialogTest, RestoreAllThenOkEmptiesTheFragmentListAndSavesTheDefaults)
{
    CPrefData* global = GlobalPrefData();
    // 7 differs from the default 3, so the save below writes an entry whose removal can be checked
    // at the end.
    global->record.m_PrinterCaptureResolution = 7;
    ASSERT_TRUE(global->SaveRegData(true));
    global->GetBuilderData()->StoreFragmentHotAtom(2, QStringLiteral("/fragments/benzene.frg"), 4, 1);
    m_dialog->show();
    {
        testsupport::ScopedModalAnswers answers({QMessageBox::YesToAll});
        QTest::mouseClick(Button("default_button"), Qt::LeftButton);
    }
    // Not yet committed: the list stays.
    EXPECT_EQ(CBuilderData::FragmentList().size(), 1);
    // OK is the step that carries out the pending restore: it empties the fragment list, puts the
    // defaults into the global record and saves.
    QTest::mouseClick(Button("okay_button"), Qt::LeftButton);
    EXPECT_TRUE(CBuilderData::FragmentList().isEmpty());
    EXPECT_EQ(global->record.m_PrinterCaptureResolution, 3);
    // A value equal to its default is not kept in the store; saving it takes the old entry away
    // instead of writing 3.
    EXPECT_FALSE(m_store.ValueNames(QStringLiteral("General Preferences"))
                     .contains(QStringLiteral("Printer Capture - Resolution")));
    EXPECT_TRUE(m_store.ValueNames(QStringLiteral("Builder/Fragment Data")).isEmpty());
}

TEST_F(PrefDialogTest, NewValuesAfterRestoreAllKeepTheFragmentListOnOk)
{
    // The File menu hands the open dialog the global values again after a
    // "Restore All": the restore is gone, and OK keeps the hot atoms.
    CPrefData* global = GlobalPrefData();
    global->GetBuilderData()->StoreFragmentHotAtom(2, QStringLiteral("/fragments/benzene.frg"), 4, 1);
    const QStringList fragments = CBuilderData::FragmentList();
    ASSERT_EQ(fragments.size(), 1);
    m_dialog->show();
    {
        testsupport::ScopedModalAnswers answers({QMessageBox::YesToAll});
        QTest::mouseClick(Button("default_button"), Qt::LeftButton);
    }
    // Loading values drops the pending restore. If it stayed pending, the OK below would still
    // empty the fragment list although the user sees the global values again.
    m_dialog->SetData(global);
    m_dialog->show();
    QTest::mouseClick(Button("okay_button"), Qt::LeftButton);
    EXPECT_EQ(CBuilderData::FragmentList(), fragments);
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("Builder/Fragment Data")).size(), 2); // count and one entry
}

TEST_F(PrefDialogTest, OkAppliesEveryPageAndSaves)
{
    m_dialog->show();
    // The edits are made on pages that were never raised in the list. The first show builds all of
    // them, and OK has to collect from every page, not just from the visible one.
    Find<QSlider>("quality_slider", CPrefDialog::MoviePage)->setValue(80);
    Enter(Find<RInputField>("resolution_field", CPrefDialog::ImagePage), QStringLiteral("9"));
    // Comes before the resolution is typed, because that field is disabled while the resolution is
    // automatic.
    Find<QCheckBox>("auto_resolution_box", CPrefDialog::PrintPage)->setChecked(false);
    Enter(Find<RInputField>("resolution_field", CPrefDialog::PrintPage), QStringLiteral("6"));
    Enter(Find<RInputField>("maxrecentfiles"), QStringLiteral("0"));
    QTest::mouseClick(Button("okay_button"), Qt::LeftButton);
    const CPrefRecord& r = GlobalPrefData()->record;
    EXPECT_EQ(r.m_MovieCaptureQuality, 80);
    EXPECT_EQ(r.m_ImageCaptureResolution, 9);
    EXPECT_FALSE(r.m_PrinterCaptureAutoResolution);
    EXPECT_EQ(r.m_PrinterCaptureResolution, 6);
    EXPECT_EQ(r.m_MaxRecentFiles, 0);
    // A second record read from the store proves that the values were written and not merely
    // changed in memory.
    CPrefData reread;
    reread.LoadRegData(true);
    EXPECT_TRUE(reread.record == r);
}

TEST_F(PrefDialogTest, AFailedSaveOnOkIsReported)
{
    m_dialog->show();
    Enter(Find<RInputField>("maxrecentfiles"), QStringLiteral("9"));
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // Points the save at a place under /proc where no directory can be made. The variable is
    // changed just around the click and put back before the first ASSERT, which could leave the
    // test early.
    qputenv("XDG_CONFIG_HOME", "/proc/velorix-unwritable");
    // Without a prepared answer the box is recorded and closed, so the click returns instead of
    // waiting for a user.
    testsupport::ScopedModalAnswers answers;
    QTest::mouseClick(Button("okay_button"), Qt::LeftButton);
    qputenv("XDG_CONFIG_HOME", previous);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Preferences Changes"));
    EXPECT_TRUE(answers.Asked()[0].text.startsWith(QStringLiteral("The preferences could not be saved.")));
    // In effect for the session all the same.
    EXPECT_EQ(GlobalPrefData()->record.m_MaxRecentFiles, 9);
}

TEST_F(PrefDialogTest, ThePrintPagesRestoreResetsOnlyThePrinterCapture)
{
    m_dialog->show();
    Find<QListWidget>("list")->setCurrentRow(CPrefDialog::PrintPage);
    auto* printSlider = Find<QSlider>("quality_slider", CPrefDialog::PrintPage);
    auto* autoBox = Find<QCheckBox>("auto_resolution_box", CPrefDialog::PrintPage);
    // Each capture page gets a value of its own away from the default 50: 10 for Print, 11 for
    // Image and 12 for Movie. A restore that reached the wrong page would show at once.
    printSlider->setValue(10);
    autoBox->setChecked(false);
    Enter(Find<RInputField>("limit_field", CPrefDialog::PrintPage), QStringLiteral("7"));
    Find<QSlider>("quality_slider", CPrefDialog::ImagePage)->setValue(11);
    Find<QSlider>("quality_slider", CPrefDialog::MoviePage)->setValue(12);
    // Values stored in the working copy before, so that a reset shows.
    QTest::mouseClick(Button("okay_button"), Qt::LeftButton);
    m_dialog->SetData(GlobalPrefData());
    m_dialog->show();
    Find<QListWidget>("list")->setCurrentRow(CPrefDialog::PrintPage);
    Find<QSlider>("quality_slider", CPrefDialog::ImagePage)->setValue(33); // an unsaved edit

    // Yes is the button for the current page, which is why the Print page was raised again after
    // the dialog was reopened.
    testsupport::ScopedModalAnswers answers({QMessageBox::Yes});
    QStringList buttons;
    // The inspector runs while the box is open. The button texts are copied out there, since the
    // box is gone by the time the click returns.
    answers.SetInspector([&buttons](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        // Return restores the page and Escape leaves everything as it is.
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
        EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Cancel));
    });
    QTest::mouseClick(Button("default_button"), Qt::LeftButton);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Restore Default Preferences"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Restoring default preference settings will irreversibly "
                                                      "overwrite\ncurrent preference settings."));
    EXPECT_TRUE(buttons.contains(QStringLiteral(" Restore Print ")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Restore All")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Cancel")));
    EXPECT_EQ(printSlider->value(), 50);
    EXPECT_TRUE(autoBox->isChecked());
    EXPECT_EQ(Find<RInputField>("limit_field", CPrefDialog::PrintPage)->text(), QStringLiteral("4"));
    EXPECT_EQ(Find<RInputField>("resolution_field", CPrefDialog::PrintPage)->text(), QStringLiteral("3"));
    EXPECT_TRUE(m_dialog->WorkingCopy()->record.m_PrinterCaptureWhiteBackground);
    // The other capture pages keep their edits.
    EXPECT_EQ(Find<QSlider>("quality_slider", CPrefDialog::ImagePage)->value(), 33);
    // Movie still holds the 12 accepted by the earlier OK, while Image above holds the unsaved 33:
    // the restore touches neither stored values nor pending edits of other pages.
    EXPECT_EQ(Find<QSlider>("quality_slider", CPrefDialog::MoviePage)->value(), 12);
    // Only in the working copy until OK.
    EXPECT_EQ(GlobalPrefData()->record.m_PrinterCaptureQuality, 10);
}

// The page belongs to the key because three pages have a "resolution_field".
struct FactorField
{
    int page;
    const char* name;
};

class PrefDialogFactorField : public PrefDialogTest, public ::testing::WithParamInterface<FactorField>
{
};

TEST_P(PrefDialogFactorField, RefusesZeroAndThirteen)
{
    m_dialog->show();
    auto* field = Find<RInputField>(GetParam().name, GetParam().page);
    // The Print page's resolution field starts disabled, as its automatic resolution is on by
    // default, and would take no keys.
    field->setEnabled(true);
    // Gives the field a known accepted text. A refused entry must bring back this 5 and not a
    // default such as 3 or 4.
    Enter(field, QStringLiteral("5"));
    ASSERT_EQ(field->text(), QStringLiteral("5"));
    for (const char* refused : {"0", "13"}) {
        // Takes the place of the user if the refusal opens a message box, which would otherwise
        // hold up the run.
        testsupport::ScopedModalAnswers answers;
        Enter(field, QLatin1String(refused));
        EXPECT_EQ(field->text(), QStringLiteral("5")) << refused;
    }
    // 12 is accepted and 13 is not, which fixes the upper end of the range exactly.
    Enter(field, QStringLiteral("12"));
    EXPECT_EQ(field->text(), QStringLiteral("12"));
}

INSTANTIATE_TEST_SUITE_P(Fields, PrefDialogFactorField,
                         ::testing::Values(FactorField{CPrefDialog::ImagePage, "resolution_field"},
                                           FactorField{CPrefDialog::PrintPage, "resolution_field"},
                                           FactorField{CPrefDialog::PrintPage, "limit_field"},
                                           FactorField{CPrefDialog::MoviePage, "resolution_field"}));

TEST_F(PrefDialogTest, PixelBuffersMoveTogetherAndAutomaticResolutionSwitchesTheRows)
{
    m_dialog->show();
    const int pages[] = {CPrefDialog::ImagePage, CPrefDialog::PrintPage, CPrefDialog::MoviePage};
    // The pixel buffer choice is one setting shown on three pages, so a click on any of the boxes
    // must move the other two.
    for (int clicked : pages) {
        m_dialog->findChild<QListWidget*>("list")->setCurrentRow(clicked);
        auto* box = Find<QCheckBox>("pixel_buffer_box", clicked);
        // Two clicks, first on and then off, so every page starts its round with all boxes
        // unchecked; the first round relies on that being the default.
        for (bool on : {true, false}) {
            QTest::mouseClick(box, Qt::LeftButton);
            for (int page : pages)
                EXPECT_EQ(Find<QCheckBox>("pixel_buffer_box", page)->isChecked(), on) << clicked << " " << page;
        }
    }
    m_dialog->findChild<QListWidget*>("list")->setCurrentRow(CPrefDialog::PrintPage);
    auto* automatic = Find<QCheckBox>("auto_resolution_box", CPrefDialog::PrintPage);
    auto* limit = Find<RInputField>("limit_field", CPrefDialog::PrintPage);
    auto* resolution = Find<RInputField>("resolution_field", CPrefDialog::PrintPage);
    // With the automatic resolution on, the limit is open and the fixed resolution closed;
    // switching it off swaps them, so exactly one of the two fields takes input.
    ASSERT_TRUE(automatic->isChecked());
    EXPECT_TRUE(limit->isEnabled());
    EXPECT_FALSE(resolution->isEnabled());
    QTest::mouseClick(automatic, Qt::LeftButton);
    EXPECT_FALSE(limit->isEnabled());
    EXPECT_TRUE(resolution->isEnabled());
    QTest::mouseClick(automatic, Qt::LeftButton);
    EXPECT_TRUE(limit->isEnabled());
    EXPECT_FALSE(resolution->isEnabled());
}

} // namespace

namespace {

// Opens the Job Setup page and keeps its widgets at hand. The pointers belong to the dialog and
// are valid until TearDown destroys it.
class PrefDialogJobs : public PrefDialogTest
{
protected:
    void SetUp() override
    {
        // The base makes the dialog, so it has to run first; show() must follow before the
        // searches, because it builds the page.
        PrefDialogTest::SetUp();
        m_dialog->show();
        m_dialog->findChild<QListWidget*>("list")->setCurrentRow(CPrefDialog::JobPage);
        jobs = Find<TComboBox>("job_list");
        memoryMode = Find<TComboBox>("memory_mode");
        memoryValue = Find<RInputField>("memory_value");
        memoryUnits = Find<TComboBox>("memory_units");
        editor = Find<QPlainTextEdit>("command_line_editor");
    }
    // Goes by the visible text and not by the row, so the order of the list does not matter. A
    // text that is not there gives index -1.
    void Select(const char* text) { Choose(jobs, jobs->findText(QLatin1String(text))); }

    TComboBox* jobs = nullptr;
    TComboBox* memoryMode = nullptr;
    RInputField* memoryValue = nullptr;
    TComboBox* memoryUnits = nullptr;
    QPlainTextEdit* editor = nullptr;
};

TEST_F(PrefDialogJobs, OpensOnTheEngineWithoutAMemoryRow)
{
    EXPECT_EQ(jobs->currentText(), QStringLiteral("Korvane"));
    ASSERT_EQ(jobs->count(), 7);
    // The row is tied to the job kind by the item's id, not by its position alone.
    EXPECT_EQ(jobs->itemId(5), int(KorvaneHelpJobKind));
    EXPECT_FALSE(memoryMode->isVisible());
    EXPECT_FALSE(memoryValue->isVisible());
    EXPECT_TRUE(editor->isReadOnly());
    Select("VoxMix");
    EXPECT_TRUE(memoryMode->isVisible());
    EXPECT_EQ(memoryMode->currentText(), QStringLiteral("Default Memory"));
    EXPECT_FALSE(memoryValue->isVisible());
    EXPECT_FALSE(memoryUnits->isVisible());
    // Entry 0 leaves the amount to the program and hides value and units; entry 1 shows both,
    // starting from 0.
    Choose(memoryMode, 1);
    EXPECT_TRUE(memoryValue->isVisible());
    EXPECT_TRUE(memoryUnits->isVisible());
    EXPECT_EQ(memoryValue->text(), QStringLiteral("0"));
}

TEST_F(PrefDialogJobs, MemoryValuesConvertBetweenUnitsAndRefuseBadInput)
{
    Select("VoxMix");
    Choose(memoryMode, 1);
    Choose(memoryUnits, MegaBytes); // 0 stays 0
    Enter(memoryValue, QStringLiteral("100"));
    Choose(memoryUnits, KiloWords); // 100e6 bytes = 12.5e6 words = 12500 KW
    EXPECT_EQ(memoryValue->text(), QStringLiteral("12500"));
    // The way back must lose nothing: 12500 KW are 12.5e6 words of 8 bytes, which is 100e6 bytes
    // or 100 MB again.
    Choose(memoryUnits, MegaBytes);
    EXPECT_EQ(memoryValue->text(), QStringLiteral("100"));
    for (const char* bad : {"-5", "abc"}) {
        Enter(memoryValue, QLatin1String(bad));
        EXPECT_EQ(memoryValue->text(), QStringLiteral("100")) << bad;
    }
    // 5000 GW are 5e9 KW, more than the stored 32-bit value holds: refused
    // with a beep, value and units stay.
    Choose(memoryUnits, GigaWords);
    Enter(memoryValue, QStringLiteral("5000"));
    // Counted after the value has been entered, so that the one beep expected is that of the
    // refused change of units.
    const int beeps = BeepCount();
    Choose(memoryUnits, KiloWords);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(memoryValue->text(), QStringLiteral("5000"));
    EXPECT_EQ(memoryUnits->currentText(), QStringLiteral("GW"));
    QTest::mouseClick(Button("okay_button"), Qt::LeftButton);
    // Value and units are stored as a pair; 5000 with the refused KW would mean a millionth of the
    // amount.
    EXPECT_EQ(GlobalPrefData()->record.m_MemoryValue[VoxMixJobKind], 5000);
    EXPECT_EQ(GlobalPrefData()->record.m_MemoryUnits[VoxMixJobKind], int(GigaWords));
}

TEST_F(PrefDialogJobs, OkByItsShortcutTakesAMemoryValueStillBeingTyped)
{
    Select("VoxMix");
    Choose(memoryMode, 1);
    memoryValue->setFocus();
    memoryValue->selectAll();
    memoryValue->del();
    // No Return follows, so the text is still unconfirmed when OK is pressed.
    QTest::keyClicks(memoryValue, QStringLiteral("750"));
    // A shortcut presses OK without taking the focus from the field.
    Button("okay_button")->click();
    // OK itself has to take the pending text; relying on the loss of focus would store the old
    // value here.
    EXPECT_EQ(GlobalPrefData()->record.m_MemoryValue[VoxMixJobKind], 750);
}

TEST_F(PrefDialogJobs, TheCustomModeEditsItsOwnLineAndAnEmptiedLineKeepsTheStoredOne)
{
    // The buttons in the page's group have the execution modes as their ids, so the mode finds the
    // button directly.
    auto* custom = m_dialog->PageFrame(CPrefDialog::JobPage)->findChild<QButtonGroup*>()->button(CustomExecution);
    ASSERT_NE(custom, nullptr);
    QTest::mouseClick(custom, Qt::LeftButton);
    EXPECT_FALSE(editor->isReadOnly());
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("@KXXW -run -inp=@INFILE -out=@OUTFILE"));
    // The engine cannot be found here: the preview says so.
    EXPECT_TRUE(Find<QLabel>("command_preview")
                    ->text()
                    .startsWith(QStringLiteral("Can't locate an executable file path for:  @KXXW")))
        << qPrintable(Find<QLabel>("command_preview")->text());
    // An emptied line clears the preview, but on OK it counts as "nothing entered": the mode is
    // stored and the earlier command line stays.
    editor->setPlainText(QString());
    EXPECT_TRUE(Find<QLabel>("command_preview")->text().isEmpty());
    QTest::mouseClick(Button("okay_button"), Qt::LeftButton);
    EXPECT_EQ(GlobalPrefData()->record.m_ExecutionMode[KorvaneJobKind], int(CustomExecution));
    EXPECT_EQ(GlobalPrefData()->record.m_CustomCommandLine[KorvaneJobKind],
              QStringLiteral("@KXXW -run -inp=@INFILE -out=@OUTFILE"));
}

TEST_F(PrefDialogJobs, EachKindKeepsItsEditsUntilOk)
{
    auto* group = m_dialog->PageFrame(CPrefDialog::JobPage)->findChild<QButtonGroup*>();
    QTest::mouseClick(group->button(CustomExecution), Qt::LeftButton);
    editor->setPlainText(QStringLiteral("@KXXW -fast @INFILE"));
    // Changing the kind puts another kind's values into the same widgets, so the edits made for
    // Korvane must be kept aside first.
    Select("File Editor");
    QTest::mouseClick(group->button(ScriptExecution), Qt::LeftButton);
    EXPECT_TRUE(editor->isReadOnly());
    Select("Korvane");
    EXPECT_TRUE(group->button(CustomExecution)->isChecked());
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("@KXXW -fast @INFILE"));
    // OK writes the edits of both kinds, although just Korvane is on show at this point.
    QTest::mouseClick(Button("okay_button"), Qt::LeftButton);
    const CPrefRecord& r = GlobalPrefData()->record;
    EXPECT_EQ(r.m_CustomCommandLine[KorvaneJobKind], QStringLiteral("@KXXW -fast @INFILE"));
    EXPECT_EQ(r.m_ExecutionMode[FileEditorJobKind], int(ScriptExecution));
}

// Opens the File/Directory page for the tests below.
class PrefDialogFiles : public PrefDialogTest
{
protected:
    void SetUp() override
    {
        PrefDialogTest::SetUp();
        m_dialog->show();
        m_dialog->findChild<QListWidget*>("list")->setCurrentRow(CPrefDialog::FileDirectoryPage);
    }
};

TEST_F(PrefDialogFiles, AMissingStartDirectoryBeepsAndRestoresTheStoredOne)
{
    QTemporaryDir stored;
    // Set after the dialog is already open, so SetData has to reload visible widgets without
    // another show().
    GlobalPrefData()->SetStartDirectory(stored.path(), false);
    m_dialog->SetData(GlobalPrefData());
    auto* choice = Find<TComboBox>("start_dir_choice");
    auto* field = Find<RInputField>("start_dir_field");
    EXPECT_EQ(choice->currentIndex(), 2);
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(field->text(), stored.path());
    const int beeps = BeepCount();
    // The temporary directory is new and empty, so a path below it is certain not to exist. The
    // beep tells of the refusal, and the field falls back to the stored path.
    Enter(field, stored.path() + QStringLiteral("/missing"));
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(field->text(), stored.path());
    // Entry 1 shows a fixed "." and closes the field. It must not overwrite the path typed for
    // entry 2, which returns below.
    Choose(choice, 1);
    EXPECT_EQ(field->text(), QStringLiteral("."));
    EXPECT_FALSE(field->isEnabled());
    Choose(choice, 2); // the kept text comes back
    EXPECT_EQ(field->text(), stored.path());
}

TEST_F(PrefDialogFiles, DefaultScratchShowsTheComputedBaseAndIsStoredEmpty)
{
    QTemporaryDir scratch;
    GlobalPrefData()->SetScratchDirectory(scratch.path(), false);
    // Saved first, so that the store really holds a "Scratch Directory" entry and its absence at
    // the end means that OK removed it.
    ASSERT_TRUE(GlobalPrefData()->SaveRegData(true));
    m_dialog->SetData(GlobalPrefData());
    auto* choice = Find<TComboBox>("scratch_dir_choice");
    auto* field = Find<RInputField>("scratch_dir_field");
    EXPECT_EQ(choice->currentIndex(), 3);
    // The default choice displays the computed path but stores none, so the path is worked out
    // anew instead of being frozen at today's value.
    Choose(choice, 2);
    EXPECT_EQ(field->text(), GApp::TempBaseDir(QString()));
    EXPECT_FALSE(field->isEnabled());
    QTest::mouseClick(Button("okay_button"), Qt::LeftButton);
    EXPECT_TRUE(GlobalPrefData()->ScratchDirectory().isEmpty());
    EXPECT_FALSE(m_store.ValueNames(QStringLiteral("General Preferences")).contains(QStringLiteral("Scratch Directory")));
}

TEST_F(PrefDialogFiles, MaximumRecentFilesTakesZeroAndRefusesNegatives)
{
    auto* field = Find<RInputField>("maxrecentfiles");
    EXPECT_EQ(field->text(), QStringLiteral("5"));
    Enter(field, QStringLiteral("0"));
    EXPECT_EQ(field->text(), QStringLiteral("0"));
    // A minus sign cannot even be typed; the text is refused as a whole too.
    Enter(field, QStringLiteral("-1"));
    EXPECT_FALSE(field->text().contains(QLatin1Char('-')));
    // Asks for the verdict on the whole text without typing it, which the keyboard cannot produce
    // here.
    EXPECT_EQ(field->checkTextCopy(QStringLiteral("-1")), int(RInputField::TextRejected));
    // Entered again because the digit of "-1" may have reached the field without its minus sign.
    Enter(field, QStringLiteral("0"));
    QTest::mouseClick(Button("okay_button"), Qt::LeftButton);
    // Zero is a real value and must not be taken for "not set" and replaced by the default 5.
    EXPECT_EQ(GlobalPrefData()->record.m_MaxRecentFiles, 0);
}

TEST_F(PrefDialogFiles, TheDirectoryChooserRunsThroughTheAnswerHook)
{
    QTemporaryDir start;
    GlobalPrefData()->SetStartDirectory(start.path(), false);
    m_dialog->SetData(GlobalPrefData());
    testsupport::ScopedModalAnswers answers; // closed unanswered: nothing changes
    QTest::mouseClick(Find<QPushButton>("start_dir_button"), Qt::LeftButton);
    ASSERT_EQ(answers.Asked().size(), 1u);
    // The object name and the caption show that the button opened the chooser for the start
    // directory.
    EXPECT_EQ(answers.Asked()[0].objectName, QStringLiteral("select starting directory"));
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Select Starting Directory"));
    EXPECT_EQ(Find<RInputField>("start_dir_field")->text(), start.path());
}

} // namespace
