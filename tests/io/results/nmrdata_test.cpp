/*
 * Covers the NMR reference table, read from fixture files, and the shielding set of a molecule,
 * filled by hand. The table is reached through static calls, so what one test loads stays until it
 * is released; the fixture class does that after each of its tests. The data set tests share
 * nothing, as each builds its own water.
 */
#include "io/results/nmrdata.h"
#include "io/results/nmrrefdata.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

QString NmrFixture(const char* name)
{
    return QStringLiteral(VELORIX_TEST_DATA_DIR "/io/nmr/") + QLatin1String(name);
}

class NmrRefDataTest : public ::testing::Test
{
protected:
    void TearDown() override { ReleaseNmrRefData(); }

    // Joins the entries of an element as label=value, so that one comparison checks text, count
    // and order. An element without a list gives an empty result.
    static QStringList Labels(int element)
    {
        QStringList labels;
        if (const CNmrRefData::ItemList* items = CNmrRefData::Lookup(element)) {
            for (const NmrRefDataItem& item : *items)
                labels << item.label + QLatin1Char('=') + item.value;
        }
        return labels;
    }
};

TEST_F(NmrRefDataTest, TakesWellFormedLinesInFileOrder)
{
    ASSERT_TRUE(CNmrRefData::Load(NmrFixture("references.data"), false));
    // The commented carbon line is not taken; quoted labels lose their quotes.
    EXPECT_EQ(Labels(6), QStringList({QStringLiteral("TMS B3LYP/6-311+G(2d,p) GIAO=186.3"),
                                      QStringLiteral("TMS HF/6-31G(d)=189.7")}));
    EXPECT_EQ(Labels(1), QStringList({QStringLiteral("TMS-B3LYP=31.88")}));
    // A value that is no number skips its line, not the element.
    EXPECT_EQ(Labels(7), QStringList({QStringLiteral("NH3 MP2/aug-cc-pVTZ=-135.8")}));
    EXPECT_EQ(Labels(8), QStringList({QStringLiteral("H2O=270.0")}));
    EXPECT_EQ(CNmrRefData::Lookup(15), nullptr); // two words only
    EXPECT_EQ(CNmrRefData::ElementCount(), 4);
    EXPECT_EQ(CNmrRefData::WidestLabel(), QStringLiteral("TMS B3LYP/6-311+G(2d,p) GIAO"));
    // The sign counts towards the width: -135.8 has six characters, 186.3 only five.
    EXPECT_EQ(CNmrRefData::WidestValue(), QStringLiteral("-135.8"));
}

TEST_F(NmrRefDataTest, MissingFileChangesNothingAndKeepAdds)
{
    ASSERT_TRUE(CNmrRefData::Load(NmrFixture("references.data"), false));
    // The flag false replaces the table only when the file can be read, so the four elements stay.
    EXPECT_FALSE(CNmrRefData::Load(NmrFixture("absent.data"), false));
    EXPECT_EQ(CNmrRefData::ElementCount(), 4);
    ASSERT_TRUE(CNmrRefData::Load(NmrFixture("references.data"), true));
    // With true, the one hydrogen line is now there twice: adding removes no duplicates.
    EXPECT_EQ(Labels(1).size(), 2);
    ASSERT_TRUE(CNmrRefData::Load(NmrFixture("references.data"), false));
    EXPECT_EQ(Labels(1).size(), 1);
}

TEST_F(NmrRefDataTest, EighteenElementsLoadWholeWithTheSizeNote)
{
    testsupport::ScopedMessageCapture capture;
    ASSERT_TRUE(CNmrRefData::Load(NmrFixture("eighteen-elements.data"), false));
    EXPECT_EQ(CNmrRefData::ElementCount(), 18);
    // The message is only a note, as all 18 elements are held.
    EXPECT_TRUE(capture.Contains(QStringLiteral("CNmrRefData::m_Table needs resized (18).")));
    EXPECT_EQ(Labels(18), QStringList({QStringLiteral("ref17=27.5")}));
}

// Water with a dummy atom between: O 1, X 2 (no data), H 3, H 4.
std::unique_ptr<NmrDataSet> Water()
{
    auto set = std::make_unique<NmrDataSet>(4, QStringLiteral("SCF GIAO Magnetic shielding"));
    const int elements[] = {0, 8, 0, 1, 1};
    const double shieldings[] = {0.0, 320.0, 0.0, 31.5, 31.5};
    for (int i = 1; i <= 4; ++i) {
        // The entry of X stays as the constructor left it, which is the empty entry the tests
        // expect to be skipped.
        if (elements[i] == 0)
            continue;
        set->atoms[std::size_t(i)].atomicNumber = elements[i];
        set->atoms[std::size_t(i)].atomNumber = i;
        set->atoms[std::size_t(i)].isotropic = shieldings[i];
        set->atoms[std::size_t(i)].tensor = &set->tensors[std::size_t(i)];
    }
    return set;
}

TEST(NmrDataSetTest, AtomOrderSelectsAnElementAndSortsByShieldingThenNumber)
{
    auto water = Water();
    EXPECT_TRUE(water->AtomOrder(6, true).empty());
    EXPECT_EQ(water->AtomOrder(0, true), std::vector<int>({3, 4, 1}));
    // Element 0 takes all atoms with data. The equal shieldings of 3 and 4 stay in rising atom
    // number both ways, so the falling order is not the rising one reversed.
    EXPECT_EQ(water->AtomOrder(0, false), std::vector<int>({1, 3, 4}));
    EXPECT_EQ(water->AtomOrder(1, true), std::vector<int>({3, 4}));
}

TEST(NmrDataSetTest, ElementSymbolsLeaveOutEmptyEntries)
{
    auto water = Water();
    EXPECT_EQ(water->ElementSymbols(), QStringList({QStringLiteral("H"), QStringLiteral("O")}));
    // An element without a symbol shows as a question mark, which sorts before the letters.
    water->atoms[2].atomicNumber = 117;
    water->atoms[2].atomNumber = 2;
    EXPECT_EQ(water->ElementSymbols(), QStringList({QStringLiteral("?"), QStringLiteral("H"), QStringLiteral("O")}));
}

} // namespace
