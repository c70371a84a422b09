/*
 * Builds the help window's word index and runs its tab. BuildIndexTree has ScanPages walk the help
 * folder, and IndexHelpPageText cuts the visible text of the pages into words, recorded with their
 * contexts in one shared table. The sorted table becomes rows for word, page and occurrence that
 * carry table numbers as hidden data, and the selection slot reads these back to open the page and
 * find the word. Sorting must come before the rows are made, because it changes the numbers. A
 * table that already holds words is not scanned again.
 */
#include "dialogs/common/helpdialog.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/helpbrowser.h"
#include "dialogs/common/helpwordtable.h"
#include "main/app/appicon.h"
#include "main/app/gapp.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/text/fileutil.h"
#include "utils/text/filetype.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QProgressDialog>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextCursor>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Each side of a context gets at most this many characters, so a context is at most 80 long.
const int HelpIndexContextHalf = 40;

// The help pages' text with the characters and entities that separate words
// made blanks; one character per byte.
QString HelpIndexPageText(const QByteArray& bytes)
{
    // The tokeniser ends words only at blanks, so line ends and tabs have to become blanks first.
    // An equals sign splits too: "a=b" gives "a" and "b".
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QLatin1Char('='))
            c = QLatin1Char(' ');
    }
    // This has to happen before tokenising. An entity is hidden without ending the word, so
    // "open&nbsp;file" would otherwise be indexed as "openfile".
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "), Qt::CaseInsensitive);
    text.replace(QLatin1String("&quot;"), QLatin1String(" "), Qt::CaseInsensitive);
    text.replace(QLatin1String("Orlex GUI 9 Reference Documentation"), QLatin1String(" "), Qt::CaseInsensitive);
    return text;
}

// Cuts punctuation and brackets off a word, pass after pass, until a pass
// changes nothing.
QString HelpIndexTrimmed(QString word)
{
    auto first = [&word](char c) { return !word.isEmpty() && word.at(0) == QLatin1Char(c); };
    auto last = [&word](char c) { return !word.isEmpty() && word.at(word.size() - 1) == QLatin1Char(c); };
    auto dropFirst = [&word] { word.remove(0, 1); };
    auto dropLast = [&word] { word.chop(1); };
    int before = 0;
    // Removing one mark can uncover another, hence the passes. "(file)," loses its comma and then
    // both brackets in the first pass; the second removes nothing and ends the loop.
    do {
        before = word.size();
        if (first('*')) dropFirst();
        if (first(',')) dropFirst();
        if (last('*')) dropLast();
        if (first('"')) dropFirst();
        if (last('"')) dropLast();
        if (last('.')) dropLast();
        if (last(',')) dropLast();
        if (last(';')) dropLast();
        if (last(':')) dropLast();
        if (last('?')) dropLast();
        if (last('!')) dropLast();
        if (first('(') && last(')')) {
            dropLast();
            dropFirst();
        }
        if (first('(') && !word.contains(QLatin1Char(')'))) dropFirst();
        // Only a bracket without a partner goes: "close)" becomes "close", while "close()" stays
        // as it is.
        if (last(')') && !word.contains(QLatin1Char('('))) dropLast();
        if (first('[') || first('{')) dropFirst();
        if (last(']') || last('}')) dropLast();
        if (first(']') || first('}')) dropFirst();
        if (last('[') || last('{')) dropLast();
        if (first('$')) dropFirst();
        if (last('$')) dropLast();
    } while (!word.isEmpty() && word.size() < before);
    return word;
}

// The visible text from position on, at most 40 characters: tags and
// entities hidden as the tokeniser hides them.
QString HelpIndexAfterContext(const QString& text, int position)
{
    // Hidden characters do not count towards the limit, so markup never shortens the context.
    QString after;
    bool inTag = false;
    bool inEntity = false;
    for (int i = position; i < text.size() && after.size() < HelpIndexContextHalf; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<')) {
            inTag = true;
        } else if (c == QLatin1Char('&') && !inTag) {
            inEntity = true;
        } else if (inTag) {
            if (c == QLatin1Char('>'))
                inTag = false;
        } else if (inEntity) {
            if (c == QLatin1Char(';'))
                inEntity = false;
        } else {
            after += c;
        }
    }
    return after;
}

