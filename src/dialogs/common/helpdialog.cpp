/*
 * Shows the help window: a contents tree and an index on the left, a page browser on the right.
 * The file index.txt of the help folder drives it; ReadIndexFile() turns it into the page list,
 * the shared word lists and the choice between the built-in browser and an outside one, and
 * BuildContentsTree() makes tree items from the pages. Requests by key, tree selections and
 * followed links all end in ShowPageAt(), which selects, loads or does both. With an outside
 * browser the window stays hidden and pages go through OpenExternal(). One global window is made
 * on demand and removed when the application quits; modal windows delete themselves on closing.
 */
#include "dialogs/common/helpdialog.h"

#include "dialogs/common/helpbrowser.h"
#include "icons/iconfactory.h"
#include "main/app/appicon.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "main/app/product.h"
#include "main/window/windowplacement.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char HelpDialogSeparator[] = "_;_";

// A QPointer turns null by itself when the window is deleted, whoever deletes it, so
// GlobalHelpDialog() can test it to see whether a new window is needed.
QPointer<CHelpDialog>& HelpDialogGlobalInstance()
{
    static QPointer<CHelpDialog> instance;
    return instance;
}

// While this function is empty, OpenExternal() asks the application registry for the browser.
std::function<QString(QString&)>& HelpDialogBrowserSource()
{
    static std::function<QString(QString&)> source;
    return source;
}

QString HelpDialogReadingTitle()
{
    return QStringLiteral("Reading ListView Data for ") + ProductName() + QStringLiteral(" Help Browser");
}

} // namespace

// One set of lists for all help windows; each window that reads the index file refills the index
// words.
HelpWordLists& GlobalHelpWordLists()
{
    static HelpWordLists lists;
    return lists;
}

void ResetHelpWordLists()
{
    GlobalHelpWordLists() = HelpWordLists();
}

// Buckets go by the first character, ignoring case: "Apple" goes to 0 and "zoom" to 25. Digits,
// accented letters and the empty word share the last bucket.
int HelpWordBucket(const QString& word)
{
    if (word.isEmpty())
        return HelpWordLists::BucketCount - 1;
    const ushort c = word.at(0).toLower().unicode();
    return c >= 'a' && c <= 'z' ? int(c - 'a') : HelpWordLists::BucketCount - 1;
}

CHelpDialog::CHelpDialog(const QString&, const char* name)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                           | Qt::WindowCloseButtonHint)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    Init();
}

CHelpDialog::CHelpDialog(QWidget* parent, const QString&, const char* name)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // A modal dialog blocks every other window, the global help window too.
    setWindowModality(Qt::ApplicationModal);
    // Closing the window deletes it, so it has to be created with new, and its creator must not
    // use the pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    Init();
}

CHelpDialog::~CHelpDialog()
{
    disconnect();
    // The children go after this part of the window: none of them may reach
    // its slots meanwhile.
    for (QObject* child : {static_cast<QObject*>(m_tabs), static_cast<QObject*>(m_contents),
                           static_cast<QObject*>(m_browser), static_cast<QObject*>(m_indexList),
                           static_cast<QObject*>(m_startsWith)}) {
        if (child)
            QObject::disconnect(child, nullptr, this, nullptr);
    }
}

// Replaces the lookup of the outside browser. The function returns the program and may fill in its
// arguments; passing an empty function brings back the registry's choice.
void CHelpDialog::SetBrowserSource(std::function<QString(QString&)> source)
{
    HelpDialogBrowserSource() = std::move(source);
}

void CHelpDialog::Init()
{
    m_margin = 5;
    m_pages.clear();
    // The default has to be set before BuildWindow(), because reading the index file there may
    // change it.
    m_browserMode = InternalBrowser;
    setWindowIcon(QIcon(AppIcon(3)));
    setWindowTitle(ProductName() + QStringLiteral(" Help"));
    BuildWindow();
}

