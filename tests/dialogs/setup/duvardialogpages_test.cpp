// The setup dialog's pages as built: the Job Type controls, those of the
// model layers and of the tabs after "Method", their item lists, the entries
// their fields take and refuse, and what is shown right after building.
// Every box is answered through the hook.

#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/link0widget.h"
#include "testsupport.h"
#include "utils/core/persistentdata.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::ScopedModalAnswers;

// One dialog with the controls of every layer and page.
class DuvarDialogPagesTest : public ::testing::Test
{
protected:
    // The commands and methods must be stored before any dialog is built, since its lists are
    // filled from them. googletest runs this once for each suite derived from the fixture.
    static void SetUpTestSuite()
    {
        GlobalPersistentData()->SetExternalJobCommands({QStringLiteral("run-a"), QStringLiteral("run-b")}, false);
        GlobalPersistentData()->SetCustomMethods({QStringLiteral("AAA"), QStringLiteral("B3LYP(Full)")}, false);
    }

    // Leaves both stored lists empty, so that later suites in the same process do not find these
    // entries.
    static void TearDownTestSuite()
    {
        GlobalPersistentData()->SetExternalJobCommands({}, false);
        GlobalPersistentData()->SetCustomMethods({}, false);
    }

    // The dialog builds every page itself; the tests look at them as built.
    void SetUp() override
    {
        m_dialog.show();
        m_dialog.activateWindow();
        // Key events and focus need an active window. A failure here is fatal and keeps the test
        // body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
    }

    // Shown once its page is: pages on other tabs are hidden with their tab.
    static bool Shown(const QWidget* widget) { return !widget->isHidden(); }

    // Brings up the tab and option pages that hold the widget.
    static void Reveal(QWidget* widget)
    {
        // Climbs from the widget to the window and, wherever a parent is a stacked widget, makes
        // the branch just climbed its current page. Tab widgets hold their pages in such a stack
        // too, so one loop serves both.
        for (QWidget* child = widget; child && child->parentWidget(); child = child->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget()))
                stack->setCurrentWidget(child);
    }

    // Finds a control by object name and type. ASSERT macros need a void function, so a missing
    // control is reported as a plain failure and null is returned; callers have to allow for that.
    template <typename T>
    T* Child(const QString& name)
    {
        T* child = m_dialog.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << qPrintable(name);
        return child;
    }

    // Built anew for each test, so changes made by one test do not reach the next.
    CDuvarDialog m_dialog;
};

// ---- Item lists ----

struct ItemCase
{
    const char* combo;
    int count;
    // Counted from 0.
    int position;
    const char* text;
};

// The page fixture is already a googletest Test, so the parameter comes in through
// WithParamInterface instead of a second Test base.
class DuvarDialogItemTest : public DuvarDialogPagesTest, public ::testing::WithParamInterface<ItemCase>
{
};

TEST_P(DuvarDialogItemTest, ListHoldsItsEntriesAtTheirStoredPositions)
{
    const ItemCase& c = GetParam();
    TComboBox* combo = Child<TComboBox>(QLatin1String(c.combo));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), c.count);
    EXPECT_EQ(combo->itemText(c.position), QLatin1String(c.text));
    EXPECT_FALSE(combo->isEditable());
}