// Drops from the front, so the characters nearest the current word remain.
void HelpIndexKeepTail(QString& before)
{
    if (before.size() > HelpIndexContextHalf)
        before.remove(0, before.size() - HelpIndexContextHalf);
}

// Expects a trimmed word. A stop word is refused even if it is also an index word, and fullIndex
// lifts only the index word test, not the other two.
bool HelpIndexWanted(const QString& word, bool fullIndex)
{
    if (word.isEmpty() || !ContainsLetter(word))
        return false;
    const QString lower = word.toLower();
    return !IsStopWord(lower, true) && (fullIndex || IsIndexWord(lower, true));
}

} // namespace

// The three lists run in parallel: one position in each describes the same occurrence. Append to
// all of them or to none.
void CBBIndexWord::AddOccurrence(const QString& pagePath, const QString& pageName, const QString& context)
{
    pagePaths.append(pagePath);
    pageNames.append(pageName);
    contexts.append(context);
}

// Case is ignored. The result is null for an empty or unknown word, and the table keeps ownership
// of the entry.
CBBIndexWord* CBBIndexWordTable::Find(const QString& word) const
{
    const QString lower = word.toLower();
    if (lower.isEmpty())
        return nullptr;
    return m_byLower.value(lower.toLatin1(), nullptr);
}

// The first spelling met becomes the entry's word: after "File", a later "file" adds to the same
// entry.
CBBIndexWord* CBBIndexWordTable::FindOrAdd(const QString& word)
{
    if (CBBIndexWord* found = Find(word))
        return found;
    auto entry = std::make_unique<CBBIndexWord>();
    entry->word = word;
    entry->lower = word.toLower();
    entry->lowerBytes = entry->lower.toLatin1();
    // The lookup holds a bare pointer. It stays valid when the entry is moved into the list and
    // when Sort reorders it, because only the owning pointer moves.
    m_byLower.insert(entry->lowerBytes, entry.get());
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

// Orders by byte value, not by locale, so accented letters come after "z". Numbers taken from At
// before the sort no longer fit.
void CBBIndexWordTable::Sort()
{
    std::sort(m_entries.begin(), m_entries.end(),
              [](const std::unique_ptr<CBBIndexWord>& a, const std::unique_ptr<CBBIndexWord>& b) {
                  return a->lowerBytes < b->lowerBytes;
              });
}

// Both containers go together, since the lookup points into the entries. Pointers from Find or
// FindOrAdd are dead afterwards.
void CBBIndexWordTable::Clear()
{
    m_byLower.clear();
    m_entries.clear();
}

// Writes the lower-cased words one to a line under a "#" heading. QSaveFile replaces the target
// only on commit, so a failed write leaves an existing file as it was.
bool CBBIndexWordTable::SaveWords(const QString& fileName, const QString& helpDir) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text;
    text += "# " + QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toLocal8Bit() + '\n';
    text += "# List of all unique words found in readable text of *.html and *.htm files of the following "
            "directory tree:\n";
    text += "# " + helpDir.toLocal8Bit() + '\n';
    for (const auto& entry : m_entries)
        text += entry->lowerBytes + '\n';
    file.write(text);
    return CommitSaveFile(file);
}

// Lives for the whole run, so a help window opened later reuses the words already scanned.
CBBIndexWordTable& GlobalBBIndexWordTable()
{
    static CBBIndexWordTable table;
    return table;
}

// With lowered true the word is compared as given, so the caller must have lower-cased it. Only
// the list for its first letter is searched: "copy" looks in bucket 2.
bool IsIndexWord(const QString& word, bool lowered)
{
    const QString lower = lowered ? word : word.toLower();
    return GlobalHelpWordLists().indexWords[HelpWordBucket(lower)].contains(lower);
}

bool IsStopWord(const QString& word, bool lowered)
{
    return GlobalHelpWordLists().stopWords.contains(lowered ? word : word.toLower());
}

bool HasIndexWords()
{
    for (const QStringList& bucket : GlobalHelpWordLists().indexWords) {
        if (!bucket.isEmpty())
            return true;
    }
    return false;
}

// Counts only the letters of ASCII: "x86" passes, "1024" does not.
bool ContainsLetter(const QString& text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
            return true;
    }
    return false;
}

