// The Orlex scheme records, box and menu: the job description a record
// derives from its texts, which is what records and the molecule's setup are
// compared by; the entries, the marked entry and the reported choices; and
// the reports of the switched-off support, answered here in place of a user.

#include "dialogs/schemes/orlexschemebox.h"

#include "dialogs/schemes/orlexschememenu.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/core/persistentdata.h"
#include "utils/widgets/listbox.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::ScopedModalAnswers;

// Caption of the report raised whenever a job description is constructed. The tests count these
// reports to learn how many were made.
const QString OrlexDataReport = QStringLiteral("COrlexDialogData::COrlexDialogData() Illegally Called");

// Reduces the recorded questions to their captions, in the order they were asked, so that number
// and order are checked in one comparison.
QStringList OrlexAskedCaptions(const ScopedModalAnswers& answers)
{
    QStringList captions;
    for (const testsupport::AskedQuestion& asked : answers.Asked())
        captions << asked.caption;
    return captions;
}

// The process-wide job descriptions report when the first one is made; made
// beforehand, a test sees only the reports of what it makes itself.
void MakeSharedOrlexRecords()
{
    // Called only for its side effect; the record itself is not needed.
    COrlexDialogData::DefaultsRecord();
}

// Builds a job by reading a keyword line, the reference that records and entries are held against.
// It raises a report of its own, so a test that compares reports makes its job after the
// comparison.
std::unique_ptr<COrlexDialogData> OrlexJob(const char* keywords, const char* title = nullptr)
{
    auto job = std::make_unique<COrlexDialogData>();
    job->LoadKeywordLine(keywords, title, nullptr, nullptr, false);
    return job;
}

// ---- records ----

const QString RecordUsed = QStringLiteral("Mon Jan 4 10:00:00 2027");

// Name, title and last use are fixed, so two such records differ in their keywords alone until a
// test changes something.
COrlexScheme OrlexRecordOpt(const QString& keywords)
{
    return COrlexScheme(QStringLiteral("Main_/_Opt"), keywords, QStringLiteral("Water"), RecordUsed);
}

struct OrlexRecordEqualCase
{
    const char* name;
    const char* keywords; // of the second record, the first has "am1 sing 1scf"
    // Applied to the second record once it is made; null leaves it as constructed.
    std::function<void(COrlexScheme&)> change;
    bool equal;
};

class OrlexSchemeEquality : public ::testing::TestWithParam<OrlexRecordEqualCase>
{
};

TEST_P(OrlexSchemeEquality, RecordsAreEqualWhenTheirTextsDescribeTheSameJob)
{
    const COrlexScheme first = OrlexRecordOpt(QStringLiteral("am1 sing 1scf"));
    COrlexScheme second = OrlexRecordOpt(QLatin1String(GetParam().keywords));
    if (GetParam().change)
        GetParam().change(second);
    EXPECT_EQ(first == second, GetParam().equal);
    // Checked beside ==, so the two operators cannot disagree.
    EXPECT_EQ(first != second, !GetParam().equal);
    // The stored keyword text stays the user's.
    EXPECT_EQ(first.Keywords(), QStringLiteral("am1 sing 1scf"));
}

// The first pairs show that abbreviation, case and spacing do not matter, while another method or
// multiplicity does. The last three keep keywords that describe the same job, so name, title or
// last use alone has to make the records differ.
INSTANTIATE_TEST_SUITE_P(
    Pairs, OrlexSchemeEquality,
    ::testing::Values(
        OrlexRecordEqualCase{ "Abbreviated", "am1 singlet 1scf", nullptr, true },
        OrlexRecordEqualCase{ "OtherCaseAndSpacing", "AM1  SINGLET   1SCF", nullptr, true },
        OrlexRecordEqualCase{ "SameText", "am1 sing 1scf", nullptr, true },
        OrlexRecordEqualCase{ "OtherJob", "pm3 sing 1scf", nullptr, false },
        OrlexRecordEqualCase{ "OtherMultiplicity", "am1 trip 1scf", nullptr, false },
        OrlexRecordEqualCase{ "OtherName", "am1 singlet 1scf",
                              [](COrlexScheme& s) { s.SetName(QStringLiteral("Main_/_Opt2")); }, false },
        OrlexRecordEqualCase{ "OtherTitle", "am1 singlet 1scf",
                              [](COrlexScheme& s) { s.SetTitle(QStringLiteral("Ice")); }, false },
        OrlexRecordEqualCase{ "OtherLastUse", "am1 singlet 1scf",
                              [](COrlexScheme& s) { s.SetLastUsed(QString()); }, false }),
    [](const ::testing::TestParamInfo<OrlexRecordEqualCase>& info) { return std::string(info.param.name); });

