#ifndef VELORIX_RBUILDER_ATOMS_POSITIONINDEX_H
#define VELORIX_RBUILDER_ATOMS_POSITIONINDEX_H

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

// The positions of a list's atoms bucketed on a fine grid, so that each
// look-up for a coincident atom tests a few neighbours instead of every atom
// (adding copies of a crystal would otherwise be quadratic).
class CPositionIndex
{
public:
    explicit CPositionIndex(const CAtomList& atoms)
    {
        for (int i = 0; i < atoms.Count(); ++i)
            Add(atoms.AtomAt(i)->Position());
    }

    void Add(const double* p) { m_buckets[KeyOf(Cell(p[0]), Cell(p[1]), Cell(p[2]))].push_back({p[0], p[1], p[2]}); }

    // Closer than this, a position counts as taken.
    static constexpr double SameSiteDistance = 1e-6;

    bool HasNear(const double* p) const
    {
        const long long c[3] = {Cell(p[0]), Cell(p[1]), Cell(p[2])};
        for (long long i = c[0] - 1; i <= c[0] + 1; ++i)
            for (long long j = c[1] - 1; j <= c[1] + 1; ++j)
                for (long long k = c[2] - 1; k <= c[2] + 1; ++k) {
                    const auto found = m_buckets.find(KeyOf(i, j, k));
                    if (found == m_buckets.end())
                        continue;
                    for (const auto& q : found->second) {
                        const double dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
                        if (dx * dx + dy * dy + dz * dz < SameSiteDistance * SameSiteDistance)
                            return true;
                    }
                }
        return false;
    }

private:
    // Buckets far larger than the look-up distance keep each search to the
    // 27 buckets around the point.
    static constexpr double BucketSize = 1e-3;

    // Far beyond any crystal, atoms share the edge buckets: the conversion
    // stays defined, and the exact distance test still tells them apart.
    static constexpr double CellLimit = 1e15;

    static long long Cell(double x)
    {
        const double cell = std::floor(x / BucketSize);
        if (!(cell > -CellLimit))
            return static_cast<long long>(-CellLimit);
        return static_cast<long long>(std::min(cell, CellLimit));
    }
    static unsigned long long KeyOf(long long i, long long j, long long k)
    {
        // A mixed key, wrapping in unsigned arithmetic; distinct cells that
        // collide only share a bucket.
        return (static_cast<unsigned long long>(i) * 73856093ULL) ^ (static_cast<unsigned long long>(j) * 19349663ULL)
               ^ (static_cast<unsigned long long>(k) * 83492791ULL);
    }

    std::unordered_map<unsigned long long, std::vector<std::array<double, 3>>> m_buckets;
};

#endif