// Walks the text once, collecting visible characters in word and the last 40 of them in before.
// Tags and entities are skipped but do not end a word. In "<p>Open the <b>File</b> menu</p>" the
// word "File" gets the context "Open the File menu".
void IndexHelpPageText(const QByteArray& bytes, const QString& pagePath, const QString& pageName, bool fullIndex,
                       CBBIndexWordTable& table)
{
    const QString text = HelpIndexPageText(bytes);
    bool inText = true;
    bool inTag = false;
    bool inEntity = false;
    QString word;
    QString before;

    // Ends the word at the blank at position (or at the end of the text).
    auto endWord = [&](int blank) {
        const QString stripped = word.trimmed();
        word.clear();
        if (stripped.isEmpty())
            return;
        const QString trimmed = HelpIndexTrimmed(stripped);
        if (HelpIndexWanted(trimmed, fullIndex)) {
            // The context after the word starts with the blank itself, which is why before
            // receives its own blank only further down. A negative position means that no text
            // follows.
            const QString after = blank < 0 ? QString() : HelpIndexAfterContext(text, blank);
            table.FindOrAdd(trimmed)->AddOccurrence(pagePath, pageName, before + after);
        }
        // A blank that ends no word has already returned above, so a run of blanks adds just one
        // here.
        if (blank >= 0) {
            before += QLatin1Char(' ');
            HelpIndexKeepTail(before);
        }
    };

    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<')) {
            inTag = true;
            // A bare ampersand can leave the entity open. If it stayed so, a semicolon inside the
            // tag, as in a style attribute, would turn the rest of the tag into text.
            inEntity = false; // an entity never holds a tag
            inText = false;
        } else if (c == QLatin1Char('&')) {
            // An ampersand inside a tag, as in a link's address, must not open an entity: only ">"
            // may end the tag.
            if (!inTag)
                inEntity = true;
            inText = false;
        } else if (!inText) {
            if (inTag && c == QLatin1Char('>')) {
                inTag = false;
                inText = true;
            } else if (inEntity && c == QLatin1Char(';')) {
                inEntity = false;
                inText = true;
            }
        } else if (c == QLatin1Char(' ')) {
            endWord(i);
        } else {
            word += c;
            before += c;
            HelpIndexKeepTail(before);
            // No blank follows the last character, so the word has to be ended here.
            if (i == text.size() - 1)
                endWord(-1);
        }
    }
    // A page that ends on a tag or entity ends its last word there, trimmed as
    // any other (a trailing line end would have given the same word).
    if (!word.isEmpty() && inText)
        endWord(-1);
}

// Indexes the pages of one folder, then calls itself for the subfolders with topLevel false, so
// that the visited set and the progress range are set up only once per scan.
void CHelpDialog::ScanPages(const QString& directory, bool topLevel)
{
    if (topLevel)
        m_scannedFolders.clear();
    // Without a help folder nothing is scanned, least of all the current one.
    if (directory.isEmpty())
        return;
    const QDir dir(directory);
    if (!dir.exists())
        return;
    // Without index words, and outside a full scan, HelpIndexWanted would refuse every word, so
    // the pages need not be read.
    if (!m_fullIndex && !HasIndexWords())
        return;
    // The canonical path resolves links, so a folder reached by two routes is indexed once and a
    // link loop ends.
    const QString canonical = dir.canonicalPath();
    if (m_scannedFolders.contains(canonical))
        return;
    m_scannedFolders.insert(canonical);

    const QStringList filters{QStringLiteral("*.html"), QStringLiteral("*.htm")};
    const QStringList files = dir.entryList(filters, QDir::Files, QDir::Name);
    if (topLevel && m_progress) {
        m_progress->setMaximum(CountFiles(directory, QStringLiteral("*.html;*.htm"), true));
        m_progress->setValue(0);
    }
    CBBIndexWordTable& table = GlobalBBIndexWordTable();
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            IndexHelpPageText(file.readAll(), QFileInfo(file).absoluteFilePath(), name, m_fullIndex, table);
            file.close();
        }
        // A page that can't be opened adds no words but still counts as a step.
        if (m_progress)
            m_progress->setValue(m_progress->value() + 1);
    }
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        ScanPages(dir.filePath(sub), false);
    if (topLevel && m_progress)
        m_progress->setValue(m_progress->maximum());
}

