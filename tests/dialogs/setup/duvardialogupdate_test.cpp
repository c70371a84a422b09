// The setup dialog's change loop: the additional keywords and their Update
// button, the status line, the summaries at the top, calculation schemes in
// the preferences' defaults mode, and the custom-method list shared by every
// open dialog.

#include "dialogs/schemes/korvaneschemebox.h"
#include "dialogs/schemes/schemedialog.h"
#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/core/persistentdata.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/listbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A group of water molecules, the same atoms in the same order.
std::unique_ptr<CMolGroup> UpdateWaterGroup(int molecules)
{
    auto group = std::make_unique<CMolGroup>(1);
    for (int m = 0; m < molecules; ++m) {
        CAtomList* atoms = group->NewMolecule(false, false, nullptr)->GetAtomList();
        atoms->Reset(3);
        // The oxygen moves by 0.1 in z per molecule, so three molecules have it at 0, 0.1 and 0.2
        // and no two geometries are equal.
        atoms->AtomAt(0)->Set(8, 0.0, 0.0, 0.1 * m);
        atoms->AtomAt(1)->Set(1, 0.96, 0.0, 0.0);
        atoms->AtomAt(2)->Set(1, -0.24, 0.93, 0.0);
        for (int i = 0; i < 3; ++i)
            atoms->AtomAt(i)->SetTag(i + 1);
    }
    return group;
}

// There is no SetUp here because tests need groups of different sizes; each binds its own before
// it uses the dialog. The dialog is declared last and so is destroyed before the group that owns
// its molecule.
class DuvarDialogUpdateTest : public ::testing::Test
{
protected:
    void Bind(CMolecule* molecule, bool show = true)
    {
        m_dialog.SetMolecule(molecule);
        // ShowDialog's second flag is the inverse of show, so the default passes false.
        m_dialog.ShowDialog(false, !show);
    }
    void BindGroup(int molecules)
    {
        // Meant to be called once per test: a second call would destroy the old group while the
        // dialog is still bound to one of its molecules. Only the first molecule is bound; the
        // others count as further input geometries of the job.
        m_group = UpdateWaterGroup(molecules);
        Bind(m_group->MoleculeAt(0));
    }

