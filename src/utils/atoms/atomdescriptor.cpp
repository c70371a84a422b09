/*
 * Makes, classifies and tests the one-line texts that describe atoms, such as a tag, an element or
 * an ONIOM layer. The group class lists the texts to offer for a molecule and the texts that hold
 * for one atom; an atom matches a text when its own list contains it. Tag lists are the exception:
 * they are read into sorted spans and searched. A descriptor object stores a text with its kind
 * and keeps the spans read, so testing many atoms parses the list once. Both sides use the same
 * constants, because matching compares whole texts.
 */
#include "utils/atoms/atomdescriptor.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/textlist.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The two spaces after the colon are part of the text: they count when texts are compared or a tag
// list prefix is looked for, but not when the group is found from the part before the colon.
const QString TagPrefix = QStringLiteral("Tag:  ");
const QString TagListPrefix = QStringLiteral("Tag List:  ");
const QString ElementPrefix = QStringLiteral("Element:  ");

// The layer texts by layer number (0 low, 1 medium, 2 high).
const char* const LayerTexts[3] = { "ONIOM:  Low Layer", "ONIOM:  Medium Layer", "ONIOM:  High Layer" };
const char* const HighMediumBoundary = "ONIOM:  High / Medium Layer Boundary";
const char* const HighLowBoundary = "ONIOM:  High / Low Layer Boundary";
const char* const MediumLowBoundary = "ONIOM:  Medium / Low Layer Boundary";
const char* const ModelAndLink = "ONIOM:  Have Model and Link";

// Per force field 0 UFF, 1 Dreiding, 2 AMBER.
const char* const UndefinedTypeTexts[3] = { "UFF:  Undefined Atom Type", "Dreiding:  Undefined Atom Type",
                                            "AMBER:  Undefined Atom Type" };
const char* const UndefinedChargeText = "MM:  Undefined Atomic Charge";

// The two lists are parallel: a name and its id share one position.
struct GroupLists
{
    bool built = false;
    QStringList names;
    QList<int> ids;
};

GroupLists& Storage()
{
    static GroupLists lists;
    return lists;
}

// Fills the lists on first use. BuildLists has to take Storage() directly, since calling this
// function while built is still false would recurse without end.
const GroupLists& Lists()
{
    if (!Storage().built)
        CAtomDescriptorGroup::BuildLists();
    return Storage();
}

// A tag list as spans, never expanded (a typed "1-2000000000" must not
// become a list), sorted and merged so that a tag is found by halving.
bool ReadTagSpans(const QString& list, std::vector<std::pair<int, int>>& spans)
{
    // After a failed read the spans are neither sorted nor merged, so the caller must not search
    // them.
    if (!ReadIntListSpans(list, ListSeparators, spans))
        return false;
    std::sort(spans.begin(), spans.end());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // Joins spans that overlap or touch: 4-6, 1-3 and 9 are sorted and become 1-6 and 9. The
        // sum is done in long long because a span may end at the largest int, where adding 1 would
        // overflow.
        if (kept > 0 && static_cast<long long>(spans[i].first) <= static_cast<long long>(spans[kept - 1].second) + 1)
            spans[kept - 1].second = std::max(spans[kept - 1].second, spans[i].second);
        else
            spans[kept++] = spans[i];
    }
    spans.resize(kept);
    return true;
}

// Needs spans that are sorted and disjoint, as ReadTagSpans leaves them. With 1-3 and 5-8, tag 4
// finds 5-8 as the first later span and steps back to 1-3, which ends before 4, so the result is
// false.
bool TagInSpans(int tag, const std::vector<std::pair<int, int>>& spans)
{
    // The first span that starts after the tag; the one before it may hold it.
    const auto after = std::upper_bound(spans.begin(), spans.end(), tag,
                                        [](int value, const std::pair<int, int>& span) { return value < span.first; });
    return after != spans.begin() && tag <= std::prev(after)->second;
}

// A count above 0 also proves that the molecule and its atom list exist; DescriptorTexts relies on
// this before it asks for the element symbols.
int AtomCount(const CMolecule* molecule)
{
    const CAtomList* list = molecule ? molecule->GetAtomList() : nullptr;
    return list ? list->Count() : 0;
}

} // namespace

