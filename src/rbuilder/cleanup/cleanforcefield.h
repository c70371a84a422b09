#ifndef VELORIX_RBUILDER_CLEANUP_CLEANFORCEFIELD_H
#define VELORIX_RBUILDER_CLEANUP_CLEANFORCEFIELD_H

#include "rbuilder/atoms/atom.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CAtom;
class CAtomList;
class CBond;
class CCleanData;
class CPBCData;

// The periodic image of an atom that a term reaches through bonds across
// cell faces: whole lattice steps along a, b and c from the home cell, and
// the translation they make. Without a cell every atom is at home.
struct CleanImage
{
    int steps[3] = { 0, 0, 0 };
    double shift[3] = { 0.0, 0.0, 0.0 };
    bool away = false; // outside the home cell

    bool SameAs(const CleanImage& other) const
    {
        return steps[0] == other.steps[0] && steps[1] == other.steps[1] && steps[2] == other.steps[2];
    }
    // The image's position: the atom's own at home, else out, filled.
    const double* Place(const CAtom* atom, double* out) const
    {
        const double* p = atom->Position();
        if (!away)
            return p;
        for (int k = 0; k < 3; ++k)
            out[k] = p[k] + shift[k];
        return out;
    }
};

// The terms of the clean-up force field. Each names its atoms by pointer and
// by movable-atom index (-1 for a fixed atom); only movable atoms receive
// gradient. Its first-named central atom is taken in the home cell, the
// others at the images their bonds reach; an image moves with its atom.

struct CleanBondTerm
{
    double weight = 0.0;
    double idealLength = 0.0;
    int indexX = -1;
    int indexY = -1;
    int bondType = 0;
    CAtom* x = nullptr;
    CAtom* y = nullptr;
    CleanImage imageY;
};

// Keeps two atoms bonded to a common atom at least a single bond apart;
// their images are those seen from the common atom.
struct CleanNonBondTerm
{
    double weight = 0.0;
    double minimumDistance = 0.0;
    int indexA = -1;
    int indexB = -1;
    CAtom* a = nullptr;
    CAtom* b = nullptr;
    CleanImage imageA;
    CleanImage imageB;
};

// The angle Y-X-W at apex X.
struct CleanAngleTerm
{
    double weight = 0.0;
    double idealAngle = 0.0; // radians
    int indexX = -1;
    int indexY = -1;
    int indexW = -1;
    CAtom* x = nullptr;
    CAtom* y = nullptr;
    CAtom* w = nullptr;
    CleanImage imageY;
    CleanImage imageW;
};

// The angle about the bond X-Y between the half-planes of two other
// neighbours N1 and N2 of X; every evaluation pairs the neighbours anew.
struct CleanOneCentreTerm
{
    double weight = 0.0;
    double idealAngle = 0.0;
    int indexX = -1;
    int indexY = -1;
    int indexN1 = -1;
    int indexN2 = -1;
    CAtom* x = nullptr;
    CAtom* y = nullptr;
    CAtom* n1 = nullptr; // null: the slot is unused in this evaluation
    CAtom* n2 = nullptr;
    CleanImage imageY;
    CleanImage imageN1;
    CleanImage imageN2;
};

// The torsion N1-X-Y-N2 about the bond of a bond term, pulled towards the
// staggered (or, about a multiple bond, eclipsed or anti) positions that the
// domain counts of X and Y give.
struct CleanTwoCentreTerm
{
    double weight = 0.0;
    int domainsX = 0;
    int domainsY = 0;
    int indexN1 = -1;
    int indexN2 = -1;
    bool skip = false;
    bool multipleBond = false;
    int bondTerm = -1; // position of the central bond in the bond terms
    CAtom* n1 = nullptr;
    CAtom* n2 = nullptr;
    CleanImage imageN1; // seen from X
    CleanImage imageN2; // seen from X, through the image of Y
};

// The force field of one clean-up run, built from the atoms and the
// settings at its start and owned by the run; the terms are fixed for the
// run, the one-centre pairings and two-centre domain counts follow the
// geometry at every evaluation.
struct CleanInfo
{
    bool allAtoms = false;
    int viewUpdateInterval = 0;
    int maxDegree = 0;
    const CCleanData* cleanData = nullptr;