// An entry's position is its meaning, so moving one would change what a job says. Odd
// multiplicities sit at 2 * position + 1, which makes position 9 the 19-et; even ones at 2 *
// position + 2, which makes position 1 the Quartet.
INSTANTIATE_TEST_SUITE_P(
    Lists, DuvarDialogItemTest,
    ::testing::Values(ItemCase{"method0", 12, 11, "Custom..."}, ItemCase{"method1", 12, 9, "Compound..."},
                      ItemCase{"excited0", 6, 4, "TD-SCF"}, ItemCase{"dftmeth0", 11, 1, "BPV86"},
                      ItemCase{"dftmeth1", 11, 10, "WB97XD"}, ItemCase{"compound0", 12, 5, "W1U"},
                      ItemCase{"compound0", 12, 6, "W1RO"}, ItemCase{"semi0", 7, 0, "PM6"},
                      ItemCase{"ruo0", 4, 3, "Restricted-Open"}, ItemCase{"spin0_odd", 10, 9, "19-et"},
                      ItemCase{"spin0_even", 10, 1, "Quartet"}, ItemCase{"qeq0", 4, 3, "Uncharged atoms"},
                      ItemCase{"mp4trip0", 2, 1, "Include Triples"},
                      ItemCase{"ccsdtrip0", 3, 2, "Include MP4 Triples"},
                      ItemCase{"states0", 4, 2, "Singlets & Triplets"}, ItemCase{"solvent", 21, 20, "Other..."},
                      ItemCase{"solvent", 21, 0, "Default"}, ItemCase{"solvmod", 8, 3, "SMD"},
                      ItemCase{"solvmod", 8, 7, "Read checkpoint file"},
                      ItemCase{"guessmeth", 6, 4, "Read checkpoint; otherwise generate"},
                      ItemCase{"guessmeth", 6, 5, "Read input checkpoint file"}, ItemCase{"oniompcm", 4, 3, "X"},
                      ItemCase{"nbotype", 3, 2, "NPA only"},
                      ItemCase{"nbosave", 4, 3, "Save Mixture of NLMOs and NBOs"},
                      ItemCase{"kpoint_method", 3, 2, "Specify Number of Points"},
                      ItemCase{"jobtype", 9, 8, " "}, ItemCase{"jobtype", 9, 3, "Opt+Freq"},
                      ItemCase{"recorrect", 5, 2, "Yes"}, ItemCase{"raman_widget", 3, 2, "Yes"},
                      ItemCase{"rdfreq", 3, 1, "Yes"}, ItemCase{"roa_widget", 2, 0, "No"},
                      ItemCase{"optmeth", 4, 3, "TS (QST3)"}, ItemCase{"ircfc", 3, 2, "Read from .CHK"},
                      ItemCase{"scan", 3, 2, "Relaxed (Redundant Coord)"},
                      ItemCase{"nmrmeth", 4, 3, "CSGT, IGAIM and Single Origin"}));

// Qt shows 10 rows by default, so lists of 12 and 11 entries would scroll unless the limit is
// raised to their length.
TEST_F(DuvarDialogPagesTest, LongListsOpenWithoutScrolling)
{
    EXPECT_EQ(Child<TComboBox>(QStringLiteral("method0"))->maxVisibleItems(), 12);
    EXPECT_EQ(Child<TComboBox>(QStringLiteral("dftmeth1"))->maxVisibleItems(), 11);
}

// The placeholder stays at position 0 and is not part of stringList(), which returns just the
// stored entries. Both lists are editable, unlike the fixed ones above.
TEST_F(DuvarDialogPagesTest, StoredListsFollowTheFixedFirstItems)
{
    TComboBox* jobs = Child<TComboBox>(QStringLiteral("external_job1"));
    TComboBox* methods = Child<TComboBox>(QStringLiteral("custom_method0"));
    EXPECT_EQ(jobs->itemText(0), QStringLiteral("{Unspecified}"));
    EXPECT_EQ(jobs->stringList(), (QStringList{QStringLiteral("run-a"), QStringLiteral("run-b")}));
    EXPECT_EQ(methods->itemText(0), QStringLiteral("{No Method}"));
    EXPECT_EQ(methods->stringList(), (QStringList{QStringLiteral("AAA"), QStringLiteral("B3LYP(Full)")}));
    EXPECT_TRUE(jobs->isEditable());
    EXPECT_TRUE(methods->isEditable());
}

// ---- Field entries ----

enum EntryFate { Accepted, RefusedAsTyped, RefusedWithWarning };

// One entry typed into one field, and whether it is kept, blocked while typing, or put back after
// a warning.
struct PageEntryCase
{
    const char* field;
    const char* entry;
    EntryFate fate;
    // Empty for entries that raise no warning.
    const char* label; // named by the warning of a refused entry
};

class DuvarDialogEntryTest : public DuvarDialogPagesTest, public ::testing::WithParamInterface<PageEntryCase>
{
};

TEST_P(DuvarDialogEntryTest, FieldTakesOrRefusesTheEntry)
{
    const PageEntryCase& c = GetParam();
    RInputField* field = Child<RInputField>(QLatin1String(c.field));
    ASSERT_NE(field, nullptr);
    // Kept because both kinds of refusal must bring back exactly this text.
    const QString before = field->text();
    ScopedModalAnswers answers;
    // An entry completed by the user, as a paste followed by Return, into a
    // field that the page rules have shown.
    Reveal(field);
    // Page rules may have hidden the field itself, which Reveal does not undo, and a hidden field
    // cannot take the focus.
    field->show();
    field->setFocus();
    // The whole old text is selected so that the entry replaces it instead of being added to it.
    field->selectAll();
    field->insert(QLatin1String(c.entry));
    // Return ends the edit, and that is when the range of the number is checked.
    QTest::keyClick(field, Qt::Key_Return);
    // Lets queued work run first, so that a late change to the field or a late box is not missed.
    QApplication::processEvents();
    if (c.fate == Accepted) {
        EXPECT_EQ(field->text(), QLatin1String(c.entry));
        EXPECT_TRUE(answers.Asked().empty());
    } else if (c.fate == RefusedAsTyped) {
        // A minus sign cannot even be typed where no negative number passes.
        EXPECT_EQ(field->text(), before);
        EXPECT_TRUE(answers.Asked().empty());
    } else {
        EXPECT_EQ(field->text(), before);
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Invalid Field Entry"));
        // Only the beginning is compared, which names the field by its label; the rest of the
        // message is free to vary.
        EXPECT_TRUE(answers.Asked()[0].text.startsWith(QStringLiteral("Error modifying \"%1\"!").arg(c.label)))
            << qPrintable(answers.Asked()[0].text);
    }
}

