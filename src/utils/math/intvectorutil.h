#ifndef VELORIX_UTILS_MATH_INTVECTORUTIL_H
#define VELORIX_UTILS_MATH_INTVECTORUTIL_H

#include <vector>

// Removes repeated entries, keeping the first occurrence of each in order.
void RemoveDuplicates(std::vector<int>& values);

#endif