struct OrlexRecordSetterCase
{
    const char* name;
    std::function<void(COrlexScheme&)> change;
    // Whether the change has to build the job description anew, which wipes the mark.
    bool derives;
};

class OrlexSchemeSetters : public ::testing::TestWithParam<OrlexRecordSetterCase>
{
};

// A mark put into the derived job description survives exactly the changes
// that do not derive it anew.
TEST_P(OrlexSchemeSetters, OnlyTextsThatFeedTheJobDeriveItAgain)
{
    COrlexScheme scheme = OrlexRecordOpt(QStringLiteral("pm3 1scf"));
    // The comment is not among the texts of a record, so deriving the job again cannot restore it
    // and its loss shows that this happened.
    scheme.DialogData().m_comment = QStringLiteral("mark");
    GetParam().change(scheme);
    EXPECT_EQ(scheme.DialogData().m_comment == QLatin1String("mark"), !GetParam().derives);
}

// SetTexts() compares all four texts and derives again when any differs, even the last use, which
// SetLastUsed() changes without deriving. Equal texts leave the job alone there, but an assignment
// derives it even when the texts are equal.
INSTANTIATE_TEST_SUITE_P(
    Setters, OrlexSchemeSetters,
    ::testing::Values(
        OrlexRecordSetterCase{ "SameTexts",
                               [](COrlexScheme& s) { s.SetTexts(s.Name(), s.Keywords(), s.Title(), s.LastUsed()); },
                               false },
        OrlexRecordSetterCase{ "OtherLastUse",
                               [](COrlexScheme& s) { s.SetTexts(s.Name(), s.Keywords(), s.Title(), QString()); },
                               true },
        OrlexRecordSetterCase{ "Name", [](COrlexScheme& s) { s.SetName(QStringLiteral("Opt2")); }, false },
        OrlexRecordSetterCase{ "LastUsed", [](COrlexScheme& s) { s.SetLastUsed(QString()); }, false },
        OrlexRecordSetterCase{ "Keywords", [](COrlexScheme& s) { s.SetKeywords(QStringLiteral("am1 1scf")); },
                               true },
        OrlexRecordSetterCase{ "Title", [](COrlexScheme& s) { s.SetTitle(QStringLiteral("Ice")); }, true },
        OrlexRecordSetterCase{ "Assignment", [](COrlexScheme& s) { s = OrlexRecordOpt(QStringLiteral("pm3 1scf")); },
                               true }),
    [](const ::testing::TestParamInfo<OrlexRecordSetterCase>& info) { return std::string(info.param.name); });

TEST(OrlexScheme, AnEmptyRecordHoldsTheJobOfAnEmptyLineAndEmptyTextsResetIt)
{
    const COrlexScheme empty;
    const auto reference = OrlexJob("");
    EXPECT_TRUE(empty.DialogData().IsEqual(*reference));
    // Title and additional keywords are compared on their own, so the result does not depend on
    // whether IsEqual() takes them in.
    EXPECT_EQ(empty.DialogData().m_title, reference->m_title);
    EXPECT_TRUE(empty.DialogData().m_additionalKeywords.isEmpty());

    // Words the reader did not know are no leftover of the texts before.
    COrlexScheme scheme(QStringLiteral("A"), QStringLiteral("pm3 1scf xyz"), QStringLiteral("T"), QString());
    // "pm3" and "1scf" are known words, and only "xyz" is left over. This proves that there is
    // something to clear before the texts are emptied.
    ASSERT_EQ(scheme.DialogData().m_additionalKeywords, QStringLiteral("xyz"));
    scheme.SetTexts(QString(), QString(), QString(), QString());
    EXPECT_TRUE(scheme.DialogData().IsEqual(empty.DialogData()));
    EXPECT_EQ(scheme.DialogData().m_title, reference->m_title);
    EXPECT_TRUE(scheme.DialogData().m_additionalKeywords.isEmpty());
}

