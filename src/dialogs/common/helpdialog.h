#ifndef VELORIX_DIALOGS_COMMON_HELPDIALOG_H
#define VELORIX_DIALOGS_COMMON_HELPDIALOG_H

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class CHelpBrowser;
class QFrame;
class QLineEdit;
class QProgressDialog;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// One page of the help, as one contents line of the help folder's
// "index.txt" describes it.
struct CListViewItemData
{
    QString anchor;
    QString file; // relative to the help folder; may be empty
    QString key;
    int level = 0;
    QString title;
    QString parentTitle;
    QTreeWidgetItem* contentsItem = nullptr; // owned by the contents tree
    bool open = false;
};

// The lists that "index.txt" fills for every help window of the run: the
// index words by first letter ("a" to "z", then everything else), the stop
// words, and whether the index is hidden.
struct HelpWordLists
{
    static const int BucketCount = 27;
    QStringList indexWords[BucketCount];
    QStringList stopWords;
    bool hideIndex = false;
};
HelpWordLists& GlobalHelpWordLists();
// Back to the state at the start of the run (for tests).
void ResetHelpWordLists();
// The bucket of a word: its lower-cased first character's place in "a" to
// "z", else 26.
int HelpWordBucket(const QString& word);

// The help window: a contents tree and a word index beside a browser of the
// help folder's pages. Every Help button asks it for a page by its key
// ("dialogs/filestreamviewer"). Which browser shows the pages follows
// "index.txt": this window's own, or (modes 1 and 2) an outside one, in which
// case the window never appears.
class CHelpDialog : public QWidget
{
    Q_OBJECT

public:
    enum { InternalBrowser = 0, ShellBrowser = 1, DirectBrowser = 2 };

    // The global window: top level, with minimise and maximise buttons.
    CHelpDialog(const QString& page, const char* name);
    // A modal dialog's own window: modal above the parent, deleted on close.
    CHelpDialog(QWidget* parent, const QString& page, const char* name);
    ~CHelpDialog() override;

    void ShowPage(const QString& key, bool select, bool load);
    void ShowPageAt(int index, bool select, bool load);
    int FindPage(const QString& key) const;
    int FindPageByFile(const QString& fileName, const QString& anchor) const;
    void OpenExternal(const QString& file, const QString& anchor);
    // The key last asked for through ShowPage.
    QString RequestedPage() const { return m_requestedPage; }

    const QList<CListViewItemData>& Pages() const { return m_pages; }
    int BrowserMode() const { return m_browserMode; }
    CHelpBrowser* Browser() const { return m_browser; }
    QTreeWidget* Contents() const { return m_contents; }
    QTabWidget* Tabs() const { return m_tabs; }
    QWidget* IndexPage() const { return m_indexPage; }
    QLineEdit* StartsWith() const { return m_startsWith; }
    QTreeWidget* IndexList() const { return m_indexList; }
    QToolButton* BackButton() const { return m_back; }
    QToolButton* ForwardButton() const { return m_forward; }
    QToolButton* HomeButton() const { return m_home; }

    // The outside browser of mode 2: its program, and in arguments its
    // argument text. Tests put a fake in place; empty asks the settings.
    static void SetBrowserSource(std::function<QString(QString& arguments)> source);

    QSize sizeHint() const override;
    void setVisible(bool visible) override;

public slots:
    void backAvailSlot(bool available);
    void forwardAvailSlot(bool available);
    void LinkClickedSlot(const QString& link);
    void ListViewSelectionSlot();
    void cleanUp();
    void globalDestroyed();
    void LoadIconsSlot();
    void BBIndexListSelectionSlot();
    void BBIndexStartsWithTextChangedSlot(const QString& text);
    void BBIndexStartsWithReturnPressedSlot();
    void CurrentTabChangedSlot(int index);

private:
    void Init();
    void BuildWindow();
    void BuildIndexTab();
    void ReadIndexFile();
    void ParseContentsLine(const QString& line, QStringList& parents);
    void BuildContentsTree();
    void BuildIndexTree();
    void ScanPages(const QString& directory, bool topLevel);
    void BringUp();

    bool m_built = false;
    bool m_placed = false;
    int m_margin = 5;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QToolButton* m_home = nullptr;
    CHelpBrowser* m_browser = nullptr;
    QTreeWidget* m_contents = nullptr;
    QList<CListViewItemData> m_pages;
    QTabWidget* m_tabs = nullptr;
    QFrame* m_indexPage = nullptr;
    QLineEdit* m_startsWith = nullptr;
    QTreeWidget* m_indexList = nullptr;
    bool m_selectingFromText = false;
    bool m_fullIndex = false;
    bool m_writingText = false;
    QProgressDialog* m_progress = nullptr;
    int m_browserMode = InternalBrowser;
    // Set while a followed link moves the contents selection: the page is
    // already in the browser.
    bool m_followingLink = false;
    // The folders one page scan has been through: a link back up is not
    // followed again.
    QSet<QString> m_scannedFolders;
    QString m_requestedPage;
};

// The single help window, made on first use.
CHelpDialog* GlobalHelpDialog();

#endif
