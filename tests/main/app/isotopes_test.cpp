/*
 * Checks the isotope table and the element helpers built around it. Selected rows are compared
 * value by value, reaching each mass both by index and by mass number, and a sweep over elements 1
 * to 109 checks the rules that rows share. Further tests cover numbers outside the table, the way
 * back from a mass to its mass number, and symbol lookup. The last ones compare electron and
 * orbital counts with fixed values. A mass that is not known is reported as HUGE_VAL throughout,
 * so the tests can compare it with plain equality.
 */
#include "main/app/isotopes.h"

#include "rbuilder/atoms/element.h"

#include <QList>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// HUGE_VAL equals itself, unlike a NaN, so EXPECT_EQ works on unknown masses too.
const double Unknown = HUGE_VAL;

struct IsotopeRowCase
{
    unsigned element;
    std::vector<int> massNumbers;
    std::vector<double> masses; // empty: a row of mass numbers only
    // Index into masses, counted from 0; -1 for a row that has no default.
    int defaultIndex;
};

class ReferenceIsotopeRows : public ::testing::TestWithParam<IsotopeRowCase>
{
};

TEST_P(ReferenceIsotopeRows, HoldTheirMassNumbersMassesAndDefault)
{
    const IsotopeRowCase& row = GetParam();
    const QList<int> numbers = IsotopeMassNumbers(row.element);
    // Both sizes are asserted before the loop, which indexes the returned list by the expected
    // row's positions.
    ASSERT_EQ(IsotopeCount(row.element), int(row.massNumbers.size()));
    ASSERT_EQ(numbers.size(), int(row.massNumbers.size()));
    for (size_t i = 0; i < row.massNumbers.size(); ++i) {
        EXPECT_EQ(numbers[int(i)], row.massNumbers[i]);
        // An empty mass list means that each isotope of the row must report an unknown mass.
        const double expected = row.masses.empty() ? Unknown : row.masses[i];
        EXPECT_EQ(IsotopeMass(row.element, int(i)), expected) << "isotope " << i;
        EXPECT_EQ(IsotopeMassOfNumber(row.element, row.massNumbers[i]), expected);
    }
    // The sign is tested first: -1 converted to size_t would be a huge index.
    const double defaultMass = row.defaultIndex < 0 ? Unknown : row.masses[size_t(row.defaultIndex)];
    EXPECT_EQ(DefaultIsotopeMass(row.element), defaultMass);
}

// For element 26 the default index 1 picks 55.9349393, the mass of number 56 and not the first
// entry. Element 43 mixes unknown masses with a known one, and its default is the known one at
// index 2. Element 92 has mass numbers but no masses, hence the empty list and -1.
INSTANTIATE_TEST_SUITE_P(
    Table, ReferenceIsotopeRows,
    ::testing::Values(IsotopeRowCase{ 1, { 1, 2, 3 }, { 1.007825037, 2.014101787, 3.016049286 }, 0 },
                      IsotopeRowCase{ 2, { 3, 4 }, { 3.0160293, 4.0026032 }, 1 },
                      IsotopeRowCase{ 6, { 12, 13, 14 }, { 12.0, 13.003354839, 14.003241 }, 0 },
                      IsotopeRowCase{ 17, { 35, 37 }, { 34.968852729, 36.965902624 }, 0 },
                      IsotopeRowCase{ 26, { 54, 56, 57, 58 }, { 53.9396121, 55.9349393, 56.9353957, 57.9332778 }, 1 },
                      IsotopeRowCase{ 43, { 97, 98, 99 }, { Unknown, Unknown, 98.9063 }, 2 },
                      IsotopeRowCase{ 86,
                                      { 210, 211, 212, 220, 222 },
                                      { 209.9897, 210.9906, 211.9907, Unknown, 222.0175 },
                                      4 },
                      IsotopeRowCase{ 92, { 233, 234, 235, 236, 238 }, {}, -1 }));

