#ifndef VELORIX_DIALOGS_COMMON_HELPWORDTABLE_H
#define VELORIX_DIALOGS_COMMON_HELPWORDTABLE_H

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One word of the help pages and every place it occurs: the page's path and
// file name and the text around it, one element per occurrence in the order
// the pages were read.
struct CBBIndexWord
{
    QString word;      // as first met
    QString lower;     // unique in the table
    QByteArray lowerBytes; // Latin-1, the sort key
    QStringList pagePaths;
    QStringList pageNames;
    QStringList contexts;

    void AddOccurrence(const QString& pagePath, const QString& pageName, const QString& context);
};

// The words found in the help pages, for every help window of the run. Words
// are looked up by their lower-case bytes in a hash: during a scan the words
// of all letters interleave, so a range per first letter would soon span the
// whole table and make each lookup a walk through it.
class CBBIndexWordTable
{
public:
    int Count() const { return int(m_entries.size()); }
    const CBBIndexWord& At(int index) const { return *m_entries[size_t(index)]; }
    // The entry of the word in any letter case, or null.
    CBBIndexWord* Find(const QString& word) const;
    CBBIndexWord* FindOrAdd(const QString& word);
    // Byte order of the lower-case words; word numbers stay fixed after.
    void Sort();
    void Clear();
    // The word list for index authors: a commented head naming the help
    // folder, then every lower-case word. Replaces the file whole or not at
    // all; false when it cannot be written.
    bool SaveWords(const QString& fileName, const QString& helpDir) const;

private:
    std::vector<std::unique_ptr<CBBIndexWord>> m_entries;
    QHash<QByteArray, CBBIndexWord*> m_byLower;
};

CBBIndexWordTable& GlobalBBIndexWordTable();

// The tests of the index file's lists and of letters (ASCII letters only).
bool IsIndexWord(const QString& word, bool lowered);
bool IsStopWord(const QString& word, bool lowered);
bool HasIndexWords();
bool ContainsLetter(const QString& text);

// Cuts one page's bytes into words and adds those to be indexed (with
// fullIndex every word that has a letter, else the index words) to the
// table, each with its page and context.
void IndexHelpPageText(const QByteArray& bytes, const QString& pagePath, const QString& pageName, bool fullIndex,
                       CBBIndexWordTable& table);

#endif
