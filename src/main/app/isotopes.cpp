/*
 * Answers questions about elements by number: isotopes and their masses, the number behind a
 * symbol, core electrons and valence orbitals. The isotope functions read one table of pointers
 * into the built-in rows, built at the first lookup and constant from then on; the symbol lookup
 * fills its dictionary in the same way. Input out of range is no error: counts and numbers come
 * back as 0, lists as empty and masses as infinity.
 */
#include "main/app/isotopes.h"

#include "rbuilder/atoms/element.h"

#include <QByteArray>
#include <QHash>
#include <cmath>
#include <limits>

namespace {

// Infinity means "no known mass", as in the source rows, so a caller has to test for it before
// calculating with a result.
constexpr double NoMass = std::numeric_limits<double>::infinity();

// Every isotope lookup accepts only the real elements 1 to 109.
bool IsTableElement(unsigned element)
{
    // The argument is unsigned, so a negative number converted on the way in becomes a huge one
    // and fails the upper bound. The test also keeps every index inside the 110 source rows.
    return element >= 1 && element <= 109;
}

// Symbol to element record, letter case ignored; filled from the element
// table on the first lookup.
class ElementSymbolDictionary
{
public:
    static const CElementData* Find(const char* symbol)
    {
        static ElementSymbolDictionary dictionary;
        return dictionary.m_Records.value(QByteArray(symbol).toLower(), nullptr);
    }

private:
    ElementSymbolDictionary() { Build(); }
    void Build()
    {
        m_Records.reserve(ElementTableSize);
        // The loop variable must stay a reference: the dictionary keeps the address of the table's
        // own record, and a copy would be gone after its turn.
        for (const CElementData& record : ElementTable)
            m_Records.insert(QByteArray(record.symbol).toLower(), &record);
    }

    QHash<QByteArray, const CElementData*> m_Records;
};

} // namespace

IsotopeTable::IsotopeTable()
{
    // All 118 rows are cleared first because the source fills only 110; rows 110 to 117 keep a
    // count of 0 and null pointers.
    for (int z = 0; z < Size; ++z) {
        count[z] = 0;
        massNumbers[z] = nullptr;
        exactMasses[z] = nullptr;
        defaultIndex[z] = -1;
    }
    for (int z = 0; z < IsotopeRowCount; ++z) {
        const IsotopeRow& row = IsotopeRows[z];
        count[z] = row.count;
        massNumbers[z] = row.massNumbers;
        // Null marks a row of mass numbers only; the mass lookups test for it before they index.
        exactMasses[z] = row.hasExactMasses ? row.exactMasses : nullptr;
        defaultIndex[z] = row.defaultIndex;
    }
}

const IsotopeTable& IsotopeTable::Build()
{
    static const IsotopeTable table;
    return table;
}

int IsotopeCount(unsigned element)
{
    if (!IsTableElement(element))
        return 0;
    return IsotopeTable::Build().count[element];
}

QList<int> IsotopeMassNumbers(unsigned element)
{
    QList<int> numbers;
    if (!IsTableElement(element))
        return numbers;
    const IsotopeTable& table = IsotopeTable::Build();
    for (int i = 0; i < table.count[element]; ++i)
        numbers.append(table.massNumbers[element][i]);
    return numbers;
}

double IsotopeMass(unsigned element, int index)
{
    if (!IsTableElement(element))
        return NoMass;
    const IsotopeTable& table = IsotopeTable::Build();
    // A default index of -1 ends here too, which is how an element without a default isotope gets
    // infinity.
    if (!table.exactMasses[element] || index < 0 || index >= table.count[element])
        return NoMass;
    return table.exactMasses[element][index];
}

double IsotopeMassOfNumber(unsigned element, int massNumber)
{
    if (!IsTableElement(element))
        return NoMass;
    const IsotopeTable& table = IsotopeTable::Build();
    for (int i = 0; i < table.count[element]; ++i) {
        // The mass number can be found and the result still be infinity, when the row has no exact
        // masses or this one is not known.
        if (table.massNumbers[element][i] == massNumber)
            return IsotopeMass(element, i);
    }
    return NoMass;
}

