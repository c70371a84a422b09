/*
 * Duplicates are removed in place: later repeats go, the survivors keep their order, and empty
 * input stays empty.
 */
#include "utils/math/intvectorutil.h"

#include <gtest/gtest.h>

TEST(RemoveDuplicates, KeepsTheFirstOfEachInOrder)
{
    std::vector<int> values{ 5, 3, 5, 1, 3, 3, 7 };
    RemoveDuplicates(values);
    EXPECT_EQ(values, (std::vector<int>{ 5, 3, 1, 7 }));
    std::vector<int> empty;
    RemoveDuplicates(empty);
    EXPECT_TRUE(empty.empty());
}
