// The help window: reading "index.txt" into pages and word lists, the
// contents tree that follows the browser, find on page with its remembered
// history, the outside browsers, and the windows of modal dialogs.

#include "dialogs/common/helpdialog.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/findtextdialog.h"
#include "dialogs/common/helpbrowser.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "main/window/windowplacement.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

// Stands in for the desktop's opener of local files.
class HelpDialogUrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Kept in the order of opening, so a test can match the first entry to its first ShowPage call
    // and the second to its next.
    QList<QUrl> urls;

public slots:
    // QDesktopServices finds this by the name "Open" in a string, so it has to stay a slot taking
    // one QUrl. The compiler would not notice a rename.
    void Open(const QUrl& url) { urls.append(url); }
};

namespace {

// A program folder of its own with a help folder, fresh settings and word
// lists, and every box answered.
class HelpWindowTest : public ::testing::Test
{
protected:
    // Order matters: the variable is set and the help folder made before the directories are
    // forgotten, so a later lookup finds this program folder and not the one of an earlier test.
    void SetUp() override
    {
        m_previous = qgetenv("VX_DIR");
        qputenv("VX_DIR", QFile::encodeName(m_program.path()));
        QDir(m_program.path()).mkpath(QStringLiteral("help"));
        GApp::ForgetDirectories();
        ResetHelpWordLists();
    }
    void TearDown() override
    {
        // The browser source is static and may hold a lambda of the test just ended, so it is
        // cleared here for the tests that follow.
        CHelpDialog::SetBrowserSource({});
        qputenv("VX_DIR", m_previous);
        GApp::ForgetDirectories();
        ResetHelpWordLists();
        // Runs while m_store is still alive, because members are destroyed only after TearDown.
        DeleteAppRegistry();
    }

    // Works from the path text alone, so it still gives the right answer after a test has removed
    // the folder. There is no slash at the end, which is why callers add their own.
    QString Help() const { return QFileInfo(m_program.filePath(QStringLiteral("help"))).absoluteFilePath(); }

