// The CI settings as words of the second engine's keyword line and as the
// "$$ reclas" block of its input's extra data.

#include "dialogs/setup/cidata.h"

#include "dialogs/setup/keywordline.h"
#include "dialogs/setup/orlexkeywordtables.h"
#include "utils/text/stringutil.h"
#include "utils/text/textlist.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

// Qualified through a short alias, not pulled into the file's scope: the
// library compiles several files to a unit.
namespace K = OrlexKeywords;

namespace {

// Goes on a line of its own in front of the numbers, and only when ReclasText is asked for it.
const QString ReclasHeader = QStringLiteral("$$ reclas - ci permutation of mos");

// Keyword lines are read in buffers of this size, with this quote character.
constexpr std::size_t CIKeywordLineSize = 512;
constexpr char CIKeywordQuote = '\'';

// Half of n with an odd one counted in, so n / 2 and this value together make n: 3 gives 1 and 2,
// 4 gives 2 and 2. Written without n + 1, which would overflow for the largest int.
int CIKeywordsHalfUp(int n)
{
    return n / 2 + n % 2;
}

} // namespace

// Starts from the level word, joins the MO choice to it without a blank so that both form one
// word, then adds each further setting as a word of its own. Settings at their default add
// nothing. Where the level word is cleared, the first appended word still brings its blank, so the
// result can begin with one.
QString CCIData::KeywordText() const
{
    QByteArray text = LevelWord(m_Level).toLatin1();
    const int closed = NumClosedShellMOs();
    const int open = NumOpenMOs();
    // The CI-active MOs being exactly the open-shell ones, the engine's own
    // open-shell treatment defines the CI: no level word at all.
    const bool rangeIsOpenShell = open > 0 && m_RangeLower == closed + 1 && m_RangeUpper == closed + open;
    // Filled in advance for both list types that use it. With 5 closed-shell and 2 open MOs, a
    // range of 6 to 7 is the open-shell case above and this text stays unused.
    const QByteArray range
        = K::Fill(K::CIFormat("ci_range"), { K::Number(m_RangeLower), K::Number(m_RangeUpper) });
    if (m_MOListType == 0) {
        // One open MO with a bracket of one is the bracket form of the same open-shell case, so no
        // level word is written here either.
        if (open == 1 && m_Bracket == 1)
            text.clear();
        else
            text += K::Fill(K::CIFormat("ci_bracket"), { K::Number(m_Bracket) });
    } else if (m_MOListType == 1) {
        if (rangeIsOpenShell)
            text.clear();
        else
            text += range;
    } else if (m_MOListType == 2) {
        // A valid reclas range keeps the level word and the range even when the range covers just
        // the open-shell MOs, because the permutation is written as an addition to them.
        const bool reclas = IsValidReclas(m_ReclasFirst, m_ReclasLast);
        if (rangeIsOpenShell && !reclas) {
            text.clear();
        } else {
            text += range;
            if (reclas)
                text += ' '
                    + K::Fill(
                        K::CIFormat("ci_reclas"), { K::Number(m_ReclasFirst), K::Number(m_ReclasLast) });
        }
    }
    const auto append = [&text](const QByteArray& word) { text += ' ' + word; };
    if (m_ChargeAndDipole)
        append(K::CIFormat("ci_cidip"));
    if (m_DynamicPolarizability)
        append(K::CIFormat("ci_dynpol"));
    if (m_ESR)
        append(K::CIFormat("ci_esr"));
    if (m_Root > 1)
        append(K::Fill(K::CIFormat("ci_root"), { K::Number(m_Root) }));
    if (m_NumEigenStates > 1)
        append(K::Fill(K::CIFormat("ci_cistate"), { K::Number(m_NumEigenStates) }));
    // 1200 is the count that goes unsaid. Zero or less is written as "all", which ParseKeywords
    // turns back into 0.
    if (m_MaxMicroStates != 1200)
        append(m_MaxMicroStates <= 0 ? QByteArray("cimax=all")
                                     : K::Fill(K::CIFormat("ci_cimax"), { K::Number(m_MaxMicroStates) }));
    // Needs both counts above zero, while the scfci word below needs only electrons and takes its
    // MO counts from fields of its own.
    if (m_OpenRHFMethod == 1 && m_NumOpenElectrons > 0 && m_NumOpenMOs > 0)
        append(K::Fill(K::CIFormat("ci_open"), { K::Number(m_NumOpenElectrons), K::Number(m_NumOpenMOs) }));
    if (m_OpenRHFMethod == 2 && m_NumOpenElectrons > 0)
        append(K::Fill(K::CIFormat("ci_scfci"),
            { K::Number(m_NumOpenElectrons), K::Number(m_SCFCINumOccMOs), K::Number(m_SCFCINumVirtMOs),
                K::Number(m_SCFCIOccupancyRatio) }));
    return QString::fromLatin1(text);
}

