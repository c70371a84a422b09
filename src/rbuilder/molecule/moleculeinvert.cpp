// Inversion of the configuration at one atom: two substituents swap places,
// or a lone branch swings through the atom to the other side.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "utils/core/beep.h"
#include "utils/math/mathutil.h"

namespace {

bool IsRealElement(const CAtom* atom)
{
    return atom->AtomicNumber() >= 1 && atom->AtomicNumber() <= 109;
}

// One branch of the centre that may be turned: its atoms and its root, the
// substituent it grows from.
struct Branch
{
    CAtom* root = nullptr;
    CAtomPointerList atoms;
};

} // namespace

void CMolecule::InvertAboutAtom(CAtom* centre)
{
    if (!centre)
        return;
    auto refuse = [this](const char* text) {
        Beep();
        PostStatusMessage(QString::fromLatin1(text), 2000);
    };
    if (!IsRealElement(centre)) {
        refuse("Not a real atom.  Cannot invert.");
        return;
    }
    CAtomPointerList substituents;
    const CBondList& bonds = centre->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        if (IsRealElement(partner) && !substituents.contains(partner))
            substituents.append(partner);
    }
    if (substituents.size() < 3) {
        refuse("Not enough bonds.  Cannot invert about atom center.");
        return;
    }

    // The two smallest branches that reach no other substituent.
    const CAtomPointerList throughCentre = { centre };
    Branch first, second;
    int freeCount = 0;
    for (CAtom* substituent : substituents) {
        CAtomPointerList others = substituents;
        others.removeAll(substituent);
        Branch branch;
        branch.root = substituent;
        if (!CAtomList::CollectBranch(centre, substituent, others, throughCentre, branch.atoms))
            continue;
        ++freeCount;
        if (!first.root || branch.atoms.size() < first.atoms.size()) {
            second = first;
            first = branch;
        } else if (!second.root || branch.atoms.size() < second.atoms.size()) {
            second = branch;
        }
    }

    // Fewer than two: the smallest ring through the centre, turned about the
    // bisector of its two bonds to the centre.
    CAtom* secondRoot = second.root;
    if (freeCount < 2) {
        Branch ring;
        CAtom* ringPartner = nullptr;
        for (CAtom* substituent : substituents) {
            Branch reach;
            reach.root = substituent;
            CAtomList::CollectBranch(centre, substituent, CAtomPointerList(), throughCentre, reach.atoms);
            CAtom* other = nullptr;
            int othersReached = 0;
            for (CAtom* candidate : substituents) {
                if (candidate != substituent && reach.atoms.contains(candidate)) {
                    other = candidate;
                    ++othersReached;
                }
            }
            if (othersReached == 1 && (!ring.root || reach.atoms.size() < ring.atoms.size())) {
                ring = reach;
                ringPartner = other;
            }
        }
        if (ring.root) {
            first = ring;
            second = Branch();
            secondRoot = ringPartner;
        }
    }
    if (!first.root) {
        refuse("Unable to invert about atom.");
        return;
    }

    // Half a turn about the bisector of the two roots' bonds, or, for one
    // branch, about a perpendicular of its bond (also when the two bonds are
    // opposite and have no bisector).
    const double* c = centre->Position();
    const double* r1 = first.root->Position();
    double axisEnd[3];
    bool bisector = false;
    if (secondRoot) {
        const double* r2 = secondRoot->Position();
        for (int k = 0; k < 3; ++k)
            axisEnd[k] = r1[k] + r2[k] - c[k];
        bisector = CMathUtil::DistanceSquared(axisEnd, c, 3) > 1e-8;
    }
    if (!bisector) {
        double bond[3], perpendicular[3];
        for (int k = 0; k < 3; ++k)
            bond[k] = r1[k] - c[k];
        CMathUtil::VectorNormalize(bond, 3);
        CMathUtil::PerpendicularVector(bond, perpendicular);
        for (int k = 0; k < 3; ++k)
            axisEnd[k] = c[k] + perpendicular[k];
    }
    double rotation[16];
    CMathUtil::RotationAboutAxis(180.0, axisEnd, c, rotation);
    for (CAtom* atom : first.atoms)
        atom->ApplyMatrix(rotation, 1);
    for (CAtom* atom : second.atoms)
        atom->ApplyMatrix(rotation, 1);

    SetModified(true, false);
    Update(true);
}