    // Makes the parent folders of a name such as "dialogs/a.htm" and replaces a file already
    // there. A failed open ends only this helper, since ASSERT_TRUE merely returns from the
    // function it stands in.
    void Write(const QString& relative, const QByteArray& text) const
    {
        const QString path = Help() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Asks the registry and not the window, so a test sees what was really stored.
    static QString Stored(const QString& key)
    {
        QString value;
        GlobalAppRegistry()->ReadGroupString(QStringLiteral("Velorix Help"), key, value);
        return value;
    }

    // Declared first and so destroyed last: the folder stays on disk until the store and the box
    // answers are gone.
    QTemporaryDir m_program;
    QByteArray m_previous;
    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedModalAnswers m_answers;
};

// key, level, parent title, title, file, anchor, open
using HelpPageRow = std::tuple<QString, int, QString, QString, QString, QString, bool>;

// Flattens the pages into tuples that compare and print as a whole. The tree item of a page is
// left out, as its pointer cannot be written in a table.
std::vector<HelpPageRow> HelpDialogRows(const CHelpDialog& window)
{
    std::vector<HelpPageRow> rows;
    for (const CListViewItemData& page : window.Pages())
        rows.emplace_back(page.key, page.level, page.parentTitle, page.title, page.file, page.anchor, page.open);
    return rows;
}

// One index file with the pages and boxes it must give, both in the order of its lines.
struct HelpContentsCase
{
    // Becomes the end of the test's name, so it may hold only letters and digits and must be
    // unique within the table.
    const char* name;
    QByteArray index;
    std::vector<HelpPageRow> pages;
    QStringList boxes;
};

// googletest finds this by argument lookup and prints the case name on a failure. Without it the
// raw bytes of the struct would be printed.
void PrintTo(const HelpContentsCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpContentsLines : public HelpWindowTest, public ::testing::WithParamInterface<HelpContentsCase>
{
};

TEST_P(HelpContentsLines, GivePagesWithLevelsAndParentsAndABoxPerBadLine)
{
    const HelpContentsCase& c = GetParam();
    // Has to come before the window is made, because the constructor reads the index.
    Write(QStringLiteral("index.txt"), c.index);
    // The key need not be in the index: two of the cases have no such page, and still no box is
    // expected for it.
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    EXPECT_EQ(HelpDialogRows(window), c.pages);
    QStringList boxes;
    for (const auto& asked : m_answers.Asked()) {
        EXPECT_EQ(asked.caption, QStringLiteral("Reading ListView Data for Velorix Help Browser"));
        boxes << asked.text;
    }
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_FALSE(window.isVisible()); // building shows nothing
}

// In the first case "bad line" lacks a separator, and the line of "k" has five fields where four
// are the limit; its box shows the text without the key. "e" has marks but no title and vanishes
// without a box. A leading star sets the open flag, and "\#" gives a key starting with "#" instead
// of a comment. In the last case ">>>" after a level 0 line is cut to level 1, so the ">>" that
// follows is a valid level 2 under B.
INSTANTIATE_TEST_SUITE_P(
    Table, HelpContentsLines,
    ::testing::Values(
        HelpContentsCase{"TagsCommentsAndBadLines",
                     "# comment\n"
                     "<Contents>\n"
                     "introduction _;_ Introduction _;_ introduction.htm\n"
                     "dialogs _;_ > Dialogs\n"
                     "*dialogs/atomlisteditor _;_ >> Atom List Editor _;_ dialogs/atomlisteditor.htm\n"
                     "\\#x _;_ Hash\n"
                     "<hideindex> more\n"
                     "bad line\n"
                     "k _;_ a _;_ b _;_ c _;_ d\n"
                     "e _;_ >>\n"
                     "</Contents>\n",
                     {HelpPageRow{"introduction", 0, "", "Introduction", "introduction.htm", "", false},
                      HelpPageRow{"dialogs", 1, "Introduction", "Dialogs", "", "", false},
                      HelpPageRow{"dialogs/atomlisteditor", 2, "Dialogs", "Atom List Editor",
                                  "dialogs/atomlisteditor.htm", "", true},
                      HelpPageRow{"#x", 0, "", "Hash", "", "", false}},
                     {"Unable to parse the line:\n\nbad line", "Unable to parse the line:\n\na _;_ b _;_ c _;_ d"}},
        HelpContentsCase{"AnchorAndBlanksBetweenMarks",
                     "top _;_ Top\n"
                     "mid _;_ >Mid\n"
                     "sub _;_ > > Sub _;_ s.htm _;_ part2\n",
                     {HelpPageRow{"top", 0, "", "Top", "", "", false}, HelpPageRow{"mid", 1, "Top", "Mid", "", "", false},
                      HelpPageRow{"sub", 2, "Mid", "Sub", "s.htm", "part2", false}},
                     {}},
        HelpContentsCase{"TooDeepHangsUnderTheLineBefore",
                     "a _;_ A\n"
                     "b _;_ >>> B\n"
                     "c _;_ >> C\n",
                     {HelpPageRow{"a", 0, "", "A", "", "", false}, HelpPageRow{"b", 1, "A", "B", "", "", false},
                      HelpPageRow{"c", 2, "B", "C", "", "", false}},
                     {}}),
    [](const ::testing::TestParamInfo<HelpContentsCase>& info) { return std::string(info.param.name); });

TEST_F(HelpWindowTest, IndexFileGivesTreeTabsAndExactKeys)
{
    // No contents tag here: lines ahead of a section tag count as contents too. The upper-case
    // hide tag shows that the case of tags does not matter.
    Write(QStringLiteral("index.txt"),
          "introduction _;_ Introduction _;_ introduction.htm\n"
          "dialogs _;_ > Dialogs\n"
          "*dialogs/atomlisteditor _;_ >> Atom List Editor _;_ dialogs/atomlisteditor.htm\n"
          "orphan _;_ >> Orphan\n"
          "<HIDEINDEX>\n");
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velorix Help"));
    // The index is hidden by the file, which leaves Contents as the sole tab.
    ASSERT_EQ(window.Tabs()->count(), 1);
    EXPECT_EQ(window.Tabs()->tabText(0), QStringLiteral("Contents"));

    QTreeWidget* tree = window.Contents();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* dialogs = tree->topLevelItem(0)->child(0);
    // child(0) gives null when there is no child, so the test has to stop here before the pointer
    // is used.
    ASSERT_NE(dialogs, nullptr);
    EXPECT_EQ(dialogs->text(0), QStringLiteral("Dialogs"));
    ASSERT_EQ(dialogs->childCount(), 2);
    // The star in front of the key in the file ends up as the expanded state of the item.
    EXPECT_TRUE(dialogs->child(0)->isExpanded());
    // "orphan" has two marks and follows a level 2 line, so it becomes a sibling of that line,
    // under the same parent.
    EXPECT_EQ(dialogs->child(1)->text(0), QStringLiteral("Orphan"));

    // The result is a position in Pages(), counted from 0 in file order. Keys are compared with
    // case, so the capital D below finds nothing and gives -1.
    EXPECT_EQ(window.FindPage(QStringLiteral("dialogs/atomlisteditor")), 2);
    EXPECT_EQ(window.FindPage(QStringLiteral("Dialogs/atomlisteditor")), -1);
}

TEST_F(HelpWindowTest, MissingIndexFileIsReportedOnceAndEveryKeyIsUnknown)
{
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    ASSERT_EQ(m_answers.Asked().size(), 1u);
    EXPECT_EQ(m_answers.Asked()[0].caption, QStringLiteral("Reading ListView Data for Velorix Help Browser"));
    EXPECT_EQ(m_answers.Asked()[0].text,
              QStringLiteral("The following file does not exist:\n\n") + Help() + QStringLiteral("/index.txt"));
    EXPECT_TRUE(window.Pages().isEmpty());
    window.ShowPage(QStringLiteral("introduction"), true, true);
    // The key is remembered even though no page has it.
    EXPECT_EQ(window.RequestedPage(), QStringLiteral("introduction"));
    EXPECT_TRUE(window.isVisible()); // brought up, on an empty page
    EXPECT_TRUE(window.Browser()->toPlainText().isEmpty());
}

TEST_F(HelpWindowTest, NoHelpFolderReadsAndOpensNothing)
{
    QDir(Help()).removeRecursively();
    // Needed a second time, because SetUp forgot the directories while the help folder still
    // existed.
    GApp::ForgetDirectories();
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    EXPECT_TRUE(window.Pages().isEmpty());
    // With no help folder there is no root to resolve a relative name against, so the browser has
    // to refuse it and keep an empty source.
    window.Browser()->setSource(QStringLiteral("etc/passwd"));
    EXPECT_TRUE(window.Browser()->source().isEmpty());
}

struct HelpWordListCase
{
    const char* name;
    QByteArray index;
    // 0 when the file names no outside browser, 2 after the direct tag.
    int browserMode;
    bool hideIndex;
    QStringList indexWords; // all buckets in order
    QStringList stopWords;
};

void PrintTo(const HelpWordListCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpWordListLines : public HelpWindowTest, public ::testing::WithParamInterface<HelpWordListCase>
{
};

TEST_P(HelpWordListLines, FillTheProcessWideListsAndTheBrowserMode)
{
    const HelpWordListCase& c = GetParam();
    Write(QStringLiteral("index.txt"), c.index);
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    EXPECT_EQ(window.BrowserMode(), c.browserMode);
    // The lists belong to the process and not to the window, which is why the fixture resets them
    // before and after each test.
    const HelpWordLists& lists = GlobalHelpWordLists();
    EXPECT_EQ(lists.hideIndex, c.hideIndex);
    QStringList words;
    // Joining the buckets checks their order and the order inside them, but not where one bucket
    // ends and the next begins.
    for (const QStringList& bucket : lists.indexWords)
        words << bucket;
    EXPECT_EQ(words, c.indexWords);
    EXPECT_EQ(lists.stopWords, c.stopWords);
    EXPECT_TRUE(m_answers.Asked().empty());
}

// Words are lowered and grouped by first letter, so both "helium" entries precede "zinc", and
// words that start with no letter come last in file order. Repeats stay in the index, but the stop
// list holds "the" once. In the second case "the" was indexed before it became a stop word and
// remains, while the later "and" is dropped. With both sections open a word goes to the index. Of
// two browser tags the later one counts, and hiding the index clears both lists wherever the tag
// stands.
INSTANTIATE_TEST_SUITE_P(
    Table, HelpWordListLines,
    ::testing::Values(
        HelpWordListCase{"WordsByFirstLetter", "<Index>\nZinc\nHelium\n# note\n\\#hash\n9lives\nhelium\n</Index>\n", 0,
                     false, {"helium", "helium", "zinc", "#hash", "9lives"}, {}},
        HelpWordListCase{"StopWordsFilterOnlyLaterWords",
                     "<index>\nthe\n</index>\n<NotIndex>\nThe\nand\nthe\n</NotIndex>\n<Index>\nand\nzinc\n</Index>\n",
                     0, false, {"the", "zinc"}, {"the", "and"}},
        HelpWordListCase{"IndexSectionWinsOverStopSection", "<NotIndex>\n<Index>\nboth\n</Index>\n</NotIndex>\n", 0,
                     false, {"both"}, {}},
        HelpWordListCase{"LastBrowserTagWins", "<ExternalBrowser_Shell>\n<externalbrowser_direct> trailing text\n", 2,
                     false, {}, {}},
        HelpWordListCase{"HideIndexEmptiesTheLists", "<NotIndex>\nand\n</NotIndex>\n<Index>\nzinc\n</Index>\n<HideIndex>\n",
                     0, true, {}, {}}),
    [](const ::testing::TestParamInfo<HelpWordListCase>& info) { return std::string(info.param.name); });

struct HelpByFileCase
{
    const char* name;
    QString file;
    QString anchor;
    // Expected position in Pages(), or -1 when no page has the file.
    int index;
};

class HelpPageByFile : public HelpWindowTest, public ::testing::WithParamInterface<HelpByFileCase>
{
};

TEST_P(HelpPageByFile, ChoosesByLastPathComponentThenAnchor)
{
    const HelpByFileCase& c = GetParam();
    // Both pages end in "x.htm" in different folders, so only the anchor can tell them apart.
    Write(QStringLiteral("index.txt"), "one _;_ One _;_ a/x.htm\ntwo _;_ Two _;_ b/x.htm _;_ s\n");
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    EXPECT_EQ(window.FindPageByFile(c.file, c.anchor), c.index);
}

// "x.htm" with "s" gives page 1. With an empty or unknown anchor the first page having that file
// is taken, which is 0.
INSTANTIATE_TEST_SUITE_P(Table, HelpPageByFile,
                         ::testing::Values(HelpByFileCase{"WantedAnchor", "x.htm", "s", 1},
                                           HelpByFileCase{"NoAnchor", "x.htm", "", 0},
                                           HelpByFileCase{"UnknownAnchor", "x.htm", "t", 0},
                                           HelpByFileCase{"UnknownFile", "y.htm", "", -1}),
                         [](const ::testing::TestParamInfo<HelpByFileCase>& info) {
                             return std::string(info.param.name);
                         });

// Where a link of the page shown lies in the browser's viewport.
QPoint HelpDialogLinkPoint(CHelpBrowser* browser, const QString& href)
{
    QTextDocument* document = browser->document();
    // Walks the fragments of each block, as a link is a run of text with its own character format.
    // The address is compared as written in the page, before it is resolved.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() == href) {
                QTextCursor cursor(document);
                // One character into the link, so that the point lies within its text and not on
                // the left edge, where a click could miss it.
                cursor.setPosition(fragment.position() + 1);
                // cursorRect answers in viewport coordinates, so the click must be sent to the
                // viewport and not to the browser itself.
                return browser->cursorRect(cursor).center();
            }
        }
    }
    // No such link. Callers must check for this before clicking.
    return QPoint(-1, -1);
}

class HelpPageBrowsing : public HelpWindowTest
{
protected:
    void SetUp() override
    {
        // Has to run first, since Write needs the help folder that it sets up.
        HelpWindowTest::SetUp();
        // Positions in Pages() are 0 to 3 in this order. The last entry has a title but no file.
        Write(QStringLiteral("index.txt"),
              "intro _;_ Intro _;_ intro.htm\n"
              "a _;_ > Page A _;_ dialogs/a.htm\n"
              "b _;_ > Page B _;_ dialogs/b.htm\n"
              "empty _;_ Empty\n");
        Write(QStringLiteral("intro.htm"), "<html><body><p>Welcome</p></body></html>");
        // The link is written from the help root, not from the page.
        Write(QStringLiteral("dialogs/a.htm"),
              "<html><body><p>Alpha page <a href=\"dialogs/b.htm\">to beta</a></p></body></html>");
        Write(QStringLiteral("dialogs/b.htm"), "<html><body><p>Beta page</p></body></html>");
    }

