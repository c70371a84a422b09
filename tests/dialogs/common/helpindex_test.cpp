// The help window's Index tab: cutting pages into words, the word table, the
// tree of words, pages and occurrences, "Starts With:", and the two commands
// for index authors.

#include "dialogs/common/helpdialog.h"

#include "dialogs/common/helpbrowser.h"
#include "dialogs/common/helpwordtable.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// One page text and the words it must be cut into. The name serves as the case name and as the
// printed value.
struct HelpTokenCase
{
    const char* name;
    QByteArray page;
    QStringList words; // in the order first met
};

// GoogleTest finds this overload by argument type and prints the short name in place of the raw
// bytes of the struct.
void PrintTo(const HelpTokenCase& c, std::ostream* os)
{
    *os << c.name;
}

// The word lists are shared by the process, so they are reset on both sides of each case to keep
// index or stop words of other tests out.
class HelpPageTokens : public ::testing::TestWithParam<HelpTokenCase>
{
protected:
    void SetUp() override { ResetHelpWordLists(); }
    void TearDown() override { ResetHelpWordLists(); }
};

TEST_P(HelpPageTokens, FullIndexKeepsEveryTrimmedWordWithALetter)
{
    const HelpTokenCase& c = GetParam();
    CBBIndexWordTable table;
    // The true asks for the full index, which needs no index words. The table is fresh and is not
    // sorted, so its entries are still in the order in which the words were met.
    IndexHelpPageText(c.page, QStringLiteral("/help/p.htm"), QStringLiteral("p.htm"), true, table);
    QStringList words;
    for (int i = 0; i < table.Count(); ++i)
        words << table.At(i).word;
    EXPECT_EQ(words, c.words);
}

// Punctuation comes off the ends of a word until none is left: "(word)," loses comma and brackets,
// while "f(x)" keeps its own pair. "[12]" shrinks to "12" and is dropped for having no letter. A
// tag doesn't end a word, so "foo<b>bar" is one word. A page that ends in plain text keeps its
// last word, but in "kept lost<b" the page ends inside a tag and "lost" is dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, HelpPageTokens,
    ::testing::Values(HelpTokenCase{"TagInsideAWordJoins", "foo<b>bar</b>", {"foobar"}},
                      HelpTokenCase{"BlankBeforeATagSeparates", "foo <b>bar</b>", {"foo", "bar"}},
                      HelpTokenCase{"BracketsAndCommaGoInOnePass", "(word), next", {"word", "next"}},
                      HelpTokenCase{"CallKeepsItsBrackets", "f(x) y", {"f(x)", "y"}},
                      HelpTokenCase{"NumberHasNoLetter", "[12] ab", {"ab"}},
                      HelpTokenCase{"OtherEntitiesVanish", "AT&amp;T", {"ATT"}},
                      HelpTokenCase{"SpaceAndQuoteEntitiesSeparate", "a&nbsp;b c&QUOT;d", {"a", "b", "c", "d"}},
                      HelpTokenCase{"PunctuationAndStars", "*bold*, \"q\"! $x$ {y}.", {"bold", "q", "x", "y"}},
                      HelpTokenCase{"LineEndsTabsAndEqualsSeparate", "one\r\ntwo\tthree=four", {"one", "two", "three", "four"}},
                      HelpTokenCase{"LastWordWithoutBlankStays", "<p>the end", {"the", "end"}},
                      HelpTokenCase{"WordEndingInsideATagIsDropped", "kept lost<b", {"kept"}},
                      HelpTokenCase{"LastWordBeforeAClosingTagIsTrimmed", "<p>last (word).</p>", {"last", "word"}},
                      HelpTokenCase{"OneEntryPerWordInAnyCase", "Zinc zinc ZINC", {"Zinc"}}),
    [](const ::testing::TestParamInfo<HelpTokenCase>& info) { return std::string(info.param.name); });

