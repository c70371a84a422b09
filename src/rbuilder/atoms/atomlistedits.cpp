/*
 * Edits the atoms of a list in place: references between atoms, positions, optimisation flags,
 * ONIOM layers, MM types, bonds and marks. Composite records (internal-coordinate row, symmetry
 * origin, ONIOM data) are changed by copying them from the atom, editing the copy and storing it
 * back through the setter. Coordinate moves share paths: a rotation becomes a 4x4 matrix for
 * Transform, an origin shift becomes a translation. The optimisation flags depend on an atom's
 * place in the list, so reordering the atoms changes which flags apply.
 */
#include "rbuilder/atoms/atomlist.h"

#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/building/internalcoord.h"
#include "utils/math/mathutil.h"

#include <cmath>

// ---- Internal-coordinate rows

void CAtomList::ValidateInternalCoordinate(CAtom* atom)
{
    if (!atom)
        return;
    CInternalCoord row = atom->GetInternalCoord();
    row.Validate();
    // Set after validation, so the stored row names its own atom whatever Validate left in that
    // slot.
    row.m_Atom = atom;
    atom->SetInternalCoord(row);
}

// Works in one direction only: the records of the atom that goes are not changed, so unlinking a
// pair fully takes a call each way.
void CAtomList::RemoveReferencesTo(CAtom* atom, const CAtom* gone)
{
    if (!atom || !gone)
        return;
    if (atom->GetBondList().HasPartner(gone)) {
        CBondList bonds = atom->GetBondList();
        bonds.RemovePartner(gone);
        atom->SetBondList(bonds);
    }
    const CSymmetryOrigin& origin = atom->GetSymmetryOrigin();
    if (origin.m_FirstSource == gone || origin.m_SecondSource == gone) {
        CSymmetryOrigin changed = origin;
        // Both sources are tested separately because they may name the same atom.
        if (changed.m_FirstSource == gone)
            changed.ClearFirstSource();
        if (changed.m_SecondSource == gone)
            changed.ClearSecondSource();
        atom->SetSymmetryOrigin(changed);
    }
    if (atom->GetONIOMData().m_LinkPartner == gone) {
        CONIOMData oniom = atom->GetONIOMData();
        oniom.m_LinkPartner = nullptr;
        atom->SetONIOMData(oniom);
    }
    if (atom->GetInternalCoord().IndexOf(gone) >= 0) {
        // Every slot naming the atom goes, not only the first one found.
        CInternalCoord row = atom->GetInternalCoord();
        for (CAtom** slot : { &row.m_Atom, &row.m_NA, &row.m_NB, &row.m_NC }) {
            if (*slot == gone)
                *slot = nullptr;
        }
        atom->SetInternalCoord(row);
        // The row must be stored first, since validation reads it back from the atom. It also
        // refills m_Atom if the loop cleared it.
        ValidateInternalCoordinate(atom);
    }
}

// ---- Coordinates

void CAtomList::Translate(const double* vector)
{
    if (!vector)
        return;
    for (const auto& atom : m_Atoms) {
        const double* p = atom->Position();
        atom->SetPosition(p[0] + vector[0], p[1] + vector[1], p[2] + vector[2]);
    }
}

void CAtomList::ShiftOrigin(double x, double y, double z)
{
    // Moving the origin to (x, y, z) subtracts that point from each position: with x = 1, an atom
    // at 3 ends at 2.
    const double shift[3] = { -x, -y, -z };
    Translate(shift);
}

void CAtomList::Transform(const double* matrix)
{
    if (!matrix)
        return;
    // The mode tells ApplyMatrix which parts of the matrix matter: 1 for a translation in elements
    // 12 to 14, 2 for a last column other than 0, 0, 0, 1. A rotation about the origin gives 0,
    // one with a shift gives 1. The comparisons are exact, so a rounding residue counts as a part
    // in use.
    int mode = 0;
    if (matrix[12] != 0 || matrix[13] != 0 || matrix[14] != 0)
        mode += 1;
    if (matrix[3] != 0 || matrix[7] != 0 || matrix[11] != 0 || matrix[15] != 1)
        mode += 2;
    for (const auto& atom : m_Atoms)
        atom->ApplyMatrix(matrix, mode);
}

void CAtomList::MultiplyCoordinates(double* const* rows, bool transpose)
{
    if (!rows)
        return;
    for (const auto& atom : m_Atoms)
        atom->ApplyMatrix3(rows, transpose);
}

void CAtomList::Rotate(double angle, const double* direction, const double* point)
{
    if (!direction || !point || angle == 0)
        return;
    // The direction is relative to the point, while RotationAboutAxis takes two points on the
    // axis.
    const double end[3] = { point[0] + direction[0], point[1] + direction[1], point[2] + direction[2] };
    double matrix[16];
    CMathUtil::RotationAboutAxis(angle, end, point, matrix);
    Transform(matrix);
}

void CAtomList::MirrorZ()
{
    for (const auto& atom : m_Atoms) {
        const double* p = atom->Position();
        atom->SetPosition(p[0], p[1], -p[2]);
    }
}

void CAtomList::SaveCoordinates()
{
    for (const auto& atom : m_Atoms)
        atom->SetSavedPosition(atom->Position());
}

void CAtomList::RestoreCoordinates()
{
    for (const auto& atom : m_Atoms)
        atom->SetPosition(atom->SavedPosition());
}

void CAtomList::Scale(double factor)
{
    for (const auto& atom : m_Atoms)
        atom->Scale(factor);
}