    // toLocalFile drops an anchor, so only the file is compared.
    QString Shown(const CHelpDialog& window) const { return window.Browser()->source().toLocalFile(); }
    // Title of the selected contents item, or an empty string when nothing is selected.
    static QString Selected(const CHelpDialog& window)
    {
        const QList<QTreeWidgetItem*> items = window.Contents()->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text(0);
    }
};

TEST_F(HelpPageBrowsing, LinksFromTheHelpRootBackAndContentsFollow)
{
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    window.ShowPage(QStringLiteral("a"), true, true);
    ASSERT_TRUE(window.isVisible());
    // The click further down needs a window that is laid out and on screen, or the link's position
    // would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(Shown(window), Help() + QStringLiteral("/dialogs/a.htm"));
    EXPECT_EQ(Selected(window), QStringLiteral("Page A"));
    // The first page must not leave an empty page behind it in the history.
    EXPECT_EQ(window.Browser()->backwardHistoryCount(), 0);

    const QPoint link = HelpDialogLinkPoint(window.Browser(), QStringLiteral("dialogs/b.htm"));
    ASSERT_NE(link, QPoint(-1, -1));
    // Resolved against the page, the link would lead to "dialogs/dialogs/b.htm", which does not
    // exist. Taken from the help root it reaches page B.
    QTest::mouseClick(window.Browser()->viewport(), Qt::LeftButton, Qt::NoModifier, link);
    EXPECT_EQ(Shown(window), Help() + QStringLiteral("/dialogs/b.htm"));
    EXPECT_TRUE(window.Browser()->toPlainText().contains(QStringLiteral("Beta page")));
    EXPECT_EQ(Selected(window), QStringLiteral("Page B"));
    // Tree and browser drive each other: selecting an item loads its page, and loading a page
    // selects its item. If the selection made for the link loaded the page again, the count would
    // be 2.
    EXPECT_EQ(window.Browser()->backwardHistoryCount(), 1); // the page came once

    ASSERT_TRUE(window.BackButton()->isEnabled());
    QTest::mouseClick(window.BackButton(), Qt::LeftButton);
    EXPECT_EQ(Shown(window), Help() + QStringLiteral("/dialogs/a.htm"));
    EXPECT_EQ(Selected(window), QStringLiteral("Page A"));
    EXPECT_TRUE(window.ForwardButton()->isEnabled());

    // Position 3 is the entry without a file, and selecting it has to clear the browser.
    window.Contents()->setCurrentItem(window.Pages().at(3).contentsItem);
    EXPECT_TRUE(window.Browser()->toPlainText().isEmpty());

    const QRect available = DesktopAvailableRect();
    EXPECT_GE(window.sizeHint().width(), 2 * available.width() / 3);
    EXPECT_GE(window.sizeHint().height(), 2 * available.height() / 3);
}

class HelpFindOnPage : public HelpPageBrowsing
{
protected:
    // Searches through the find dialog, as its Find button does.
    static void Search(CHelpBrowser* browser, const QString& text)
    {
        // Goes first, because FindDialog() is expected to give a dialog only once this slot has
        // run.
        browser->FindDialogSlot();
        CFindTextDialog* dialog = browser->FindDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QComboBox*>()->setEditText(text);
        // The button is found by its caption, so a changed caption would make the search silently
        // do nothing.
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Find"))
                button->click();
        }
    }
};