TEST(HelpPageContexts, FortyVisibleCharactersEachSide)
{
    ResetHelpWordLists();
    CBBIndexWordTable table;
    // The text has 16 characters, less than the 40 allowed on each side, so all three words get
    // the whole text as their context.
    IndexHelpPageText("alpha beta gamma", "/p.htm", "p.htm", true, table);
    ASSERT_EQ(table.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(table.At(i).contexts, QStringList{"alpha beta gamma"}) << i;

    CBBIndexWordTable tagged;
    const QByteArray left(45, 'x');
    IndexHelpPageText(left + " one <b>two</b> &amp;three " + QByteArray(50, 'y'), "/p.htm", "p.htm", true, tagged);
    // The page has "one" in lower case. Finding it as "ONE" shows that the lookup ignores case.
    const CBBIndexWord* one = tagged.Find(QStringLiteral("ONE"));
    ASSERT_NE(one, nullptr);
    // The word itself counts towards the left side: 36 x and " one" make 40, so 9 of the 45 x are
    // cut. On the right, " two three " is 11 characters and 29 y fill it up to 40. Tags and the
    // &amp; entity take no room in either count.
    const QString before = QString(36, QLatin1Char('x')) + QStringLiteral(" one");
    const QString after = QStringLiteral(" two three ") + QString(29, QLatin1Char('y'));
    EXPECT_EQ(one->contexts, QStringList{before + after});
}

TEST(HelpPageContexts, IndexAndStopWordsChooseWhatIsKept)
{
    ResetHelpWordLists();
    // An index word is stored under the bucket that HelpWordBucket gives for it, so a test that
    // fills the lists by hand has to use the same function.
    GlobalHelpWordLists().indexWords[HelpWordBucket(QStringLiteral("helium"))] << QStringLiteral("helium");
    GlobalHelpWordLists().indexWords[HelpWordBucket(QStringLiteral("the"))] << QStringLiteral("the");
    // The word "the" is now both an index word and a stop word. The single entry expected below
    // shows that the stop list wins.
    GlobalHelpWordLists().stopWords << QStringLiteral("the");
    CBBIndexWordTable table;
    IndexHelpPageText("The Helium atom, helium.", "/p.htm", "p.htm", false, table);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.At(0).word, QStringLiteral("Helium"));
    // "Helium" and "helium" share one entry under the spelling met first, and each occurrence adds
    // a context of its own. "atom" is left out because it is no index word.
    EXPECT_EQ(table.At(0).contexts.size(), 2);
    // There is no fixture to clean up after this test, so it empties the shared lists itself.
    ResetHelpWordLists();
}

TEST(HelpWordTable, SortsByBytesAndStillFindsEveryWord)
{
    CBBIndexWordTable table;
    for (const char* word : {"zinc", "Beta", "alpha", "al", "#x", "Äther", "b"})
        table.FindOrAdd(QString::fromUtf8(word));
    // Both calls must return the same address, so "ZINC" found the existing entry and added none.
    // The pointers are compared before Sort, which may move entries.
    EXPECT_EQ(table.FindOrAdd(QStringLiteral("ZINC")), table.Find(QStringLiteral("zinc")));
    table.Sort();
    QStringList order;
    for (int i = 0; i < table.Count(); ++i)
        order << table.At(i).lower;
    // Entries are ordered by their lower-case form. "#" comes before the letters, "al" before the
    // longer "alpha", and "äther" after "zinc", where a dictionary order would put it near "a".
    EXPECT_EQ(order, (QStringList{"#x", "al", "alpha", "b", "beta", "zinc", QString::fromUtf8("äther")}));
    for (const QString& word : order) {
        // The lookup has to work on the sorted table as well. The upper-case form also tests case
        // folding outside ASCII, with "ÄTHER" for "äther".
        const CBBIndexWord* entry = table.Find(word.toUpper());
        ASSERT_NE(entry, nullptr) << word.toStdString();
        EXPECT_EQ(entry->lower, word);
    }
    // "alphabet" begins with the stored word "alpha", so this fails if a shared beginning were
    // taken for a match. A null word must find nothing either.
    EXPECT_EQ(table.Find(QStringLiteral("alphabet")), nullptr);
    EXPECT_EQ(table.Find(QString()), nullptr);
}

