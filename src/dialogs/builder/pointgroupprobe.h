#ifndef VELORIX_DIALOGS_BUILDER_POINTGROUPPROBE_H
#define VELORIX_DIALOGS_BUILDER_POINTGROUPPROBE_H

#include "dialogs/builder/posmatrix.h"

#include <memory>

class CMolecule;
struct CAtomSites;
class CImageMatcher;

// The axis and mirror tests of the point-group data (FindAxisOrder,
// HasMirrorPlane) asked about a molecule as if each atom p stood at T p, for
// many rotations T in turn, without moving the atoms: the standard
// orientation search tries hundreds of candidate axes on one molecule. Takes
// the atoms (and the molecule's ignore-dummies choice) when made.
class CPointGroupProbe
{
public:
    explicit CPointGroupProbe(const CMolecule& molecule);
    ~CPointGroupProbe();
    CPointGroupProbe(const CPointGroupProbe&) = delete;
    CPointGroupProbe& operator=(const CPointGroupProbe&) = delete;

    int AxisOrder(const CPosMatrix& turn, double tol, int k);
    bool HasMirrorPlane(const CPosMatrix& turn, double tol);
    // Whether the turned molecule has table group n in the table's own
    // orientation.
    bool TestTurned(int n, const CPosMatrix& turn, double tol);

private:

    std::unique_ptr<CAtomSites> m_Sites;
    std::unique_ptr<CImageMatcher> m_Matcher;
};

#endif
