/*
 * Matches the words of a line against registered keyword texts and applies a text's entries once
 * all of its words were seen. Each text becomes a group, a run of neighbouring entries in
 * m_Entries with the same first and end. The Add calls come first and all end in AddGroup; then
 * MarkEntries takes the line word by word, and MatchEntries or ProcessEntries applies the complete
 * groups. ProcessEntries also clears their marks, so that GetFoundKeywords can collect the words
 * left over. MatchEntries leaves the marks standing, so UnmarkEntries has to come before the next
 * line.
 */
#include "utils/text/parsedata.h"

#include "dialogs/setup/keywordline.h"
#include "utils/text/stringutil.h"

#include <QtGlobal>

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Registered texts and line words are split in buffers of this size.
constexpr std::size_t ParseDataLineSize = 512;

bool IsEmpty(const char* text)
{
    return !text || !*text;
}

std::string JoinedText(const char* first, const char* second)
{
    std::string text = first ? first : "";
    if (second)
        text += second;
    return text;
}

// A word that only has to be present: it completes its group and stores
// nothing.
std::unique_ptr<CParseEntry> MakeMarker(const char* word)
{
    return std::make_unique<CParseBoolEntry>(word, nullptr, true);
}

// Words with a field become value entries of the given kind, the others
// markers.
template <typename Entry, typename Target>
auto ValueOrMarker(Target* target)
{
    // The target is captured by value because the lambda is returned and outlives this call. A
    // negative index is how AddGroup says that the word has no field.
    return [target](const char* word, int valueIndex) -> std::unique_ptr<CParseEntry> {
        if (valueIndex < 0)
            return MakeMarker(word);
        return std::make_unique<Entry>(word, target);
    };
}

// The words of a registered text as a line would be split. Every job
// description registers the same few hundred constant texts, and a long
// optimisation log makes one description per geometry: splitting each text
// once for the process keeps opening such a log from spending most of its
// time here. The texts come from constant tables, so the store stays small.
const std::vector<std::string>& ParseDataRegisteredWords(const char* text, std::size_t length, char quote)
{
    static std::mutex lock;
    static std::unordered_map<std::string, std::vector<std::string>> split;
    // The quote character is part of the key, since the same text may split differently under
    // another one.
    std::string key(1, quote);
    key.append(text, length);
    const std::lock_guard<std::mutex> guard(lock);
    const auto known = split.find(key);
    if (known != split.end())
        return known->second; // a node of the map: its address outlives the lock
    // The lock is held until the list is filled, so no other thread can find it half done. The new
    // element exists even when the text has no words, and the next call then finds the empty list.
    std::vector<std::string>& words = split[key];
    char buffer[ParseDataLineSize];
    std::memcpy(buffer, text, length + 1);
    SplitKeywords(buffer, sizeof buffer, quote);
    char word[ParseDataLineSize];
    const char* position = buffer;
    while ((position = GetNextToken(position, word, sizeof word, quote))) {
        TrimRight(word);
        if (*word)
            words.emplace_back(word);
    }
    return words;
}

} // namespace

CParseData::CParseData() = default;

CParseData::CParseData(const QString& name, char quote)
    : m_Name(name), m_Quote(quote)
{
}

CParseData::~CParseData() = default;

void CParseData::Reset(const QString& name, char quote)
{
    m_Entries.clear();
    m_Built = false;
    m_Name = name;
    m_Quote = quote;
}

void CParseData::Reset()
{
    Reset(m_Name, m_Quote);
}

// Forgets what the last line matched but keeps the registered entries, so one set of registrations
// serves many lines.
void CParseData::UnmarkEntries()
{
    for (auto& entry : m_Entries)
        entry->found = false;
}

// ---- registration ----