// Scans only if the table is empty, then appends rows to the list without clearing it; a caller
// that rebuilds must clear both first.
void CHelpDialog::BuildIndexTree()
{
    if (!m_progress) {
        m_progress = new QProgressDialog(this);
        // A modal progress dialog handles pending events inside setValue, so other slots can run
        // while the index is being built.
        m_progress->setModal(true);
        m_progress->setLabelText(tr("Generating Help Index"));
        m_progress->setWindowIcon(QIcon(AppIcon(3)));
        m_progress->setCancelButton(nullptr);
        m_progress->setMinimumDuration(0);
        m_progress->setWindowTitle(windowTitle());
    }
    CBBIndexWordTable& table = GlobalBBIndexWordTable();
    if (table.Count() == 0) {
        ScanPages(GApp::AppHelpDir(), true);
        table.Sort();
    }
    // The tree shows listed index words only. With no lists there are no rows to make, and just
    // the table is kept.
    if (!HasIndexWords()) {
        delete m_progress;
        m_progress = nullptr;
        return;
    }
    m_progress->setLabelText(tr("Generating Help Index Tree"));
    m_progress->setMaximum(table.Count());
    m_progress->setValue(0);
    m_indexList->setUpdatesEnabled(false);

    auto number = [](int n) { return QString::number(n); };
    for (int n = 0; n < table.Count(); ++n) {
        const CBBIndexWord& word = table.At(n);
        if (!word.word.isEmpty() && IsIndexWord(word.lower, true)) {
            // Columns 1 to 4 hold the word's table number, the page's number, the occurrence and
            // its place on that page; -1 means the row stands for no single one. For a word twice
            // on page A and once on B, the occurrence rows end in 0,0,0 and 0,1,1 and 1,2,0.
            auto* wordItem = new QTreeWidgetItem(QStringList{word.lower, number(n), number(-1), number(-1), number(-1)});
            m_indexList->addTopLevelItem(wordItem);
            QTreeWidgetItem* pageItem = nullptr;
            int pageCount = 0;
            int onPage = 0;
            for (int j = 0; j < word.pagePaths.size(); ++j) {
                // Relies on a page's occurrences being adjacent, which holds because a page is
                // indexed in one go. The first occurrence always takes the other branch, so
                // pageItem is set before use.
                if (j > 0 && word.pagePaths.at(j) == word.pagePaths.at(j - 1)) {
                    ++onPage;
                } else {
                    if (j > 0)
                        ++pageCount;
                    onPage = 0;
                    pageItem = new QTreeWidgetItem(
                        QStringList{word.pageNames.at(j), number(n), number(pageCount), number(-1), number(-1)});
                    wordItem->addChild(pageItem);
                }
                pageItem->addChild(new QTreeWidgetItem(
                    QStringList{word.contexts.at(j), number(n), number(pageCount), number(j), number(onPage)}));
            }
        }
        m_progress->setValue(n + 1);
    }

    m_indexList->setUpdatesEnabled(true);
    m_indexList->viewport()->update();
    m_progress->setValue(m_progress->maximum());
    delete m_progress;
    m_progress = nullptr;
}

// Word and page rows just unfold; an occurrence row opens its page and moves to the word.
void CHelpDialog::BBIndexListSelectionSlot()
{
    const QList<QTreeWidgetItem*> selected = m_indexList->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* item = selected.first();
    const CBBIndexWordTable& table = GlobalBBIndexWordTable();
    bool ok = false;
    const int n = item->text(1).toInt(&ok);
    if (!ok || n < 0 || n >= table.Count())
        return;
    const CBBIndexWord& word = table.At(n);
    if (word.word.isEmpty())
        return;
    // While the user types, the selection follows the text, and writing the whole word back would
    // overwrite what was typed. In the other direction, m_writingText keeps the text slot from
    // selecting again.
    if (!m_selectingFromText) {
        m_writingText = true;
        m_startsWith->setText(word.word);
        m_writingText = false;
    }
    bool ok2 = false;
    bool ok3 = false;
    bool ok4 = false;
    const int pageCount = item->text(2).toInt(&ok2);
    const int occurrence = item->text(3).toInt(&ok3);
    const int onPage = item->text(4).toInt(&ok4);
    if (!ok2 || !ok3 || !ok4)
        return;
    if (pageCount == -1 || onPage == -1) {
        item->setExpanded(true);
        return;
    }
    if (occurrence < 0 || occurrence >= word.pagePaths.size())
        return;
    m_browser->setSource(word.pagePaths.at(occurrence));
    // Searching continues from the cursor, so it must start at the top. onPage counts from 0: a
    // value of 2 runs three searches.
    m_browser->moveCursor(QTextCursor::Start);
    for (int k = 0; k <= onPage; ++k)
        m_browser->find(word.word, QTextDocument::FindWholeWords);
}