TEST_F(HelpFindOnPage, HistoryIsStoredMostRecentFirstAndSearchesWrap)
{
    // Replaces the page from SetUp. In this text "foo" starts at 0 and 8 and "bar" at 4, which the
    // positions below rely on.
    Write(QStringLiteral("dialogs/b.htm"), "<html><body><p>foo bar foo</p></body></html>");
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    window.ShowPage(QStringLiteral("b"), true, true);
    CHelpBrowser* browser = window.Browser();

    Search(browser, QStringLiteral("foo"));
    EXPECT_EQ(browser->textCursor().selectionStart(), 0);
    Search(browser, QStringLiteral("bar"));
    // One string holds the whole history, joined by "_;_" with the latest search in front.
    EXPECT_EQ(Stored(QStringLiteral("FindOnPageHistory")), QStringLiteral("bar_;_foo"));
    Search(browser, QStringLiteral("foo"));
    // A repeated text moves to the front and is not stored twice.
    EXPECT_EQ(Stored(QStringLiteral("FindOnPageHistory")), QStringLiteral("foo_;_bar"));
    // The search goes on from the selected "bar" at 4, so it finds the second "foo" and not the
    // first.
    EXPECT_EQ(browser->textCursor().selectionStart(), 8);

    // Past the last match the search starts again at the top, once.
    browser->FindNextSlot();
    EXPECT_EQ(browser->textCursor().selectionStart(), 0);
    EXPECT_EQ(browser->textCursor().selectedText(), QStringLiteral("foo"));
    EXPECT_EQ(Stored(QStringLiteral("FindOnPageHistory")), QStringLiteral("foo_;_bar")); // Find Next wrote nothing

    Search(browser, QStringLiteral("missing"));
    EXPECT_EQ(browser->textCursor().selectedText(), QStringLiteral("foo")); // a miss leaves the selection

    // The text contains the separator itself, so it comes back as the two entries "a" and "b" when
    // the history is read.
    Search(browser, QStringLiteral("a_;_b"));
    // A fresh browser has only the stored history to start from. "missing" is in it too, so a
    // search is remembered even without a match.
    CHelpBrowser later(nullptr, "later", QStringList());
    EXPECT_EQ(later.FindHistory(), (QStringList{"a", "b", "missing", "foo", "bar"}));

    ASSERT_TRUE(browser->FindDialog()->isVisible());
    // The find dialog must not stay on screen once its help window is hidden.
    window.hide();
    EXPECT_FALSE(browser->FindDialog()->isVisible());
}