int CParseData::AddGroup(const char* text, const EntryFactory& factory)
{
    if (!text)
        return 0;
    const std::size_t length = std::strlen(text);
    // The copy in ParseDataRegisteredWords takes the closing zero along, so 511 characters are the
    // most that fit its 512 bytes. A longer text registers nothing.
    if (length >= ParseDataLineSize) {
        qWarning("CParseData::AddGroup - keyword text of %d characters is too long", static_cast<int>(length));
        return 0;
    }
    const std::vector<std::string>& words = ParseDataRegisteredWords(text, length, m_Quote);
    const int first = EntryCount();
    int values = 0;
    for (const std::string& word : words) {
        // Fields are numbered apart from words: for three words of which the first and third
        // contain a percent sign, the factory gets 0, -1 and 1, and the result is 2.
        const bool hasField = word.find('%') != std::string::npos;
        m_Entries.push_back(factory(word.c_str(), hasField ? values : -1));
        if (hasField)
            ++values;
    }
    // The end is known only after the last word is in, hence a second pass. Three words added
    // after five entries give each of them first 5 and end 8, the end being one past the last.
    for (int i = first; i < EntryCount(); ++i) {
        m_Entries[static_cast<std::size_t>(i)]->first = first;
        m_Entries[static_cast<std::size_t>(i)]->end = EntryCount();
    }
    return values;
}

void CParseData::AddBoolEntry(const char* text, bool* target, bool value)
{
    AddGroup(text, [=](const char* word, int) { return std::make_unique<CParseBoolEntry>(word, target, value); });
}

// A null text registers nothing, while a null suffix is just left out.
void CParseData::AddBoolEntry(const char* text, const char* suffix, bool* target, bool value)
{
    if (text)
        AddBoolEntry(JoinedText(text, suffix).c_str(), target, value);
}

void CParseData::AddBoolEntries(const CKeywordTable& table, const char* suffix, bool* target, bool value)
{
    for (int id = 0; id < table.Count(); ++id)
        if (!IsEmpty(table.Text(id)))
            AddBoolEntry(table.Text(id), suffix, target, value);
}

void CParseData::AddIntEntry(const char* text, int* target, int value)
{
    AddGroup(text, [=](const char* word, int) { return std::make_unique<CParseIntEntry>(word, target, value); });
}

// The id is the value, so a gap in the table does not shift the ids after it. A null text needs no
// test here because AddGroup turns it away.
void CParseData::AddIntEntries(const CKeywordTable& table, int* target)
{
    for (int id = 0; id < table.Count(); ++id)
        AddIntEntry(table.Text(id), target, id);
}

void CParseData::AddIntEntries(const char* prefix, const CKeywordTable& table, int* target)
{
    // Without this test an empty text would register the prefix alone as a keyword.
    for (int id = 0; id < table.Count(); ++id)
        if (!IsEmpty(table.Text(id)))
            AddIntEntry(JoinedText(prefix, table.Text(id)).c_str(), target, id);
}

// Registers each prefix with each text of the table. The value is the id in the table; which
// prefix matched is not kept.
void CParseData::AddIntEntries(const CKeywordTable& prefixes, const CKeywordTable& table, int* target)
{
    for (int id = 0; id < prefixes.Count(); ++id)
        if (!IsEmpty(prefixes.Text(id)))
            AddIntEntries(prefixes.Text(id), table, target);
}

void CParseData::AddIntEntries(const CKeywordTable& table, int* evenTarget, int* oddTarget)
{
    // Ids are taken in pairs: 4 gives value 2 for evenTarget, 5 gives value 2 for oddTarget.
    for (int id = 0; id < table.Count(); ++id)
        AddIntEntry(table.Text(id), id % 2 == 0 ? evenTarget : oddTarget, id / 2);
}

void CParseData::AddReadIntEntry(const char* text, int* target)
{
    AddGroup(text, ValueOrMarker<CParseReadIntEntry>(target));
}

void CParseData::AddReadIntEntry(const char* text, const char* suffix, int* target)
{
    if (text)
        AddReadIntEntry(JoinedText(text, suffix).c_str(), target);
}

void CParseData::AddReadIntEntries(const CKeywordTable& table, const char* suffix, int* target)
{
    for (int id = 0; id < table.Count(); ++id)
        if (!IsEmpty(table.Text(id)))
            AddReadIntEntry(table.Text(id), suffix, target);
}