// The order matters: the index file is read before the contents tree, which is made from its
// pages, and before the index tab is kept or dropped. The tree is connected only after it has been
// filled, so that building it cannot load a page.
void CHelpDialog::BuildWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_margin, m_margin, m_margin, m_margin);
    auto* tools = new QHBoxLayout;
    tools->setSpacing(m_margin);
    layout->addLayout(tools);

    // Holds the address of the member pointer, so that the loop can store each new button in
    // m_back, m_forward or m_home.
    struct Tool
    {
        QToolButton** button;
        const char* name;
        const char* text;
    };
    const Tool toolList[] = {
        {&m_back, "back_button", "Back"},
        {&m_forward, "forward_button", "Forward"},
        {&m_home, "home_button", "Home"},
    };
    for (const Tool& tool : toolList) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(tool.name));
        button->setText(tr(tool.text));
        button->setToolTip(tr(tool.text));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::StrongFocus);
        tools->addWidget(button);
        *tool.button = button;
    }
    tools->addStretch();
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter, 1);
    m_tabs = new QTabWidget(splitter);
    m_contents = new QTreeWidget;
    // The title is the visible column; the two hidden ones hold the page's file and anchor.
    m_contents->setColumnCount(3);
    m_contents->setColumnHidden(1, true);
    m_contents->setColumnHidden(2, true);
    m_contents->setHeaderHidden(true);
    m_contents->setRootIsDecorated(true);
    m_contents->setSortingEnabled(false);
    m_contents->setIndentation(30);
    m_contents->setSelectionMode(QAbstractItemView::SingleSelection);
    m_contents->setFocusPolicy(Qt::StrongFocus);
    m_tabs->addTab(m_contents, tr("Contents"));

    BuildIndexTab();
    ReadIndexFile();
    // removeTab() takes the page out of the tabs without deleting it, so m_indexPage and
    // m_indexList remain valid pointers.
    if (GlobalHelpWordLists().hideIndex)
        m_tabs->removeTab(m_tabs->indexOf(m_indexPage));
    BuildContentsTree();

    // Created after the tabs and so the right-hand pane. The stretch factors below give it the
    // extra width when the window grows.
    m_browser = new CHelpBrowser(splitter, "Text Browser", GApp::HelpMimeSourceFactory());
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);

    connect(m_tabs, &QTabWidget::currentChanged, this, &CHelpDialog::CurrentTabChangedSlot);
    connect(m_contents, &QTreeWidget::itemSelectionChanged, this, &CHelpDialog::ListViewSelectionSlot);
    connect(m_browser, &QTextBrowser::backwardAvailable, this, &CHelpDialog::backAvailSlot);
    connect(m_browser, &QTextBrowser::forwardAvailable, this, &CHelpDialog::forwardAvailSlot);
    connect(m_browser, &CHelpBrowser::linkClicked, this, &CHelpDialog::LinkClickedSlot);
    connect(m_back, &QToolButton::clicked, m_browser, &CHelpBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &CHelpBrowser::forward);
    connect(m_home, &QToolButton::clicked, m_browser, &CHelpBrowser::home);
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CHelpDialog::LoadIconsSlot);

    // LoadIconsSlot() and setVisible() hold back from the buttons and the browser until this is
    // set, so it comes after all of them exist and before the icons are loaded.
    m_built = true;
    LoadIconsSlot();
    m_tabs->setCurrentWidget(m_contents);
}

// Builds the index page with an empty tree; CurrentTabChangedSlot() has it filled when the tab is
// first opened.
void CHelpDialog::BuildIndexTab()
{
    m_indexPage = new QFrame;
    auto* layout = new QVBoxLayout(m_indexPage);
    layout->setContentsMargins(m_margin, m_margin, m_margin, m_margin);
    layout->addSpacing(10);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Starts With:"), m_indexPage));
    m_startsWith = new QLineEdit(m_indexPage);
    m_startsWith->setObjectName(QStringLiteral("starts_with"));
    row->addWidget(m_startsWith);
    layout->addLayout(row);
    layout->addSpacing(10);
    // Column 0 shows the text; the others hold the word, page and occurrence
    // numbers of the item.
    m_indexList = new QTreeWidget(m_indexPage);
    m_indexList->setObjectName(QStringLiteral("index_list"));
    m_indexList->setColumnCount(5);
    for (int column = 1; column < 5; ++column)
        m_indexList->setColumnHidden(column, true);
    m_indexList->setAllColumnsShowFocus(true);
    m_indexList->setHeaderHidden(true);
    m_indexList->setRootIsDecorated(true);
    m_indexList->setSortingEnabled(false);
    m_indexList->setIndentation(20);
    m_indexList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_indexList);
    m_tabs->addTab(m_indexPage, tr("Index"));

    connect(m_indexList, &QTreeWidget::itemSelectionChanged, this, &CHelpDialog::BBIndexListSelectionSlot);
    connect(m_startsWith, &QLineEdit::textChanged, this, &CHelpDialog::BBIndexStartsWithTextChangedSlot);
    connect(m_startsWith, &QLineEdit::returnPressed, this, &CHelpDialog::BBIndexStartsWithReturnPressedSlot);
}