TEST_F(HelpWindowTest, DirectBrowserGetsItsArgumentsAndThePageWithAnchor)
{
    Write(QStringLiteral("index.txt"), "<ExternalBrowser_Direct>\nk _;_ X _;_ d/x.htm _;_ s\n");
    const QString out = m_program.filePath(QStringLiteral("args.txt"));
    const QString script = m_program.filePath(QStringLiteral("fakebrowser"));
    {
        // The block closes the file before the script is run. An open one might still be unwritten
        // in part, and Linux refuses to execute a file open for writing.
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Writes each argument on its own line, then the working folder. The output gets its final
        // name only by the move at the end, so the loop below cannot see a half-written file.
        file.write(QStringLiteral("#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; pwd; } > '%1.part'\n"
                                  "mv '%1.part' '%1'\n")
                       .arg(out)
                       .toUtf8());
    }
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    // The script path is captured by value, because the source stays set until TearDown, when the
    // locals of this test are gone.
    CHelpDialog::SetBrowserSource([script](QString& arguments) {
        arguments = QStringLiteral("--new-window --private");
        return script;
    });

    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    window.ShowPage(QStringLiteral("k"), true, true);
    QElapsedTimer timer;
    timer.start();
    // The script runs as a process of its own, so the test polls for its output, for ten seconds
    // at most. If nothing came, the open below fails the test.
    while (!QFileInfo::exists(out) && timer.elapsed() < 10000)
        QTest::qWait(20);
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // The argument string arrives as one argument despite its blank, then the page with "#s"
    // added, and the script was started in the help folder.
    EXPECT_EQ(QString::fromUtf8(result.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"--new-window --private", Help() + "/d/x.htm#s", Help()}));
    window.show();
    // With an outside browser the window never comes up, not even when shown directly.
    EXPECT_FALSE(window.isVisible());
}