// A program folder with a help folder whose pages the test writes; fresh
// settings, word lists and word table; every question answered.
class HelpIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = qgetenv("VX_DIR");
        qputenv("VX_DIR", QFile::encodeName(m_program.path()));
        // The folder is made before the remembered directories are dropped, so a later lookup
        // finds it in place.
        QDir(m_program.path()).mkpath(QStringLiteral("help"));
        GApp::ForgetDirectories();
        ResetHelpWordLists();
        GlobalBBIndexWordTable().Clear();
        // The save command moves the current folder to that of the chosen file, so the starting
        // folder is kept here to be restored.
        m_current = QDir::currentPath();
    }
    void TearDown() override
    {
        // The current folder may lie in a temporary folder by now. It is left here, before the
        // members are destroyed and those folders are removed, since some systems refuse to delete
        // a folder in use.
        QDir::setCurrent(m_current);
        qputenv("VX_DIR", m_previous);
        GApp::ForgetDirectories();
        ResetHelpWordLists();
        GlobalBBIndexWordTable().Clear();
        DeleteAppRegistry();
    }

    // The path is absolute but symbolic links in it are not resolved. Tests compare page paths
    // with it as text.
    QString Help() const { return QFileInfo(m_program.filePath(QStringLiteral("help"))).absoluteFilePath(); }

    void Write(const QString& relative, const QByteArray& text) const
    {
        const QString path = Help() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // ASSERT in a helper returns from the helper only. The failure is recorded, but the
        // calling test goes on without the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile is closed as the function ends, so the text is on disk before the caller opens
        // a window.
        file.write(text);
    }

    static void OpenIndex(CHelpDialog& window) { window.Tabs()->setCurrentWidget(window.IndexPage()); }

    QTemporaryDir m_program;
    QByteArray m_previous;
    QString m_current;
    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedModalAnswers m_answers;
};

TEST_F(HelpIndexTest, WordMetOnSeveralPagesIsOneEntryInScanOrder)
{
    // A contents line has three parts separated by "_;_", the last of which is the page file. The
    // index words follow in a block of their own, one to a line.
    Write(QStringLiteral("index.txt"), "intro _;_ Intro _;_ p1.htm\n<Index>\nhelium\nzinc\n</Index>\n");
    Write(QStringLiteral("p1.htm"), "<p>Helium</p>");
    Write(QStringLiteral("p2.htm"), "<p>helium zinc</p>");
    Write(QStringLiteral("sub/p3.htm"), "<p>helium</p>");
    // A link back up is followed once only.
    ASSERT_TRUE(QFile::link(Help(), Help() + QStringLiteral("/sub/loop")));
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    OpenIndex(window);

    const CBBIndexWordTable& table = GlobalBBIndexWordTable();
    ASSERT_EQ(table.Count(), 2);
    const CBBIndexWord& helium = table.At(0);
    // The entry keeps the spelling met first, "Helium" from p1.htm, although index.txt and the
    // later pages write it in lower case.
    EXPECT_EQ(helium.word, QStringLiteral("Helium"));
    EXPECT_EQ(helium.lower, QStringLiteral("helium"));
    // Pages in the folder itself come before those in "sub". Three names without a repeat show
    // that the link back up adds no page a second time.
    EXPECT_EQ(helium.pageNames, (QStringList{"p1.htm", "p2.htm", "p3.htm"}));
    // pageNames has bare file names while pagePaths has full paths, so the folder "sub" can be
    // seen only here.
    EXPECT_EQ(helium.pagePaths.last(), Help() + QStringLiteral("/sub/p3.htm"));
    EXPECT_EQ(table.At(1).lower, QStringLiteral("zinc"));
    QStringList listed;
    for (int i = 0; i < window.IndexList()->topLevelItemCount(); ++i)
        listed << window.IndexList()->topLevelItem(i)->text(0);
    // The list shows the lower-case form, even for the entry whose own spelling is "Helium".
    EXPECT_EQ(listed, (QStringList{"helium", "zinc"}));
}