CAtomDescriptorGroup::CAtomDescriptorGroup()
{
    Lists();
}

void CAtomDescriptorGroup::BuildLists()
{
    GroupLists& lists = Storage();
    lists.names = QStringList{ QStringLiteral("Tags"), QStringLiteral("Tag List"), QStringLiteral("Elements"),
                               QStringLiteral("ONIOM"), QStringLiteral("MM"), QString() };
    lists.ids = QList<int>{ Tags, TagList, Elements, ONIOM, MM, NoGroup };
    lists.built = true;
}

const QStringList& CAtomDescriptorGroup::GroupNames()
{
    return Lists().names;
}

const QList<int>& CAtomDescriptorGroup::GroupIDs()
{
    return Lists().ids;
}

QString CAtomDescriptorGroup::GroupName(int id)
{
    const GroupLists& lists = Lists();
    const int position = lists.ids.indexOf(id);
    // An unknown id uses NoGroup as a position; value() returns an empty string for a position
    // outside the list.
    return lists.names.value(position < 0 ? NoGroup : position);
}

int CAtomDescriptorGroup::GroupIDFromName(const QString& name)
{
    const GroupLists& lists = Lists();
    const int position = lists.names.indexOf(name);
    return position < 0 ? NoGroup : lists.ids.value(position, NoGroup);
}

// Only the part before the first colon decides, compared exactly after trimming the ends of the
// whole text. The prefixes are singular where the group names are plural, and three force field
// names lead to MM as well: "UFF:  Undefined Atom Type" gives MM, "Tags: 3" gives NoGroup.
int CAtomDescriptorGroup::GroupIDFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    const int colon = trimmed.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return NoGroup;
    const QString prefix = trimmed.left(colon);
    if (prefix == QLatin1String("Tag"))
        return Tags;
    if (prefix == QLatin1String("Tag List"))
        return TagList;
    if (prefix == QLatin1String("Element"))
        return Elements;
    if (prefix == QLatin1String("ONIOM"))
        return ONIOM;
    if (prefix == QLatin1String("UFF") || prefix == QLatin1String("Dreiding") || prefix == QLatin1String("AMBER")
        || prefix == QLatin1String("MM"))
        return MM;
    return NoGroup;
}

QString CAtomDescriptorGroup::GroupNameFromText(const QString& text)
{
    return GroupName(GroupIDFromText(text));
}

// Offers the texts to choose from. Tags, the tag list and elements depend on the molecule and are
// empty without atoms; the ONIOM and MM texts are fixed and come even for a null molecule. Tags
// are taken to run from 1 to the atom count.
QStringList CAtomDescriptorGroup::DescriptorTexts(int id, const CMolecule* molecule)
{
    QStringList texts;
    const int count = AtomCount(molecule);
    switch (id) {
    case Tags:
        texts.reserve(count);
        for (int tag = 1; tag <= count; ++tag)
            texts.append(TagPrefix + QString::number(tag));
        break;
    case TagList:
        if (count > 0) {
            const QString all = count == 1 ? QStringLiteral("1") : QStringLiteral("1-") + QString::number(count);
            texts.append(TagListPrefix + all);
        }
        break;
    case Elements:
        if (count > 0) {
            QStringList symbols;
            molecule->GetAtomList()->GetElementSymbols(symbols);
            for (const QString& symbol : symbols)
                texts.append(ElementPrefix + symbol);
        }
        break;
    case ONIOM:
        for (const char* layer : { LayerTexts[2], LayerTexts[1], LayerTexts[0] })
            texts.append(QLatin1String(layer));
        for (const char* other : { HighMediumBoundary, HighLowBoundary, MediumLowBoundary, ModelAndLink })
            texts.append(QLatin1String(other));
        break;
    case MM:
        for (const char* type : UndefinedTypeTexts)
            texts.append(QLatin1String(type));
        texts.append(QLatin1String(UndefinedChargeText));
        break;
    default:
        break;
    }
    return texts;
}