    // Asks the dialog instead of the molecule, so a test sees the description that the controls
    // are working on.
    CDuvarDialogData* Active() { return m_dialog.ActiveData(); }
    template <class T>
    T* Control(const char* name)
    {
        T* found = m_dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QPushButton* UpdateButton() { return Control<QPushButton>("update_add_keywords"); }
    RInputField* KeywordsField() { return Control<RInputField>("addkey_inputfield"); }
    QLabel* Label(const char* name) { return Control<QLabel>(name); }

    testsupport::ScopedMessageCapture m_quiet;
    std::unique_ptr<CMolGroup> m_group;
    CDuvarDialog m_dialog{nullptr, "duvar_dialog"};
};

TEST_F(DuvarDialogUpdateTest, UpdateMovesKnownKeywordsIntoTheirControlsAndKeepsWhatNoRouteWordCarries)
{
    BindGroup(1);
    CDuvarDialogData* data = Active();
    // Settings the route does not carry.
    data->m_additionalInput = QStringLiteral("extra input\n");
    data->m_inputChkFile = QStringLiteral("/tmp/start.chk");
    data->m_fullPathInputChk = false;
    data->m_selectedNormalModes = {2, 4};
    data->m_selectedAnharmonicModes = {1, 3};
    data->m_tsGuessGeometry = 2;
    // Flipping the flags instead of assigning them makes them differ from their defaults whatever
    // those are, so a reset to the defaults cannot pass unnoticed.
    data->m_writePDBData = !data->m_writePDBData;
    data->m_writeFragmentData = !data->m_writeFragmentData;
    data->m_usePBC = !data->m_usePBC;
    data->m_title = QStringLiteral("Wasser \u00e4 \u03b1-title");
    // Letters beyond Latin-1 in a file name of the Link 0 section.
    data->m_link0.SetCheckpointFileName(QStringLiteral("/tmp/\u03b1-pinene.chk"));
    // The fields were written directly, so the dialog has to be told before its controls show
    // them.
    data->NotifyChanged();
    // A full copy, taken after the notification, that the checks after the click compare against.
    const CDuvarDialogData before(*data);
    EXPECT_FALSE(UpdateButton()->isEnabled());

    // A widget receives keyboard focus only in the active window, and this test depends on the
    // focus moving from the field to the button.
    QApplication::setActiveWindow(&m_dialog);
    KeywordsField()->setFocus();
    // One word the dialog knows and one it does not: the first has to move into the job type, the
    // second has to stay in the field.
    QTest::keyClicks(KeywordsField(), QStringLiteral("opt zzunknownword"));
    EXPECT_TRUE(UpdateButton()->isEnabled());
    // Reaching for the button takes the focus from the field; Update stays
    // there to be clicked.
    UpdateButton()->setFocus();
    EXPECT_TRUE(UpdateButton()->isEnabled());

    // Installed before the click, so a message box raised by Update is handled here and does not
    // wait for a user.
    testsupport::ScopedModalAnswers answers;
    QTest::mouseClick(UpdateButton(), Qt::LeftButton);
    EXPECT_EQ(Control<TComboBox>("jobtype")->currentText(), QStringLiteral("Optimization"));
    // "opt" alone selects job type 1. The combo and the description are checked separately, since
    // either could be updated without the other.
    EXPECT_EQ(data->m_jobType, 1);
    // Compared word by word: a plain search for "opt" would also hit longer words containing it,
    // and the order and spacing of the remaining words do not matter.
    const QStringList left = KeywordsField()->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EXPECT_FALSE(left.contains(QStringLiteral("opt"), Qt::CaseInsensitive)) << qPrintable(KeywordsField()->text());
    EXPECT_TRUE(left.contains(QStringLiteral("zzunknownword"), Qt::CaseInsensitive))
        << qPrintable(KeywordsField()->text());
    // Update is spent after one click, even though an unknown word is still in the field.
    EXPECT_FALSE(UpdateButton()->isEnabled());

    EXPECT_EQ(data->m_additionalInput, before.m_additionalInput);
    EXPECT_EQ(Control<QPlainTextEdit>("addinput_edit")->toPlainText(), before.m_additionalInput);
    EXPECT_EQ(data->m_inputChkFile, before.m_inputChkFile);
    EXPECT_EQ(data->m_fullPathInputChk, before.m_fullPathInputChk);
    EXPECT_EQ(data->m_selectedNormalModes, before.m_selectedNormalModes);
    EXPECT_EQ(data->m_selectedAnharmonicModes, before.m_selectedAnharmonicModes);
    EXPECT_EQ(data->m_tsGuessGeometry, before.m_tsGuessGeometry);
    EXPECT_EQ(data->m_writePDBData, before.m_writePDBData);
    EXPECT_EQ(data->m_writeFragmentData, before.m_writeFragmentData);
    EXPECT_EQ(data->m_usePBC, before.m_usePBC);
    EXPECT_EQ(data->m_title, before.m_title);
    EXPECT_EQ(data->m_link0.CheckpointFileName(false, false), QStringLiteral("/tmp/\u03b1-pinene.chk"));
}

// Options on by default whose off state no route word carries: Update keeps
// them off unless their word is among the typed keywords.
struct SwitchedOffCase
{
    const char* name;
    // A pointer to member, so one test body can switch off and check a different option in each
    // case.
    bool CDuvarDialogData::*option;
    const char* typed;
    // The option's value after Update, having been false before it.
    bool expected;
};

void PrintTo(const SwitchedOffCase& c, std::ostream* out)
{
    *out << c.name;
}

class DuvarDialogSwitchedOff : public DuvarDialogUpdateTest, public ::testing::WithParamInterface<SwitchedOffCase>
{
};

TEST_P(DuvarDialogSwitchedOff, UpdateKeepsAnOptionSwitchedOffUnlessItsWordIsTyped)
{
    const SwitchedOffCase& c = GetParam();
    BindGroup(1);
    CDuvarDialogData* data = Active();
    // Switched off before the typing starts. The order matters, because a change to another
    // setting after typing would disable Update again.
    data->*c.option = false;
    data->NotifyChanged();
    QTest::keyClicks(KeywordsField(), QLatin1String(c.typed));
    ASSERT_TRUE(UpdateButton()->isEnabled());
    QTest::mouseClick(UpdateButton(), Qt::LeftButton);
    EXPECT_EQ(data->*c.option, c.expected);
    // The route names connectivity exactly when the option is on. In the case of the redundant
    // coordinates this checks the untouched connectivity option.
    EXPECT_EQ(data->Route(false, false).contains(QStringLiteral("connectivity")), data->m_writeConnectivity);
}

// With connectivity off, typing "nosymm" leaves it off, while typing "geom=connectivity" turns it
// on. The contrast shows that Update reads the option from the typed words and not from the
// default.
INSTANTIATE_TEST_SUITE_P(
    Options, DuvarDialogSwitchedOff,
    ::testing::Values(SwitchedOffCase{"ConnectivityStaysOff", &CDuvarDialogData::m_writeConnectivity, "nosymm", false},
                      SwitchedOffCase{"ConnectivityTypedTurnsOn", &CDuvarDialogData::m_writeConnectivity,
                                      "geom=connectivity", true},
                      SwitchedOffCase{"RedundantCoordinatesStayOff", &CDuvarDialogData::m_useModRedundant, "nosymm",
                                      false}),
    [](const ::testing::TestParamInfo<SwitchedOffCase>& info) { return std::string(info.param.name); });

TEST_F(DuvarDialogUpdateTest, AnyOtherChangeDisablesUpdate)
{
    BindGroup(1);
    QTest::keyClicks(KeywordsField(), QStringLiteral("nosymm"));
    ASSERT_TRUE(UpdateButton()->isEnabled());
    // Any control apart from the keyword field would do; this click changes the job and leaves the
    // typed text alone.
    QTest::mouseClick(Control<QCheckBox>("tight"), Qt::LeftButton);
    EXPECT_FALSE(UpdateButton()->isEnabled());
    EXPECT_EQ(KeywordsField()->text(), QStringLiteral("nosymm"));
}

TEST_F(DuvarDialogUpdateTest, CancelAfterTypingReloadsTheSavedDescriptionAndDisablesUpdate)
{
    BindGroup(1);
    // Read from the description instead of assumed empty, since default keywords could be set.
    const QString saved = Active()->m_additionalKeywords;
    QTest::keyClicks(KeywordsField(), QStringLiteral("opt"));
    ASSERT_TRUE(UpdateButton()->isEnabled());
    // Typed text reaches the description at once, without Update. Cancel therefore has something
    // to undo, and the checks below need both the description and the field to return to the saved
    // keywords.
    EXPECT_EQ(Active()->m_additionalKeywords, saved + QStringLiteral("opt"));
    QTest::mouseClick(Control<QPushButton>("cancel"), Qt::LeftButton);
    EXPECT_EQ(Active()->m_additionalKeywords, saved);
    EXPECT_EQ(KeywordsField()->text(), saved);
    EXPECT_FALSE(UpdateButton()->isEnabled());
}

// A job set up through a few index fields, with the status text it should give. An empty text
// means that no message applies.
struct StatusCase
{
    const char* name;
    int molecules;
    int jobType;
    int tsMethod;
    int scanMethod;
    int model; // of layer 0; -1 leaves the default
    const char* text;
    // True for a message shown as a hint, in black and normal weight; false for an error, in bold
    // red.
    bool advisory;
};

void PrintTo(const StatusCase& c, std::ostream* out)
{
    *out << c.name;
}

class DuvarDialogStatusLine : public DuvarDialogUpdateTest, public ::testing::WithParamInterface<StatusCase>
{
};

TEST_P(DuvarDialogStatusLine, ShowsTheLastMessageThatAppliesInItsColour)
{
    const StatusCase& c = GetParam();
    BindGroup(c.molecules);
    CDuvarDialogData* data = Active();
    data->m_jobType = c.jobType;
    data->m_tsMethod = c.tsMethod;
    data->m_scanMethod = c.scanMethod;
    // A negative model leaves layer 0 as the defaults made it.
    if (c.model >= 0)
        data->m_layer[0].m_groundStateModel = c.model;
    data->NotifyChanged();

    QLabel* status = Label("duvar_status_bar");
    EXPECT_EQ(status->text(), QLatin1String(c.text));
    // Colour and weight carry no meaning without a message, so they are not checked.
    if (status->text().isEmpty())
        return;
    // The colour is read from the active group of the palette, so the result does not depend on
    // whether the window has the focus.
    EXPECT_EQ(status->palette().color(QPalette::Active, QPalette::WindowText),
              c.advisory ? QColor(Qt::black) : QColor(Qt::red));
    // On Qt's weight scale from 0 to 99, 50 is normal and 75 is bold.
    EXPECT_EQ(status->font().weight(), c.advisory ? 50 : 75);
}

// The first two cases share three molecules, the QST2 method and the text; job type 3 with model 5
// turns the error into a hint. With the method set to 3 the same three molecules give no message.
// Of the two scans, method 2 asks for a scan coordinate and method 0 for a manual entry.
INSTANTIATE_TEST_SUITE_P(
    Checks, DuvarDialogStatusLine,
    ::testing::Values(
        StatusCase{"Qst2OnThreeMolecules", 3, 1, 2, 0, -1,
                   "Invalid QST2 job!  QST2 requires exactly 2 input geometries!", false},
        StatusCase{"Qst2OnThreeMoleculesAsMP4OptFreq", 3, 3, 2, 0, 5,
                   "Invalid QST2 job!  QST2 requires exactly 2 input geometries!", true},
        StatusCase{"Qst3OnThreeMoleculesIsFine", 3, 1, 3, 0, -1, "", false},
        StatusCase{"RedundantScanWithoutScanCoordinate", 1, 5, 0, 2, -1,
                   "Add scan coordinate using Redundant Coord Editor!", false},
        StatusCase{"RigidScan", 1, 5, 0, 0, -1, "Scan coordinate must be added manually in input file!", false}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(DuvarDialogUpdateTest, TitleSummaryIsOneLineWithinItsWidth)
{
    BindGroup(1);
    // Two line breaks become two blanks, so the summary of a short title keeps every word.
    Active()->m_title = QStringLiteral("first\nsecond\nthird");
    Active()->NotifyChanged();
    EXPECT_EQ(Label("job_title")->text(), QStringLiteral("first second third"));

    QString words;
    // Forty words from "word0" to "word39" make 269 characters once the last blank is trimmed,
    // long enough to force a cut.
    for (int i = 0; i < 40; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    Active()->m_title = words.trimmed();
    Active()->NotifyChanged();
    const QString shown = Label("job_title")->text();
    // Measured in the label's own font, because the limit of 425 is a width in pixels and not a
    // number of characters.
    const QFontMetrics metrics(Label("job_title")->font());
    // Has to hold before the next steps, which cut off these four characters to recover the part
    // of the title that was kept.
    ASSERT_TRUE(shown.endsWith(QStringLiteral(" ...")));
    EXPECT_LE(metrics.horizontalAdvance(shown), 425);
    const QString kept = shown.left(shown.size() - 4);
    EXPECT_TRUE(words.startsWith(kept));
    // One more letter would not fit.
    EXPECT_GT(metrics.horizontalAdvance(words.left(kept.size() + 1) + QStringLiteral(" ...")), 425);
}

TEST_F(DuvarDialogUpdateTest, KeywordSummaryHoldsTheRouteWrappedAtSeventyFiveColumns)
{
    BindGroup(1);
    // These keywords alone take 88 characters, more than the 75 allowed on a line, so the summary
    // has to wrap whatever else the route holds.
    Active()->m_additionalKeywords =
        QStringLiteral("nosymm scf=(maxcycle=512,xqc) int=ultrafine iop(1/7=10) pop=(full,nbo) geom=connectivity");
    Active()->NotifyChanged();
    const QString shown = Label("job_keywords")->text();
    const QStringList lines = shown.split(QLatin1Char('\n'));
    EXPECT_GT(lines.size(), 1);
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 75) << qPrintable(line);
    // simplified() turns each line break and run of blanks into one blank. Equality thus means
    // that lines were broken only between words: a break inside a word would leave an extra blank.
    EXPECT_EQ(shown.simplified(), Active()->Route(false, false).simplified());
    EXPECT_TRUE(shown.contains(QStringLiteral("ultrafine")));
}

// Starts each test in defaults mode with a known job. Job type 3 and the title "t" are easy to
// tell from what the schemes bring, so a test can see whether a scheme was applied.
class DuvarDialogSchemeTest : public DuvarDialogUpdateTest
{
protected:
    void SetUp() override
    {
        BindGroup(1);
        // Set before the description is loaded, so the schemes are chosen while the dialog is
        // already in this mode.
        m_dialog.SetDefaultsMode(true);
        Active()->LoadFromInput(nullptr, "# opt freq b3lyp/6-31g(d)", "t", "0 1", nullptr, true, true, false);
        // "opt freq" gives job type 3. If the parser read the route differently, the tests below
        // would start from the wrong job, hence ASSERT.
        ASSERT_EQ(Active()->m_jobType, 3);
        ASSERT_EQ(Active()->m_title, QStringLiteral("t"));
    }

    // Emits the box's own signal, as if the entry had been picked, without opening its list. Id 0
    // is the unnamed scheme, 1 the default scheme, stored schemes follow from 2, and the last
    // entry opens the editor.
    void Choose(int id) { emit m_dialog.SchemeBox()->ActivatedByIDSignal(id); }
};

TEST_F(DuvarDialogSchemeTest, UnnamedSchemeLeavesTheSettingsAsTheyAre)
{
    // Copied before the choice, since the scheme acts on the active description itself.
    const CDuvarDialogData before(*Active());
    Choose(0);
    EXPECT_TRUE(Active()->IsEqual(before)) << qPrintable(Active()->Route(false, false));
    EXPECT_EQ(Active()->m_title, QStringLiteral("t"));
    EXPECT_EQ(Active()->SchemeIndex(), 0);
}

TEST_F(DuvarDialogSchemeTest, UnnamedSchemeKeepsWhatNoRouteWordCarries)
{
    CDuvarDialogData* data = Active();
    // None of these values appears in the route, so rebuilding the job from its route alone would
    // lose them.
    data->m_inputChkFile = QStringLiteral("/tmp/start.chk");
    data->m_fullPathInputChk = false;
    data->m_selectedNormalModes = {2, 4};
    data->m_selectedAnharmonicModes = {1, 3};
    data->m_tsGuessGeometry = 2;
    data->m_writePDBData = !data->m_writePDBData;
    data->m_writeFragmentData = !data->m_writeFragmentData;
    data->m_usePBC = !data->m_usePBC;
    data->m_additionalInput = QStringLiteral("extra input\n");
    data->NotifyChanged();
    const CDuvarDialogData before(*data);
    Choose(0);
    // The fields are also checked one by one below, so a failure names the setting that was lost.
    EXPECT_TRUE(data->IsEqual(before));
    EXPECT_EQ(data->m_inputChkFile, before.m_inputChkFile);
    EXPECT_EQ(data->m_fullPathInputChk, before.m_fullPathInputChk);
    EXPECT_EQ(data->m_selectedNormalModes, before.m_selectedNormalModes);
    EXPECT_EQ(data->m_selectedAnharmonicModes, before.m_selectedAnharmonicModes);
    EXPECT_EQ(data->m_tsGuessGeometry, before.m_tsGuessGeometry);
    EXPECT_EQ(data->m_writePDBData, before.m_writePDBData);
    EXPECT_EQ(data->m_writeFragmentData, before.m_writeFragmentData);
    EXPECT_EQ(data->m_usePBC, before.m_usePBC);
    EXPECT_EQ(data->m_additionalInput, before.m_additionalInput);
}

TEST_F(DuvarDialogSchemeTest, UnnamedSchemeKeepsOptionsSwitchedOff)
{
    CDuvarDialogData* data = Active();
    // Both options are on by default, so a description rebuilt from defaults and route would
    // switch them on again.
    data->m_writeConnectivity = false;
    data->m_useModRedundant = false;
    data->NotifyChanged();
    const CDuvarDialogData before(*data);
    Choose(0);
    EXPECT_TRUE(data->IsEqual(before));
    EXPECT_FALSE(data->m_writeConnectivity);
    EXPECT_FALSE(data->m_useModRedundant);
    // The control has to agree too; a box left checked would bring the option back at the next
    // store.
    EXPECT_FALSE(Control<QCheckBox>("connectivity")->isChecked());
}

TEST_F(DuvarDialogSchemeTest, SchemesKeepLettersBeyondLatin1InTitleAndLink0)
{
    CDuvarDialogData* data = Active();
    const QString chk = QStringLiteral("/tmp/\u03b1-pinene.chk");
    // First the active description's own text has to survive the unnamed scheme; further down a
    // stored scheme has to bring in such letters of its own.
    data->m_link0.SetCheckpointFileName(chk);
    data->m_title = QStringLiteral("\u03b1-pinene");
    data->NotifyChanged();
    Choose(0);
    EXPECT_EQ(data->m_link0.CheckpointFileName(false, false), chk);
    EXPECT_EQ(data->m_title, QStringLiteral("\u03b1-pinene"));
    EXPECT_EQ(Control<QPlainTextEdit>("title_edit")->toPlainText(), QStringLiteral("\u03b1-pinene"));

    CPersistentData* lists = GlobalPersistentData();
    const QStringList empty;
    // The arguments are parallel lists with one entry per scheme: name, route, Link 0 text and
    // title come first. All of them need the same length, here one.
    ASSERT_TRUE(lists->SetDuvarSchemes({QStringLiteral("greek")}, {QStringLiteral("# hf/sto-3g")},
                                       {QStringLiteral("%chk=/tmp/\u03b2-scheme.chk")},
                                       {QStringLiteral("\u03b2 scheme")}, {QString()}, {QString()}, false));
    // The only stored scheme has id 2, after the unnamed and the default one.
    Choose(2);
    EXPECT_EQ(data->m_link0.CheckpointFileName(false, false), QStringLiteral("/tmp/\u03b2-scheme.chk"));
    EXPECT_EQ(data->m_title, QStringLiteral("\u03b2 scheme"));
    // The scheme lists are shared by the whole process, so they are emptied again for the tests
    // that follow.
    lists->SetDuvarSchemes(empty, empty, empty, empty, empty, empty, false);
}

TEST_F(DuvarDialogSchemeTest, DefaultSchemeLoadsTheStoredDefaults)
{
    QString route;
    CLink0Data link0;
    QString title;
    QString addInput;
    // Fills all four variables from the stored defaults, so the expectations follow the
    // preferences and not fixed texts.
    CDuvarDialogData::GetDefaultSections(route, link0, title, addInput);
    Choose(1);
    // The factory defaults are a single-point energy.
    EXPECT_EQ(Active()->m_jobType, 0);
    EXPECT_EQ(Active()->m_additionalInput, addInput);
    // A blank default title does not overwrite the current one, so "t" stays; any other title
    // replaces it.
    EXPECT_EQ(Active()->m_title, title.trimmed().isEmpty() ? QStringLiteral("t") : title);
    EXPECT_EQ(Active()->SchemeIndex(), 1);
    EXPECT_EQ(Control<TComboBox>("jobtype")->currentText(), QStringLiteral("Energy"));
}

TEST_F(DuvarDialogSchemeTest, LastEntryAsksTheSchemeEditorToOpen)
{
    // Ids 0 and 1 are taken by the unnamed and the default scheme. With no stored scheme the
    // editor's entry is 0 + 2 = 2, with one it is 3.
    const int last = GlobalPersistentData()->GetDuvarSchemeNames(false).size() + 2;
    // The editor is created on first use, so there is none before the entry is chosen.
    EXPECT_EQ(m_dialog.SchemeDialog(), nullptr);
    Choose(last);
    CSchemeDialog* editor = m_dialog.SchemeDialog();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Korvane Calculation Schemes"));
    EXPECT_EQ(editor->EngineKind(), 1);
    EXPECT_EQ(editor->ShowRequests(), 1);
    // The same object, not an equal copy: the editor works with the dialog's live description.
    EXPECT_EQ(editor->RequestedKorvaneData(), Active());
    // The job itself stays as it was.
    EXPECT_EQ(Active()->m_jobType, 3);
    // Done without a chosen scheme changes nothing.
    emit editor->DoneSignal();
    EXPECT_EQ(Active()->m_jobType, 3);
}

TEST_F(DuvarDialogSchemeTest, SchemeWithABlankTitleKeepsTheCurrentTitle)
{
    CPersistentData* lists = GlobalPersistentData();
    const QStringList empty;
    // The title is two blanks, which counts as no title, while the route is a real one. The test
    // can thus tell a kept title from a scheme that was not applied at all.
    ASSERT_TRUE(lists->SetDuvarSchemes({QStringLiteral("plain")}, {QStringLiteral("# hf/sto-3g")}, {QString()},
                                       {QStringLiteral("  ")}, {QString()}, {QString()}, false));
    Choose(2);
    EXPECT_EQ(Active()->m_title, QStringLiteral("t"));
    // The job type falls from 3 to 0 and "hf" selects model 2, which proves that the scheme was
    // applied.
    EXPECT_EQ(Active()->m_jobType, 0);
    EXPECT_EQ(Active()->m_layer[0].m_groundStateModel, 2);
    lists->SetDuvarSchemes(empty, empty, empty, empty, empty, empty, false);
}

TEST_F(DuvarDialogUpdateTest, DeletedCustomMethodLeavesEveryDialogAndWarnsOnce)
{
    CPersistentData* lists = GlobalPersistentData();
    // The list of methods is shared by the whole process, so the old one is kept and put back at
    // the end.
    const QStringList previous = lists->GetCustomMethods(false);
    lists->SetCustomMethods({QStringLiteral("mine1"), QStringLiteral("mine2")}, false);

    BindGroup(1);
    auto other = UpdateWaterGroup(1);
    // Declared after its molecules, so this dialog is destroyed before them.
    CDuvarDialog second(nullptr, "duvar_dialog");
    second.SetMolecule(other->MoleculeAt(0));
    second.ShowDialog(false, true);
    CDuvarDialogData* secondData = second.ActiveData();
    secondData->m_useONIOM = true;
    // Model 11 is the one that uses the custom method. The second dialog uses "mine2" in layer 2,
    // while the deletion below happens in layer 0 of the first dialog, so the change has to cross
    // both dialogs and layers.
    secondData->m_layer[2].m_groundStateModel = 11;
    secondData->m_layer[2].m_customMethod = QStringLiteral("mine2");
    secondData->NotifyChanged();
    ASSERT_EQ(second.LayerControls(2).customMethod->currentText(), QStringLiteral("mine2"));

    // Has to exist before the deletion, which raises a message box.
    testsupport::ScopedModalAnswers answers;
    TComboBox* combo = m_dialog.LayerControls(0).customMethod;
    const int row = combo->findText(QStringLiteral("mine2"));
    ASSERT_GE(row, 0);
    // The entry is made current in the list view because deleteCurrentItem() acts on the current
    // item; without this step another method could be removed.
    combo->listBox()->setCurrentIndex(combo->model()->index(row, 0));
    combo->deleteCurrentItem();

    const QStringList expected{QStringLiteral("mine1")};
    EXPECT_EQ(lists->GetCustomMethods(false), expected);
    // Every layer's combo in both dialogs has to lose the entry, including those that were not
    // showing it.
    for (CDuvarDialog* dialog : {&m_dialog, &second})
        for (int layer = 0; layer < CDuvarDialog::LayerCount; ++layer)
            EXPECT_EQ(dialog->LayerControls(layer).customMethod->stringList(), expected) << layer;
    // Exactly one message for the whole deletion, although each layer of two dialogs was updated.
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Custom Method Deleted"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Custom method is no longer available"));
    lists->SetCustomMethods(previous, false);
}

TEST_F(DuvarDialogUpdateTest, CustomMethodTheListNeverHeldStaysWhenTheListGrows)
{
    CPersistentData* lists = GlobalPersistentData();
    const QStringList previous = lists->GetCustomMethods(false);
    lists->SetCustomMethods({QStringLiteral("mine1")}, false);
    BindGroup(1);
    CDuvarDialogData* data = Active();
    data->m_layer[0].m_groundStateModel = 11;
    // A name that is in the description but not in the shared list, as if typed by hand.
    data->m_layer[0].m_customMethod = QStringLiteral("typedonly");
    data->NotifyChanged();
    TComboBox* combo = m_dialog.LayerControls(0).customMethod;
    ASSERT_EQ(combo->currentText(), QStringLiteral("typedonly"));

    // Another dialog adds a method.
    testsupport::ScopedModalAnswers answers;
    // Setting the shared list directly has the same effect here as an addition made in another
    // dialog.
    lists->SetCustomMethods({QStringLiteral("mine1"), QStringLiteral("mine2")}, false);
    EXPECT_EQ(combo->stringList(), lists->GetCustomMethods(false));
    // Refilling a combo could easily select its first entry, "mine1"; the text shown must stay the
    // job's own method.
    EXPECT_EQ(combo->currentText(), QStringLiteral("typedonly"));
    // "typedonly" was never in the list, so its absence from the new one does not count as a
    // deletion and raises no warning.
    EXPECT_TRUE(answers.Asked().empty());
    // The next change stores what the combo shows.
    QTest::mouseClick(Control<QCheckBox>("tight"), Qt::LeftButton);
    // Guards against a combo that shows one method while holding another: a click elsewhere stores
    // the controls, and the name has to come through that copy unchanged.
    EXPECT_EQ(data->m_layer[0].m_customMethod, QStringLiteral("typedonly"));
    lists->SetCustomMethods(previous, false);
}

} // namespace
