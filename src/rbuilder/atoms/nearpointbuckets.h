#ifndef VELORIX_RBUILDER_ATOMS_NEARPOINTBUCKETS_H
#define VELORIX_RBUILDER_ATOMS_NEARPOINTBUCKETS_H

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Candidate pairs for a search of coincident points. Each point is filed in a
// bucket along up to three axes; an axis is a linear function of the position
// together with the largest difference (its reach) that two points the search
// may call coincident can show along it, modulo whole numbers on a periodic
// axis. Buckets are at least 1.25 reaches wide, so such a pair always lies in
// the same or in neighbouring buckets. Points too far out for the bucket
// index to be exact are kept apart and offered to every other point.
class CNearPointBuckets
{
public:
    struct Axis
    {
        double direction[3];
        double reach;
        bool periodic;
    };

    enum Filing : char
    {
        Skip,  // never a candidate
        File,  // in a bucket
        Apart, // compared with every point
    };

    // points[i] is a position, groups[i] separates points that never
    // coincide (points of two groups share no bucket), filing[i] says how the
    // point takes part (File may still turn to Apart when it lies too far
    // out). With no axes every point taking part is apart.
    CNearPointBuckets(const std::vector<const double*>& points, const std::vector<int>& groups,
                      std::vector<Filing> filing, const std::vector<Axis>& axes);

    // The points after point i that may coincide with it, ascending: those of
    // its own and the neighbouring buckets and every point kept apart (all
    // points that take part when i itself is apart or i takes no part).
    void Candidates(int i, std::vector<int>& out) const;

private:
    struct Key
    {
        int group;
        std::array<std::int64_t, 3> cell;
        bool operator==(const Key& other) const { return group == other.group && cell == other.cell; }
    };
    struct KeyHash
    {
        std::size_t operator()(const Key& key) const;
    };
    struct Range
    {
        int begin;
        int end;
    };
    struct AxisCells
    {
        Axis axis;
        std::int64_t count; // cells around a periodic axis; 1: the axis files nothing
        double width;       // cell width along an open axis
    };

    bool CellOf(const double* p, std::array<std::int64_t, 3>& cell) const;
    void AddRange(const Key& key, int after, std::vector<int>& out) const;

    std::vector<AxisCells> m_Axes;
    std::vector<Filing> m_Filing;
    std::vector<Key> m_Keys;             // per point; valid for filed points
    std::vector<int> m_Filed;            // filed points by bucket, ascending inside each
    std::vector<int> m_Apart;            // ascending
    std::vector<int> m_Taking;           // every point that takes part, ascending
    std::unordered_map<Key, Range, KeyHash> m_Buckets;
};

#endif