TEST_F(HelpWindowTest, ShellBrowserOpensARedirectPageForAnAnchor)
{
    // Neither page file exists on disk: in this mode the address is handed on without looking for
    // the file.
    Write(QStringLiteral("index.txt"), "<ExternalBrowser_Shell>\nk _;_ X _;_ d/x.htm _;_ s\nn _;_ N _;_ d/n.htm\n");
    HelpDialogUrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    window.ShowPage(QStringLiteral("k"), true, true);
    window.ShowPage(QStringLiteral("n"), true, true);
    // Done before the checks, because a failed ASSERT leaves the function and would otherwise
    // leave the handler pointing at a destroyed catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    ASSERT_EQ(catcher.urls.size(), 2);
    // "k" has an anchor, so what is opened is a small page in the temporary folder that forwards
    // to the real one.
    const QFileInfo redirect(catcher.urls[0].toLocalFile());
    EXPECT_EQ(redirect.absolutePath(), QFileInfo(GApp::AppTempDir()).absoluteFilePath());
    EXPECT_TRUE(redirect.fileName().startsWith(QStringLiteral("tmphelp")));
    EXPECT_EQ(redirect.suffix(), QStringLiteral("htm"));
    QFile file(redirect.absoluteFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("<meta HTTP-EQUIV=\"REFRESH\" content=\"0; url=") + Help() + "/d/x.htm#s\">\n");
    // Without an anchor no redirect is needed, and the page itself is opened.
    EXPECT_EQ(catcher.urls[1], QUrl::fromLocalFile(Help() + "/d/n.htm"));
    window.show();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(HelpWindowTest, RedirectPageEscapesTheIndexTexts)
{
    // Both the file name and the anchor carry a quote, which would end the content attribute early
    // if copied as it is. The anchor also tries to open a tag.
    Write(QStringLiteral("index.txt"), "<ExternalBrowser_Shell>\nk _;_ X _;_ d/a\"b.htm _;_ s\"><script>\n");
    HelpDialogUrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    window.ShowPage(QStringLiteral("k"), true, true);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.urls.size(), 1);
    QFile file(catcher.urls[0].toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each quote has become &quot; and the angle brackets &lt; and &gt;, so both texts stay inside
    // the attribute.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("<meta HTTP-EQUIV=\"REFRESH\" content=\"0; url=")
                                                     + Help() + "/d/a&quot;b.htm#s&quot;&gt;&lt;script&gt;\">\n");
}

