/*
 * Checks the table of element data and the functions that read it by element number. Numbers
 * without an element must lead to one undefined record, so callers can look up any number without
 * a range check. Sample rows pin the stored values, and the remaining tests hold rules across many
 * records: a record's index equals its number, palette cells and symbols do not repeat, and noble
 * gases rank behind the bonding elements.
 */
#include "rbuilder/atoms/element.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(ElementTable, EveryRecordSitsAtItsOwnElementNumber)
{
    // Reading the table by number relies on this: one record missing or out of place would shift
    // the data of those after it.
    for (int z = 0; z < ElementTableSize; ++z)
        EXPECT_EQ(ElementTable[z].atomicNumber, z);
}

TEST(ElementTable, NumbersOutsideTheTableReadTheUndefinedRecord)
{
    // 0 is the undefined record's own index, -1 and 117 lie just outside the table, and 1000 lies
    // far outside.
    for (int z : { 0, -1, 117, 1000 }) {
        SCOPED_TRACE(z);
        const CElementData& record = ElementRecord(z);
        EXPECT_STREQ(record.symbol, "?");
        EXPECT_STREQ(record.name, "undefined");
        EXPECT_EQ(record.mass, 0.0);
        EXPECT_EQ(record.bondRadius, 0.0);
        EXPECT_EQ(ElementBondRadius(z), 0.0);
        EXPECT_EQ(ElementValenceElectrons(z), 0);
        // -1 means that the element has no cell in the palette, since rows and columns count from
        // 0.
        EXPECT_EQ(record.paletteRow, -1);
        EXPECT_EQ(record.paletteColumn, -1);
    }
}

struct ElementRow
{
    int z;
    const char* symbol;
    const char* name;
    double mass;
    double bondRadius;
    // A lower number means more electronegative: fluorine has 1 and cesium 101.
    int electronegativityOrder;
    int valenceElectrons;
    int paletteRow;
    int paletteColumn;
};

class ElementRecords : public ::testing::TestWithParam<ElementRow>
{
};

TEST_P(ElementRecords, HoldTheirValues)
{
    const ElementRow& row = GetParam();
    const CElementData& record = ElementRecord(row.z);
    // Compares the characters, since the two pointers come from different places.
    EXPECT_STREQ(record.symbol, row.symbol);
    EXPECT_STREQ(record.name, row.name);
    EXPECT_DOUBLE_EQ(record.mass, row.mass);
    EXPECT_DOUBLE_EQ(record.bondRadius, row.bondRadius);
    EXPECT_EQ(record.electronegativityOrder, row.electronegativityOrder);
    EXPECT_EQ(record.valenceElectrons, row.valenceElectrons);
    EXPECT_EQ(record.paletteRow, row.paletteRow);
    EXPECT_EQ(record.paletteColumn, row.paletteColumn);
}

// The samples cover the corners of the layout: hydrogen and helium at the two ends of row 0,
// cerium and thorium in the separate rows 7 and 8, and the pseudo-elements 110 and 111 in the gap
// of row 0. Numbers 114 and 116 have no cell.
INSTANTIATE_TEST_SUITE_P(Table, ElementRecords,
                         ::testing::Values(ElementRow{ 1, "H", "Hydrogen", 1.0079, 0.3, 10, 1, 0, 0 },
                                           ElementRow{ 2, "He", "Helium", 4.0026, 1.16, 104, 0, 0, 17 },
                                           ElementRow{ 6, "C", "Carbon", 12.011, 0.77, 7, 4, 1, 13 },
                                           ElementRow{ 13, "Al", "Aluminum", 26.98154, 1.25, 41, 3, 2, 12 },
                                           ElementRow{ 55, "Cs", "Cesium", 132.9054, 2.35, 101, 1, 5, 0 },
                                           ElementRow{ 58, "Ce", "Cerium", 140.12, 1.65, 91, 4, 7, 2 },
                                           ElementRow{ 90, "Th", "Thorium", 232.038, 1.63, 78, 4, 8, 2 },
                                           ElementRow{ 109, "Mt", "Meitnerium", 266, 1.06, 51, 9, 6, 8 },
                                           ElementRow{ 110, "X", "Duvar dummy atom", 0, 1.0, 200, 0, 0, 6 },
                                           ElementRow{ 111, "Bq", "Duvar ghost atom", 0, 1.0, 200, 0, 0, 7 },
                                           ElementRow{ 114, "?t", "Open Valence t", 0, 0.7, 200, 0, -1, -1 },
                                           ElementRow{ 116, "Tv", "TV", 0, 0.0, 200, 0, -1, -1 }));

TEST(ElementTable, PalettePositionsAreDistinctForShownElements)
{
    QSet<QPair<int, int>> positions;
    // Stops at 111 because the numbers from 112 on all hold -1, -1 and would count as sharing a
    // cell.
    for (int z = 1; z <= 111; ++z) {
        const CElementData& record = ElementRecord(z);
        const QPair<int, int> position(record.paletteRow, record.paletteColumn);
        EXPECT_NE(record.paletteRow, -1) << z;
        EXPECT_FALSE(positions.contains(position)) << "element " << z << " shares its palette cell";
        positions.insert(position);
    }
    for (int z = 112; z <= 116; ++z) {
        EXPECT_EQ(ElementRecord(z).paletteRow, -1) << z;
        EXPECT_EQ(ElementRecord(z).paletteColumn, -1) << z;
    }
}

TEST(ElementTable, SymbolsDifferIgnoringCase)
{
    QSet<QString> symbols;
    for (const CElementData& record : ElementTable) {
        // Lower case makes symbols that differ in case alone collide here, as they would in a
        // lookup that ignores case.
        const QString symbol = QString::fromLatin1(record.symbol).toLower();
        EXPECT_FALSE(symbols.contains(symbol)) << record.symbol;
        symbols.insert(symbol);
    }
}

TEST(ElementTable, NobleGasesAndPseudoElementsAreLeastElectronegative)
{
    // Only comparisons of the order are used: a noble gas or pseudo-element
    // must never take bond electrons from a real, bonding element.
    for (int z = 1; z <= 109; ++z) {
        // Helium, neon, argon, krypton, xenon and radon.
        const bool nobleGas = z == 2 || z == 10 || z == 18 || z == 36 || z == 54 || z == 86;
        if (nobleGas) {
            // 104 is the dividing rank: helium has exactly 104, and the other elements up to 109
            // must stay below it. The pseudo-elements sampled above rank at 200, behind both
            // groups.
            EXPECT_GE(ElementRecord(z).electronegativityOrder, 104) << z;
        } else {
            EXPECT_LT(ElementRecord(z).electronegativityOrder, 104) << z;
        }
    }
    EXPECT_EQ(ElementRecord(9).electronegativityOrder, 1);
    // Magnesium and zirconium share a rank, so code that compares two different elements must be
    // ready for a tie.
    EXPECT_EQ(ElementRecord(12).electronegativityOrder, ElementRecord(40).electronegativityOrder);
}

} // namespace