// Selects the first word that starts with the text, ignoring case. Empty text matches the first
// row; without a match the selection stays.
void CHelpDialog::BBIndexStartsWithTextChangedSlot(const QString& text)
{
    // The list wrote the text for the item chosen there: it stays where it is.
    if (m_writingText)
        return;
    const QString lower = text.toLower();
    for (int i = 0; i < m_indexList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_indexList->topLevelItem(i);
        if (!item->text(0).toLower().startsWith(lower))
            continue;
        // Must be set before the selection changes, since the selection slot reads it during
        // setCurrentItem.
        m_selectingFromText = true;
        m_indexList->setCurrentItem(item);
        m_indexList->scrollToItem(item);
        const int visible = m_indexList->viewport()->height();
        // A row in the lowest third is moved up to show some of what follows it. In a view 300
        // high, that means a top below 200.
        if (m_indexList->visualItemRect(item).top() > (2 * visible) / 3) {
            QScrollBar* bar = m_indexList->verticalScrollBar();
            bar->setValue(bar->value() + visible / 3);
        }
        m_selectingFromText = false;
        return;
    }
}

// Handles two typed commands, one for a full scan and one for saving the words; Return does
// nothing for other text.
void CHelpDialog::BBIndexStartsWithReturnPressedSlot()
{
    QString text = m_startsWith->text();
    // The short command names become the internal ones. Typing an internal name works too, as it
    // does not contain the short one.
    text.replace(QLatin1String("SaveIndexWordsToFile"), QLatin1String("^SaveBBIndexWordsToFile"), Qt::CaseInsensitive);
    text.replace(QLatin1String("GenerateFullIndex"), QLatin1String("^GenerateFullBBIndex"), Qt::CaseInsensitive);

    if (text.compare(QLatin1String("^GenerateFullBBIndex"), Qt::CaseInsensitive) == 0) {
        m_fullIndex = true;
        HelpWordLists& lists = GlobalHelpWordLists();
        // Stop words have to go as well, or the full scan would still leave them out. The table
        // must be emptied because BuildIndexTree skips the scan otherwise, and the rows because
        // their numbers refer to the old table.
        for (QStringList& words : lists.indexWords)
            words.clear();
        lists.stopWords.clear();
        GlobalBBIndexWordTable().Clear();
        m_indexList->clear();
        BuildIndexTree();
        m_fullIndex = false;
        return;
    }
    if (text.compare(QLatin1String("^SaveBBIndexWordsToFile"), Qt::CaseInsensitive) != 0)
        return;

    CheckCurrentDirectory(true, false);
    QFileDialog dialog(this, tr("Specify a Text File To Write BB Index Words To"), QDir::currentPath(),
                       QStringLiteral("Text Files (*.txt);;All Files (*.*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question below asks about an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    QString name = dialog.selectedFiles().value(0).trimmed();
    if (name.isEmpty() || !FileDirectoryExists(name))
        return;
    // The dialog starts in the current directory, so the next save begins in the folder chosen
    // now.
    const QString folder = QFileInfo(name).absolutePath();
    if (DirectoryExists(folder, false))
        QDir::setCurrent(folder);
    // Comes before the check for an existing file, so that the question is about the name that
    // will be written.
    if (!HasExtension(name))
        ChangeFileExtension(name, QStringLiteral(".txt"));
    if (QFileInfo::exists(name)
        && report_warning_mb(QStringLiteral("File Exists"),
                             name + QStringLiteral("\n\nFile already exists.  Overwrite it?"), 2)
               != MessageBoxYes)
        return;
    if (!GlobalBBIndexWordTable().SaveWords(name, GApp::AppHelpDir())) {
        report_error_mb(QStringLiteral("Can't Write File"), name + QStringLiteral(" can't be written."));
        return;
    }
    // Reached only after a successful save; on cancel or failure the command stays in the field
    // and Return can run it again.
    m_startsWith->clear();
}
