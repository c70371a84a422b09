/*
 * Checks the size of a clean-up work vector against one shared byte cap before allocating it.
 */
#include "rbuilder/cleanup/cleanminimiser.h"
#include "rbuilder/cleanup/cleanminimiserwork.h"

#include <new>

namespace {

std::size_t allocationCap = 0;

} // namespace

void CheckCleanAllocation(std::size_t bytes)
{
    // With a cap of 800, 800 bytes pass and 801 throw.
    if (allocationCap != 0 && bytes > allocationCap)
        throw std::bad_alloc();
}

void SetCleanAllocationCap(std::size_t bytes)
{
    allocationCap = bytes;
}

void cleanwork::SizeVector(Vector& v, std::size_t count)
{
    // Checking first leaves v unchanged when the request is refused.
    CheckCleanAllocation(count * sizeof(double));
    v.assign(count, 0.0);
}
