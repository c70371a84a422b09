/*
 * Turns a basis-set choice, held as positions in keyword tables, into the keyword text of a
 * calculation route and reads such words back. KeywordText joins the table texts that suit the
 * chosen base, while ParseKeyword strips the extras off a word, looks up what is left and then
 * brings overlapping fields into agreement. A custom basis skips the tables: its text is written
 * as it stands. ParseKeyword does not call Reset, so earlier choices stay unless the word replaces
 * them.
 */
#include "dialogs/setup/basisdata.h"

#include "utils/core/persistentdata.h"
#include "utils/text/parsedata.h"

namespace {

// A position here is the stored number, which also goes to the settings store and selects the item
// in CBasisWidget's combo, so an entry inserted in between would change the meaning of saved
// values. The 15 texts take 0 to 14, leaving 15 for CustomBase.
const char* const BaseSetTexts[] = { "sto-3g",  "3-21g",   "6-31g", "6-311g",  "cc-pvdz", "cc-pvtz", "cc-pvqz", "lanl2dz",
                                     "lanl2mb", "sdd",     "dgdzvp", "dgdzvp2", "dgtzvp",  "gen",     "genecp" };
const char* const BasisAugmentTexts[] = { "", "aug-" };
const char* const StarTexts[] = { "", "*", "**" };
const char* const DiffuseTexts[] = { "", "+", "++" };
const char* const HeavyPolarizationTexts[] = { "", "(d)", "(2d)", "(3d)", "(df)", "(2df)", "(3df)" };
const char* const LightPolarizationTexts[] = { "", "(p)", "(2p)", "(3p)", "(pd)", "(2pd)", "(3pd)" };
const char* const FittingSetTexts[] = { "", "fit", "auto", "def2sv", "def2tzv", "qzv", "dga1", "dga2", "asv", "atz" };

const CKeywordTable BaseSetKeywords(BaseSetTexts);
const CKeywordTable BasisAugmentKeywords(BasisAugmentTexts);
const CKeywordTable StarKeywords(StarTexts);
const CKeywordTable DiffuseKeywords(DiffuseTexts);
const CKeywordTable HeavyPolarizationKeywords(HeavyPolarizationTexts);
const CKeywordTable LightPolarizationKeywords(LightPolarizationTexts);
const CKeywordTable FittingSetKeywords(FittingSetTexts);

const QString NoBasisText = QStringLiteral("{No Basis}");

QString TableText(const CKeywordTable& table, int key)
{
    return QString::fromLatin1(table.Text(key));
}

// The largest key whose text equals word exactly; -1 for none.
int FindLastMatch(const QString& word, const CKeywordTable& table)
{
    // The tables of optional parts start with an empty text, so an empty word would otherwise
    // match key 0 and count as found.
    if (word.isEmpty())
        return -1;
    for (int key = table.Count() - 1; key >= 0; --key) {
        if (word == TableText(table, key))
            return key;
    }
    return -1;
}

} // namespace

CBasisData::CBasisData(QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
    Reset();
}

// The copy has no parent and no object name; only the basis values are taken over.
CBasisData::CBasisData(const CBasisData& other)
    : QObject(nullptr)
{
    CopyFrom(other);
}

CBasisData& CBasisData::operator=(const CBasisData& other)
{
    CopyFrom(other);
    return *this;
}

const CBasisData& CBasisData::Defaults()
{
    static const CBasisData defaults = [] {
        CBasisData basis;
        basis.SetDefaultBasis();
        return basis;
    }();
    return defaults;
}

void CBasisData::Reset()
{
    m_augment = 0;
    m_baseSet = UnsetBase;
    m_star = 0;
    m_diffuse = 0;
    m_heavyPolarization = 0;
    m_lightPolarization = 0;
    m_fittingSet = 0;
    m_customBasis = NoBasisText;
}

void CBasisData::SetNoBasis()
{
    Reset();
    m_baseSet = CustomBase;
}

void CBasisData::SetDefaultBasis()
{
    Reset();
    m_baseSet = 1;
}

void CBasisData::CopyFrom(const CBasisData& other)
{
    if (this == &other)
        return;
    m_augment = other.m_augment;
    m_baseSet = other.m_baseSet;
    m_star = other.m_star;
    m_diffuse = other.m_diffuse;
    m_heavyPolarization = other.m_heavyPolarization;
    m_lightPolarization = other.m_lightPolarization;
    m_customBasis = other.m_customBasis;
    m_fittingSet = other.m_fittingSet;
}

bool CBasisData::IsEqual(const CBasisData& other) const
{
    return m_augment == other.m_augment && m_baseSet == other.m_baseSet && m_star == other.m_star
           && m_diffuse == other.m_diffuse && m_heavyPolarization == other.m_heavyPolarization
           && m_lightPolarization == other.m_lightPolarization && m_customBasis == other.m_customBasis
           && m_fittingSet == other.m_fittingSet;
}

bool CBasisData::IsSet() const
{
    return m_baseSet != UnsetBase && !(m_baseSet == CustomBase && m_customBasis.isEmpty());
}

