// The help folder as it ships: its index reads cleanly, every window's key
// leads to a page, every link of a page reaches a file and anchor below the
// help folder, the Index tab lists every index word, and the tips are found.

#include "dialogs/common/helpdialog.h"

#include "dialogs/common/helpwordtable.h"
#include "dialogs/common/tipsdialog.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The source tree's root: its "help" folder is the one that is installed.
QString HelpFolderProgramDir()
{
    // The macro is a string literal, so the compiler joins it with the tail. cleanPath then folds
    // the "/../.." away as text, which matters because the tips test compares paths by their
    // leading characters.
    return QDir::cleanPath(QStringLiteral(VELORIX_TEST_DATA_DIR "/../.."));
}

QByteArray HelpFolderRead(const QString& path)
{
    // A file that can't be opened gives the same empty array as an empty file, so callers that
    // need content must check for it themselves.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the page names the anchor as a link target.
bool HelpFolderHasAnchor(const QByteArray& page, const QString& anchor)
{
    // The anchor is escaped, so a dot or bracket in it matches only itself. The \b keeps grid="x"
    // from passing as id="x", and only values in double quotes count.
    const QRegularExpression target(QStringLiteral("\\b(name|id)\\s*=\\s*\"%1\"")
                                        .arg(QRegularExpression::escape(anchor)),
                                    QRegularExpression::CaseInsensitiveOption);
    // Latin-1 turns each byte into exactly one character, so no byte can make the conversion fail
    // before the search runs.
    return target.match(QString::fromLatin1(page)).hasMatch();
}

// The program folder is the source tree, so the help window reads the
// shipped folder; every box a test does not expect is recorded.
class HelpFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = qgetenv("VX_DIR");
        // VX_DIR is changed before ForgetDirectories is called, here and in TearDown, so that no
        // folder looked up between the two calls can bring the old value back.
        qputenv("VX_DIR", QFile::encodeName(HelpFolderProgramDir()));
        GApp::ForgetDirectories();
        // The word lists and the word table are shared by the whole process. They are emptied
        // before and after each test so that words from one test can't show up in the next.
        ResetHelpWordLists();
        GlobalBBIndexWordTable().Clear();
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the scoped settings store
        // still exists when the registry is deleted below.
        qputenv("VX_DIR", m_previous);
        GApp::ForgetDirectories();
        ResetHelpWordLists();
        GlobalBBIndexWordTable().Clear();
        DeleteAppRegistry();
    }

    static QString Help() { return HelpFolderProgramDir() + QStringLiteral("/help"); }

    // Every page file below the help folder, tips included.
    static QStringList Pages()
    {
        QStringList pages;
        QDirIterator it(Help(), {QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            pages << it.next();
        // QDirIterator promises no order, so the paths are sorted to make runs and their failure
        // output repeatable.
        pages.sort();
        return pages;
    }

    QByteArray m_previous;
    testsupport::ScopedSettingsStore m_store;
    testsupport::ScopedModalAnswers m_answers;
};

// One help key and whether the shipped index has a page for it. With hasPage false, the test
// demands that the lookup fails.
struct HelpFolderKeyCase
{
    const char* key;
    bool hasPage;
};

// WithParamInterface is used instead of TestWithParam because HelpFolderTest already derives from
// ::testing::Test, and a second copy of that base would be ambiguous.
class HelpFolderKeyTest : public HelpFolderTest, public ::testing::WithParamInterface<HelpFolderKeyCase>
{
};

TEST_P(HelpFolderKeyTest, KeyLeadsToItsPageAndAnchor)
{
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    // This is checked straight after construction, before any lookup, so a box recorded here comes
    // from opening the window and not from the key under test.
    EXPECT_TRUE(m_answers.Asked().empty()) << "the shipped index gave a box";
    const int index = window.FindPage(QLatin1String(GetParam().key));
    if (!GetParam().hasPage) {
        EXPECT_EQ(index, -1);
        return;
    }
    ASSERT_GE(index, 0);
    const CListViewItemData& page = window.Pages().at(index);
    // The key doubles as the path: "dialogs/pbc" must lead to "dialogs/pbc.htm". Renaming a page
    // therefore means changing its key as well.
    EXPECT_EQ(page.file, QLatin1String(GetParam().key) + QStringLiteral(".htm"));
    const QByteArray text = HelpFolderRead(Help() + QLatin1Char('/') + page.file);
    // An unreadable page stops the case here, because the title check below would otherwise fail
    // with a misleading message.
    ASSERT_FALSE(text.isEmpty()) << qPrintable(page.file);
    // The window's caption is the page's title and its heading.
    const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>.*<h1>([^<]+)</h1>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    // The dot also matches line ends, so title and heading may be far apart. The middle part is
    // greedy, so on a page with several plain h1 headings the last one is compared. A heading with
    // tags inside it doesn't match.
    const QRegularExpressionMatch named = title.match(QString::fromLatin1(text));
    ASSERT_TRUE(named.hasMatch()) << qPrintable(page.file);
    EXPECT_EQ(named.captured(1), named.captured(2)) << qPrintable(page.file);
    // An empty anchor means the key leads to the page as a whole, so there is nothing to look for
    // in the text.
    if (!page.anchor.isEmpty()) {
        EXPECT_TRUE(HelpFolderHasAnchor(text, page.anchor)) << qPrintable(page.anchor);
    }
}

// Each row becomes a test case of its own. A new window key needs a row here, or its page is not
// checked by key.
const HelpFolderKeyCase HelpFolderKeys[] = {
    {"introduction", true},
    {"builder", true},
    {"builder/placefragment", true},
    {"builder/bond", true},
    {"builder/angle", true},
    {"builder/dihedral", true},
    {"viewwindow/multiview", true},
    {"dialogs/atomgeneralselectioneditor", true},
    {"dialogs/atomgroupeditor", true},
    {"dialogs/atomlisteditor", true},
    {"dialogs/atomsublistfilters", true},
    {"dialogs/biologicalfragments", true},
    {"dialogs/cleanfunctionsetup", true},
    {"dialogs/colorpreferences", true},
    {"dialogs/comparemolecules", true},
    {"dialogs/connectioneditor", true},
    {"dialogs/contours", true},
    {"dialogs/customfragments", true},
    {"dialogs/defineplane", true},
    {"dialogs/desktoppreferences", true},
    {"dialogs/displaychargedistribution", true},
    {"dialogs/displayformat", true},
    {"dialogs/displayvibrations", true},
    {"dialogs/filestreamviewer", true},
    {"dialogs/generatecubes", true},
    {"dialogs/korvanecalculationsetup", true},
    {"dialogs/korvaneschemes", true},
    {"dialogs/layerselectiontool", true},
    {"dialogs/mmcharges", true},
    {"dialogs/mos", true},
    {"dialogs/openfiles", true},
    {"dialogs/pbc", true},
    {"dialogs/pdbgroupselection", true},
    {"dialogs/pdbresidueeditor", true},
    {"dialogs/pdbsecondarystructureeditor", true},
    {"dialogs/pointgroupsymmetry", true},
    {"dialogs/preferences", true},
    {"dialogs/redundantcoordinateeditor", true},
    {"dialogs/runvibscan", true},
    {"dialogs/savefile", true},
    {"dialogs/saveimagefile", true},
    {"dialogs/splitacross", true},
    {"dialogs/surfacemapping", true},
    {"dialogs/surfacesandcontours", true},
    {"resultplots/korvaneircplot", true},
    {"resultplots/korvanescangridplot", true},
    {"resultplots/korvanescanplot", true},
    {"resultplots/nmrspectra", true},
    {"resultplots/optimizationplot", true},
    {"resultplots/trajectoryplot", true},
    {"resultplots/uvvisspectra", true},
    {"resultplots/vibrationspectra", true},
    // The second engine's windows are switched off; these actions are never made.
    {"dialogs/orlexcalculationsetup", false},
    {"dialogs/orlexschemes", false},
    {"resultplots/orlexrxngridplot", false},
    {"orlexmanual", false},
    {"newinvx", false},
    {"newinorlex", false},
};

INSTANTIATE_TEST_SUITE_P(Shipped, HelpFolderKeyTest, ::testing::ValuesIn(HelpFolderKeys),
                         [](const ::testing::TestParamInfo<HelpFolderKeyCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in case
                             // names, so "builder/bond" becomes "builder_bond". Names must also be
                             // unique, so two keys may not differ only in "/" against "_".
                             return QString::fromLatin1(info.param.key)
                                 .replace(QLatin1Char('/'), QLatin1Char('_'))
                                 .toStdString();
                         });

TEST_F(HelpFolderTest, EveryContentsLineAndEveryLinkReachesAFileAndAnchorBelowHelp)
{
    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    // The link rules checked below are those of the built-in browser, so the test first makes sure
    // that this is the mode the window starts in.
    EXPECT_EQ(window.BrowserMode(), int(CHelpDialog::InternalBrowser));
    // One link to check. The field from is used only in the trace text, to tell which page or
    // index file holds a broken link.
    struct Target
    {
        QString from;
        QString file;
        QString anchor;
    };
    // Contents lines and page links go into one list, so both kinds pass through the same checks
    // below.
    QList<Target> targets;
    for (const CListViewItemData& page : window.Pages())
        targets.append({QStringLiteral("index.txt"), page.file, page.anchor});
    // The browser takes every link relative to the help root, whatever page
    // it is on; a link without a file would not find its page.
    const QRegularExpression link(QStringLiteral("\\bhref\\s*=\\s*\"([^\"]*)\""),
                                  QRegularExpression::CaseInsensitiveOption);
    const QStringList pages = Pages();
    // Without this, an empty or misplaced help folder would leave no page links to check and the
    // test could pass without reading a page.
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& path : pages) {
        auto it = link.globalMatch(QString::fromLatin1(HelpFolderRead(path)));
        while (it.hasNext()) {
            const QString href = it.next().captured(1);
            // The link is cut at its first "#": "a/b.htm#c" gives the file "a/b.htm" and the
            // anchor "c". Without a "#" the anchor is empty, and a bare "#c" leaves the file
            // empty, which fails below.
            targets.append({path, href.section(QLatin1Char('#'), 0, 0), href.section(QLatin1Char('#'), 1)});
        }
    }
    for (const Target& target : targets) {
        SCOPED_TRACE(qPrintable(target.from + QStringLiteral(" -> ") + target.file + QLatin1Char('#')
                                + target.anchor));
        ASSERT_FALSE(target.file.isEmpty());
        // A colon rules out links with a scheme and drive letters, a leading slash rules out
        // absolute paths, and ".." rules out climbing above the help root. Links to web sites
        // therefore fail too.
        EXPECT_FALSE(target.file.contains(QLatin1Char(':')) || target.file.startsWith(QLatin1Char('/'))
                     || target.file.contains(QLatin1String("..")));
        const QString file = Help() + QLatin1Char('/') + target.file;
        // ASSERT leaves the whole test, so the first link without a file hides those after it. A
        // missing anchor is only an EXPECT, and the loop goes on.
        ASSERT_TRUE(QFileInfo(file).isFile());
        if (!target.anchor.isEmpty()) {
            EXPECT_TRUE(HelpFolderHasAnchor(HelpFolderRead(file), target.anchor));
        }
    }
}

