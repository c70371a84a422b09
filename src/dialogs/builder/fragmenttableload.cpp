// Reading the two kinds of fragment table: ".ftb" (items with their cells)
// and ".eftb" (items, then the items each element offers).

#include "dialogs/builder/fragmenttable.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <new>

namespace {

// Stands in for an apostrophe while an item line is split. The same text in the file itself also
// comes back as an apostrophe.
const QString ApostropheMarker = QStringLiteral("__sqm__");

// Counts up to this many records are always allocated; a larger count must
// fit in what is left of the file, so a bad count cannot exhaust memory.
constexpr int SmallCountLimit = 65536;

// A description is one short line; a fragment file that is no text (or a
// device with no line ends) must not be read whole for it.
constexpr qint64 DescriptionLimit = 4096;

// The next line without its line end; false at the end of the file.
bool ReadLine(QFile& file, QByteArray& line)
{
    if (file.atEnd())
        return false;
    line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return true;
}

bool IsQuoteMark(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Splits at white space outside quotes; a quote toggles quoting and stays in
// the word. With apostrophes only double quotes quote.
QStringList SplitWords(const QString& line, bool apostrophesQuote)
{
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (const QChar c : line) {
        // When apostrophes quote, either kind of quote closes one that the other kind opened. An
        // unclosed quote runs to the end of the line. The line "a b" c gives two words, the first
        // still with its quotes.
        if (c == QLatin1Char('"') || (apostrophesQuote && c == QLatin1Char('\'')))
            quoted = !quoted;
        if (c.isSpace() && !quoted) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

// A word that begins with a quote loses one leading and one trailing quote
// and the blanks around its text.
QString Unquote(const QString& word)
{
    if (word.isEmpty() || !IsQuoteMark(word.at(0)))
        return word;
    QString text = word.mid(1);
    if (!text.isEmpty() && IsQuoteMark(text.at(text.size() - 1)))
        text.chop(1);
    return text.trimmed();
}

// ".ftb" item words: apostrophes never group words.
QStringList SplitTableItemLine(const QString& line)
{
    QString marked = line;
    marked.replace(QLatin1Char('\''), ApostropheMarker);
    QStringList words = SplitWords(marked, false);
    for (QString& word : words)
        word.replace(ApostropheMarker, QStringLiteral("'"));
    return words;
}

bool ToInt(const QString& word, int* value)
{
    bool isNumber = false;
    const int number = word.toInt(&isNumber);
    // On failure the value stays as it was, so callers keep their defaults, such as -1 for a row.
    if (isNumber)
        *value = number;
    return isNumber;
}

} // namespace

bool CFragmentTable::AllocateItems(int count, qint64 bytesLeft)
{
    // A zero or negative count still makes an array, of length 0, so IsLoaded turns true for an
    // empty table.
    count = std::max(count, 0);
    // Each line but the last takes at least its line end, so n lines need at least n - 1 bytes. A
    // count of 70000 with 500 bytes left is refused; a count of 65536 skips the test.
    if (count > SmallCountLimit && count > bytesLeft + 1)
        return false;
    try {
        m_Items.reset(new CFragmentTableItem[size_t(count)]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_ItemCount = count;
    return true;
}

void CFragmentTable::ReadItemDescription(CFragmentTableItem& item) const
{
    QFile file(item.m_FragmentFile);
    if (!file.open(QIODevice::ReadOnly) || file.atEnd())
        return;
    QByteArray line = file.readLine(DescriptionLimit);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    item.m_Description = QString::fromUtf8(line).trimmed();
}

void CFragmentTable::SetButton(CFragmentTableItem& item, const QString& word) const
{
    // The quote decides the kind: "Ring" is a button text, while ring.png becomes the file
    // bitmaps/ring.png under the table's directory. The text branch does not touch m_IsBitmap,
    // which is false in a new item.
    if (!word.isEmpty() && IsQuoteMark(word.at(0))) {
        item.m_Button = Unquote(word);
        return;
    }
    item.m_Button = (m_Directory + QStringLiteral("/bitmaps/") + word).trimmed();
    item.m_IsBitmap = true;
}

void CFragmentTable::Load()
{
    if (m_Path.contains(QLatin1String(".eftb"))) {
        LoadElementTable();
        return;
    }
    if (IsLoaded())
        Clear();
    const QByteArray failed = "CFragmentTable::Load(%s) failed!";
    QFile file(m_Path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning(failed.constData(), qPrintable(m_Path));
        return;
    }

    QByteArray line;
    int count = 0;
    int defaultItem = 0;
    for (;;) {
        if (!ReadLine(file, line)) {
            qWarning(failed.constData(), qPrintable(m_Path));
            return;
        }
        defaultItem = 0;
        // A blank in the format matches any run of white space or none, and one number is enough:
        // "nItems = 12" gives 12 items and default 0. Lines that do not match are passed over.
        if (!line.trimmed().isEmpty() && std::sscanf(line.constData(), "nItems =%d defaultItem =%d", &count,
                                                     &defaultItem) >= 1)
            break;
    }
    if (!AllocateItems(count, file.bytesAvailable())) {
        m_ItemCount = 0;
        qWarning(failed.constData(), qPrintable(m_Path));
    }
    // std::clamp needs a low bound not above the high one, so an empty table is handled apart and
    // gets -1. With 12 items a default of 20 becomes 11.
    m_DefaultItem = m_ItemCount == 0 ? -1 : std::clamp(defaultItem, 0, m_ItemCount - 1);

    const QString fragmentDirectory = FragmentDirectory();
    for (int i = 0; i < m_ItemCount; ++i) {
        // The count stays as the header gave it; items past the end of the file keep null texts,
        // by which the dialog knows to skip them. A blank line also uses up an item.
        if (!ReadLine(file, line)) {
            qWarning(failed.constData(), qPrintable(m_Path));
            return;
        }
        const QStringList words = SplitTableItemLine(QString::fromUtf8(line));
        CFragmentTableItem& item = m_Items[size_t(i)];
        if (words.size() > 0)
            item.m_Name = Unquote(words.at(0));
        if (words.size() > 1)
            SetButton(item, words.at(1));
        if (words.size() > 2) {
            item.m_FragmentFile = (fragmentDirectory + Unquote(words.at(2))).trimmed();
            ReadItemDescription(item);
        }
        // The extent is the highest row index, not a count, and starts at 0, so a row of -1 leaves
        // it unchanged.
        if (words.size() > 3 && ToInt(words.at(3), &item.m_Row))
            m_RowExtent = std::max(m_RowExtent, item.m_Row);
        if (words.size() > 4 && ToInt(words.at(4), &item.m_Column))
            m_ColumnExtent = std::max(m_ColumnExtent, item.m_Column);
        if (words.size() > 5)
            ToInt(words.at(5), &item.m_AtomicNumber);
        int x = 0;
        int y = 0;
        // The symbol position needs a line of exactly eight words; the temporaries keep a
        // half-read pair out of the item.
        if (words.size() == 8 && ToInt(words.at(6), &x) && ToInt(words.at(7), &y)) {
            item.m_SymbolX = x;
            item.m_SymbolY = y;
        }
    }
}

void CFragmentTable::LoadElementTable()
{
    if (IsLoaded())
        Clear();
    const QByteArray failed = "CFragmentTable::LoadElementTable(%s) failed!";
    QFile file(m_Path);
    if (!m_Path.contains(QLatin1String(".eftb")) || !file.open(QIODevice::ReadOnly)) {
        qWarning(failed.constData(), qPrintable(m_Path));
        return;
    }

    QByteArray line;
    int count = 0;
    do {
        if (!ReadLine(file, line)) {
            qWarning(failed.constData(), qPrintable(m_Path));
            return;
        }
    } while (line.trimmed().isEmpty() || std::sscanf(line.constData(), "Fragment nItems = %d", &count) != 1);
    if (!AllocateItems(count, file.bytesAvailable())) {
        m_ItemCount = 0;
        qWarning(failed.constData(), qPrintable(m_Path));
    }
    m_DefaultItem = 0;

    const QString fragmentDirectory = m_Directory + QStringLiteral("/fragments/");
    int read = 0;
    // The count is tested first, so no line is read past the last item, where the element header
    // may follow.
    while (read < m_ItemCount && ReadLine(file, line)) {
        const QStringList words = SplitWords(QString::fromUtf8(line), true);
        int index = -1;
        // The six words are index, button, fragment file, symbol x and y, and name. The index must
        // equal the item's place, since element lines refer to items by it; the first line that
        // differs ends the list.
        if (words.size() != 6 || !ToInt(words.at(0), &index) || index != read)
            break;
        CFragmentTableItem& item = m_Items[size_t(read)];
        SetButton(item, words.at(1));
        item.m_FragmentFile = (fragmentDirectory + Unquote(words.at(2))).trimmed();
        ReadItemDescription(item);
        int x = 0;
        int y = 0;
        if (ToInt(words.at(3), &x) && ToInt(words.at(4), &y)) {
            item.m_SymbolX = x;
            item.m_SymbolY = y;
        }
        item.m_Name = Unquote(words.at(5));
        ++read;
    }
    if (read < m_ItemCount)
        qWarning(failed.constData(), qPrintable(m_Path));

    m_RowExtent = 1;
    // Here the column extent becomes a count, the length of the longest element list: lists of 3
    // and 5 items give 5.
    m_ColumnExtent = 0;
    int elementCount = 0;
    do {
        if (!ReadLine(file, line)) {
            qWarning(failed.constData(), qPrintable(m_Path));
            return;
        }
    } while (line.trimmed().isEmpty() || std::sscanf(line.constData(), "Element nItems = %d", &elementCount) != 1);
    elementCount = std::max(elementCount, 0);
    if (elementCount > SmallCountLimit && elementCount > file.bytesAvailable() + 1) {
        qWarning(failed.constData(), qPrintable(m_Path));
        return;
    }
    m_Elements.assign(size_t(elementCount), CElementEntry());

    int h = 0;
    // h moves on only past an accepted line, so a break or an early end of the file leaves it
    // below elementCount and brings the warning.
    for (; h < elementCount && ReadLine(file, line); ++h) {
        QStringList words = SplitWords(QString::fromUtf8(line), true);
        for (QString& word : words)
            word = Unquote(word);
        // A line with no more than a number and a default offers no items; its entry stays empty
        // and its number is not checked.
        if (words.size() <= 2)
            continue;
        int atomicNumber = 0;
        // Element finds an entry at element - 1, so the sixth line must begin with 6.
        if (!ToInt(words.at(0), &atomicNumber) || atomicNumber != h + 1)
            break;
        CElementEntry& entry = m_Elements[size_t(h)];
        int defaultItem = -1;
        if (!ToInt(words.at(1), &defaultItem))
            defaultItem = -1;
        entry.SetItems(words.mid(2));
        entry.m_AtomicNumber = atomicNumber;
        const bool listed = std::find(entry.m_Items.begin(), entry.m_Items.end(), defaultItem) != entry.m_Items.end();
        entry.m_CurrentItem = listed ? defaultItem : -1;
        m_ColumnExtent = std::max(m_ColumnExtent, int(entry.m_Items.size()));
    }
    if (h < elementCount)
        qWarning(failed.constData(), qPrintable(m_Path));
}
