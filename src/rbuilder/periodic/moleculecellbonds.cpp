// Cross-cell bonds after the lattice dimension changed: a bond that crosses
// the cell in a direction that no longer exists becomes a bond to an open
// valence where the partner's image was, and an open valence that reaches
// into a direction that exists again becomes the cross-cell bond it was.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/math/mathutil.h"

#include <vector>

namespace {

constexpr double CellConnectAngleLimit = 180.0;
// Largest distance at which an atom counts as the one an open valence stands for, once the valence
// has been shifted back into the cell.
constexpr double ImageMatch = 1e-6;

// Maps a bond type to the element number that stands for an open valence of that type. The growing
// branch of ConvertCellBonds recognises open valences by the same range, 112 to 115, so the two
// must change together.
int OpenValenceElement(int bondType)
{
    switch (bondType) {
    case CBond::Single: return 112;
    case CBond::Double: return 113;
    case CBond::Triple: return 114;
    case CBond::Aromatic: return 115;
    default: return 0;
    }
}

// Writes the record of one end only; a complete bond needs a second call with the atoms exchanged.
void AddBondRecord(CAtom* owner, CAtom* partner, int type, int cellCode)
{
    CBondList bonds = owner->GetBondList();
    bonds.AddBond(owner, partner, type, cellCode);
    owner->SetBondList(bonds);
}

} // namespace

// Expects m_PBCData to hold the new lattice already, with oldCell describing the one before it.
void CMolecule::ConvertCellBonds(const CPBCData& oldCell)
{
    const int oldDimension = oldCell.LatticeDimension();
    const int newDimension = m_PBCData->LatticeDimension();
    CAtomList* atoms = GetAtomList();
    if (oldDimension == newDimension)
        return;

    if (newDimension < oldDimension) {
        // The atoms of the list before any open valence is added.
        std::vector<CAtom*> owners;
        for (int i = 0; i < atoms->Count(); ++i)
            owners.push_back(atoms->AtomAt(i));
        for (CAtom* owner : owners) {
            CBondList bonds = owner->GetBondList();
            for (int b = 0; b < bonds.CountBonds(false); ++b) {
                CBond* bond = bonds.GetBond(b);
                const int code = bond->m_CellCode;
                // Code 0 is a bond inside the cell; other codes stay if the new lattice still has
                // their directions.
                if (code == 0 || m_PBCData->IsValidNeighbourFlags(code))
                    continue;
                CAtom* partner = bond->m_SecondAtom;
                const int type = bond->m_Type;
                double shift[3];
                // The old cell has to supply the shift, because the new one lacks the direction.
                // With a lost vector of (0, 0, 10), a partner at z = 1 puts the valence at z = 11.
                oldCell.LatticeVectorSum(code, shift, false);
                double position[3];
                CMathUtil::VectorAdd(partner->Position(), shift, position, 3);

                auto valence = new CAtom();
                if (const int element = OpenValenceElement(type))
                    valence->SetAtomicNumber(element);
                valence->SetPosition(position);
                if (owner->HasONIOMData()) {
                    CONIOMData layer;
                    layer.m_Layer = owner->GetONIOMData().m_Layer;
                    layer.m_SecondLayer = owner->GetONIOMData().m_SecondLayer;
                    valence->SetONIOMData(layer);
                }
                InsertAtom(valence, false, false);

                // The partner keeps its own record, which becomes its own
                // open valence when its turn comes.
                bond->m_SecondAtom = valence;
                bond->m_CellCode = 0;
                owner->SetBondList(bonds);
                AddBondRecord(valence, owner, type, 0);
                atoms->ConnectInternalCoordinate(valence, CellConnectAngleLimit, true);
            }
        }
        return;
    }

    // Collected first because the next loop removes atoms from the list, which would upset a walk
    // by index.
    std::vector<CAtom*> valences;
    for (int i = 0; i < atoms->Count(); ++i) {
        CAtom* atom = atoms->AtomAt(i);
        const int element = atom->AtomicNumber();
        const double* p = atom->Position();
        if (element >= 112 && element <= 115 && atom->GetBondList().CountBonds(false) == 1
            && !m_PBCData->IsInsideCell(p[0], p[1], p[2]))
            valences.push_back(atom);
    }
    for (CAtom* valence : valences) {
        const CBond* bond = valence->GetBondList().GetBond(0);
        if (bond->m_CellCode != 0)
            continue;
        CAtom* owner = bond->m_SecondAtom;
        const int type = bond->m_Type;
        double shift[3];
        // The shift returned here leads from the valence back into the home cell, where the real
        // partner is looked for.
        const int code = m_PBCData->CellOfPoint(valence->Position(), shift);
        if (code <= 0)
            continue;
        double home[3];
        CMathUtil::VectorAdd(valence->Position(), shift, home, 3);
        CAtom* image = atoms->FindAtomNear(home, ImageMatch, false);
        // Without a distinct partner the open valence stays as it is; that includes a bond from
        // the owner to its own image.
        if (!image || image == valence || image == owner)
            continue;
        // Owner, type and code were read out beforehand, so nothing below touches the removed
        // valence.
        atoms->RemoveAtom(valence, true);
        AddBondRecord(owner, image, type, code);
        // Seen from the partner, the owner lies in the opposite direction, hence the reversed
        // code.
        AddBondRecord(image, owner, type, CPBCData::OppositeFlags(code));
    }
}
