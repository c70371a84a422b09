#include "rbuilder/perception/mmtypes.h"

#include "utils/text/stringutil.h"

#include <QByteArray>
#include <cctype>
#include <cstring>
#include <vector>

CMMElementIndex UFFElementTable[MMElementIndexSize];
CMMElementIndex DreidingElementTable[MMElementIndexSize];

namespace {

// Names in the built-in tables are matched on at most this many characters.
constexpr int MatchedNameLength = 7;

std::vector<MMTypeEntry>& ExtraTypes(int forceField)
{
    static std::vector<MMTypeEntry> lists[3];
    return lists[forceField];
}

bool IsForceField(int forceField)
{
    return forceField >= UFFForceField && forceField <= AMBERForceField;
}

bool IsExtraTypeElement(int atomicNumber)
{
    return atomicNumber >= 1 && atomicNumber <= 109;
}

// The form a name is matched in: its first seven characters in lower case,
// without trailing blanks and control characters.
QByteArray MatchForm(const char* name)
{
    char text[MatchedNameLength + 1] = {};
    std::strncpy(text, name, MatchedNameLength);
    StrToLower(text);
    TrimRight(text);
    return QByteArray(text);
}

// Compares a matched form with a table name in lower case, without copying
// (lookups run once per atom of every file read).
bool SameName(const QByteArray& text, const char* tableName)
{
    const char* wanted = text.constData();
    for (; *wanted && *tableName; ++wanted, ++tableName) {
        if (*wanted != char(std::tolower(static_cast<unsigned char>(*tableName))))
            return false;
    }
    return *wanted == *tableName;
}

// Rows of a table that carries elements: row 0 ("?") always matches; another
// row only for its own element.
template <typename Row>
bool LookupElementTable(const Row* table, int size, const QByteArray& text, int atomicNumber, int& index)
{
    for (int row = 0; row < size; ++row) {
        if (!SameName(text, table[row].name))
            continue;
        if (row == 0 || table[row].atomicNumber == atomicNumber) {
            index = row;
            return true;
        }
        return false;
    }
    return false;
}

template <typename Row>
void BuildElementIndex(const Row* table, int size, CMMElementIndex* index)
{
    for (int z = 0; z < MMElementIndexSize; ++z)
        index[z] = { 0, 0 };
    int current = 0;
    bool open = false;
    for (int row = 0; row < size; ++row) {
        const int element = table[row].atomicNumber;
        if (element > current) {
            // A run of a new element starts; the rows of the old one are done.
            open = false;
            current = element;
        }
        if (element != current || current >= MMElementIndexSize)
            continue; // rows out of element order are found by name only
        if (!open) {
            index[current] = { row, 1 };
            open = true;
        } else {
            ++index[current].rowCount;
        }
    }
}

} // namespace

bool FindExtraMMType(int forceField, const char* name, int atomicNumber, int& index)
{
    index = 0;
    if (!IsForceField(forceField) || !name || !IsExtraTypeElement(atomicNumber))
        return false;
    const QString wanted = QString::fromLatin1(name);
    const std::vector<MMTypeEntry>& entries = ExtraTypes(forceField);
    for (size_t k = 0; k < entries.size(); ++k) {
        if (entries[k].name == wanted) {
            index = ExtraMMTypeBase + int(k);
            return true;
        }
    }
    return false;
}

bool LookupMMType(const char* name, int forceField, int atomicNumber, int& index)
{
    index = 0;
    if (!IsForceField(forceField))
        return false;
    if (!name)
        return true;
    const QByteArray text = MatchForm(name);
    if (text.isEmpty())
        return true;

    switch (forceField) {
    case UFFForceField:
        if (LookupElementTable(UFFTypeTable, UFFTypeCount, text, atomicNumber, index))
            return true;
        break;
    case DreidingForceField:
        if (LookupElementTable(DreidingTypeTable, DreidingTypeCount, text, atomicNumber, index))
            return true;
        break;
    case AMBERForceField:
        for (int row = 0; row < AMBERTypeCount; ++row) {
            if (SameName(text, AMBERTypeNames[row])) {
                index = row;
                return true;
            }
        }
        break;
    }
    return FindExtraMMType(forceField, name, atomicNumber, index);
}

QString MMTypeName(int index, int forceField)
{
    int size = 0;
    switch (forceField) {
    case UFFForceField:
        size = UFFTypeCount;
        break;
    case DreidingForceField:
        size = DreidingTypeCount;
        break;
    case AMBERForceField:
        size = AMBERTypeCount;
        break;
    default:
        return QString();
    }
    if (index >= 0 && index < size) {
        switch (forceField) {
        case UFFForceField:
            return QString::fromLatin1(UFFTypeTable[index].name);
        case DreidingForceField:
            return QString::fromLatin1(DreidingTypeTable[index].name);
        default:
            return QString::fromLatin1(AMBERTypeNames[index]);
        }
    }
    if (index >= ExtraMMTypeBase) {
        const std::vector<MMTypeEntry>& entries = ExtraTypes(forceField);
        const size_t k = size_t(index - ExtraMMTypeBase);
        // An index that no lookup or addition produced reads as no type.
        if (k < entries.size())
            return entries[k].name;
    }
    return QStringLiteral("?");
}

bool AddMMType(int forceField, const QString& name, int atomicNumber, int* index)
{
    if (!IsForceField(forceField) || !IsExtraTypeElement(atomicNumber))
        return false;
    std::vector<MMTypeEntry>& entries = ExtraTypes(forceField);
    if (index)
        *index = ExtraMMTypeBase + int(entries.size());
    entries.push_back({ name, atomicNumber });
    return true;
}

void BuildMMTypeIndex()
{
    BuildElementIndex(UFFTypeTable, UFFTypeCount, UFFElementTable);
    BuildElementIndex(DreidingTypeTable, DreidingTypeCount, DreidingElementTable);
}