// Lists the MOs from m_ReclasFirst to m_ReclasLast so that the selected ones stand together around
// the Fermi level. Example: 5 closed-shell MOs, none open, first 3, last 8 and a selection of 3,
// 5, 6, 8 give 4, 3, 5, 6, 8, 7. Empty when there is no molecule, the list type is not 2, or the
// reclas range or selection is invalid.
QString CCIData::ReclasText(bool withHeader) const
{
    if (!m_Molecule || m_MOListType != 2 || m_SelectedMOs.isEmpty()
        || !IsValidReclas(m_ReclasFirst, m_ReclasLast) || !IsValidSelection(m_SelectedMOs))
        return QString();
    // A sorted copy: the binary search needs ascending numbers, and a const method leaves the
    // stored order alone.
    QList<int> selected = m_SelectedMOs;
    std::sort(selected.begin(), selected.end());
    const auto isSelected
        = [&selected](int mo) { return std::binary_search(selected.begin(), selected.end(), mo); };
    const int closed = NumClosedShellMOs();
    const int occupied = NumOccupiedMOs();
    QList<int> order;
    const auto run = [&](int from, int to, bool wantSelected) {
        for (int mo = from; mo <= to; ++mo) {
            if (isSelected(mo) == wantSelected)
                order.append(mo);
        }
    };
    // Below the Fermi level the unselected MOs go first and above it they go last, which pushes
    // them to the two ends. The open-shell MOs in between are listed whether selected or not.
    run(m_ReclasFirst, closed, false);
    run(m_ReclasFirst, closed, true);
    for (int mo = closed + 1; mo <= occupied; ++mo)
        order.append(mo);
    run(occupied + 1, m_ReclasLast, true);
    run(occupied + 1, m_ReclasLast, false);
    QString text = IntListToString(order, CommaSeparator, false);
    WrapText(text, 75);
    return withHeader ? ReclasHeader + QLatin1Char('\n') + text : text;
}

// The way back from ReclasText: the selection is the stretch from where m_ReclasFirst stands to
// where m_ReclasLast stands. In 4, 3, 5, 6, 8, 7 with 3 and 8 as limits that is 3, 5, 6, 8, which
// fits a range of four MOs such as 4 to 7. The range and the reclas limits must be set before the
// call. The early refusals keep the old selection, the last one clears it.
bool CCIData::SetReclasList(const QList<int>& numbers)
{
    if (numbers.isEmpty() || !IsValidRange(m_RangeLower, m_RangeUpper)
        || !IsValidReclas(m_ReclasFirst, m_ReclasLast))
        return false;
    // Both limits must be the extremes of the list, which also guarantees that the two indexOf
    // calls below find them.
    const auto [smallest, largest] = std::minmax_element(numbers.begin(), numbers.end());
    if (*smallest != m_ReclasFirst || *largest != m_ReclasLast)
        return false;
    const int begin = int(numbers.indexOf(m_ReclasFirst));
    const int end = int(numbers.indexOf(m_ReclasLast));
    // The last may stand before the first: then the block holds no
    // selection this range can use.
    QList<int> selection = begin <= end ? numbers.mid(begin, end - begin + 1) : QList<int>();
    if (selection.size() == m_RangeUpper - m_RangeLower + 1 && IsValidSelection(selection)) {
        m_SelectedMOs = selection;
        return true;
    }
    m_SelectedMOs.clear();
    return false;
}

bool CCIData::ReadMOList(const QString& text, QList<int>& values) const
{
    // The count is capped too: repeated ranges could otherwise expand without limit.
    return ReadBoundedIntList(text, ListSeparators, m_Molecule ? NumMOs() : MaxMOsWithoutMolecule,
        MaxMOsWithoutMolecule, values);
}