// Reads index.txt line by line. Tags switch the browser mode or the current section; other lines
// are index words, stop words or, outside both sections, pages of the contents.
void CHelpDialog::ReadIndexFile()
{
    HelpWordLists& lists = GlobalHelpWordLists();
    m_pages.clear();
    // The lists outlive the window, so without this a second window would add every index word
    // again.
    for (QStringList& words : lists.indexWords)
        words.clear();
    // The entry at position n is the title under which a page of level n hangs. The empty first
    // entry stands for the root, so the list is never empty.
    QStringList parents{QString()};

    const QString help = GApp::AppHelpDir();
    if (help.isEmpty())
        return; // the missing folder was reported when it was looked for
    const QString path = help + QStringLiteral("/index.txt");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        report_error_mb(HelpDialogReadingTitle(), QStringLiteral("The following file does not exist:\n\n") + path);
        return;
    }

    struct Tag
    {
        const char* text;
        int effect;
    };
    enum { NoEffect, HideIndex, Internal, Shell, Direct, IndexStart, IndexEnd, StopStart, StopEnd };
    static const Tag tags[] = {
        {"<Contents>", NoEffect},         {"</Contents>", NoEffect},         {"<HideIndex>", HideIndex},
        {"<InternalBrowser>", Internal},  {"<ExternalBrowser_Shell>", Shell}, {"<ExternalBrowser_Direct>", Direct},
        {"<Index>", IndexStart},          {"</Index>", IndexEnd},            {"<NotIndex>", StopStart},
        {"</NotIndex>", StopEnd},
    };

    bool inIndex = false;
    bool inStop = false;
    while (!file.atEnd()) {
        // 999 characters at most per read; a longer line goes on as the next.
        QString line = QString::fromLocal8Bit(file.readLine(1000)).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // A backslash lets a line begin with a literal "#": "\#define" is read as "#define", not
        // skipped as a comment.
        if (line.startsWith(QLatin1String("\\#")))
            line.remove(0, 1);

        // -1 means that the line is no tag. That differs from NoEffect, which marks a tag that is
        // recognised and then passed over.
        int effect = -1;
        for (const Tag& tag : tags) {
            // Only the start of the line is compared, without regard to case, so text after a tag
            // on the same line is dropped.
            if (line.startsWith(QLatin1String(tag.text), Qt::CaseInsensitive)) {
                effect = tag.effect;
                break;
            }
        }
        // Inside this switch, continue moves on to the next line of the file; only the break for
        // -1 leads to the word and page handling below.
        switch (effect) {
        case -1:
            break;
        case HideIndex: lists.hideIndex = true; continue;
        case Internal: m_browserMode = InternalBrowser; continue;
        case Shell: m_browserMode = ShellBrowser; continue;
        case Direct: m_browserMode = DirectBrowser; continue;
        case IndexStart: inIndex = true; continue;
        case IndexEnd: inIndex = false; continue;
        case StopStart: inStop = true; continue;
        case StopEnd: inStop = false; continue;
        default: continue;
        }

        if (inIndex) {
            const QString word = line.toLower();
            // Only stop words read so far are left out, so a stop-word section has to stand before
            // the index section it is meant to filter.
            if (!lists.stopWords.contains(word))
                lists.indexWords[HelpWordBucket(word)].append(word);
        } else if (inStop) {
            const QString word = line.toLower();
            if (!lists.stopWords.contains(word))
                lists.stopWords.append(word);
        } else {
            ParseContentsLine(line, parents);
        }
    }
    // Checked after the whole file, since the tag may stand below the words; a hidden index keeps
    // no words in memory.
    if (lists.hideIndex) {
        for (QStringList& words : lists.indexWords)
            words.clear();
        lists.stopWords.clear();
    }
}

