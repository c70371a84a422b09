// CAtomList: the ONIOM link atoms that stand in for lower-layer atoms bonded
// to a higher layer, typed by the same rules as real atoms.

#include "rbuilder/atoms/atomlist.h"

#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/atoms/massdata.h"
#include "rbuilder/atoms/oniomdata.h"
#include "utils/math/mathutil.h"

#include <cmath>

namespace {

// Everything of an atom that typing it as a link atom changes for a while.
struct SavedAtomState
{
    // Takes the snapshot before typing; Restore() must later be given the same atom, as the
    // snapshot does not record which one it came from.
    explicit SavedAtomState(const CAtom& atom)
        : element(atom.AtomicNumber())
        , charge(atom.GetMMCharge())
        , chargeSource(atom.GetChargeSource())
        , residueCode(atom.GetResidueTemplateCode())
        , masses(atom.massData)
        , flags(atom.Flags())
        , bonds(atom.GetBondList())
    {
        for (int field = 0; field < 3; ++field) {
            types[field] = atom.GetMMType(field);
            states[field] = atom.GetMMTypeState(field);
        }
    }

    void Restore(CAtom& atom) const
    {
        atom.SetAtomicNumber(element);
        for (int field = 0; field < 3; ++field)
            atom.SetMMType(types[field], field, states[field]);
        atom.SetMMCharge(charge, chargeSource, false);
        atom.SetResidueTemplateCode(residueCode);
        atom.SetMassData(masses);
        // The rules' ring search rewrites the ring marks of the atoms it
        // looks at.
        atom.SetFlags(flags);
        atom.SetBondList(bonds);
    }

    int element;
    int types[3];
    int states[3];
    double charge;
    int chargeSource;
    int residueCode;
    CMassData masses;
    unsigned flags;
    // Held by value, because the atom's own list is replaced while the link is typed.
    CBondList bonds;
};

} // namespace

// Brings each atom's link element, partner and MM data up to date. The work happens on a copy of
// the ONIOM data; to type the link, the atom itself briefly takes on the link element and a single
// bond to its partner, and both atoms are put back afterwards.
void CAtomList::UpdateLinkAtoms()
{
    for (const auto& owned : m_Atoms) {
        CAtom* atom = owned.get();
        CONIOMData data = atom->GetONIOMData();
        const bool bondedHigher = atom->BondedToHigherLayer();
        // An atom not bonded to a higher layer still goes on if it has a link element: with
        // element 9 and no partner it gets the nearest one further down.
        if (!bondedHigher && data.m_LinkElement <= 0)
            continue;
        // Hydrogen is the default link element.
        if (bondedHigher && data.m_LinkElement <= 0)
            data.m_LinkElement = 1;
        // A partner must lie in a strictly higher layer. With the atom in layer 1, a partner in
        // layer 2 stays and one in layer 1 is dropped. The link element goes too unless a bond to
        // a higher layer still calls for a link; in that case a new partner is looked up next.
        if (data.m_LinkPartner && data.m_Layer >= LayerOf(data.m_LinkPartner)) {
            data.m_LinkPartner = nullptr;
            if (!bondedHigher)
                data.m_LinkElement = 0;
        }

        if (data.m_LinkElement > 0 && !data.m_LinkPartner && HasHigherLayerThan(atom))
            data.m_LinkPartner = FindLinkPartner(atom, data.m_Layer);

        if (!data.m_LinkPartner) {
            data.ClearLinkMMData();
        } else {
            CAtom* partner = data.m_LinkPartner;
            const SavedAtomState savedAtom(*atom);
            const SavedAtomState savedPartner(*partner);

            // The rules should see the link as an atom whose only bond leads to the partner, so
            // its other bonds are hidden. The partner gets the reverse bond because bonds are
            // stored in both atoms.
            CBondList linkBond(atom);
            linkBond.AddBond(atom, partner, CBond::Single, 0);
            atom->SetBondList(linkBond);
            CBondList partnerBonds = partner->GetBondList();
            partnerBonds.AddBond(partner, atom, CBond::Single, 0);
            partner->SetBondList(partnerBonds);

            atom->SetAtomicNumber(data.m_LinkElement);
            for (int field = 0; field < 3; ++field) {
                // Only explicit types are carried into the typing. Any other earlier result is
                // reset to 0 and unassigned, so that the rules derive it afresh for the current
                // element and partner.
                const bool given = data.m_LinkMMTypeStates[field] == CAtom::TypeExplicit;
                atom->SetMMType(given ? data.m_LinkMMTypes[field] : 0, field,
                                given ? CAtom::TypeExplicit : CAtom::TypeUnassigned);
            }
            if (data.m_LinkChargeSource == CAtom::ChargeExplicit)
                atom->SetMMCharge(data.m_LinkCharge, CAtom::ChargeExplicit, false);
            else
                atom->SetMMCharge(HUGE_VAL, CAtom::NoChargeSource, false);
            // Stored before typing so that the atom already carries its current link element and
            // partner while the rules run.
            atom->SetONIOMData(data);
            atom->AssignMMTypes();

            // Read the results before Restore(), which overwrites them with the atom's own types
            // and charge.
            for (int field = 0; field < 3; ++field) {
                data.m_LinkMMTypes[field] = atom->GetMMType(field);
                data.m_LinkMMTypeStates[field] = atom->GetMMTypeState(field);
            }
            data.m_LinkCharge = atom->GetMMCharge();
            data.m_LinkChargeSource = atom->GetChargeSource();

            savedAtom.Restore(*atom);
            savedPartner.Restore(*partner);
        }
        atom->SetONIOMData(data);
    }
}

// Returns the first suitable bonded partner in bond order, whatever its distance, and searches by
// distance only when there is none. The result is null if no suitable atom lies above the given
// layer.
CAtom* CAtomList::FindLinkPartner(const CAtom* atom, int layer) const
{
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        if (partner && !partner->IsDummy() && LayerOf(partner) > layer)
            return partner;
    }
    // Not bonded to a higher layer: the nearest heavy atom there, else the
    // nearest hydrogen.
    for (const bool heavy : { true, false }) {
        CAtom* nearest = nullptr;
        double best = HUGE_VAL;
        for (const auto& candidate : m_Atoms) {
            const int element = candidate->AtomicNumber();
            // The heavy pass comes first, so a heavy atom at distance 3 wins over a hydrogen at
            // distance 1. Dummy atoms match neither pass.
            const bool wanted = heavy ? element >= 2 && element != DummyAtomElement : element == 1;
            if (!wanted || LayerOf(candidate.get()) <= layer)
                continue;
            const double distance = CMathUtil::DistanceSquared(atom->Position(), candidate->Position(), 3);
            // Squared distances are enough for comparing, and the strict test keeps the earlier
            // atom when two are equally near.
            if (distance < best) {
                best = distance;
                nearest = candidate.get();
            }
        }
        if (nearest)
            return nearest;
    }
    return nullptr;
}

void CAtomList::CopyONIOMDataFrom(const CAtomList& other)
{
    if (other.Count() != Count())
        return;
    for (int i = 0; i < Count(); ++i) {
        CONIOMData data = other.AtomAt(i)->GetONIOMData();
        if (data.m_LinkPartner) {
            // The copied pointer refers to an atom of the other list. It is translated by
            // position, so a partner at index 4 there becomes atom 4 here; one that is not found
            // becomes null.
            const int position = other.IndexOf(data.m_LinkPartner, false);
            data.m_LinkPartner = position >= 0 && position < Count() ? AtomAt(position) : nullptr;
        }
        AtomAt(i)->SetONIOMData(data);
    }
}