TEST(OrlexScheme, EveryRecordMadeReportsOnceAndACopyDerivesItsOwnJob)
{
    // Must come before the answers are set up, or the reports of the shared records would be
    // counted below.
    MakeSharedOrlexRecords();
    ScopedModalAnswers answers;
    COrlexScheme stored(QStringLiteral("Opt"), QStringLiteral("pm3 1scf"),
                        QStringLiteral("Wasser \u00fc \u0422"), QString());
    // Marks the source's job, so that a copy which took over the job instead of deriving it would
    // carry the mark.
    stored.DialogData().m_comment = QStringLiteral("mark");
    const COrlexScheme copy(stored);
    const COrlexScheme empty;
    // One report each for the stored record, its copy and the empty one. Setting the texts in a
    // constructor adds none.
    EXPECT_EQ(OrlexAskedCaptions(answers), (QStringList{ OrlexDataReport, OrlexDataReport, OrlexDataReport }));

    EXPECT_NE(&copy.DialogData(), &stored.DialogData());
    EXPECT_NE(copy.DialogData().m_comment, QStringLiteral("mark"));
    // Removes the one intended difference; the comparison that follows then covers everything else
    // in the two jobs.
    stored.DialogData().m_comment = copy.DialogData().m_comment;
    EXPECT_TRUE(copy.DialogData().IsEqual(stored.DialogData()));
    // The reader takes titles as Latin-1; the record keeps it whole.
    EXPECT_EQ(copy.DialogData().m_title, QStringLiteral("Wasser \u00fc \u0422"));

    // Deriving again reuses the record's job description.
    COrlexScheme assigned;
    // Counted after the empty record was made, which reports once itself. Assignment, SetTexts()
    // and SetKeywords() must then add nothing.
    const std::size_t made = answers.Asked().size();
    assigned = copy;
    assigned.SetTexts(QStringLiteral("B"), QStringLiteral("am1"), QString(), QString());
    assigned.SetKeywords(QStringLiteral("mndo"));
    EXPECT_EQ(answers.Asked().size(), made);
}

// ---- box and menu ----

struct OrlexSchemeBoxEntry
{
    // Compared together with text and visibility, so a row that is present but hidden does not
    // equal a shown one.
    int id;
    QString text;
    bool shown;
    bool operator==(const OrlexSchemeBoxEntry& o) const { return id == o.id && text == o.text && shown == o.shown; }
};

// Lets GoogleTest print a failed list in readable form. Only hidden entries are marked, as shown
// ones are the normal case.
void PrintTo(const OrlexSchemeBoxEntry& e, std::ostream* os)
{
    *os << e.id << " \"" << e.text.toStdString() << "\"" << (e.shown ? "" : " hidden");
}

// A molecule of its own as the active one, over an empty settings store: in
// this configuration it has no Orlex job description.
class OrlexSchemeBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first, so that the shared records have made their reports before a test starts
        // recording.
        MakeSharedOrlexRecords();
        GlobalViewCtrl()->SetActiveMolecule(&m_molecule);
        // Built here and not as a plain member, so that the shared records and the active molecule
        // are in place beforehand.
        m_box = std::make_unique<COrlexSchemeBox>(nullptr);
        m_menu = new COrlexSchemeMenu(&m_parent);
        m_box->show();
    }
    void TearDown() override
    {
        // Withdraws the molecule from the global view control while it still exists, as members
        // are destroyed only after this.
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
        GlobalPersistentData()->SetOrlexSchemes({}, {}, {}, {}, true);
    }

    // Stored schemes without titles: their keywords alone decide.
    static void Store(const QStringList& names, const QStringList& keywords)
    {
        // The same blank list serves for titles and days of last use.
        QStringList blanks;
        for (int i = 0; i < names.size(); ++i)
            blanks << QString();
        ASSERT_TRUE(GlobalPersistentData()->SetOrlexSchemes(names, keywords, blanks, blanks, true));
    }

    QVector<OrlexSchemeBoxEntry> BoxEntries() const
    {
        QVector<OrlexSchemeBoxEntry> entries;
        // Hidden rows are counted as well, and their state is read from the list box behind the
        // combo box.
        for (int i = 0; i < m_box->count(); ++i)
            entries.append({ m_box->itemId(i), m_box->itemText(i), m_box->listBox()->isItemVisible(i) });
        return entries;
    }
    QVector<OrlexSchemeBoxEntry> MenuEntries() const
    {
        QVector<OrlexSchemeBoxEntry> entries;
        // Taken from the actions as they stand, without opening the menu, because opening refills
        // it from the active molecule.
        for (QAction* entry : m_menu->actions())
            entries.append({ entry->data().toInt(), entry->text(), entry->isVisible() });
        return entries;
    }
    // Lists each checked action, so that a second mark beside the right one does not go unnoticed.
    QList<int> CheckedMenuIds() const
    {
        QList<int> ids;
        for (QAction* entry : m_menu->actions())
            if (entry->isChecked())
                ids << entry->data().toInt();
        return ids;
    }
    // Picks a row through the open popup as a user would, so that the box's own handling of the
    // choice runs. The id must belong to a shown entry; an unlisted one fails the assertion on the
    // row.
    void ChooseInBox(int id)
    {
        m_box->showPopup();
        QAbstractItemView* view = m_box->view();
        const QModelIndex row = view->model()->index(m_box->indexOfId(id), 0);
        ASSERT_TRUE(row.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    }

    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedMessageCapture m_quiet;
    CMolecule m_molecule;
    std::unique_ptr<COrlexSchemeBox> m_box;
    QMenu m_parent;
    COrlexSchemeMenu* m_menu = nullptr;
};