TEST_F(HelpIndexTest, TreeHasPagesAndOccurrencesAndChoosingOneSelectsItOnThePage)
{
    Write(QStringLiteral("index.txt"), "intro _;_ Intro _;_ p1.htm\n<Index>\nhelium\n</Index>\n");
    Write(QStringLiteral("p1.htm"), "<p>helium heliumx Helium end</p>");
    Write(QStringLiteral("p2.htm"), "<p>one helium</p>");
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    OpenIndex(window);

    QTreeWidget* list = window.IndexList();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTreeWidgetItem* word = list->topLevelItem(0);
    ASSERT_EQ(word->childCount(), 2);
    using Row = std::vector<QString>;
    // Collects the five columns of a line so that one comparison covers them all and a failure
    // prints the whole row.
    auto row = [](QTreeWidgetItem* item) {
        return Row{item->text(0), item->text(1), item->text(2), item->text(3), item->text(4)};
    };
    // The columns after the text are numbers that place a line: word, page within the word,
    // context within the word, occurrence within the page. A level that doesn't apply has -1, so a
    // word line has only its own number.
    EXPECT_EQ(row(word), (Row{"helium", "0", "-1", "-1", "-1"}));
    EXPECT_EQ(row(word->child(0)), (Row{"p1.htm", "0", "0", "-1", "-1"}));
    EXPECT_EQ(row(word->child(1)), (Row{"p2.htm", "0", "1", "-1", "-1"}));
    ASSERT_EQ(word->child(0)->childCount(), 2);
    ASSERT_EQ(word->child(1)->childCount(), 1);
    EXPECT_EQ(row(word->child(0)->child(0)).at(0), QStringLiteral("helium heliumx Helium end"));
    EXPECT_EQ(row(word->child(0)->child(0)), (Row{"helium heliumx Helium end", "0", "0", "0", "0"}));
    EXPECT_EQ(row(word->child(0)->child(1)), (Row{"helium heliumx Helium end", "0", "0", "1", "1"}));
    // The third number runs on over all pages of the word: p1.htm took 0 and 1, so the occurrence
    // on p2.htm is 2. The fourth starts again at 0 on each page.
    EXPECT_EQ(row(word->child(1)->child(0)), (Row{"one helium", "0", "1", "2", "0"}));

    // Making the item current is enough to open its page and select the occurrence. No click or
    // key is needed.
    list->setCurrentItem(word->child(0)->child(1));
    EXPECT_EQ(window.Browser()->source().toLocalFile(), Help() + QStringLiteral("/p1.htm"));
    const QTextCursor selected = window.Browser()->textCursor();
    EXPECT_EQ(selected.selectedText(), QStringLiteral("Helium"));
    // "helium" with its blank takes 7 characters and "heliumx" with its blank takes 8, so "Helium"
    // starts at 15.
    EXPECT_EQ(selected.selectionStart(), 15); // the second whole word, not "heliumx"
    EXPECT_EQ(window.StartsWith()->text(), QStringLiteral("helium"));
    EXPECT_EQ(list->currentItem(), word->child(0)->child(1)); // the list stays on the choice
}

TEST_F(HelpIndexTest, NoIndexWordsReadNoPageAndLeaveTheListEmpty)
{
    Write(QStringLiteral("index.txt"), "intro _;_ Intro _;_ p1.htm\n");
    Write(QStringLiteral("p1.htm"), "<p>helium</p>");
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    OpenIndex(window);
    EXPECT_EQ(window.IndexList()->topLevelItemCount(), 0);
    EXPECT_EQ(GlobalBBIndexWordTable().Count(), 0);
    // Opening the tab must not load a page into the browser either.
    EXPECT_TRUE(window.Browser()->source().isEmpty());
}