void CParseData::AddReadTwoIntEntry(const char* text, int* first, int* second)
{
    const int values = AddGroup(text, [=](const char* word, int valueIndex) -> std::unique_ptr<CParseEntry> {
        if (valueIndex < 0)
            return MakeMarker(word);
        auto entry = std::make_unique<CParseReadIntEntry>(word, valueIndex == 0 ? first : second);
        // Makes MarkEntries give each word to one field only. With two fields that accept any
        // integer, the first number settles the first field and the next number goes to the
        // second.
        entry->singleValue = true;
        return entry;
    });
    // The count is only reported: the group stays registered. A null text counts as 0 and is
    // reported too.
    if (values != 2)
        qWarning("AddReadTwoIntEntry - wrong number of variables %d", values);
}

void CParseData::AddReadTwoIntEntry(const char* text, const char* suffix, int* first, int* second)
{
    // The joined string is a temporary that lives until the call returns, so the pointer into it
    // holds long enough.
    AddReadTwoIntEntry(text ? JoinedText(text, suffix).c_str() : nullptr, first, second);
}

void CParseData::AddReadTwoIntEntries(const CKeywordTable& table, const char* suffix, int* first, int* second)
{
    for (int id = 0; id < table.Count(); ++id)
        if (!IsEmpty(table.Text(id)))
            AddReadTwoIntEntry(table.Text(id), suffix, first, second);
}

void CParseData::AddReadDoubleEntry(const char* text, double* target)
{
    AddGroup(text, ValueOrMarker<CParseReadDoubleEntry>(target));
}

void CParseData::AddReadDoubleEntry(const char* text, const char* suffix, double* target)
{
    if (text)
        AddReadDoubleEntry(JoinedText(text, suffix).c_str(), target);
}

// The targets are indexed by table id, so the array needs room for table.Count() values, and the
// place of an empty text goes unused. Without an array the words are still registered, with a null
// target.
void CParseData::AddReadDoubleEntries(const CKeywordTable& table, double* targets)
{
    for (int id = 0; id < table.Count(); ++id)
        if (!IsEmpty(table.Text(id)))
            AddReadDoubleEntry(table.Text(id), targets ? targets + id : nullptr);
}

void CParseData::AddReadQStrEntry(const char* text, QString* target)
{
    AddGroup(text, ValueOrMarker<CParseReadQStrEntry>(target));
}

void CParseData::AddReadEntry_IIID(const char* text, int* a, int* b, int* c, double* d)
{
    const int values = AddGroup(text, [=](const char* word, int valueIndex) -> std::unique_ptr<CParseEntry> {
        if (valueIndex < 0)
            return MakeMarker(word);
        std::unique_ptr<CParseEntry> entry;
        if (valueIndex < 3) {
            int* const targets[3] = {a, b, c};
            entry = std::make_unique<CParseReadIntEntry>(word, targets[valueIndex]);
        } else {
            // Only four values have a place; a field beyond them still has
            // to be on the line.
            entry = std::make_unique<CParseReadDoubleEntry>(word, valueIndex == 3 ? d : nullptr);
        }
        entry->singleValue = true;
        return entry;
    });
    if (values != 4)
        qWarning("AddReadEntry_IIID - wrong number of variables %d", values);
}

// ---- parsing ----

void CParseData::ForEachGroup(const char* label, const std::function<void(int, int)>& visit) const
{
    const int count = EntryCount();
    int i = 0;
    while (i < count) {
        const int end = m_Entries[static_cast<std::size_t>(i)]->end;
        // An end that does not lie ahead would keep the loop from advancing, and one past the
        // count would send the visitor out of range. Stepping on by one entry looks for the next
        // usable group.
        if (end <= i || end > count) {
            qWarning("Error in %s %d, %d", label, i, end);
            ++i;
            continue;
        }
        visit(i, end);
        i = end;
    }
}

bool CParseData::IsGroupFound(int first, int end) const
{
    for (int k = first; k < end; ++k)
        if (!m_Entries[static_cast<std::size_t>(k)]->found)
            return false;
    return true;
}