// Zero separates the two kinds of refusal. Where the minimum is 1, as in npoints, 0 can be typed
// and is refused with a warning afterwards, while -1 is stopped at the minus sign. Electron and
// orbital counts accept 0, charges accept negative numbers, and tv is held to 1 through 3.
INSTANTIATE_TEST_SUITE_P(
    Entries, DuvarDialogEntryTest,
    ::testing::Values(PageEntryCase{"charge0", "-2", Accepted, ""}, PageEntryCase{"charge1", "7", Accepted, ""},
                      PageEntryCase{"elecs0", "0", Accepted, ""}, PageEntryCase{"elecs0", "-1", RefusedAsTyped, ""},
                      PageEntryCase{"orbs1", "0", Accepted, ""}, PageEntryCase{"orbs1", "-1", RefusedAsTyped, ""},
                      PageEntryCase{"nstates0", "0", RefusedWithWarning, "Number of States"},
                      PageEntryCase{"root0", "0", RefusedWithWarning, "Root"},
                      PageEntryCase{"nstpir0", "0", RefusedWithWarning, "Number of Symm States"},
                      PageEntryCase{"cisstate1", "0", RefusedWithWarning, "Number of CIS States"},
                      PageEntryCase{"cisstate1", "3", Accepted, ""},
                      PageEntryCase{"kpoint_count", "0", RefusedWithWarning, "Number of k Points Input"},
                      PageEntryCase{"kpoint_count", "8", Accepted, ""},
                      PageEntryCase{"inputchk", "/tmp/a b.chk", Accepted, ""},
                      PageEntryCase{"tv", "1", Accepted, ""}, PageEntryCase{"tv", "3", Accepted, ""},
                      PageEntryCase{"tv", "0", RefusedWithWarning, "TS Guess"},
                      PageEntryCase{"tv", "4", RefusedWithWarning, "TS Guess"},
                      PageEntryCase{"npoints", "25", Accepted, ""},
                      PageEntryCase{"npoints", "0", RefusedWithWarning, "IRC points"},
                      PageEntryCase{"npoints", "-1", RefusedAsTyped, ""},
                      PageEntryCase{"recalcfc_n", "0", RefusedWithWarning,
                                "Recalculate Force Constants Every nth Point, n = "}));

// Characters are typed one by one, so a refused one is skipped and those around it stay: "ab/c"
// ends as "abc". The second part shows that parentheses, equals, comma, space, plus and minus are
// let through.
TEST_F(DuvarDialogPagesTest, CustomMethodTakesOnlyItsCharacters)
{
    RInputField* editor = Child<TComboBox>(QStringLiteral("custom_method1"))->editor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    for (const QString& refused : {QStringLiteral("/"), QStringLiteral(":"), QStringLiteral("."), QStringLiteral("%")}) {
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("ab") + refused + QStringLiteral("c"));
        EXPECT_EQ(editor->text(), QStringLiteral("abc")) << qPrintable(refused);
    }
    // Cleared first, as the last refused entry has left "abc" behind.
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("B3LYP(Full)=x, 1+2-3"));
    EXPECT_EQ(editor->text(), QStringLiteral("B3LYP(Full)=x, 1+2-3"));
}

// ---- What is shown after building ----

TEST_F(DuvarDialogPagesTest, MethodRowShowsOnlyItsLabelAndTheExcitedStateList)
{
    // Layer 0 is the one without ONIOM and layer 1 is an ONIOM layer; both must start with the
    // same row.
    for (int layer : {0, 1}) {
        const CDuvarLayerControls& c = m_dialog.LayerControls(layer);
        EXPECT_TRUE(Shown(c.methodLabel));
        EXPECT_EQ(c.methodLabel->text(), QStringLiteral("<nobr>Method:"));
        EXPECT_TRUE(Shown(c.excited));
        // The controls are of different classes, so the list names the base type QWidget*
        // explicitly.
        for (QWidget* hidden : std::initializer_list<QWidget*>{c.method, c.ruo, c.mmech, c.semi, c.dftmeth,
                                                              c.compound, c.externalJob, c.customMethod})
            EXPECT_TRUE(hidden->isHidden()) << qPrintable(hidden->objectName());
        // The stack holds the odd and the even list and shows one at a time; a dialog without job
        // data starts with the even one.
        EXPECT_EQ(c.spinStack->currentWidget(), c.spinEven);
    }
}

