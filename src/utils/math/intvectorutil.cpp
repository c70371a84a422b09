/*
 * Copies a value to a new vector when a hash set first accepts it, then swaps vectors.
 */
#include "utils/math/intvectorutil.h"

#include <unordered_set>

void RemoveDuplicates(std::vector<int>& values)
{
    std::unordered_set<int> seen;
    std::vector<int> kept;
    kept.reserve(values.size());
    for (int value : values) {
        if (seen.insert(value).second)
            kept.push_back(value);
    }
    values.swap(kept);
}