// Takes one page line apart. "*k1_;_>>Setup_;_a/b.htm_;_s" gives an expanded page with key k1,
// level 2, title Setup, file a/b.htm and anchor s. File and anchor may be left out.
void CHelpDialog::ParseContentsLine(const QString& text, QStringList& parents)
{
    QString line = text;
    bool open = false;
    if (line.startsWith(QLatin1Char('*'))) {
        open = true;
        line = line.mid(1).trimmed();
    }
    const int separator = line.indexOf(QLatin1String(HelpDialogSeparator));
    if (separator < 0) {
        report_error_mb(HelpDialogReadingTitle(), QStringLiteral("Unable to parse the line:\n\n") + line);
        return;
    }
    const QString key = line.left(separator).trimmed();
    // 3 is the length of the separator.
    QString rest = line.mid(separator + 3);
    int level = 0;
    int i = 0;
    // Each ">" adds one level; spaces between the marks are allowed and do not count.
    for (; i < rest.size() && (rest.at(i) == QLatin1Char('>') || rest.at(i).isSpace()); ++i) {
        if (rest.at(i) == QLatin1Char('>'))
            ++level;
    }
    rest = rest.mid(i).trimmed();
    const QStringList parts = rest.split(QLatin1String(HelpDialogSeparator), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return;
    if (parts.size() > 3) {
        report_error_mb(HelpDialogReadingTitle(), QStringLiteral("Unable to parse the line:\n\n") + rest);
        return;
    }
    // A line more than one level below the one before it has no parent of
    // its own level; it hangs under the line before.
    if (level >= parents.size())
        level = parents.size() - 1;

    CListViewItemData page;
    page.title = parts.at(0).trimmed();
    if (parts.size() > 1)
        page.file = parts.at(1).trimmed();
    if (parts.size() > 2)
        page.anchor = parts.at(2).trimmed();
    page.key = key;
    page.level = level;
    page.parentTitle = parents.at(level);
    page.open = open;
    m_pages.append(page);

    // Drops the titles deeper than this page, then adds its own as the parent for the next level.
    // With root, A and B in the list, a page C of level 1 leaves root, A and C, so a following
    // line of level 2 hangs under C.
    while (parents.size() > level + 1)
        parents.removeLast();
    parents.append(page.title);
}

// Makes one item for each page, in file order, so a parent's item already exists when its children
// look for it.
void CHelpDialog::BuildContentsTree()
{
    for (int i = 0; i < m_pages.size(); ++i) {
        CListViewItemData& page = m_pages[i];
        QTreeWidgetItem* parent = nullptr;
        // Searches backwards so that, where a title occurs more than once, the nearest earlier
        // page becomes the parent. A page of level 0 would need a parent of level -1, finds none
        // and becomes a top-level item.
        for (int j = i - 1; j >= 0; --j) {
            if (m_pages.at(j).title == page.parentTitle && m_pages.at(j).level == page.level - 1) {
                parent = m_pages.at(j).contentsItem;
                break;
            }
        }
        auto* item = new QTreeWidgetItem(QStringList{page.title, page.file, page.anchor});
        // In file order: the previous sibling is always the last child so far.
        if (parent)
            parent->addChild(item);
        else
            m_contents->addTopLevelItem(item);
        // This link leads from page to item in ShowPageAt() and from item back to page in
        // ListViewSelectionSlot().
        page.contentsItem = item;
        // Done only after the item is in the tree, because setExpanded() has no effect on an item
        // without a view.
        if (page.open)
            item->setExpanded(true);
    }
}

void CHelpDialog::ShowPage(const QString& key, bool select, bool load)
{
    m_requestedPage = key;
    // An unknown key becomes index -1, which shows no page; with the built-in browser the window
    // still comes up.
    ShowPageAt(FindPage(key), select, load);
}

int CHelpDialog::FindPage(const QString& key) const
{
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).key == key)
            return i;
    }
    return -1;
}