TEST_F(HelpFolderTest, EveryFileIsAscii)
{
    // There is no name filter here, unlike in Pages(), so index.txt and files of other kinds are
    // held to the rule too. An image put below the help folder would fail.
    QDirIterator it(Help(), QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        const QByteArray bytes = HelpFolderRead(path);
        for (int i = 0; i < bytes.size(); ++i) {
            // Plain char may be signed. The cast makes bytes above 0x7F compare as 128 to 255 on
            // each platform.
            const unsigned char c = static_cast<unsigned char>(bytes.at(i));
            ASSERT_TRUE(c < 0x80 && (c >= 0x20 || c == '\n' || c == '\r' || c == '\t'))
                << qPrintable(path) << " byte " << i;
        }
    }
    EXPECT_GT(files, 0);
}

TEST_F(HelpFolderTest, IndexTabListsEveryIndexWord)
{
    // The index words as the file gives them, read apart from the window.
    QStringList expected;
    // The flag is on only between <Index> and </Index>. Contents lines and other blocks are passed
    // over, as are blank lines and lines starting with "#" within the block.
    bool inIndex = false;
    for (const QByteArray& raw : HelpFolderRead(Help() + QStringLiteral("/index.txt")).split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.compare(QLatin1String("<Index>"), Qt::CaseInsensitive) == 0)
            inIndex = true;
        else if (line.compare(QLatin1String("</Index>"), Qt::CaseInsensitive) == 0)
            inIndex = false;
        else if (inIndex && !line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            expected << line.toLower();
    }
    // The words were put in lower case, as the list shows them, so spellings that differ only in
    // case fall together here. The size comparison at the end depends on that.
    expected.removeDuplicates();
    // Enough terms to look things up by, few enough to read down the list.
    EXPECT_GE(expected.size(), 100);
    EXPECT_LE(expected.size(), 200);

    CHelpDialog window(QStringLiteral("introduction"), nullptr);
    ASSERT_NE(window.Tabs()->indexOf(window.IndexPage()), -1);
    // The list is read only after its tab has been made current, which is how a user gets to it.
    window.Tabs()->setCurrentWidget(window.IndexPage());
    QSet<QString> listed;
    for (int i = 0; i < window.IndexList()->topLevelItemCount(); ++i)
        listed.insert(window.IndexList()->topLevelItem(i)->text(0));
    QStringList missing;
    for (const QString& word : expected) {
        if (!listed.contains(word))
            missing << word;
    }
    EXPECT_TRUE(missing.isEmpty()) << "index words on no page: " << qPrintable(missing.join(QStringLiteral(", ")));
    // Neither side holds duplicates, so equal sizes together with no missing word mean that both
    // sets are the same. This catches a listed word that the file doesn't have.
    EXPECT_EQ(listed.size(), expected.size());
    EXPECT_TRUE(m_answers.Asked().empty());
}

TEST_F(HelpFolderTest, TipsWindowFindsTheShippedTips)
{
    CTipsDialog dialog(nullptr, nullptr, Qt::Window);
    // The loop below would pass on an empty list, so at least one tip is required first.
    EXPECT_GT(dialog.TipCount(), 0);
    for (const QString& tip : dialog.Tips())
        EXPECT_TRUE(tip.startsWith(Help() + QStringLiteral("/tips/"))) << qPrintable(tip);
}

} // namespace
