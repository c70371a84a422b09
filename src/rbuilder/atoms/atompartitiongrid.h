#ifndef VELORIX_RBUILDER_ATOMS_ATOMPARTITIONGRID_H
#define VELORIX_RBUILDER_ATOMS_ATOMPARTITIONGRID_H

#include <functional>
#include <queue>
#include <vector>

class CAtom;

// A finer grid over the atoms of one partition cell that holds many of them,
// as a crystal in fractional coordinates does (the whole unit cell fits in
// one partition cell). It walks the atoms a test accepts in the order in
// which a scan of the cell would rank them, nearer first and then earlier
// in the cell, while looking only at the bins around the point, so that a
// nearest-atom question costs the atoms near the point rather than the
// whole cell. Atoms whose distance cannot be below DBL_MAX (positions not
// finite or absurdly far) are never walked, as a scan never keeps them.
class CALPartitionGrid
{
public:
    // The atoms stay owned by the cell and must not change while the grid
    // is in use; only those of the class terminal (hydrogen and halogens, or
    // the other atoms) are filed.
    CALPartitionGrid(const std::vector<CAtom*>& atoms, bool terminal);

    struct Found
    {
        double distance2;
        int order; // place in the cell
        CAtom* atom;
    };

    class Walk
    {
    public:
        Walk(const CALPartitionGrid& grid, const double* point, std::function<bool(const CAtom*)> accept);
        // The next accepted atom in rank order; false when none is left.
        bool Next(Found& found);

    private:
        void VisitRing();
        void VisitBin(int x, int y, int z);
        double UnvisitedBound2() const;

        struct Later
        {
            bool operator()(const Found& a, const Found& b) const
            {
                return a.distance2 > b.distance2 || (a.distance2 == b.distance2 && a.order > b.order);
            }
        };

        const CALPartitionGrid& m_Grid;
        double m_Point[3];
        std::function<bool(const CAtom*)> m_Accept;
        int m_Centre[3];
        int m_Ring = 0; // rings below it are visited
        int m_LastRing = 0;
        std::priority_queue<Found, std::vector<Found>, Later> m_Waiting;
    };

private:
    int BinOf(double coordinate, int axis) const;
    int Index(int x, int y, int z) const { return (x * m_Bins[1] + y) * m_Bins[2] + z; }

    const std::vector<CAtom*>& m_Atoms;
    double m_Low[3] = { 0, 0, 0 };
    double m_Edge = 1.0;
    double m_Slack = 0.0; // rounding allowance of the bin bounds
    int m_Bins[3] = { 1, 1, 1 };
    std::vector<int> m_Start; // per bin, into m_Entries; one more at the end
    std::vector<int> m_Entries; // places in the cell, ascending within a bin
};

#endif