bool CBasisData::IsUnset() const
{
    // Not the opposite of IsSet: after SetNoBasis the base is 15 and the text "{No Basis}", so
    // both return true.
    return m_baseSet == UnsetBase
           || (m_baseSet == CustomBase && (m_customBasis.isEmpty() || m_customBasis == NoBasisText));
}

void CBasisData::SetCustomBasis(const QString& text)
{
    m_baseSet = CustomBase;
    m_customBasis = text;
}

void CBasisData::SetFittingSet(int value)
{
    // The cast turns a negative value into a huge one, -1 into 4294967295, so one comparison
    // rejects both ends of the range.
    if (unsigned(value) <= 9u)
        m_fittingSet = value;
}

QString CBasisData::KeywordText() const
{
    if (m_baseSet == CustomBase)
        return m_customBasis;
    QString text = TableText(BaseSetKeywords, m_baseSet);
    if (m_baseSet >= 4 && m_baseSet <= 6)
        text.prepend(TableText(BasisAugmentKeywords, m_augment));
    if (m_baseSet == 0 || m_baseSet == 1)
        text += TableText(StarKeywords, m_star);
    // The plus signs go in front of the g: "6-311g" with diffuse 2 becomes "6-311++g".
    if (m_baseSet >= 1 && m_baseSet <= 3) {
        const int g = text.indexOf(QLatin1Char('g'));
        text.insert(g < 0 ? text.size() : g, TableText(DiffuseKeywords, m_diffuse));
    }
    if (m_baseSet == 2 || m_baseSet == 3) {
        text += TableText(HeavyPolarizationKeywords, m_heavyPolarization);
        text += TableText(LightPolarizationKeywords, m_lightPolarization);
        // Two brackets leave ")(" in the text, which becomes a comma: heavy 5 and light 2 give
        // "(2df)(2p)", then "(2df,2p)". A single bracket has nothing to join.
        const int join = text.indexOf(QLatin1String(")("));
        if (join >= 0)
            text.replace(join, 2, QLatin1String(","));
    }
    return text;
}

QString CBasisData::FittingSetText() const
{
    return TableText(FittingSetKeywords, m_fittingSet);
}

bool CBasisData::MatchCustomBasis(const QString& word)
{
    if (word.isNull())
        return false;
    const QStringList list = GlobalPersistentData()->GetCustomBasis(false);
    for (const QString& entry : list) {
        if (entry.size() == word.size() && entry.compare(word, Qt::CaseInsensitive) == 0) {
            m_customBasis = entry;
            m_baseSet = CustomBase;
            return true;
        }
    }
    return false;
}

bool CBasisData::ParseKeyword(const QString& word)
{
    // The custom list goes first and ignores case, so an entry spelled like a standard base wins
    // over it. The tables are lower case and matched exactly, so the steps below rely on a
    // lower-case word.
    if (MatchCustomBasis(word))
        return true;
    QString text = word;
    if (text.contains(QLatin1String("aug-"))) {
        m_augment = 1;
        text.remove(text.indexOf(QLatin1String("aug-")), 4);
    }
    if (text.contains(QLatin1String("**")))
        m_star = 2;
    else if (text.contains(QLatin1Char('*')))
        m_star = 1;
    text.remove(QLatin1Char('*'));
    if (text.contains(QLatin1String("++")))
        m_diffuse = 2;
    else if (text.contains(QLatin1Char('+')))
        m_diffuse = 1;
    text.remove(QLatin1Char('+'));
    const int open = text.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const QString polarization = text.mid(open);
        // The whole bracket must equal one table entry: "(2d)" gives heavy 2 and leaves light
        // alone, "(p)" gives light 1 and leaves heavy alone.
        const int heavy = FindLastMatch(polarization, HeavyPolarizationKeywords);
        if (heavy >= 0)
            m_heavyPolarization = heavy;
        const int light = FindLastMatch(polarization, LightPolarizationKeywords);
        if (light >= 0)
            m_lightPolarization = light;
        text.truncate(open);
    }
    bool recognised = false;
    const int base = FindLastMatch(text, BaseSetKeywords);
    if (base >= 0) {
        m_baseSet = base;
        recognised = true;
    }
    const int fitting = FindLastMatch(text, FittingSetKeywords);
    if (fitting >= 0) {
        m_fittingSet = fitting;
        recognised = true;
    }

    // Stars and brackets can say the same thing, so each is derived from the other, stars first.
    // "6-31g**" gives star 2, heavy 1 and light 1, and KeywordText then writes "6-31g(d,p)".
    if (m_star == 2) {
        m_heavyPolarization = 1;
        m_lightPolarization = 1;
    } else if (m_heavyPolarization == 1 && m_lightPolarization == 1) {
        m_star = 2;
    }
    if (m_star == 1) {
        m_heavyPolarization = 1;
        m_lightPolarization = 0;
    } else if (m_heavyPolarization == 1 && m_lightPolarization == 0) {
        m_star = 1;
    }
    // These two are tied likewise. KeywordText uses the augmentation for bases 4 to 6 and the
    // diffuse choice for 1 to 3, so the one that does not apply stays out of the text.
    if (m_augment == 1)
        m_diffuse = 2;
    else if (m_diffuse == 2)
        m_augment = 1;

    if (m_baseSet == UnsetBase)
        SetCustomBasis(NoBasisText);
    return recognised;
}
