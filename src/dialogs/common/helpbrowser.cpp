/*
 * Shows help pages and steers every link through the help root instead of letting the toolkit load
 * it. A mouse release or Enter key first notes the link as the page writes it, the toolkit then
 * reports the click, and AnchorClickedSlot() loads the target and emits linkClicked() so that the
 * owner can follow. Searching works on state kept here: the find dialog is read when it emits
 * FindSignal, and FindNextSlot() searches with the remembered text and options. The search history
 * is read in the constructor and written back on each search with a text.
 */
#include "dialogs/common/helpbrowser.h"

#include "dialogs/common/findtextdialog.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "main/app/product.h"
#include "utils/math/arrayutil.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextCursor>
#include <QUrl>

namespace {

const char HelpBrowserHistoryKey[] = "FindOnPageHistory";
// Joins the history into one settings string: "beta_;_alpha" reads back as the two entries beta
// and alpha.
const char HelpBrowserSeparator[] = "_;_";

QString HelpBrowserSettingsGroup()
{
    return ProductName() + QStringLiteral(" Help");
}

} // namespace

CHelpBrowser::CHelpBrowser(QWidget* parent, const char* name, const QStringList& searchPaths)
    : QTextBrowser(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setSearchPaths(searchPaths);
    // Links are followed here, so that they are taken from the help root.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &CHelpBrowser::AnchorClickedSlot);

    m_menu = new QMenu(this);
    // A row of the menu; a null text stands for a separator, and its key and slot are not looked
    // at.
    struct Entry
    {
        const char* text;
        const char* key;
        void (CHelpBrowser::*slot)();
    };
    const Entry entries[] = {
        {"Copy", "Ctrl+C", &QTextBrowser::copy},
        {"Select All", "Ctrl+A", &QTextBrowser::selectAll},
        {nullptr, nullptr, nullptr},
        {"Find...", "Ctrl+F", &CHelpBrowser::FindDialogSlot},
        {"Find Next", "F3", &CHelpBrowser::FindNextSlot},
    };
    for (const Entry& entry : entries) {
        if (!entry.text) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(tr(entry.text));
        action->setShortcut(QKeySequence(tr(entry.key)));
        // Limits the keys to the time when the browser or one of its children has the focus, so
        // that other parts of the window can use the same keys.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, entry.slot);
        // The keys work without opening the menu too.
        addAction(action);
    }

    QString stored;
    if (GlobalAppRegistry()->ReadGroupString(HelpBrowserSettingsGroup(), QLatin1String(HelpBrowserHistoryKey), stored)
        && !stored.isEmpty()) {
        const QStringList history = stored.split(QLatin1String(HelpBrowserSeparator), Qt::SkipEmptyParts);
        if (!history.isEmpty())
            m_findHistory = history;
    }
}

CHelpBrowser::~CHelpBrowser()
{
    // The pointer is null until FindDialogSlot() has run once. The dialog goes here, while this
    // object is still a whole CHelpBrowser that its signal may be connected to.
    if (m_findDialog) {
        m_findDialog->hide();
        delete m_findDialog;
    }
}

// Turns the URL back into a path with its "#" part and passes it to the text overload, so that
// both ways in follow the same help-root rule.
void CHelpBrowser::setSource(const QUrl& name)
{
    if (name.isLocalFile()) {
        QString path = name.toLocalFile();
        if (name.hasFragment())
            path += QLatin1Char('#') + name.fragment();
        setSource(path);
    } else {
        setSource(name.toString());
    }
}

void CHelpBrowser::setSource(const QString& name)
{
    const QString help = GApp::AppHelpDir();
    // Without a help folder there is nothing to show, and an empty root
    // would put every page at the file-system root.
    if (help.isEmpty())
        return;
    // A name that already holds the help folder is used as it stands. With the help folder /h,
    // "dialogs/b.htm#s" becomes the file /h/dialogs/b.htm with the fragment "s".
    const QString target = name.contains(help) ? name : help + QLatin1Char('/') + name;
    const int hash = target.indexOf(QLatin1Char('#'));
    // The anchor is cut off first because fromLocalFile() treats "#" as part of the file name. A
    // "#" at the very end sets no fragment.
    QUrl url = QUrl::fromLocalFile(hash < 0 ? target : target.left(hash));
    if (hash >= 0 && hash + 1 < target.size())
        url.setFragment(target.mid(hash + 1));
    QTextBrowser::setSource(url);
}

QString CHelpBrowser::SourcePath() const
{
    const QUrl url = source();
    if (url.isEmpty())
        return QString();
    QString path = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::RemoveFragment);
    if (url.hasFragment())
        path += QLatin1Char('#') + url.fragment();
    return path;
}

