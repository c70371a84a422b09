// The carboxyl group that closes a peptide chain: a second oxygen on a
// C-terminal carbonyl carbon.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/building/hydrogenplacement.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "utils/core/messagebox.h"
#include "utils/math/mathutil.h"

// Expects a carbon with exactly two partners, one oxygen and one carbon. A null carbon is ignored
// silently; any other mismatch is reported and leaves the molecule unchanged.
void CMolecule::MakeCarboxyl(CAtom* carbon, bool pdbNames)
{
    if (!carbon)
        return;
    int partners = 0;
    CAtom* oxygen = nullptr;
    CAtom* neighbour = nullptr;
    const CBondList& bonds = carbon->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        // Dummy atoms do not count as partners, so they cannot make a valid carbon fail the check.
        if (partner->IsDummy())
            continue;
        ++partners;
        if (partner->AtomicNumber() == 8)
            oxygen = partner;
        else if (partner->AtomicNumber() == 6)
            neighbour = partner;
    }
    // Two oxygens also fail, since neighbour then stays null.
    if (carbon->AtomicNumber() != 6 || partners != 2 || !oxygen || !neighbour) {
        report_error_mb(QStringLiteral("Make_Carboxyl"), QStringLiteral("Central atom is not a carbonyl carbon"));
        return;
    }

    CMoleculeBusyGuard busy(this);
    CAtom* added = CHydrogenPlacement::NewPartnerAtom(carbon, 8).release();
    CHydrogenPlacement::AddSingleBond(carbon, added);
    InsertAtom(added, false, false);
    // Opposite the bisector of the other two bonds, in their plane.
    const double length = CBond::IdealLength(6, 8, CBond::Single);
    double u1[3], u2[3], position[3];
    for (int k = 0; k < 3; ++k) {
        u1[k] = carbon->Position()[k] - oxygen->Position()[k];
        u2[k] = carbon->Position()[k] - neighbour->Position()[k];
    }
    CMathUtil::VectorNormalize(u1, 3);
    CMathUtil::VectorNormalize(u2, 3);
    // Both unit vectors point away from the existing partners. With those bonds 120 degrees apart,
    // their sum has length 2 cos 60 = 1, so the oxygen lands exactly at the ideal length.
    for (int k = 0; k < 3; ++k)
        position[k] = carbon->Position()[k] + length * (u1[k] + u2[k]);
    added->SetPosition(position);
    CleanTerminalNeighbours(carbon);
    if (pdbNames) {
        // Starting from the carbon's record gives the oxygen the same data except for the atom
        // name.
        CPDBAtomData data = carbon->GetPDBData();
        data.m_AtomName = QStringLiteral("OXT");
        added->SetPDBData(data);
    }
    // This follows the placement, so the oxygen already has its final position.
    GetAtomList()->ConnectInternalCoordinate(added, 180.0, false);
}
