/*
 * Matches the words of a keyword line against registered keywords, holds the value each keyword
 * stands for, and copies it into the owner's variable as a separate step. A value entry takes its
 * keyword apart once, in its constructor; a successful Match then reads the value, rebuilds the
 * text for writing back and sets the found mark, and Apply stores the value through the target
 * pointer. Apply does not look at the mark, so the caller decides when a value counts. No code
 * here clears the mark or deletes a target: targets belong to the owner and must still exist when
 * Apply runs.
 */
#include "utils/text/parseentry.h"

#include "utils/text/stringutil.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace {

const char* TrueFalse(bool value)
{
    return value ? "true" : "false";
}

// The debug listing shows where a value goes as a plain number.
int AddressNumber(const void* target)
{
    // Where pointers are wider than int the cast keeps only the low bits, so the number can be
    // negative and serves for telling targets apart, not as an address.
    return static_cast<int>(reinterpret_cast<quintptr>(target));
}

} // namespace

// ---- CParseEntry ----

CParseEntry::CParseEntry(const char* keyword)
    : m_Keyword(keyword ? keyword : "")
{
}

CParseEntry::~CParseEntry() = default;

// Walks the keyword once, collecting text into before until the field is met and into after from
// then on. For conversion 'd', "n=%d%%" gives before "n=" and after "%".
CParseEntry::Field CParseEntry::SplitAtField(char conversion) const
{
    Field field;
    bool seen = false;
    bool usable = true;
    for (std::size_t i = 0; i < m_Keyword.size(); ++i) {
        std::string& part = seen ? field.after : field.before;
        const char c = m_Keyword[i];
        if (c != '%') {
            part += c;
            continue;
        }
        const char next = i + 1 < m_Keyword.size() ? m_Keyword[i + 1] : '\0';
        // Steps over the character behind the percent sign too, so it is not copied as text. For a
        // percent sign at the very end, next is '\0', which makes the keyword unusable.
        ++i;
        if (next == '%')
            part += '%';
        else if (next == conversion && !seen)
            seen = true;
        else
            usable = false;
    }
    field.valid = seen && usable;
    if (!field.valid)
        qWarning("CParseEntry - keyword <%s> has no single usable %%%c field", m_Keyword.c_str(),
                 conversion);
    return field;
}

// A word shorter than the literal differs at its terminating NUL, so the result cannot point past
// the end of word. An empty literal fits every word and gives back word itself. The result points
// into word and lives no longer than it.
const char* CParseEntry::AfterLiteral(const char* word, const std::string& literal)
{
    return std::strncmp(word, literal.c_str(), literal.size()) == 0 ? word + literal.size() : nullptr;
}

// ---- CParseBoolEntry ----

CParseBoolEntry::CParseBoolEntry(const char* keyword, bool* target, bool value)
    : CParseEntry(keyword), m_Target(target), m_Value(value)
{
}

void CParseBoolEntry::Apply()
{
    if (m_Target)
        *m_Target = m_Value;
}

bool CParseBoolEntry::Match(const char* word, char)
{
    // A mismatch returns without touching found, so a mark set by an earlier word stays.
    if (m_Keyword != word)
        return false;
    found = true;
    return true;
}

const char* CParseBoolEntry::Text() const
{
    return Keyword();
}

void CParseBoolEntry::Print() const
{
    qWarning("Found = %5s, n = %3d, last = %3d, %-12s %-12s %-12d %s", TrueFalse(found), first, end, "Bool",
             TrueFalse(m_Value), AddressNumber(m_Target), Keyword());
}

// ---- CParseIntEntry ----

CParseIntEntry::CParseIntEntry(const char* keyword, int* target, int value)
    : CParseEntry(keyword), m_Target(target), m_Value(value)
{
}

void CParseIntEntry::Apply()
{
    if (m_Target)
        *m_Target = m_Value;
}

bool CParseIntEntry::Match(const char* word, char)
{
    if (m_Keyword != word)
        return false;
    found = true;
    return true;
}

const char* CParseIntEntry::Text() const
{
    return Keyword();
}

void CParseIntEntry::Print() const
{
    qWarning("Found = %5s, n = %3d, last = %3d, %-12s %-12d %-12d %s", TrueFalse(found), first, end, "Int", m_Value,
             AddressNumber(m_Target), Keyword());
}

// ---- CParseReadIntEntry ----

CParseReadIntEntry::CParseReadIntEntry(const char* keyword, int* target)
    : CParseEntry(keyword), m_Target(target), m_Field(SplitAtField('d'))
{
    // Gives Text() a rendering before any word has matched, "n=0" for "n=%d". Called from the
    // constructor, this runs this class's SetValue even if a derived class overrides it.
    SetValue(0);
}