double DefaultIsotopeMass(unsigned element)
{
    if (!IsTableElement(element))
        return NoMass;
    return IsotopeMass(element, IsotopeTable::Build().defaultIndex[element]);
}

int IsotopeMassNumber(unsigned element, double mass, bool* isDefault)
{
    // Cleared before the checks, so that each way out without a match leaves it false.
    if (isDefault)
        *isDefault = false;
    if (!IsTableElement(element))
        return 0;
    const IsotopeTable& table = IsotopeTable::Build();
    const double* masses = table.exactMasses[element];
    if (!masses)
        return 0;
    for (int i = 0; i < table.count[element]; ++i) {
        if (std::isinf(masses[i]))
            continue;
        // With a listed mass of 12.0, 12.00005 matches and 12.0002 does not.
        if (std::fabs(masses[i] - mass) < 0.0001) {
            if (isDefault)
                *isDefault = (i == table.defaultIndex[element]);
            return table.massNumbers[element][i];
        }
    }
    return 0;
}

int AtomicNumberFromSymbol(const char* symbol)
{
    if (!symbol)
        return 0;
    // The dictionary is asked first, so a listed symbol is not taken for the dummy atom by the
    // looser two-letter test below.
    if (const CElementData* record = ElementSymbolDictionary::Find(symbol))
        return record->atomicNumber;
    if ((symbol[0] == 'D' || symbol[0] == 'd') && (symbol[1] == 'U' || symbol[1] == 'u'))
        return DummyAtomElement;
    return 0;
}

int AtomicNumberFromSymbol(const QString& symbol)
{
    return AtomicNumberFromSymbol(symbol.toLatin1().constData());
}

int RealElementNumber(unsigned element)
{
    if (element >= 1 && element <= 109)
        return int(element);
    // Open-valence pseudo-elements count as hydrogen.
    if (element >= unsigned(FirstOpenValenceElement) && element <= unsigned(LastOpenValenceElement))
        return 1;
    return 0;
}

int ElementCoreElectronCount(unsigned element)
{
    struct Range
    {
        unsigned last;
        int core;
    };
    static const Range ranges[] = { { 2, 0 },   { 10, 2 },  { 18, 10 }, { 29, 18 },
                                    { 36, 28 }, { 47, 36 }, { 54, 46 }, { 63, 54 },
                                    { 70, 62 }, { 79, 68 }, { 86, 78 }, { 109, 86 } };
    if (!IsTableElement(element))
        return 0;
    int core = 0;
    // The ranges ascend, and the first whose last element is not below the given one decides: 17
    // passes 2 and 10, stops at 18 and gives 10; 30 stops at 36 and gives 28. The final range ends
    // at 109, so one is found for every element that passed the check.
    for (const Range& range : ranges) {
        if (element <= range.last) {
            core = range.core;
            break;
        }
    }
    // A noble gas's own closed shell counts as core as well.
    if (element == 10 || element == 18 || element == 36 || element == 54 || element == 86)
        core += 2;
    return core;
}

int ValenceOrbitalCount(unsigned element, int model)
{
    if (!IsTableElement(element))
        return 0;
    if (element == 1)
        return 1;
    auto in = [element](unsigned first, unsigned last) { return element >= first && element <= last; };
    bool withD = false;
    // A model not listed keeps the s and p set, 1 + 3 = 4; d orbitals add 5 and make 9. Chlorine
    // (17) shows the difference: 4 in model 1, but 9 in models 2, 3 and 8.
    switch (model) {
    case 1: // SAM1
        withD = in(14, 16) || element >= 26;
        break;
    case 2: // SAM1/d
        withD = in(14, 16) || element >= 26 || element == 17 || element == 35;
        break;
    case 3: // MNDO/d
        withD = in(13, 17) || element == 35 || element == 53;
        break;
    case 8: // PM6
        withD = in(13, 17) || in(21, 29) || element == 33 || element == 35 || in(39, 47)
                || element == 51 || element == 53 || element == 57 || element == 64
                || element == 71 || element == 79;
        break;
    default:
        break;
    }
    return withD ? 9 : 4;
}