TEST(IsotopeTable, RowsUpToRadonHaveMassesAndADefaultAndHeavierRowsMassNumbersOnly)
{
    for (unsigned z = 1; z <= 109; ++z) {
        SCOPED_TRACE(z);
        const int count = IsotopeCount(z);
        ASSERT_GE(count, 1);
        ASSERT_LE(count, MaxIsotopesPerElement);
        const QList<int> numbers = IsotopeMassNumbers(z);
        // Strictly rising numbers also rule out duplicates, so a mass number picks one isotope at
        // most.
        for (int i = 1; i < count; ++i)
            EXPECT_LT(numbers[i - 1], numbers[i]) << "mass numbers in rising order";
        // Element 86 is the last with masses; from 87 on both the default and the single masses
        // must be unknown.
        if (z > 86) {
            EXPECT_EQ(DefaultIsotopeMass(z), Unknown);
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(IsotopeMass(z, i), Unknown);
            continue;
        }
        const double defaultMass = DefaultIsotopeMass(z);
        ASSERT_NE(defaultMass, Unknown);
        // The default isotope lies close to the element's average mass
        // (within 3.5 u for every element up to radon).
        EXPECT_NEAR(defaultMass, ElementRecord(int(z)).mass, 3.5);
        for (int i = 0; i < count; ++i) {
            const double mass = IsotopeMass(z, i);
            // Rows up to radon may still have gaps, as element 43 does, so an unknown mass is
            // skipped here and not counted as a failure.
            if (mass != Unknown) {
                EXPECT_NEAR(mass, numbers[i], 0.1) << "an exact mass lies near its mass number";
            }
        }
    }
    // The chosen defaults of the radioactive elements are the isotopes the
    // element table's average masses stand for.
    EXPECT_NEAR(DefaultIsotopeMass(61), 145.0, 0.1);
    EXPECT_NEAR(DefaultIsotopeMass(84), 209.0, 0.1);
    EXPECT_NEAR(DefaultIsotopeMass(85), 210.0, 0.1);
    EXPECT_EQ(IsotopeCount(50), 10);
}

TEST(IsotopeTable, ElementsOutsideTheRealOnesGiveNoIsotopes)
{
    // 0 and 110 lie just outside the range 1 to 109; 5000 is far beyond it.
    for (unsigned z : { 0u, 110u, 116u, 117u, 5000u }) {
        SCOPED_TRACE(z);
        EXPECT_EQ(IsotopeCount(z), 0);
        EXPECT_TRUE(IsotopeMassNumbers(z).isEmpty());
        EXPECT_EQ(IsotopeMass(z, 0), Unknown);
        EXPECT_EQ(IsotopeMassOfNumber(z, 0), Unknown);
        EXPECT_EQ(DefaultIsotopeMass(z), Unknown);
        // Starts as true, so the false expected below proves that the call wrote to it.
        bool isDefault = true;
        EXPECT_EQ(IsotopeMassNumber(z, 0.0, &isDefault), 0);
        EXPECT_FALSE(isDefault);
    }
    // Element 6 has three isotopes with indexes 0 to 2, so -1 and 3 are the nearest wrong ones on
    // either side.
    EXPECT_EQ(IsotopeMass(6, -1), Unknown);
    EXPECT_EQ(IsotopeMass(6, 3), Unknown);
    EXPECT_EQ(IsotopeMassOfNumber(6, 99), Unknown);
}

TEST(IsotopeTable, MassNumberOfAMassMatchesWithinATenThousandth)
{
    bool isDefault = true;
    // 2.0141 is about 0.000002 away from 2.014101787 and matches. Below, 12.00015 is 0.00015 away
    // from 12.0, more than the tolerance of 0.0001, and gives 0.
    EXPECT_EQ(IsotopeMassNumber(1, 2.0141, &isDefault), 2);
    EXPECT_FALSE(isDefault);
    EXPECT_EQ(IsotopeMassNumber(1, 1.00783, &isDefault), 1);
    EXPECT_TRUE(isDefault);
    EXPECT_EQ(IsotopeMassNumber(6, 12.00015, &isDefault), 0);
    EXPECT_FALSE(isDefault);
    // The flag for the default isotope may be left out.
    EXPECT_EQ(IsotopeMassNumber(43, 98.9063), 99);
    EXPECT_EQ(IsotopeMassNumber(92, 238.05), 0) << "a row without masses matches nothing";
}

struct SymbolCase
{
    const char* symbol;
    int element;
};

class SymbolLookup : public ::testing::TestWithParam<SymbolCase>
{
};

