#ifndef VELORIX_DIALOGS_COMMON_HELPBROWSER_H
#define VELORIX_DIALOGS_COMMON_HELPBROWSER_H

#include <QStringList>
#include <QTextBrowser>

class CFindTextDialog;
class QMenu;

// The page pane of the help window. Every page name and every link is taken
// relative to the root of the help folder, whatever page it comes from, so
// that "index.txt" and the pages name files the same way. Offers copying and
// find on page; the search texts are remembered in the settings.
class CHelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    CHelpBrowser(QWidget* parent, const char* name, const QStringList& searchPaths);
    ~CHelpBrowser() override;

    using QTextBrowser::setSource;
    void setSource(const QUrl& name) override;
    // A page name or link as written ("dialogs/b.htm#s").
    void setSource(const QString& name);
    // The page shown, as a path with "#" and the anchor when there is one.
    QString SourcePath() const;

    QStringList FindHistory() const { return m_findHistory; }
    CFindTextDialog* FindDialog() const { return m_findDialog; }
    QMenu* ContextMenu() const { return m_menu; }

signals:
    // A page was followed by a link or a history move; the page as written
    // in the link, or the new source.
    void linkClicked(const QString& link);

public slots:
    void backward() override;
    void forward() override;
    void home() override;
    void FindDialogSlot();
    void FindSlot();
    void FindNextSlot();

protected:
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void AnchorClickedSlot(const QUrl& url);

private:
    QMenu* m_menu = nullptr;
    QString m_findText;
    QStringList m_findHistory;
    bool m_matchCase = false;
    bool m_wholeWord = false;
    bool m_searchUp = false;
    CFindTextDialog* m_findDialog = nullptr;
    // The link as the page writes it, caught before the toolkit resolves it
    // against the current page.
    QString m_writtenLink;
};

#endif