void CHelpBrowser::backward()
{
    // The base class moves first, so that SourcePath() names the page arrived at, not the one
    // left.
    QTextBrowser::backward();
    emit linkClicked(SourcePath());
}

void CHelpBrowser::forward()
{
    QTextBrowser::forward();
    emit linkClicked(SourcePath());
}

void CHelpBrowser::home()
{
    QTextBrowser::home();
    emit linkClicked(SourcePath());
}

void CHelpBrowser::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class emits anchorClicked() from within its own release handler, so the link has to
    // be noted before that call. It is cleared afterwards, so that a release that followed no link
    // leaves nothing behind for a later one.
    if (event->button() == Qt::LeftButton)
        m_writtenLink = anchorAt(event->pos());
    QTextBrowser::mouseReleaseEvent(event);
    m_writtenLink.clear();
}

void CHelpBrowser::keyPressEvent(QKeyEvent* event)
{
    // Enter follows the link at the text cursor, so its address is taken from the character format
    // there; the rest works as for the mouse.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_writtenLink = textCursor().charFormat().anchorHref();
    QTextBrowser::keyPressEvent(event);
    m_writtenLink.clear();
}

void CHelpBrowser::AnchorClickedSlot(const QUrl& url)
{
    // On the page dialogs/a.htm the toolkit resolves the link "dialogs/b.htm" to
    // dialogs/dialogs/b.htm. The written form resolves to that same URL, so it is accepted and
    // setSource() then takes it from the help root.
    QString written = m_writtenLink;
    m_writtenLink.clear();
    // Only a link that the toolkit resolved to this very target is the one
    // caught; otherwise the resolved target stands, as an absolute path.
    if (written.isEmpty() || source().resolved(QUrl(written)) != url) {
        written = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::RemoveFragment);
        if (url.hasFragment())
            written += QLatin1Char('#') + url.fragment();
    }
    // A bare anchor belongs to the page being shown. Passed to setSource() it would be joined to
    // the help folder, so only the fragment of the current URL is replaced.
    if (written.startsWith(QLatin1Char('#'))) {
        QUrl here = source();
        here.setFragment(written.mid(1));
        QTextBrowser::setSource(here);
        emit linkClicked(SourcePath());
        return;
    }
    setSource(written);
    emit linkClicked(written);
}

void CHelpBrowser::hideEvent(QHideEvent* event)
{
    // The find dialog is a window of its own and would otherwise stay on screen without the page
    // it searches.
    if (m_findDialog && m_findDialog->isVisible())
        m_findDialog->hide();
    QTextBrowser::hideEvent(event);
}

void CHelpBrowser::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->exec(event->globalPos());
}

void CHelpBrowser::FindDialogSlot()
{
    // Made on first use and then kept, so the values passed here matter only for that first
    // opening; afterwards the dialog holds its own.
    if (!m_findDialog) {
        m_findDialog = new CFindTextDialog(this, m_findText, m_findHistory, m_matchCase, m_wholeWord, m_searchUp);
        connect(m_findDialog, &CFindTextDialog::FindSignal, this, &CHelpBrowser::FindSlot);
    }
    if (!m_findDialog->isVisible())
        m_findDialog->show();
}

void CHelpBrowser::FindSlot()
{
    if (!m_findDialog)
        return;
    // Copied so that Find Next works from the menu or F3 when the dialog is hidden. An empty text
    // is copied too, and makes FindNextSlot() do nothing.
    m_findText = m_findDialog->GetText();
    m_matchCase = m_findDialog->MatchCase();
    m_wholeWord = m_findDialog->MatchWholeWord();
    m_searchUp = m_findDialog->SearchUp();
    if (!m_findText.isEmpty()) {
        // The newest text goes to the front, and the history is saved at once, not when the
        // browser closes.
        m_findHistory.prepend(m_findText);
        MakeUniqueStringList(m_findHistory);
        GlobalAppRegistry()->WriteGroupString(HelpBrowserSettingsGroup(), QLatin1String(HelpBrowserHistoryKey),
                                              m_findHistory.join(QLatin1String(HelpBrowserSeparator)));
    }
    FindNextSlot();
}

void CHelpBrowser::FindNextSlot()
{
    if (m_findText.isEmpty())
        return;
    QTextDocument::FindFlags flags;
    if (m_matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (m_wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (m_searchUp)
        flags |= QTextDocument::FindBackward;
    // A hit selects the text and moves the cursor to it, so the next call goes on from there.
    if (find(m_findText, flags))
        return;
    // Wrap once: from the top going down, from the end going up.
    const QTextCursor before = textCursor();
    QTextCursor start(document());
    start.movePosition(m_searchUp ? QTextCursor::End : QTextCursor::Start);
    setTextCursor(start);
    // The wrap has moved the cursor to one end, so a second miss puts it and any selection back.
    if (!find(m_findText, flags))
        setTextCursor(before);
}
