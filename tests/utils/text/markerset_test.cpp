#include "utils/text/markerset.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool AnyByStrstr(const std::vector<const char*>& markers, const std::string& line)
{
    for (const char* marker : markers) {
        if (std::strstr(line.c_str(), marker))
            return true;
    }
    return false;
}

} // namespace

// Random lines made of pieces of the markers (whole, cut short, run into each
// other) and other text: the set must say what testing every marker says,
// wherever in the line a marker stands, also at its very start and end.
TEST(MarkerSet, FindsWhatTestingEveryMarkerFinds)
{
    const std::vector<std::vector<const char*>> sets = {
        { "SCF Done:", "Energy=", "EUMP2 =", "MaxIt= ", "Kjob Termination", "primitive" },
        { "GradGradGrad", "TRJ-TRJ-TRJ", "Variable", "ab" },
        { "orientation:", "x", "Forces" },
    };
    const std::vector<std::string> noise = { " ", "  ", "Cycle", "E=", "-1139.25", "Grad", "Varia", "ble",
        "Done", ":", "\t", "a", "b", "orient", "ation", "=", "Max", "It" };
    std::mt19937 random(20240531);
    for (const auto& markers : sets) {
        const CMarkerSet found(markers);
        int hits = 0;
        for (int trial = 0; trial < 20000; ++trial) {
            std::string line;
            const int pieces = int(random() % 8);
            for (int k = 0; k < pieces; ++k) {
                if (random() % 3 == 0) {
                    const std::string marker = markers[random() % markers.size()];
                    line += random() % 2 ? marker : marker.substr(0, random() % marker.size());
                } else {
                    line += noise[random() % noise.size()];
                }
            }
            const bool expected = AnyByStrstr(markers, line);
            hits += expected;
            ASSERT_EQ(found.FoundIn(line.c_str()), expected) << '"' << line << '"';
        }
        EXPECT_GT(hits, 1000); // the lines did hold markers
    }
    EXPECT_FALSE(CMarkerSet({}).FoundIn("anything"));
    EXPECT_TRUE(CMarkerSet({ "", "long marker" }).FoundIn(""));
    EXPECT_FALSE(CMarkerSet({ "long marker" }).FoundIn(nullptr));
}

// Over long texts, in any part of them, the search finds the first place
// where a marker starts and ends inside the part, single characters
// included, and the shortest marker there; zero bytes and bytes above 127
// are text like any other. The processor's vector search (for sets whose
// markers are long enough) and the portable one give the same.
class MarkerSetSearch : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { CMarkerSet::AllowVectorSearch(GetParam()); }
    void TearDown() override { CMarkerSet::AllowVectorSearch(true); }
};

INSTANTIATE_TEST_SUITE_P(VectorAndPortable, MarkerSetSearch, ::testing::Bool());

TEST_P(MarkerSetSearch, FindInGivesTheFirstOccurrenceInsideTheRange)
{
    const std::vector<std::vector<const char*>> sets = {
        { "Entering Link 1", "GradGradGrad", "TRJ-TRJ-TRJ", "Variable", "\\", "|" },
        { "SCF Done:", "Energy=", "orientation:", "MaxIt= ", "%" },
        { "ab", "abc", "bca" },
        // More markers than buckets, many beginning alike.
        { "Symbolic Z-matrix:", "orientation:", "NorSel:", "AtmSel:", "FndNMo:", "SCF Done:", "Energy=",
          "EUMP2 =", "MaxIt= ", "Total Energy, E(", "Total atomic charges:", "Dipole moment (Debye):", "DE(Corr)=",
          "primitive", "alpha electrons", "beta electrons", "Mulliken charges:", "Mulliken atomic charges:",
          "APT charges:", "Magnetic properties", "magnetic shielding", "<0|del|b>", "1/2[<0|del|b>",
          "Normal termination", "Error termination via", "Error termination in", "Kjob Termination", "Cycl", "\xe9t\xe9s" },
    };
    const std::vector<std::string> noise = { " ", "  ", "Cycle", "E=", "-1139.25", "Grad", "Varia", "ble", "Done",
        ":", "\n", "a", "b", "c", "orient", "ation", "=", std::string(1, '\0'), "GradGrad", "Entering Link",
        "Mulliken", "Total ", "Error termination", "\xe9", "t\xe9", "\xff\x80", "Energy", "SCF", "<0|" };
    std::mt19937 random(8110);
    for (const auto& markers : sets) {
        const CMarkerSet found(markers);
        for (int trial = 0; trial < 300; ++trial) {
            std::string text;
            while (text.size() < 6000) {
                if (random() % 40 == 0)
                    text += markers[random() % markers.size()];
                else
                    text += noise[random() % noise.size()];
            }
            for (int part = 0; part < 20; ++part) {
                const std::size_t begin = random() % text.size();
                const std::size_t end = begin + random() % (text.size() - begin + 1);
                const std::string_view range(text.data() + begin, end - begin);
                std::size_t expected = range.size();
                for (const char* marker : markers)
                    expected = std::min(expected, range.find(marker));
                std::size_t shortest = 0; // of the markers that start there
                for (const char* marker : markers) {
                    if (expected < range.size() && range.substr(expected).rfind(marker, 0) == 0
                        && (shortest == 0 || std::strlen(marker) < shortest))
                        shortest = std::strlen(marker);
                }
                std::size_t length = 99;
                const char* at = found.FindIn(range.data(), range.data() + range.size(), &length);
                ASSERT_EQ(std::size_t(at - range.data()), expected) << "set " << markers[0] << ", trial " << trial;
                ASSERT_EQ(length, shortest) << "set " << markers[0] << ", trial " << trial;
            }
        }
    }
}