TEST_F(OrlexSchemeBoxTest, BoxAndMenuReportAfterTheirRecordsAndGoOn)
{
    // Starts after SetUp(), so the fixture's own box and menu are not in the list.
    ScopedModalAnswers answers;
    COrlexSchemeBox box(nullptr);
    // A box makes two job descriptions before its own report, so the order shows that its records
    // exist by the time it complains.
    EXPECT_EQ(OrlexAskedCaptions(answers),
              (QStringList{ OrlexDataReport, OrlexDataReport,
                            QStringLiteral("COrlexSchemeBox::COrlexSchemeBox() Illegally Called") }));
    EXPECT_EQ(answers.Asked().back().text,
              QStringLiteral("COrlexSchemeBox::COrlexSchemeBox() should never be called when G_APP is defined!"));
    EXPECT_EQ(box.toolTip(), QStringLiteral("Orlex Calculation Scheme"));
    // Construction alone lists nothing; the entries come with LoadSchemes().
    EXPECT_EQ(box.count(), 0);

    // A second recorder, so the menu's reports start from an empty list and are not mixed with
    // those of the box.
    ScopedModalAnswers menuAnswers;
    QMenu parent;
    auto* menu = new COrlexSchemeMenu(&parent);
    EXPECT_EQ(OrlexAskedCaptions(menuAnswers),
              (QStringList{ OrlexDataReport, OrlexDataReport,
                            QStringLiteral("COrlexSchemeMenu::COrlexSchemeMenu() Illegally Called") }));
    EXPECT_EQ(menu->title(), QStringLiteral("Or&lex Calculation Scheme"));
    EXPECT_FALSE(menu->icon().isNull());
    // The menu has entered itself into its parent, as the only entry there.
    EXPECT_EQ(parent.actions(), QList<QAction*>{ menu->menuAction() });

    // Both work all the same.
    const auto job = OrlexJob("pm3 1scf");
    box.LoadSchemes(job.get());
    menu->LoadSchemes(job.get());
    // The unnamed, the default and the closing entry: with no stored schemes these three remain.
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(menu->actions().size(), 3);
}

TEST_F(OrlexSchemeBoxTest, WithoutAnOrlexJobDescriptionBothStayEmpty)
{
    const auto job = OrlexJob("pm3 1scf");
    // A job passed in directly fills both, so the emptying below has something to remove.
    m_box->LoadSchemes(job.get());
    m_menu->LoadSchemes(job.get());
    ASSERT_GT(m_box->count(), 0);
    ASSERT_FALSE(m_menu->actions().isEmpty());

    // The active molecule has none in this configuration.
    ASSERT_EQ(m_molecule.GetOrlexDialogData(), nullptr);
    // Null sends the box to the active molecule, which has no job to offer either, and the old
    // entries must go.
    m_box->LoadSchemes(nullptr);
    EXPECT_EQ(m_box->count(), 0);
    // Opening refills the menu from the active molecule, so the entries loaded above disappear
    // without a call to LoadSchemes().
    m_menu->popup(QPoint(0, 0));
    EXPECT_TRUE(m_menu->actions().isEmpty());
    m_menu->hide();
}

struct OrlexSchemeMarkCase
{
    const char* keywords;
    // Id of the entry to be marked: 1 for a job equal to the defaults, 0 for any other, as no
    // schemes are stored.
    int id;
};

