#ifndef VELORIX_UTILS_TEXT_PARSEDATA_H
#define VELORIX_UTILS_TEXT_PARSEDATA_H

// Reads an engine keyword line back into the settings of a job description.
// The owner registers, once, the keyword texts that stand for each value of
// its settings; each registration becomes a group of words that must all be
// on the line. For every line the owner then offers the words one by one
// (MarkEntries), lets the complete groups store their values
// (ProcessEntries or MatchEntries) and takes back the recognised words of
// incomplete groups as extra keywords (GetFoundKeywords). Registered texts
// and line words are split and lower-cased alike by SplitKeywords.
//
// Registered texts are the owner's constant keyword tables. A "%d", "%g" or
// "%s" in them is a value field that this code reads and writes itself; no
// text of a line or a table is ever used as a C library format.

#include "utils/text/parseentry.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// A constant table of keyword texts keyed by index 0 to Count() - 1; a null
// or empty text marks an index that has no keyword.
class CKeywordTable
{
public:
    template <std::size_t N>
    constexpr CKeywordTable(const char* const (&texts)[N])
        : m_Texts(texts), m_Count(static_cast<int>(N))
    {
    }

    int Count() const { return m_Count; }
    const char* Text(int id) const { return id >= 0 && id < m_Count ? m_Texts[id] : nullptr; }

private:
    const char* const* m_Texts;
    int m_Count;
};

// Owned by an engine job description, which keeps it for its own life and
// registers into it once (see IsBuilt).
class CParseData
{
public:
    CParseData();
    CParseData(const QString& name, char quote);
    virtual ~CParseData();
    CParseData(const CParseData&) = delete;
    CParseData& operator=(const CParseData&) = delete;

    // Deletes every entry, clears the built mark, then sets name and quote.
    void Reset(const QString& name, char quote);
    // Deletes every entry and clears the built mark; name and quote stay.
    void Reset();
    void UnmarkEntries();

    const QString& Name() const { return m_Name; }
    char Quote() const { return m_Quote; }
    // Set by the owner after registering, so that it registers only once.
    bool IsBuilt() const { return m_Built; }
    void SetBuilt(bool built) { m_Built = built; }
    int EntryCount() const { return static_cast<int>(m_Entries.size()); }
    const CParseEntry* Entry(int index) const { return m_Entries.at(static_cast<std::size_t>(index)).get(); }

    // ---- registration: one group per text; a null text adds nothing ----

    void AddBoolEntry(const char* text, bool* target, bool value);
    void AddBoolEntry(const char* text, const char* suffix, bool* target, bool value);
    // Every non-empty table text followed by suffix.
    void AddBoolEntries(const CKeywordTable& table, const char* suffix, bool* target, bool value);
    void AddIntEntry(const char* text, int* target, int value);
    // Every table text stores its id.
    void AddIntEntries(const CKeywordTable& table, int* target);
    // prefix followed by every non-empty table text, storing its id.
    void AddIntEntries(const char* prefix, const CKeywordTable& table, int* target);
    // The previous form once for every non-empty text of prefixes.
    void AddIntEntries(const CKeywordTable& prefixes, const CKeywordTable& table, int* target);
    // Table texts of even ids store id / 2 into evenTarget, those of odd ids
    // into oddTarget.
    void AddIntEntries(const CKeywordTable& table, int* evenTarget, int* oddTarget);
    // Words with a "%d" field read into target; other words only have to be
    // present.
    void AddReadIntEntry(const char* text, int* target);
    void AddReadIntEntry(const char* text, const char* suffix, int* target);
    void AddReadIntEntries(const CKeywordTable& table, const char* suffix, int* target);
    // The first word with a field reads into first, every later one into
    // second, one line word each.
    void AddReadTwoIntEntry(const char* text, int* first, int* second);
    void AddReadTwoIntEntry(const char* text, const char* suffix, int* first, int* second);
    void AddReadTwoIntEntries(const CKeywordTable& table, const char* suffix, int* first, int* second);
    void AddReadDoubleEntry(const char* text, double* target);
    void AddReadDoubleEntry(const char* text, const char* suffix, double* target);
    // Table text i reads into targets[i].
    void AddReadDoubleEntries(const CKeywordTable& table, double* targets);
    void AddReadQStrEntry(const char* text, QString* target);
    // The words with a field read, in order, into a, b, c and d, one line
    // word each; fields after the fourth must be present but store nothing.
    void AddReadEntry_IIID(const char* text, int* a, int* b, int* c, double* d);

    // ---- parsing ----

    // Marks the entries that word matches; true when any did.
    bool MarkEntries(const char* word);
    // Stores the values of every complete group; the marks stay.
    void MatchEntries();
    // Stores the values of every complete group and clears its marks, then
    // clears the marks of words that a complete group used and all but the
    // first mark of each remaining word.
    void ProcessEntries();
    // Appends a blank and the text of every marked entry to line, a
    // NUL-terminated text in a buffer of capacity bytes. A text that does
    // not fit is left out with a warning.
    void GetFoundKeywords(char* line, std::size_t capacity) const;
    template <std::size_t N>
    void GetFoundKeywords(char (&line)[N]) const
    {
        GetFoundKeywords(line, N);
    }

    // Debug listing of the marked entries, or of all of them.
    void PrintEntries(bool all) const;

private:
    // Makes the entry of one word; valueIndex counts the words with a "%"
    // before it, -1 for a word without.
    using EntryFactory = std::function<std::unique_ptr<CParseEntry>(const char* word, int valueIndex)>;
    // Splits text like a line and turns every word into one entry of a new
    // group; returns the number of words with a "%".
    int AddGroup(const char* text, const EntryFactory& factory);
    // Calls visit(first, end) for every group, in order; a bad range is
    // reported with label and skipped.
    void ForEachGroup(const char* label, const std::function<void(int, int)>& visit) const;
    bool IsGroupFound(int first, int end) const;

    QString m_Name;
    std::vector<std::unique_ptr<CParseEntry>> m_Entries;
    bool m_Built = false;
    char m_Quote = '\'';
};

#endif