TEST_F(HelpPageBrowsing, ModalDialogsGetNewWindowsAndTheGlobalOneIsReused)
{
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    // Called twice with the same key on purpose: a modal dialog gets a new window for each call,
    // and the windows are its children.
    ShowHelpBeside(&dialog, QStringLiteral("b"));
    ShowHelpBeside(&dialog, QStringLiteral("b"));
    const QList<CHelpDialog*> windows = dialog.findChildren<CHelpDialog*>();
    ASSERT_EQ(windows.size(), 2);
    for (CHelpDialog* window : windows) {
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(Shown(*window), Help() + QStringLiteral("/dialogs/b.htm"));
    }
    QPointer<CHelpDialog> first = windows[0];
    first->close();
    // close() only schedules the deletion. No event loop runs here to carry it out, so the
    // deferred deletes are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // An earlier test may have left a global window that read another folder. Deleting it makes
    // the next call build a new one, which relies on the global pointer being cleared with the
    // window.
    delete GlobalHelpDialog(); // one made with this help folder
    CHelpDialog* global = GlobalHelpDialog();
    global->ShowPage(QStringLiteral("a"), true, true);
    global->hide();
    // Hiding does not end the global window, so this call has to find the same object and bring it
    // up again.
    GlobalHelpDialog()->ShowPage(QStringLiteral("b"), true, true);
    EXPECT_EQ(GlobalHelpDialog(), global);
    EXPECT_TRUE(global->isVisible());
    EXPECT_EQ(Shown(*global), Help() + QStringLiteral("/dialogs/b.htm"));
    // Removed here so that no later test meets a window whose help folder is gone.
    delete global;
}

} // namespace

#include "helpdialog_test.moc"
