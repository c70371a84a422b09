// Atom deletion: the Delete Atom mode's click, an atom with its symmetry
// images, and one atom with its terminal hydrogens and open valences.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/beep.h"

#include <vector>

namespace {
constexpr int DeleteSelectState = 20;
constexpr int SingleOpenValence = 112;
constexpr double ConnectAngleLimit = 180.0;

// The atoms removed since a deletion started: those at or after first in the
// list. Only addresses are compared; a new open valence may have taken the
// address of an atom freed earlier, so asking the atom list would be wrong.
bool RemovedSince(const CAtomPointerList& removed, int first, const CAtom* atom)
{
    for (int i = first; i < removed.size(); ++i)
        if (removed[i] == atom)
            return true;
    return false;
}

// The live atoms made from source by point-group (second) or space-group
// (first) symmetry, in list order.
std::vector<CAtom*> ImagesOf(const CAtomList& atoms, const CAtom* source, bool pointGroup)
{
    std::vector<CAtom*> images;
    for (int i = 0; i < atoms.Count(); ++i) {
        CAtom* atom = atoms.AtomAt(i);
        if (!atom->HasSymmetryOrigin())
            continue;
        const CSymmetryOrigin& origin = atom->GetSymmetryOrigin();
        if ((pointGroup ? origin.m_SecondSource : origin.m_FirstSource) == source)
            images.push_back(atom);
    }
    return images;
}
} // namespace

bool CMolecule::DeleteAtomClick(double x, double y, double z, int clickKind, CGraphicView* view)
{
    if (clickKind != PlainLeftClick)
        return false;
    // While a long edit holds atom pointers the click is consumed unused.
    if (CurrentActionState() != DeleteSelectState || IsBusy())
        return true;
    const CRepAtom pick = PickAtom(x, y, z, view);
    if (!pick.atom) {
        Beep();
        return true;
    }
    DeleteAtomWithImages(pick.atom, true, nullptr);
    Update(true);
    SetAction(CurrentActionMode(), false);
    return true;
}

void CMolecule::DeleteAtomWithImages(CAtom* atom, bool replaceWithValences, CAtomPointerList* deleted)
{
    if (!atom)
        return;
    CAtomPointerList ownList;
    CAtomPointerList& removed = deleted ? *deleted : ownList;
    const int first = removed.size();

    // Everything about the clicked atom is read now: a family step may free it.
    const bool pointGroupFamily = PointGroupPropagates(atom);
    const bool cellFamily = SpaceGroupPropagates();
    CAtom* pointGroupSource = PointGroupSource(atom);
    CAtom* cellSource = SpaceGroupSource(atom);

    auto deleteFamily = [&](CAtom* source, bool pointGroup) {
        bool madeValence = false;
        for (CAtom* image : ImagesOf(*m_AtomList, source, pointGroup)) {
            if (!RemovedSince(removed, first, image))
                madeValence = DeleteAtom(image, replaceWithValences, &removed) || madeValence;
        }
        return madeValence;
    };
    const bool resymmetrize = pointGroupFamily && deleteFamily(pointGroupSource, true);
    const bool resymmetrizeCell = cellFamily && deleteFamily(cellSource, false);

    CAtom* last = cellFamily ? cellSource : pointGroupFamily ? pointGroupSource : atom;
    if (!RemovedSince(removed, first, last))
        DeleteAtom(last, replaceWithValences, &removed);

    if (resymmetrize)
        SymmetrizeAtoms(true);
    if (resymmetrizeCell) {
        Update(false);
        m_PBCData->SetActivePossibleSpaceGroup(0, true, -1);
        SymmetrizeCellAtoms(true);
    }
}

CAtom* CMolecule::DeleteAtom(CAtom* atom, bool replaceWithValences, CAtomPointerList* deleted)
{
    if (!atom)
        return nullptr;
    CAtomList* atoms = m_AtomList.get();
    CAtom* lastValence = nullptr;
    if (!atom->IsHydrogenLikeTerminal()) {
        int i = 0;
        while (i < atom->GetBondList().CountBonds(false)) {
            const CBond* bond = atom->GetBondList().GetBond(i);
            CAtom* partner = bond->m_SecondAtom;
            if (partner->IsHydrogenLikeTerminal()) {
                // Removing the partner drops this bond, so the next one moves to i.
                atoms->RemoveAtom(partner, true);
                if (deleted)
                    deleted->append(partner);
                continue;
            }
            // A bond to the atom's own periodic image leaves nothing to cap.
            if (replaceWithValences && partner != atom) {
                const int code = bond->m_CellCode;
                const int backCode = CPBCData::OppositeFlags(code);
                const CBond* back = partner->GetBondList().FindBond(atom, backCode);
                const int type = back ? int(back->m_Type) : int(bond->m_Type);
                const double* p = atom->Position();
                CAtom* valence = new CAtom(SingleOpenValence, p[0], p[1], p[2]);
                if (atom->HasONIOMData()) {
                    const CONIOMData& own = atom->GetONIOMData();
                    CONIOMData data = valence->GetONIOMData();
                    if (own.m_Layer != data.m_Layer || own.m_SecondLayer != data.m_SecondLayer) {
                        data.m_Layer = own.m_Layer;
                        data.m_SecondLayer = own.m_SecondLayer;
                        valence->SetONIOMData(data);
                    }
                }
                InsertAtom(valence, false, false);
                CBondList valenceBonds = valence->GetBondList();
                valenceBonds.AddBond(valence, partner, type, code);
                valence->SetBondList(valenceBonds);
                CBondList partnerBonds = partner->GetBondList();
                partnerBonds.AddBond(partner, valence, type, backCode);
                partner->SetBondList(partnerBonds);
                atoms->ConnectInternalCoordinate(valence, ConnectAngleLimit, false);
                lastValence = valence;
            }
            ++i;
        }
    }
    atoms->RemoveAtom(atom, true);
    if (deleted)
        deleted->append(atom);
    SetModified(true, false);
    return lastValence;
}