class OrlexSchemeBoxMark : public OrlexSchemeBoxTest, public ::testing::WithParamInterface<OrlexSchemeMarkCase>
{
};

TEST_P(OrlexSchemeBoxMark, WithoutStoredSchemesTheJobIsTheDefaultOrUnnamed)
{
    const auto job = OrlexJob(GetParam().keywords);
    const int id = GetParam().id;
    m_box->LoadSchemes(job.get());
    EXPECT_EQ(BoxEntries(), (QVector<OrlexSchemeBoxEntry>{ { 0, QStringLiteral("(Unnamed Scheme)"), true },
                                                           { 1, QStringLiteral("(Default Scheme)"), true },
                                                           { 2, QStringLiteral("(More Schemes...)"), true } }));
    EXPECT_EQ(m_box->CurrentId(), id);
    EXPECT_EQ(m_box->itemId(m_box->currentIndex()), id);
    // In the box the unnamed entry can be selected only while it is the marked one.
    EXPECT_EQ(m_box->isSelectable(m_box->indexOfId(0)), id == 0);

    m_menu->LoadSchemes(job.get());
    EXPECT_EQ(MenuEntries(), (QVector<OrlexSchemeBoxEntry>{ { 0, QStringLiteral("(&Unnamed Scheme)"), true },
                                                            { 1, QStringLiteral("(&Default Scheme)"), true },
                                                            { 2, QStringLiteral("(&More Schemes...)"), true } }));
    EXPECT_EQ(m_menu->CheckedId(), id);
    // Exactly one check mark, and on the same entry that the box shows.
    EXPECT_EQ(CheckedMenuIds(), QList<int>{ id });
    // Checked or not, the job's own entry is never chosen from the menu.
    EXPECT_FALSE(m_menu->EntryById(0)->isEnabled());
    EXPECT_TRUE(m_menu->EntryById(1)->isEnabled());
}

// "am1 singlet" is what the stored defaults write.
INSTANTIATE_TEST_SUITE_P(Jobs, OrlexSchemeBoxMark,
                         ::testing::Values(OrlexSchemeMarkCase{ "am1 singlet", 1 },
                                           OrlexSchemeMarkCase{ "am1 sing", 1 },
                                           OrlexSchemeMarkCase{ "pm3 1scf", 0 }));

struct OrlexSchemeTieCase
{
    // The id of the applied scheme, stored in the job; -1 for none.
    int schemeIndex;
    int previousId; // the entry shown before the refill, -1 none
    int id;
};

class OrlexSchemeBoxTie : public OrlexSchemeBoxTest, public ::testing::WithParamInterface<OrlexSchemeTieCase>
{
};

// Stored A (id 2) and B (id 4) differ only by an abbreviation and both have
// the job; the empty group G keeps id 3 unlisted; C (id 5) has another job.
TEST_P(OrlexSchemeBoxTie, OfEqualSchemesTheAppliedThenTheShownThenTheFirstIsShown)
{
    // Ids follow the stored position plus 2, so the empty group at position 1 uses up id 3 and B
    // gets 4. The closing entry comes after all four positions, at 6.
    Store({ QStringLiteral("A"), QStringLiteral("G_/_(Empty)"), QStringLiteral("B"), QStringLiteral("C") },
          { QStringLiteral("am1 sing 1scf"), QString(), QStringLiteral("am1 singlet 1scf"), QStringLiteral("pm3 1scf") });
    const auto job = OrlexJob("am1 singlet 1scf");
    m_box->LoadSchemes(job.get());
    m_menu->LoadSchemes(job.get());
    ASSERT_EQ(BoxEntries(), (QVector<OrlexSchemeBoxEntry>{ { 0, QStringLiteral("(Unnamed Scheme)"), true },
                                                           { 1, QStringLiteral("(Default Scheme)"), true },
                                                           { 2, QStringLiteral("A"), true },
                                                           { 4, QStringLiteral("B"), true },
                                                           { 5, QStringLiteral("C"), true },
                                                           { 6, QStringLiteral("(More Schemes...)"), true } }));
    if (GetParam().previousId < 0) {
        // Leaves no shown entry to prefer. The menu is emptied by loading null, since the active
        // molecule has no job.
        m_box->clear();
        m_menu->LoadSchemes(nullptr);
    } else {
        m_box->SetCurrentId(GetParam().previousId);
        // Moves the mark by hand to play the part of an earlier choice, matching SetCurrentId() on
        // the box.
        m_menu->CheckOnly(GetParam().previousId);
    }
    // Written only now, so that the first fill could not use it and the second has to weigh it
    // against the shown entry.
    job->SetSchemeIndex(GetParam().schemeIndex);
    m_box->LoadSchemes(job.get());
    m_menu->LoadSchemes(job.get());
    EXPECT_EQ(m_box->CurrentId(), GetParam().id);
    // The text is checked too, because ids and rows differ here: B has id 4 but stands in row 3.
    EXPECT_EQ(m_box->currentText(), GetParam().id == 4 ? QStringLiteral("B") : QStringLiteral("A"));
    EXPECT_EQ(m_menu->CheckedId(), GetParam().id);
    EXPECT_EQ(CheckedMenuIds(), QList<int>{ GetParam().id });
}