void CAtomList::ScaleAngles(double factor)
{
    for (const auto& atom : m_Atoms) {
        const CInternalCoord& row = atom->GetInternalCoord();
        // HUGE_VAL marks an undefined value and must stay exactly that: multiplied by 0 or a
        // negative factor, an infinity would no longer compare equal to the marker.
        if (row.m_Angle == HUGE_VAL && row.m_ThirdValue == HUGE_VAL)
            continue;
        CInternalCoord scaled = row;
        if (scaled.m_Angle != HUGE_VAL)
            scaled.m_Angle *= factor;
        if (scaled.m_ThirdValue != HUGE_VAL)
            scaled.m_ThirdValue *= factor;
        atom->SetInternalCoord(scaled);
    }
}

// ---- Optimisation flags

void CAtomList::SetAllOptFlags(bool allCoordinates)
{
    for (int position = 0; position < Count(); ++position) {
        // A Z-matrix gives the first three atoms fewer coordinates.
        auto flag = [&](int coordinate) { return allCoordinates || coordinate < position ? 1 : 0; };
        AtomAt(position)->SetOptFlags(flag(0), flag(1), flag(2));
    }
}

void CAtomList::ClearAllOptFlags()
{
    for (const auto& atom : m_Atoms)
        atom->SetOptFlags(0, 0, 0);
}

void CAtomList::ClearUndefinedOptFlags()
{
    // From the fourth atom on all three coordinates are defined, so the loop stops there. Flags
    // that are defined keep their values.
    for (int position = 0; position < Count() && position < 3; ++position) {
        CAtom* atom = AtomAt(position);
        auto flag = [&](int coordinate) { return coordinate < position ? atom->GetOptFlag(coordinate) : 0; };
        atom->SetOptFlags(flag(0), flag(1), flag(2));
    }
}

// ---- ONIOM layers

void CAtomList::SetAllLayers(int layer)
{
    for (const auto& atom : m_Atoms) {
        if (atom->GetONIOMData().m_Layer == layer)
            continue;
        CONIOMData oniom = atom->GetONIOMData();
        oniom.m_Layer = layer;
        atom->SetONIOMData(oniom);
    }
}

void CAtomList::NormalizeTwoLayers()
{
    if (!HasONIOMData())
        return;
    const int low = CountAtomsInLayer(CONIOMData::Low);
    const int medium = CountAtomsInLayer(CONIOMData::Medium);
    const int high = CountAtomsInLayer(CONIOMData::High);
    // Acts only when Medium is used together with exactly one of the others: 10 low and 4 medium
    // atoms become 10 low and 4 high. Lists that are all medium, or use all three layers, stay as
    // they are.
    if (medium == 0 || (low != 0) == (high != 0))
        return;
    const int target = low != 0 ? CONIOMData::High : CONIOMData::Low;
    for (const auto& atom : m_Atoms) {
        if (!atom->HasONIOMData() || atom->GetONIOMData().m_Layer != CONIOMData::Medium)
            continue;
        CONIOMData oniom = atom->GetONIOMData();
        oniom.m_Layer = target;
        atom->SetONIOMData(oniom);
    }
}

// ---- MM typing

namespace {

void ResetTypesOf(CAtom* atom, bool resetCharges)
{
    atom->SetResidueTemplateCode(-1);
    for (int forceField = 0; forceField < 3; ++forceField)
        atom->SetMMType(0, forceField, CAtom::TypeUnassigned);
    CONIOMData oniom = atom->GetONIOMData();
    for (int forceField = 0; forceField < 3; ++forceField) {
        oniom.m_LinkMMTypes[forceField] = 0;
        oniom.m_LinkMMTypeStates[forceField] = 0;
    }
    atom->SetONIOMData(oniom);
    // Existing charges survive unless a reset is asked for; HUGE_VAL then marks the charge as
    // unset.
    if (resetCharges)
        atom->SetMMCharge(HUGE_VAL, CAtom::NoChargeSource, false);
}

} // namespace

void CAtomList::ResetAtomTypes(bool resetCharges)
{
    for (const auto& atom : m_Atoms)
        ResetTypesOf(atom.get(), resetCharges);
}

// Null entries are skipped, and membership in this list is not checked.
void CAtomList::ResetAtomTypesOf(const std::vector<CAtom*>& atoms, bool resetCharges)
{
    for (CAtom* atom : atoms) {
        if (atom)
            ResetTypesOf(atom, resetCharges);
    }
}

// ---- Bonds and flags

bool CAtomList::RemoveBonds(bool inCell, bool crossCell, int bondingState)
{
    bool changed = false;
    for (const auto& atom : m_Atoms) {
        // The call is made for each atom even after a change was found, so no atom's bonds are
        // missed.
        if (atom->RemoveBondsByCell(inCell, crossCell, bondingState))
            changed = true;
    }
    return changed;
}

void CAtomList::DeleteAllBondLists()
{
    for (const auto& atom : m_Atoms)
        atom->DeleteBondList();
}

void CAtomList::SetFragmentMoveMarks(bool on)
{
    for (const auto& atom : m_Atoms)
        atom->SetFlag(CAtom::FragmentMoveFlag, on);
}

void CAtomList::ClearPathMarks()
{
    for (const auto& atom : m_Atoms)
        atom->SetFlag(CAtom::PathMarkFlag, false);
}

void CAtomList::ClearInternalCoordinates(int first, int last)
{
    if (last == -1)
        last = Count() - 1;
    if (!IsValidRange(first, last))
        return;
    for (int position = first; position <= last; ++position) {
        // A fresh row drops the old references and values. Rows outside the range that refer to
        // these atoms are left alone.
        CInternalCoord row;
        row.m_Atom = AtomAt(position);
        AtomAt(position)->SetInternalCoord(row);
    }
}