// Compares only the part of the page's file after the last "/". A page with the same anchor wins;
// otherwise the first page of that file is taken. With b.htm#x listed before b.htm#s, the anchor
// "s" finds the second, while "q" or no anchor finds the first.
int CHelpDialog::FindPageByFile(const QString& fileName, const QString& anchor) const
{
    int first = -1;
    for (int i = 0; i < m_pages.size(); ++i) {
        const QString& file = m_pages.at(i).file;
        if (file.mid(file.lastIndexOf(QLatin1Char('/')) + 1) != fileName)
            continue;
        if (anchor.isEmpty() || m_pages.at(i).anchor == anchor)
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}

void CHelpDialog::ShowPageAt(int index, bool select, bool load)
{
    if (index >= 0 && index < m_pages.size()) {
        const CListViewItemData page = m_pages.at(index);
        // A changed selection runs ListViewSelectionSlot(), which calls back here with load set.
        // Selecting the item that is already selected sends no signal, so a caller that needs the
        // page loaded again has to pass load itself.
        if (select && m_browserMode == InternalBrowser && page.contentsItem) {
            // Selecting shows the page through the selection slot.
            m_contents->setCurrentItem(page.contentsItem);
            page.contentsItem->setExpanded(true);
            m_contents->scrollToItem(page.contentsItem);
        }
        if (load) {
            if (m_browserMode == InternalBrowser) {
                m_browser->setSource(page.file);
                // The anchor can only be found once its page is loaded, so this follows
                // setSource().
                if (!page.anchor.isEmpty())
                    m_browser->scrollToAnchor(page.anchor);
            } else {
                OpenExternal(page.file, page.anchor);
            }
        }
    }
    if (m_browserMode == InternalBrowser)
        BringUp();
}

// Places the window the first time only, so that a position chosen by the user survives hiding and
// showing. A window already on screen is just raised.
void CHelpDialog::BringUp()
{
    if (!m_placed) {
        m_placed = true;
        PlaceWidgetNear(this, parentWidget(), 15, 2, true, true);
        show();
    } else if (isHidden()) {
        show();
    } else {
        raise();
    }
}

// Opens a page outside the program. With the help folder /h, file b.htm and anchor s, the direct
// mode passes "/h/b.htm#s" to the browser program, while the shell mode opens a small temporary
// page that leads there.
void CHelpDialog::OpenExternal(const QString& file, const QString& anchor)
{
    if (m_browserMode == InternalBrowser)
        return;
    const QString help = GApp::AppHelpDir();
    QString target;
    if (file.startsWith(QLatin1String("http://"))) {
        target = file;
    } else {
        if (help.isEmpty())
            return; // no help folder: nothing to open, least of all at the root
        target = help + QLatin1Char('/') + file;
    }
    QString mark = anchor;
    // The direct mode can carry the anchor in the argument itself; clearing the mark skips the
    // temporary page below.
    if (m_browserMode == DirectBrowser && !mark.isEmpty()) {
        target += QLatin1Char('#') + mark;
        mark.clear();
    }

    QString document = target;
    if (!mark.isEmpty()) {
        // Shell openers drop the anchor of a file; a page that moves on to
        // the anchored target keeps it. The index file's texts are escaped
        // so that they stay inside the attribute.
        const QString temp = GApp::AppTempDir();
        const QString name = temp.isEmpty() ? QString()
                                            : GetUniqueFileName(QStringLiteral("tmphelp"), QStringLiteral("htm"),
                                                                temp, false);
        const QString line = QStringLiteral("<meta HTTP-EQUIV=\"REFRESH\" content=\"0; url=") + target.toHtmlEscaped()
                             + QLatin1Char('#') + mark.toHtmlEscaped() + QStringLiteral("\">\n");
        // Without a temporary folder, or when the file cannot be written, document is still the
        // target, so the page opens without its anchor.
        if (!name.isEmpty() && WriteMadeFile(name, line.toLocal8Bit()))
            document = name;
    }

    if (m_browserMode == ShellBrowser) {
        QDesktopServices::openUrl(document.startsWith(QLatin1String("http://")) ? QUrl(document)
                                                                                 : QUrl::fromLocalFile(document));
        return;
    }
    QString arguments;
    // Reached in the direct mode only. An empty program name means that there is no browser to
    // start, and nothing is opened.
    const QString program = HelpDialogBrowserSource() ? HelpDialogBrowserSource()(arguments)
                                                      : GlobalAppRegistry()->BrowserPath(0, arguments);
    if (program.isEmpty())
        return;
    QStringList argumentList;
    // All arguments travel as a single list entry, and an empty string is left out because the
    // program would receive it as an empty argument. The document comes last.
    if (!arguments.isEmpty())
        argumentList << arguments;
    argumentList << document;
    // Detached: every page gets a browser, and it outlives the program.
    QProcess::startDetached(program, argumentList, help);
}

QSize CHelpDialog::sizeHint() const
{
    // Asks for at least two thirds of the usable desktop in each direction: 1920 by 1080 gives
    // 1280 by 720, unless the layout needs more.
    const QSize hint = QWidget::sizeHint();
    const QRect available = DesktopAvailableRect();
    return QSize(qMax(hint.width(), (2 * available.width()) / 3), qMax(hint.height(), (2 * available.height()) / 3));
}

void CHelpDialog::setVisible(bool visible)
{
    // The pages of an outside browser: this window never appears.
    if (visible && m_browserMode != InternalBrowser)
        return;
    // Brings Back and Forward into line with the browser's history each time the window is shown;
    // the check keeps this from touching widgets that are not built yet.
    if (visible && m_built) {
        m_back->setEnabled(m_browser->isBackwardAvailable());
        m_forward->setEnabled(m_browser->isForwardAvailable());
    }
    QWidget::setVisible(visible);
}

void CHelpDialog::backAvailSlot(bool available)
{
    m_back->setEnabled(available);
}

void CHelpDialog::forwardAvailSlot(bool available)
{
    m_forward->setEnabled(available);
}

void CHelpDialog::LinkClickedSlot(const QString& link)
{
    // The page is in the browser already; only the contents follow.
    m_followingLink = true;
    // A link holding this text is matched by page key; all others are matched by file name and
    // anchor.
    if (link.contains(QLatin1String("orlexmanual"))) {
        ShowPageAt(FindPage(QStringLiteral("orlexmanual")), true, false);
    } else {
        // "dialogs/b.htm#s" splits into the page "dialogs/b.htm" and the anchor "s"; the search is
        // then made for "b.htm", since the contents are compared without folders.
        const QString page = link.section(QLatin1Char('#'), 0, 0);
        const QString anchor = link.section(QLatin1Char('#'), 1, 1);
        ShowPageAt(FindPageByFile(page.mid(page.lastIndexOf(QLatin1Char('/')) + 1), anchor), true, false);
    }
    // While the flag is set, ListViewSelectionSlot() ignores the selection made here; otherwise it
    // would load the page a second time. It must be cleared again, or clicks in the tree would
    // stop loading pages.
    m_followingLink = false;
}

void CHelpDialog::ListViewSelectionSlot()
{
    if (m_followingLink)
        return;
    const QList<QTreeWidgetItem*> selected = m_contents->selectedItems();
    if (selected.isEmpty())
        return;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).contentsItem == selected.first()) {
            // Loads without selecting, since the item is selected already.
            ShowPageAt(i, false, true);
            return;
        }
    }
}