TEST_F(HelpIndexTest, StartsWithMovesToTheFirstMatchAndChoosingAWordFillsTheField)
{
    Write(QStringLiteral("index.txt"), "intro _;_ Intro _;_ p1.htm\n<Index>\nargon\nhelium\nhelix\nzinc\n</Index>\n");
    Write(QStringLiteral("p1.htm"), "<p>Argon Helium helix zinc</p>");
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    OpenIndex(window);
    QTreeWidget* list = window.IndexList();
    ASSERT_EQ(list->topLevelItemCount(), 4);

    // The letters arrive one at a time, so the list is searched after each of them. "HEL" fits
    // both "helium" and "helix", and the earlier line, "helium", has to be chosen.
    QTest::keyClicks(window.StartsWith(), QStringLiteral("HEL"));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    EXPECT_TRUE(list->topLevelItem(1)->isExpanded());
    EXPECT_EQ(window.StartsWith()->text(), QStringLiteral("HEL")); // typing is not overwritten

    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_EQ(window.StartsWith()->text(), QStringLiteral("helix"));
    // Choosing a line fills the field. That change of text must not start a search that moves the
    // list off the chosen line.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(2));
    list->setCurrentItem(list->topLevelItem(0));
    // The field gets the spelling found on the page, "Argon", while the index file has "argon".
    EXPECT_EQ(window.StartsWith()->text(), QStringLiteral("Argon"));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
}