// An atom may have several texts in one group, for example its layer and a layer boundary, or
// none, as when all its MM types and its charge are defined.
QStringList CAtomDescriptorGroup::DescriptorTextsOfAtom(int id, const CAtom* atom)
{
    QStringList texts;
    if (!atom)
        return texts;
    switch (id) {
    case Tags:
        texts.append(TagPrefix + QString::number(atom->Tag()));
        break;
    case TagList:
        texts.append(TagListText(QList<int>{ atom->Tag() }));
        break;
    case Elements:
        texts.append(ElementPrefix + QLatin1String(atom->GetSymbol()));
        break;
    case ONIOM: {
        // An atom without a record reads the default record: the high layer.
        const CONIOMData& oniom = atom->GetONIOMData();
        // Guards the array index; a layer number outside 0 .. 2 adds no layer text.
        if (oniom.m_Layer >= 0 && oniom.m_Layer <= 2)
            texts.append(QLatin1String(LayerTexts[oniom.m_Layer]));
        if (atom->IsONIOMBoundary(CONIOMData::High, CONIOMData::Medium))
            texts.append(QLatin1String(HighMediumBoundary));
        if (atom->IsONIOMBoundary(CONIOMData::High, CONIOMData::Low))
            texts.append(QLatin1String(HighLowBoundary));
        if (atom->IsONIOMBoundary(CONIOMData::Medium, CONIOMData::Low))
            texts.append(QLatin1String(MediumLowBoundary));
        if (oniom.m_LinkElement > 0 && oniom.m_LinkPartner)
            texts.append(QLatin1String(ModelAndLink));
        break;
    }
    case MM:
        for (int field = 0; field < 3; ++field)
            if (atom->GetMMType(field) == 0)
                texts.append(QLatin1String(UndefinedTypeTexts[field]));
        // HUGE_VAL is a stored marker and not a computed charge, so the exact comparison is
        // reliable.
        if (atom->GetMMCharge() == HUGE_VAL)
            texts.append(QLatin1String(UndefinedChargeText));
        break;
    default:
        break;
    }
    return texts;
}

// A tag list needs its own path because the atom's text names just its own tag: for tag 5 it would
// never equal a list of 1-10, though 5 lies in it. The list is parsed anew on each call.
bool CAtomDescriptorGroup::Matches(int id, const CAtom* atom, const QString& text)
{
    if (!atom)
        return false;
    if (id == TagList) {
        if (!text.startsWith(TagListPrefix))
            return false;
        std::vector<std::pair<int, int>> spans;
        return ReadTagSpans(text.mid(TagListPrefix.size()), spans) && TagInSpans(atom->Tag(), spans);
    }
    return DescriptorTextsOfAtom(id, atom).contains(text, Qt::CaseSensitive);
}

QString CAtomDescriptorGroup::TagListText(const QList<int>& tags)
{
    return TagListPrefix + IntListToString(tags, CommaSeparator, true);
}

// Adding the prefix twice has no effect, so text with or without it may be passed.
QString CAtomDescriptorGroup::WithTagListPrefix(const QString& text)
{
    return text.startsWith(TagListPrefix) ? text : TagListPrefix + text;
}

void CAtomDescriptor::Reset()
{
    m_Text.clear();
    m_Kind = CAtomDescriptorGroup::NoGroup;
    ReadTagList();
}

// Without parseKind the former kind stays, even if the new text belongs to another group.
void CAtomDescriptor::SetText(const QString& text, bool parseKind)
{
    m_Text = text;
    if (parseKind)
        m_Kind = CAtomDescriptorGroup::GroupIDFromText(text);
    ReadTagList();
}

// Must run after each change of m_Text, or Matches would search the spans of the former text. The
// flag is false for other texts and for a list that cannot be read.
void CAtomDescriptor::ReadTagList()
{
    m_TagSpans.clear();
    m_TagListRead = m_Text.startsWith(TagListPrefix) && ReadTagSpans(m_Text.mid(TagListPrefix.size()), m_TagSpans);
}

// The flag is tested before the spans, which are usable only after a successful read. A kind
// outside the five groups has no texts and matches no atom.
bool CAtomDescriptor::Matches(const CAtom* atom) const
{
    if (!atom)
        return false;
    if (m_Kind == CAtomDescriptorGroup::TagList)
        return m_TagListRead && TagInSpans(atom->Tag(), m_TagSpans);
    return CAtomDescriptorGroup::Matches(m_Kind, atom, m_Text);
}
