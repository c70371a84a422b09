#include "utils/text/markerset.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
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