TEST_F(HelpIndexTest, WithoutAHelpFolderTheFullIndexScansNothing)
{
    QDir(Help()).removeRecursively();
    // SetUp ran while the folder still existed, so the remembered directories are dropped again
    // after its removal.
    GApp::ForgetDirectories();
    // Pages in the current folder are no help pages.
    QDir::setCurrent(m_program.path());
    // If an empty help path were taken as the current folder, the scan would find this page and
    // the table would hold "stray" and "words" in place of nothing.
    QFile page(m_program.filePath(QStringLiteral("stray.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>stray words</p>\n");
    page.close();
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    window.StartsWith()->setText(QStringLiteral("GenerateFullIndex"));
    QTest::keyClick(window.StartsWith(), Qt::Key_Return);
    EXPECT_EQ(GlobalBBIndexWordTable().Count(), 0);
}

// A text for the "Starts With:" field and whether pressing Return there must build the full index.
struct HelpCommandCase
{
    const char* name;
    QString typed;
    bool runs;
};

void PrintTo(const HelpCommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpGenerateCommand : public HelpIndexTest, public ::testing::WithParamInterface<HelpCommandCase>
{
};

TEST_P(HelpGenerateCommand, ReturnRunsOnlyTheWholeCommand)
{
    const HelpCommandCase& c = GetParam();
    Write(QStringLiteral("index.txt"), "intro _;_ Intro _;_ p1.htm\n<NotIndex>\nthe\n</NotIndex>\n");
    Write(QStringLiteral("p1.htm"), "<p>The zinc</p>");
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    // The text is set in one go and the Index tab is not opened, so only the Return key below can
    // fill the word table.
    window.StartsWith()->setText(c.typed);
    QTest::keyClick(window.StartsWith(), Qt::Key_Return);
    // The two words are "The" and "zinc". "the" is listed under <NotIndex>, so the count also
    // shows that the full index ignores the stop words.
    EXPECT_EQ(GlobalBBIndexWordTable().Count(), c.runs ? 2 : 0);
    // There is no <Index> block, so the list stays empty even when the command has filled the word
    // table.
    EXPECT_EQ(window.IndexList()->topLevelItemCount(), 0);
}

// Case is ignored, but otherwise the text has to match in full: neither a trailing blank nor a
// shortened command runs.
INSTANTIATE_TEST_SUITE_P(Table, HelpGenerateCommand,
                         ::testing::Values(HelpCommandCase{"LowerCase", "generatefullindex", true},
                                           HelpCommandCase{"UpperCase", "GENERATEFULLINDEX", true},
                                           HelpCommandCase{"InnerForm", "^generatefullbbindex", true},
                                           HelpCommandCase{"TrailingBlank", "GenerateFullIndex ", false},
                                           HelpCommandCase{"Prefix", "GenerateFull", false}),
                         [](const ::testing::TestParamInfo<HelpCommandCase>& info) {
                             return std::string(info.param.name);
                         });

class HelpSaveWords : public HelpIndexTest
{
protected:
    void SetUp() override
    {
        // The base part comes first because it creates the help folder and sets VX_DIR, and the
        // pages below are written into that folder.
        HelpIndexTest::SetUp();
        // The folder checks of the save command look for the run's folders,
        // which speaks up on a machine without the engine: once, here.
        GApp::IsAppTempDir(QDir::currentPath());
        Write(QStringLiteral("index.txt"), "intro _;_ Intro _;_ p1.htm\n<NotIndex>\nthe\n</NotIndex>\n");
        // The page covers the awkward cases: a word in two spellings, a number, brackets, an
        // underscore and a Latin-1 letter. The \xC4 escape ends before the "t", which is no hex
        // digit.
        Write(QStringLiteral("p1.htm"), "<p>The Zinc, zinc [12] (b) a_b \xC4ther.</p>");
        Write(QStringLiteral("sub/p2.htm"), "<p>Alpha the end</p>");
    }

    // A missing file reads as empty, so a test that must tell the two apart has to check that the
    // file exists.
    static QByteArray Read(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The output goes to a folder of its own, so that a saved word list never lands among the help
    // pages.
    QTemporaryDir m_out;
};

TEST_F(HelpSaveWords, WritesEveryWordOnceInByteOrderAfterTheHead)
{
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    window.StartsWith()->setText(QStringLiteral("GenerateFullIndex"));
    QTest::keyClick(window.StartsWith(), Qt::Key_Return);
    // This inner object answers the boxes of the save command. Its list has one entry, for the
    // file dialog, since no other box is expected on this path.
    testsupport::ScopedModalAnswers answers({QDialog::Accepted});
    answers.SetInspector([this](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            EXPECT_EQ(files->windowTitle(), QStringLiteral("Specify a Text File To Write BB Index Words To"));
            // Qt's own overwrite question is switched off because the command asks one itself,
            // with the caption "File Exists".
            EXPECT_TRUE(files->testOption(QFileDialog::DontConfirmOverwrite));
            // The name is given without a suffix. The file is read back as "words.txt", so the
            // command has to add ".txt".
            files->selectFile(m_out.filePath(QStringLiteral("words")));
        }
    });
    window.StartsWith()->setText(QStringLiteral("saveindexwordstofile"));
    QTest::keyClick(window.StartsWith(), Qt::Key_Return);

    const QList<QByteArray> lines = Read(m_out.filePath(QStringLiteral("words.txt"))).split('\n');
    // The checks below use fixed positions in the list, so a short or missing file has to stop the
    // test here.
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("# ") && lines[0].size() > 2);
    EXPECT_EQ(lines[1], QByteArray("# List of all unique words found in readable text of *.html and *.htm files of "
                                   "the following directory tree:"));
    EXPECT_EQ(lines[2], "# " + Help().toLocal8Bit());
    // Words are written in lower case, one to a line. "_" sorts before "l", so "a_b" precedes
    // "alpha", and the byte E4 comes after "z". "Zinc" and "zinc" give one line, "12" has no
    // letter, and "the" stays although it is a stop word. The last empty item comes from the final
    // line end.
    EXPECT_EQ(lines.mid(3), (QList<QByteArray>{"a_b", "alpha", "b", "end", "the", "zinc", "\xE4ther", ""}));
    // An empty field is the sign of success. The tests below check that the command stays when
    // nothing was written.
    EXPECT_TRUE(window.StartsWith()->text().isEmpty());
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, and the plain texts could then differ for the same folder.
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(m_out.path()).canonicalFilePath());
}

// An answer to the overwrite question and whether the old file must be gone afterwards.
struct HelpExistingCase
{
    const char* name;
    int answer; // to "File Exists"
    bool replaced;
};

void PrintTo(const HelpExistingCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpSaveOverExisting : public HelpSaveWords, public ::testing::WithParamInterface<HelpExistingCase>
{
};

TEST_P(HelpSaveOverExisting, AsksFirstAndNoKeepsTheFile)
{
    const HelpExistingCase& c = GetParam();
    const QString name = m_out.filePath(QStringLiteral("words.txt"));
    {
        // The inner block closes the file before the command runs, so "old" is on disk and no open
        // handle is in the way.
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\n");
    }
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    // The answers are used in the order in which the boxes come up: first the file dialog, then
    // the overwrite question.
    testsupport::ScopedModalAnswers answers({QDialog::Accepted, c.answer});
    answers.SetInspector([name](QDialog& dialog) {
        // The inspector sees the message box too. The cast gives null there, so only the file
        // dialog is touched.
        if (auto* files = qobject_cast<QFileDialog*>(&dialog))
            files->selectFile(name);
    });
    window.StartsWith()->setText(QStringLiteral("SaveIndexWordsToFile"));
    QTest::keyClick(window.StartsWith(), Qt::Key_Return);
    // Must be an ASSERT, since the lines below read the second entry.
    ASSERT_EQ(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[1].caption, QStringLiteral("File Exists"));
    EXPECT_EQ(answers.Asked()[1].text, name + QStringLiteral("\n\nFile already exists.  Overwrite it?"));
    // Compares two truth values: the old text must still be there exactly when the answer was No.
    EXPECT_EQ(Read(name) == "old\n", !c.replaced);
    EXPECT_EQ(window.StartsWith()->text().isEmpty(), c.replaced);
}

INSTANTIATE_TEST_SUITE_P(Table, HelpSaveOverExisting,
                         ::testing::Values(HelpExistingCase{"No", QMessageBox::No, false},
                                           HelpExistingCase{"Yes", QMessageBox::Yes, true}),
                         [](const ::testing::TestParamInfo<HelpExistingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HelpSaveWords, UnwritableFileIsReportedAndTheCommandStays)
{
    // A folder where the file would go: nothing can replace it.
    const QString name = m_out.filePath(QStringLiteral("words.txt"));
    // A folder named words.txt counts as an existing file for the command, so the overwrite
    // question comes up first and the write fails only after Yes.
    ASSERT_TRUE(QDir().mkpath(name));
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    testsupport::ScopedModalAnswers answers({QDialog::Accepted, QMessageBox::Yes});
    answers.SetInspector([name](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog))
            files->selectFile(name);
    });
    window.StartsWith()->setText(QStringLiteral("SaveIndexWordsToFile"));
    QTest::keyClick(window.StartsWith(), Qt::Key_Return);
    // The three boxes are the file dialog, the overwrite question and the error message. Only the
    // first two have a prepared answer.
    ASSERT_EQ(answers.Asked().size(), 3u);
    EXPECT_EQ(answers.Asked()[2].caption, QStringLiteral("Can't Write File"));
    EXPECT_EQ(answers.Asked()[2].text, name + QStringLiteral(" can't be written."));
    // The command stays in the field after a failure, so the user can press Return again and
    // choose another name.
    EXPECT_EQ(window.StartsWith()->text(), QStringLiteral("SaveIndexWordsToFile"));
    // The failed attempt must leave what was there in place and not remove the folder to make
    // room.
    EXPECT_TRUE(QFileInfo(name).isDir());
}

TEST_F(HelpSaveWords, NoFolderForTheAnswerStopsQuietly)
{
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    testsupport::ScopedModalAnswers answers({QDialog::Accepted});
    // The folder "missing" is never created, so the chosen name has no place to be written to.
    const QString name = m_out.filePath(QStringLiteral("missing/words.txt"));
    answers.SetInspector([name](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog))
            files->selectFile(name);
    });
    window.StartsWith()->setText(QStringLiteral("SaveIndexWordsToFile"));
    QTest::keyClick(window.StartsWith(), Qt::Key_Return);
    // The file dialog is the only box: neither an overwrite question nor an error message follows.
    EXPECT_EQ(answers.Asked().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(name));
    EXPECT_EQ(window.StartsWith()->text(), QStringLiteral("SaveIndexWordsToFile"));
}

} // namespace