// The applied scheme wins over the shown one in both directions, 4 over 2 and 2 over 4; then comes
// the shown one, then the first match. Applied ids that cannot stand for the job are ignored: 5 is
// C with another job, 3 the unlisted group, 1 the default entry, and 7 lies beyond the last id.
INSTANTIATE_TEST_SUITE_P(Ties, OrlexSchemeBoxTie,
                         ::testing::Values(OrlexSchemeTieCase{ 4, 2, 4 }, OrlexSchemeTieCase{ 2, 4, 2 },
                                           OrlexSchemeTieCase{ -1, 4, 4 }, OrlexSchemeTieCase{ -1, -1, 2 },
                                           OrlexSchemeTieCase{ 5, 4, 4 }, OrlexSchemeTieCase{ 3, -1, 2 },
                                           OrlexSchemeTieCase{ 1, -1, 2 }, OrlexSchemeTieCase{ 7, -1, 2 }));

TEST_F(OrlexSchemeBoxTest, ChoicesAreReportedByIdAndMoreSchemesIsNeverRestedOn)
{
    Store({ QStringLiteral("Opt"), QStringLiteral("Energy") }, { QStringLiteral("pm3"), QStringLiteral("pm3 1scf") });
    // The stored schemes have ids 2 and 3, so the closing entry follows with 4.
    const int more = 4;
    // The bare method amounts to the defaults, so both widgets start on entry 1.
    const auto job = OrlexJob("am1");
    m_box->LoadSchemes(job.get());
    ASSERT_EQ(m_box->CurrentId(), 1);
    QSignalSpy boxChoices(m_box.get(), &COrlexSchemeBox::ActivatedByIDSignal);
    ChooseInBox(more);
    // The box falls back to its former entry, although the choice itself is reported.
    EXPECT_EQ(m_box->currentText(), QStringLiteral("(Default Scheme)"));
    EXPECT_EQ(m_box->CurrentId(), 1);
    ChooseInBox(3);
    EXPECT_EQ(m_box->currentText(), QStringLiteral("Energy"));
    EXPECT_EQ(m_box->CurrentId(), 3);
    // Exactly two signals: returning from the closing entry is not reported as a choice.
    ASSERT_EQ(boxChoices.size(), 2);
    EXPECT_EQ(boxChoices.at(0).at(0).toInt(), more);
    EXPECT_EQ(boxChoices.at(1).at(0).toInt(), 3);

    m_menu->LoadSchemes(job.get());
    ASSERT_EQ(m_menu->CheckedId(), 1);
    QSignalSpy menuChoices(m_menu, &COrlexSchemeMenu::ActivatedByIDSignal);
    // Triggered directly and not clicked in an open menu: opening would refill it from the active
    // molecule, which has no job, and leave it empty.
    m_menu->EntryById(more)->trigger();
    // The closing entry is reported further down but takes no check mark, so the default entry
    // keeps its own.
    EXPECT_EQ(CheckedMenuIds(), QList<int>{ 1 });
    m_menu->EntryById(2)->trigger();
    // A scheme entry takes the mark as soon as it is chosen, without a new fill.
    EXPECT_EQ(m_menu->CheckedId(), 2);
    EXPECT_TRUE(m_menu->EntryById(2)->isChecked());
    ASSERT_EQ(menuChoices.size(), 2);
    EXPECT_EQ(menuChoices.at(0).at(0).toInt(), more);
    EXPECT_EQ(menuChoices.at(1).at(0).toInt(), 2);
}

} // namespace