void CParseReadIntEntry::Apply()
{
    if (m_Target)
        *m_Target = m_Value;
}

bool CParseReadIntEntry::Match(const char* word, char)
{
    const char* rest = m_Field.valid ? AfterLiteral(word, m_Field.before) : nullptr;
    // Scanning into a local keeps the value and text of an earlier match intact when this word
    // fails.
    int value = 0;
    if (!rest || !ScanInt(rest, &value))
        return false;
    SetValue(value);
    found = true;
    return true;
}

// The pointer refers to m_Text, so it must not be kept across a later SetValue, which a successful
// Match also calls.
const char* CParseReadIntEntry::Text() const
{
    return m_Text.c_str();
}

void CParseReadIntEntry::Print() const
{
    qWarning("Found = %5s, n = %3d, last = %3d, %-12s %-12d %-12d %s", TrueFalse(found), first, end, "Read Int",
             m_Value, AddressNumber(m_Target), Keyword());
}

void CParseReadIntEntry::SetValue(int value)
{
    m_Value = value;
    m_Text = m_Field.valid ? m_Field.before + std::to_string(value) + m_Field.after : m_Keyword;
}

// ---- CParseReadDoubleEntry ----

CParseReadDoubleEntry::CParseReadDoubleEntry(const char* keyword, double* target)
    : CParseEntry(keyword), m_Target(target), m_Field(SplitAtField('g'))
{
    SetValue(0);
}

void CParseReadDoubleEntry::Apply()
{
    if (m_Target)
        *m_Target = m_Value;
}

bool CParseReadDoubleEntry::Match(const char* word, char)
{
    const char* rest = m_Field.valid ? AfterLiteral(word, m_Field.before) : nullptr;
    double value = 0;
    if (!rest || !ScanDouble(rest, &value))
        return false;
    SetValue(value);
    found = true;
    return true;
}

const char* CParseReadDoubleEntry::Text() const
{
    return m_Text.c_str();
}

void CParseReadDoubleEntry::Print() const
{
    qWarning("Found = %5s, n = %3d, last = %3d, %-12s %-12lf %-12d %s", TrueFalse(found), first, end, "Read Double",
             m_Value, AddressNumber(m_Target), Keyword());
}

// Only the text is rounded: 0.123456789 is rendered as 0.123457, while Apply stores the value as
// it was read.
void CParseReadDoubleEntry::SetValue(double value)
{
    m_Value = value;
    // Six significant digits, shortest form: what "%g" writes, in the C
    // locale whatever the user's language.
    m_Text = m_Field.valid ? m_Field.before + QByteArray::number(value, 'g', 6).toStdString() + m_Field.after
                           : m_Keyword;
}

// ---- CParseReadQStrEntry ----

CParseReadQStrEntry::CParseReadQStrEntry(const char* keyword, QString* target)
    : CParseEntry(keyword), m_Target(target), m_Field(SplitAtField('s'))
{
    Render();
}

void CParseReadQStrEntry::Apply()
{
    if (m_Target)
        *m_Target = m_Value;
}

bool CParseReadQStrEntry::Match(const char* word, char quote)
{
    if (!m_Field.valid)
        return false;
    // Works on a copy, so m_Field keeps its quote characters for Render. With quote ' and keyword
    // f='%s', the prefix becomes f= and the word f='abc' leaves 'abc', stored as abc; Text() then
    // gives f='abc' again. A zero quote removes nothing.
    std::string prefix = m_Field.before;
    if (quote)
        prefix.erase(std::remove(prefix.begin(), prefix.end(), quote), prefix.end());
    const char* after = AfterLiteral(word, prefix);
    if (!after)
        return false;
    // The rest of the word after the prefix, quote characters left out.
    std::string rest = after;
    if (quote)
        rest.erase(std::remove(rest.begin(), rest.end(), quote), rest.end());
    // Latin-1 maps each byte to one character, and Render converts back the same way, so bytes
    // outside ASCII come through unchanged. An empty rest is accepted as an empty value.
    m_Value = QString::fromLatin1(rest.c_str(), static_cast<int>(rest.size()));
    Render();
    found = true;
    return true;
}

const char* CParseReadQStrEntry::Text() const
{
    return m_Text.c_str();
}

void CParseReadQStrEntry::Print() const
{
    qWarning("Found = %5s, n = %3d, last = %3d, %-12s %-12s %-12d %s", TrueFalse(found), first, end, "Read String",
             m_Value.toLatin1().constData(), AddressNumber(m_Target), Keyword());
}

void CParseReadQStrEntry::Render()
{
    m_Text = m_Field.valid ? m_Field.before + m_Value.toLatin1().toStdString() + m_Field.after : m_Keyword;
}