// Ties each keyword to the member that receives its value. The entries are built once and keep the
// addresses of this object's members, so later parses write to the same places.
void CCIData::DefineParseEntries()
{
    CParseData& p = m_ParseData;
    if (p.IsBuilt())
        return;
    p.Reset(QStringLiteral("Orlex CI Data"), CIKeywordQuote);
    p.AddIntEntries(K::CILevel, &m_Level);
    p.AddReadIntEntries(K::CILevel, K::CIFormat("ci_bracket"), &m_Bracket);
    p.AddReadTwoIntEntries(K::CILevel, K::CIFormat("ci_range"), &m_RangeLower, &m_RangeUpper);
    p.AddBoolEntry(K::CIFormat("ci_cidip"), &m_ChargeAndDipole, true);
    p.AddBoolEntry(K::CIFormat("ci_dynpol"), &m_DynamicPolarizability, true);
    p.AddBoolEntry(K::CIFormat("ci_esr"), &m_ESR, true);
    p.AddReadIntEntry(K::CIFormat("ci_root"), &m_Root);
    p.AddReadIntEntry(K::CIFormat("ci_cistate"), &m_NumEigenStates);
    p.AddReadIntEntry(K::CIFormat("ci_cimax"), &m_MaxMicroStates);
    p.AddReadTwoIntEntry(K::CIFormat("ci_reclas"), &m_ReclasFirst, &m_ReclasLast);
    // This entry and the scfci one share m_NumOpenElectrons; which of the two methods applies is
    // recorded separately, in ParseKeywords.
    p.AddReadTwoIntEntry(K::CIFormat("ci_open"), &m_NumOpenElectrons, &m_NumOpenMOs);
    p.AddReadEntry_IIID(K::CIFormat("ci_scfci"), &m_NumOpenElectrons, &m_SCFCINumOccMOs, &m_SCFCINumVirtMOs,
        &m_SCFCIOccupancyRatio);
    p.SetBuilt(true);
}

// Takes the CI words out of line, stores their values and leaves the other words in line. All work
// is done on a lower-cased copy, so the words handed back come from that copy. Returns whether the
// line asks for a CI. Every call starts with Reset, so even a refused line drops the earlier
// settings.
bool CCIData::ParseKeywords(char* line, std::size_t capacity)
{
    Reset();
    if (!line || capacity == 0)
        return false;
    const std::size_t length = strnlen(line, capacity);
    // Not NUL-terminated within its buffer, or too long for the engine: not
    // read, so that no word of it is taken for a setting out of context.
    if (length >= capacity || length >= CIKeywordLineSize)
        return false;

    m_Level = 4; // no level word seen
    m_RangeLower = 0;
    m_RangeUpper = 0;
    DefineParseEntries();
    // The entries outlive a call, so marks from an earlier line have to go first.
    m_ParseData.UnmarkEntries();

    char buffer[CIKeywordLineSize];
    std::memcpy(buffer, line, length + 1);
    StrToLower(buffer);
    // "all" micro-states are read as the count 0.
    for (char* all = std::strstr(buffer, "cimax=all"); all; all = std::strstr(all, "cimax=all"))
        std::memcpy(all + 6, "0  ", 3);
    // A line that cannot be split is left as the caller gave it; the level goes back from the
    // marker 4 to a real one.
    if (!IsBlank(buffer) && SplitKeywords(buffer, sizeof buffer, CIKeywordQuote) == 0) {
        m_Level = 3;
        return false;
    }

    char word[CIKeywordLineSize];
    char* position = buffer;
    for (;;) {
        char* start = SkipWhiteSpace(position);
        char* next = GetNextToken(start, word, sizeof word, CIKeywordQuote);
        if (!next)
            break;
        position = next;
        TrimRight(word);
        if (!*word)
            continue;
        // The entries deliver only the numbers; the method follows from the word itself, and the
        // later word wins if both occur.
        if (std::strcmp(word, "open") == 0)
            m_OpenRHFMethod = 1;
        else if (std::strcmp(word, "scfci") == 0)
            m_OpenRHFMethod = 2;
        // A word of ours is blanked in place, and the gaps are squeezed out only after the loop,
        // so position stays valid.
        if (m_ParseData.MarkEntries(word))
            BlankFirstToken(start, CIKeywordQuote);
    }
    m_ParseData.ProcessEntries();

    SqueezeWhiteSpace(buffer, CIKeywordQuote);
    TrimRight(buffer);
    m_ParseData.GetFoundKeywords(buffer);
    if (!IsBlank(buffer))
        CombineKeywords(buffer, sizeof buffer, CIKeywordQuote);
    const std::size_t rest = std::strlen(buffer);
    if (rest < capacity) {
        std::memcpy(line, buffer, rest + 1);
    } else {
        // Emptied, as the line tools do on overflow, rather than cut.
        qWarning("CCIData::ParseKeywords - the remaining keywords do not fit the line");
        *line = '\0';
    }

    Normalize();
    // Normalize comes before this test because it works out the open-MO count for scfci, which
    // decides below whether open-shell words alone make a CI.
    if (m_Level != 4)
        return true;
    m_Level = 3;
    if (!m_Molecule || m_NumOpenMOs <= 0)
        return false;
    // Open-shell words alone: the CI runs over the open-shell MOs.
    m_MOListType = 1;
    m_RangeLower = NumClosedShellMOs() + 1;
    m_RangeUpper = NumOccupiedMOs();
    SetRangeLower(m_RangeLower, false);
    return true;
}