    // The movable atoms in list order; the coordinate vector holds their
    // positions, three values each.
    std::vector<CAtom*> movableAtoms;
    std::vector<double> coordinates;

    std::vector<CleanBondTerm> bondTerms;
    std::vector<CleanNonBondTerm> nonBondTerms;
    std::vector<CleanAngleTerm> angleTerms;
    std::vector<CleanOneCentreTerm> oneCentreTerms;
    std::vector<CleanTwoCentreTerm> twoCentreTerms;

    // The lattice vectors of a periodic structure, as many as its
    // dimension (none without a cell).
    int latticeDimension = 0;
    double latticeVectors[3][3] = { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } };

    // Work space for ordering neighbours and their images, as long as the
    // largest degree.
    std::vector<CAtom*> neighbourScratch;
    std::vector<CleanImage> imageScratch;
    // By tag: the atom of the list with that tag and its movable index
    // (-1 fixed), so that the evaluations find indices without a search.
    std::vector<const CAtom*> atomOfTag;
    std::vector<int> movableIndexOfTag;
    // A build around a few atoms keeps their indices by atom instead: arrays
    // by tag would cost as much as the whole list.
    bool indexedByAtom = false;
    std::unordered_map<const CAtom*, int> movableIndexOfAtom;

    int MovableCount() const { return int(movableAtoms.size()); }
    int IndexOf(const CAtom* atom) const
    {
        if (indexedByAtom) {
            const auto found = movableIndexOfAtom.find(atom);
            return found == movableIndexOfAtom.end() ? -1 : found->second;
        }
        const std::size_t tag = std::size_t(atom->Tag());
        return tag < atomOfTag.size() && atomOfTag[tag] == atom ? movableIndexOfTag[tag] : -1;
    }
    bool IsMovable(const CAtom* atom) const { return IndexOf(atom) >= 0; }
    // The image of a bond's partner, as seen from the image from of the
    // bond's owner: one lattice step further along each axis its cell code
    // names.
    CleanImage ImageAcross(const CBond* bond, const CleanImage& from) const;
    CleanImage ImageAcross(const CBond* bond) const { return ImageAcross(bond, CleanImage()); }

    // Builds the terms over the atoms of list: every atom movable with
    // allAtoms, else those carrying the clean-up mark. cell, when given, is
    // the structure's periodic cell, whose lattice places the partners of
    // bonds across its faces. An empty bond-term list means there is nothing
    // to clean. Throws std::bad_alloc when the arrays cannot be had.
    static std::unique_ptr<CleanInfo> Build(const CAtomList& list, bool allAtoms, const CCleanData* data,
                                            const CPBCData* cell = nullptr);
    // The terms of Build with just the atoms in movable free to move (in any
    // order; the marks are not read), found from those atoms and their
    // bonded surroundings alone, so that cleaning a few atoms of a large
    // structure costs no more than in a small one. Bonds are taken as
    // recorded on both partners. Where that cannot give the same terms as
    // a pass over the whole list (tags that are not the atoms' positions
    // there, or one-centre terms, which every atom of the list gets) it
    // makes that pass.
    static std::unique_ptr<CleanInfo> BuildAround(const CAtomList& list, const std::vector<CAtom*>& movable,
                                                  const CCleanData* data, const CPBCData* cell = nullptr);

    // Puts the movable atoms at coordinates (three values each).
    void MoveAtoms(const double* coordinates);
    // Moves the movable atoms to coordinates and returns the energy there;
    // when gradient is given (same layout) it receives dE/dx.
    double Energy(const double* coordinates, double* gradient);

private:
    double BondEnergy(double* gradient) const;
    double NonBondEnergy(double* gradient) const;
    double AngleEnergy(double* gradient) const;
    void PairOneCentreNeighbours();
    double OneCentreEnergy(double* gradient) const;
    void RefreshTwoCentreTerms();
    double TwoCentreEnergy(double* gradient) const;
};

#endif