void CHelpDialog::cleanUp()
{
    // The global pointer is cleared before the delete, so that code running during the destruction
    // cannot reach the dying window through it. With no window this does nothing, as deleting null
    // is allowed.
    CHelpDialog* window = HelpDialogGlobalInstance();
    HelpDialogGlobalInstance() = nullptr;
    delete window;
}

void CHelpDialog::globalDestroyed()
{
    HelpDialogGlobalInstance() = nullptr;
}

// Runs once at the end of BuildWindow() and again whenever the icon factory reports a new size.
void CHelpDialog::LoadIconsSlot()
{
    if (!m_built)
        return;
    IconFactory* icons = GlobalIconFactory();
    m_back->setIcon(icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("back"), QString()));
    m_forward->setIcon(
        icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("forward"), QString()));
    m_home->setIcon(icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("home"), QString()));
    const int pixels = icons->LargeIconPixels();
    for (QToolButton* button : {m_back, m_forward, m_home})
        button->setIconSize(QSize(pixels, pixels));
    // Taken after the icon size is set, because the hint depends on it. All three buttons get the
    // size of Forward, so that they match.
    const QSize size = m_forward->sizeHint();
    for (QToolButton* button : {m_back, m_forward, m_home})
        button->setFixedSize(size);
}

void CHelpDialog::CurrentTabChangedSlot(int index)
{
    // Fills the tree on the first visit, so a window whose index is never opened does not pay for
    // it. An empty tree is the sign that it has not been built.
    if (m_tabs->widget(index) == m_indexPage && m_indexList->topLevelItemCount() == 0)
        BuildIndexTree();
}

CHelpDialog* GlobalHelpDialog()
{
    QPointer<CHelpDialog>& instance = HelpDialogGlobalInstance();
    // The instance is stored only after the constructor returns, so a call made during
    // construction would start a second window; the depth count exposes that with a warning.
    static int callDepth = 0;
    if (instance)
        return instance;
    if (callDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++callDepth;
    instance = new CHelpDialog(QStringLiteral("introduction"), nullptr);
    --callDepth;
    CHelpDialog* window = instance;
    // The connections go to the application, which outlives the window.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QObject::connect(window, &QObject::destroyed, application, [] { HelpDialogGlobalInstance() = nullptr; });
        // Deletes the window when the event loop ends, while the application object that its
        // widgets depend on still exists.
        QObject::connect(application, &QCoreApplication::aboutToQuit, window, &CHelpDialog::cleanUp);
    }
    return instance;
}
