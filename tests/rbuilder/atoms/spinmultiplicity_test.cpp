// The multiplicity after the electron count of a structure changed.

#include "rbuilder/atoms/spinmultiplicity.h"

#include <gtest/gtest.h>

namespace {

TEST(SpinMultiplicity, StepsByOneWhenTheParityNoLongerFits)
{
    const int cases[][3] = {
        // multiplicity, electrons, result
        { 1, 11, 2 }, { 1, 10, 1 }, { 2, 12, 1 }, { 2, 11, 2 }, { 3, 9, 2 }, { 3, 8, 3 },
        { 4, 8, 3 },  { 5, 7, 4 },  { 0, 10, 0 }, { 0, 11, 0 }, { 1, -1, 2 }, { 2, -2, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdjustMultiplicity(c[0], c[1]), c[2]) << c[0] << " with " << c[1] << " electrons";
}

} // namespace