// Offers the word to every group, since several texts may share a word. Returns whether any entry
// took it.
bool CParseData::MarkEntries(const char* word)
{
    if (!word)
        return false;
    bool matched = false;
    ForEachGroup("MarkEntries", [&](int first, int end) {
        for (int k = first; k < end; ++k) {
            CParseEntry& entry = *m_Entries[static_cast<std::size_t>(k)];
            if (entry.singleValue && entry.found)
                continue;
            if (!entry.Match(word, m_Quote))
                continue;
            matched = true;
            // Leaves only this group; the groups after it still get the word. Entries without
            // singleValue go on instead, so one word can match several of them.
            if (entry.singleValue)
                break;
        }
    });
    return matched;
}

// The marks stay as they are, so a second call without UnmarkEntries applies the same groups
// again.
void CParseData::MatchEntries()
{
    ForEachGroup("MatchEntries", [&](int first, int end) {
        if (!IsGroupFound(first, end))
            return;
        for (int k = first; k < end; ++k)
            m_Entries[static_cast<std::size_t>(k)]->Apply();
    });
}

// Afterwards only leftover words are still marked. Take one group of "a" and another of "a" and
// "b", and a line with just "a": the first group is applied, and the mark in the second is cleared
// because the word was used. Without the first group, "a" would stay marked and be handed back.
void CParseData::ProcessEntries()
{
    // The entries of the complete groups: only these count as used below. An
    // entry that merely was not found (the second value of a pair given one
    // value) must not make the found words of its kind vanish.
    std::vector<bool> used(m_Entries.size(), false);
    ForEachGroup("ProcessEntries", [&](int first, int end) {
        if (!IsGroupFound(first, end))
            return;
        for (int k = first; k < end; ++k) {
            m_Entries[static_cast<std::size_t>(k)]->Apply();
            // With the mark cleared, used alone remembers which entries belonged to a complete
            // group.
            m_Entries[static_cast<std::size_t>(k)]->found = false;
            used[static_cast<std::size_t>(k)] = true;
        }
    });

    const auto sameKeyword = [](const CParseEntry& a, const CParseEntry& b) {
        return std::strcmp(a.Keyword(), b.Keyword()) == 0;
    };
    // A word that a complete group used is not handed back through an
    // incomplete one.
    for (auto& entry : m_Entries) {
        if (!entry->found)
            continue;
        bool usedElsewhere = false;
        for (std::size_t k = 0; k < m_Entries.size(); ++k)
            if (used[k] && sameKeyword(*entry, *m_Entries[k]))
                usedElsewhere = true;
        if (!usedElsewhere)
            continue;
        // Clears all entries of this keyword at once, the current one included, so the outer loop
        // passes over the later ones.
        for (auto& other : m_Entries)
            if (sameKeyword(*entry, *other))
                other->found = false;
    }
    // Each leftover word is handed back once.
    for (std::size_t k = 0; k < m_Entries.size(); ++k) {
        if (!m_Entries[k]->found)
            continue;
        // The entry registered first keeps its mark: of equal words found at 2, 5 and 9, only 2
        // remains.
        for (std::size_t later = k + 1; later < m_Entries.size(); ++later)
            if (m_Entries[later]->found && sameKeyword(*m_Entries[k], *m_Entries[later]))
                m_Entries[later]->found = false;
    }
}

// The line is not emptied first, so the caller has to set it up. Called before ProcessEntries,
// this would also give the words of complete groups.
void CParseData::GetFoundKeywords(char* line, std::size_t capacity) const
{
    if (!line || capacity == 0)
        return;
    for (const auto& entry : m_Entries) {
        if (!entry->found)
            continue;
        // A word without room is reported and left out, and the loop goes on, so a shorter one
        // after it may still fit.
        if (!AppendWord(line, capacity, entry->Text()))
            qWarning("CParseData::GetFoundKeywords - no room for <%s>", entry->Text());
    }
}

// Without all, only the entries marked at the moment are printed, which after ProcessEntries means
// the leftover words.
void CParseData::PrintEntries(bool all) const
{
    if (m_Name.isEmpty())
        qWarning("CParseData::PrintEntries()");
    else
        qWarning("CParseData::PrintEntries() for <%s>", qPrintable(m_Name));
    for (const auto& entry : m_Entries)
        if (all || entry->found)
            entry->Print();
}