// Derives the list type from what is valid: range and reclas give 2, a range alone 1, anything
// else the bracket, 0. The fields of the types not chosen are reset to match. Returns the
// micro-states method.
int CCIData::Normalize()
{
    // First, so that the range below is checked against the open-shell MOs
    // the words asked for.
    if (m_OpenRHFMethod == 2)
        m_NumOpenMOs = m_SCFCINumOccMOs + m_SCFCINumVirtMOs;

    const bool rangeValid = IsValidRange(m_RangeLower, m_RangeUpper);
    if (rangeValid && IsValidReclas(m_ReclasFirst, m_ReclasLast)) {
        // A "$$ reclas" block that follows replaces this by the real
        // selection.
        m_MOListType = 2;
        m_Bracket = 2;
        SelectRange();
    } else if (rangeValid) {
        m_MOListType = 1;
        m_Bracket = 2;
        m_ReclasFirst = 0;
        m_ReclasLast = 0;
        SelectRange();
    } else {
        m_MOListType = 0;
        m_ReclasFirst = 0;
        m_ReclasLast = 0;
        if (IsValidBracket(m_Bracket)) {
            if (m_Molecule) {
                // Centres the bracket on the Fermi level, with the odd MO above it. With 10
                // occupied MOs a bracket of 4 gives 9 to 12, and one of 3 gives 10 to 12.
                const int occupied = NumOccupiedMOs();
                m_RangeLower = occupied - m_Bracket / 2 + 1;
                m_RangeUpper = occupied + CIKeywordsHalfUp(m_Bracket);
            } else {
                // Without a molecule there is no Fermi level to count from, so the range is 1 to 2
                // whatever the bracket.
                m_RangeLower = 1;
                m_RangeUpper = 2;
            }
        } else {
            m_Bracket = 2;
            m_RangeLower = 0;
            m_RangeUpper = 0;
            m_SelectedMOs.clear();
        }
    }

    // The values are 1 for all and 2 for a given count. At 1200 the method stays as it was.
    if (m_MaxMicroStates == 0)
        m_MaxMicroStatesMethod = 1;
    else if (m_MaxMicroStates != 1200)
        m_MaxMicroStatesMethod = 2;
    ApplyMicroStatesDefault();
    return m_MaxMicroStatesMethod;
}

bool CCIData::IsCIKeyword(const QString& word)
{
    // Compared as beginnings, so a word matches with its arguments attached. "open(" includes the
    // parenthesis to keep out longer words that merely start with "open".
    static const char* const prefixes[]
        = { "c.i.", "sc.i.", "sdc.i.", "sdtc.i.", "open(", "biradical", "excited", "scfci" };
    const QString text = word.trimmed().toLower();
    for (const char* prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// Empty parts are dropped, and a line without words gives false.
bool CCIData::HasCIKeyword(const QString& line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return std::any_of(words.begin(), words.end(), [](const QString& word) { return IsCIKeyword(word); });
}