TEST_F(DuvarDialogPagesTest, EmbeddingIsOfferedOnlyForOniomLayers)
{
    // Layer 0 offers the charge equilibration list and no embedding box. Layer 1 shows the
    // embedding box.
    EXPECT_TRUE(Shown(m_dialog.LayerControls(0).qeq));
    EXPECT_TRUE(m_dialog.LayerControls(0).embed->isHidden());
    EXPECT_TRUE(Shown(m_dialog.LayerControls(1).embed));
    EXPECT_EQ(m_dialog.LayerControls(1).embed->text(), QStringLiteral("Use electronic embedding"));
}

// State as built, before any job or method choice has been applied. The CCSD and CIS controls
// start hidden along with those for the states, so the page rules have to bring them up when they
// are needed.
TEST_F(DuvarDialogPagesTest, OptionPagesShowAllButTheExcitedStateControls)
{
    const CDuvarLayerControls& c = m_dialog.LayerControls(1);
    for (QWidget* shown : std::initializer_list<QWidget*>{c.sparse, c.mp2All, c.mp4Triples, c.mp4All, c.elecs,
                                                         c.useMOsForCas, c.orbs, c.casRFO})
        EXPECT_TRUE(Shown(shown)) << qPrintable(shown->objectName());
    for (QWidget* hidden : std::initializer_list<QWidget*>{c.ccsdTriples, c.ccsdAll, c.states, c.nstatesCheck,
                                                          c.nstates, c.root, c.nstpir, c.cisstate, c.readAmp,
                                                          c.saveAmp, c.newCIS})
        EXPECT_TRUE(hidden->isHidden()) << qPrintable(hidden->objectName());
}

TEST_F(DuvarDialogPagesTest, OtherPagesShowEverythingButFullPath)
{
    // The one control of these pages that is explicitly hidden at the start.
    EXPECT_TRUE(Child<QCheckBox>(QStringLiteral("inputchk_fullpath"))->isHidden());
    // Most of these are on tabs not in front. Shown asks only whether the widget itself was
    // hidden, so they still count as shown.
    for (const char* name : {"qcscf", "pdbdata", "use_maxdisk", "guess_fragment", "usepbc", "moreinp"})
        EXPECT_TRUE(Shown(Child<QCheckBox>(QLatin1String(name)))) << name;
    for (const char* name : {"inputchk", "kpoint_count"})
        EXPECT_TRUE(Shown(Child<RInputField>(QLatin1String(name)))) << name;
}

TEST_F(DuvarDialogPagesTest, EditorsOfTitleAndAdditionalInput)
{
    auto* title = Child<QPlainTextEdit>(QStringLiteral("title_edit"));
    // Always on, so the scroll bar is there even while the title is empty.
    EXPECT_EQ(title->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(Shown(title->verticalScrollBar()));
    // Strong focus lets the editor be reached by Tab as well as by a click.
    EXPECT_EQ(Child<QPlainTextEdit>(QStringLiteral("addinput_edit"))->focusPolicy(), Qt::StrongFocus);
    auto* link0 = Child<CLink0Widget>(QStringLiteral("link0_widget"));
    // A new dialog starts with the flag off, so the widget does not begin by treating the
    // checkpoint as overwritten.
    EXPECT_FALSE(link0->guessOverwritesCheckpoint);
}

// ---- The fitting-set rule of the functionals ----

class FittingSetTest : public ::testing::TestWithParam<int>
{
};

// Checks the rule over the whole list, so a functional added to the exceptions by mistake fails as
// surely as one left out.
TEST_P(FittingSetTest, OnlyThreeHybridsGoWithoutAFittingSet)
{
    const int functional = GetParam();
    // Positions in the dftmeth list, counted from 0. Reordering that list means changing these
    // numbers too.
    const bool hybridWithoutFitting = functional == 2 || functional == 4 || functional == 5;
    EXPECT_EQ(FunctionalAllowsFitting(functional), !hybridWithoutFitting);
}

// Range leaves out its upper end, so this runs 0 to 10, one test for each of the 11 entries of
// dftmeth.
INSTANTIATE_TEST_SUITE_P(DftList, FittingSetTest, ::testing::Range(0, 11));

} // namespace