TEST_P(SymbolLookup, GivesTheElementNumber)
{
    EXPECT_EQ(AtomicNumberFromSymbol(GetParam().symbol), GetParam().element);
}

// Letter case is ignored, and several spellings lead to 110. An unknown symbol, an empty one and a
// null pointer all give 0, so 0 means "no such element" to a caller.
INSTANTIATE_TEST_SUITE_P(Table, SymbolLookup,
                         ::testing::Values(SymbolCase{ "CL", 17 }, SymbolCase{ "cl", 17 }, SymbolCase{ "Cl", 17 },
                                           SymbolCase{ "bq", 111 }, SymbolCase{ "x", 110 }, SymbolCase{ "tv", 116 },
                                           SymbolCase{ "?s", 112 }, SymbolCase{ "Du", 110 }, SymbolCase{ "DU", 110 },
                                           SymbolCase{ "du", 110 }, SymbolCase{ "dummy", 110 }, SymbolCase{ "?", 0 },
                                           SymbolCase{ "Q", 0 }, SymbolCase{ "D", 0 }, SymbolCase{ "Xx", 0 },
                                           SymbolCase{ "", 0 }, SymbolCase{ nullptr, 0 }));

TEST(SymbolLookup, EverySymbolOfTheElementTableFindsItsRecord)
{
    // Each symbol must lead back to its own record, so two records with different numbers can't
    // share a symbol, even in different letter case.
    for (const CElementData& record : ElementTable) {
        EXPECT_EQ(AtomicNumberFromSymbol(record.symbol), record.atomicNumber) << record.symbol;
        EXPECT_EQ(AtomicNumberFromSymbol(QString::fromLatin1(record.symbol).toUpper()), record.atomicNumber);
    }
}

// Elements 10, 18, 36, 54 and 86 keep six electrons outside the core, for example 18 - 12 = 6. The
// element after a closed shell counts that whole shell as core: 11 gives 10, 55 gives 54 and 87
// gives 86. Numbers from 110 on have no core.
TEST(ElementHelpers, CoreElectronCounts)
{
    const struct
    {
        unsigned element;
        int core;
    } cases[] = { { 0, 0 },   { 1, 0 },   { 2, 0 },   { 3, 2 },   { 10, 4 },   { 11, 10 },  { 18, 12 },
                  { 29, 18 }, { 30, 28 }, { 35, 28 }, { 36, 30 }, { 54, 48 },  { 55, 54 },  { 71, 68 },
                  { 86, 80 }, { 87, 86 }, { 109, 86 }, { 110, 0 }, { 113, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(ElementCoreElectronCount(c.element), c.core) << c.element;
}

TEST(ElementHelpers, RealElementNumbers)
{
    for (unsigned z = 1; z <= 109; ++z)
        EXPECT_EQ(RealElementNumber(z), int(z));
    // 112 to 115 are not real elements but still map to 1, while their neighbours 110, 111, 116
    // and 117 map to 0.
    for (unsigned z = 112; z <= 115; ++z)
        EXPECT_EQ(RealElementNumber(z), 1) << "open valences count as hydrogen";
    for (unsigned z : { 0u, 110u, 111u, 116u, 117u })
        EXPECT_EQ(RealElementNumber(z), 0) << z;
}

// The count depends on element and model together: element 16 has 4 orbitals under model 0 and 9
// under model 1. The values 1, 4 and 9 are the sizes of an s, an sp and an spd set. 0 and 110 have
// none.
TEST(ElementHelpers, ValenceOrbitalCounts)
{
    const struct
    {
        unsigned element;
        int model;
        int count;
    } cases[] = { { 17, 2, 9 }, { 17, 1, 4 }, { 29, 1, 9 }, { 6, 8, 4 }, { 1, 8, 1 }, { 1, 0, 1 },
                  { 26, 8, 9 }, { 26, 0, 4 }, { 53, 3, 9 }, { 34, 3, 4 }, { 79, 8, 9 }, { 80, 8, 4 },
                  { 0, 1, 0 },  { 110, 1, 0 }, { 2, 0, 4 }, { 16, 0, 4 }, { 16, 1, 9 }, { 30, 8, 4 } };
    for (const auto& c : cases)
        EXPECT_EQ(ValenceOrbitalCount(c.element, c.model), c.count) << c.element << " model " << c.model;
}

} // namespace
