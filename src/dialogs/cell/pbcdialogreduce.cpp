// The cell editor's reduction: a crystal becomes a slab bounded by the chosen
// lattice plane, a slab a chain along the chosen lattice line.

#include "dialogs/cell/pbcdialog.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/positionindex.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"

#include <QCheckBox>

#include <array>
#include <vector>

namespace {

// Adds a copy of the atom at position + shift unless an atom is already there.
void AddImage(CMolecule* molecule, CPositionIndex& index, const CAtom* atom, const double* shift)
{
    const double* position = atom->Position();
    const double p[3] = {position[0] + shift[0], position[1] + shift[1], position[2] + shift[2]};
    if (index.HasNear(p))
        return;
    auto* copy = new CAtom(*atom);
    copy->SetPosition(p);
    molecule->InsertAtom(copy, false, true);
    index.Add(p);
}

// The atoms of the list when called, in order: images inserted while they are
// visited are not visited themselves.
std::vector<CAtom*> AtomsUpToLast(const CAtomList& atoms)
{
    std::vector<CAtom*> out;
    const CAtom* last = atoms.LastAtom();
    for (int i = 0; last && i < atoms.Count(); ++i) {
        out.push_back(atoms.AtomAt(i));
        if (atoms.AtomAt(i) == last)
            break;
    }
    return out;
}

// The shifts a source gathers each atom's images along: the 26 neighbour
// cells, or the replica cells on show besides the home cell.
std::vector<std::array<double, 3>> ImageShifts(const CPBCData& data, int source)
{
    std::vector<std::array<double, 3>> shifts;
    if (source == 0) {
        for (int n = 1; n <= 26; ++n) {
            std::array<double, 3> s{0, 0, 0};
            // Beyond the dimension's neighbours the shift is zero and adds nothing.
            if (n < data.NeighbourCount())
                data.LatticeVectorSum(data.NeighbourFlagsOfIndex(n), s.data(), false);
            shifts.push_back(s);
        }
    } else if (source == 1) {
        for (int i = 0; i < data.ReplicaCellCount(); ++i) {
            const int kind = data.ReplicaCellType(i);
            if (kind == CPBCData::OuterLayerCell || kind == CPBCData::HomeCell)
                continue;
            std::array<double, 3> s{0, 0, 0};
            data.ReplicaTranslation(i, s.data(), false);
            shifts.push_back(s);
        }
    }
    return shifts;
}

void GatherImages(CMolecule* molecule, const std::vector<std::array<double, 3>>& shifts, CPositionIndex& index)
{
    for (CAtom* atom : AtomsUpToLast(*molecule->GetAtomList()))
        for (const auto& s : shifts)
            AddImage(molecule, index, atom, s.data());
    molecule->Update(false);
}

// Atoms on a face through the origin get their images on the opposite far
// face, so that the new cell's contents are complete before it is cut.
void CompleteFarFaces(CMolecule* molecule, const CPBCData& data, CPositionIndex& index)
{
    const int n = data.LatticeDimension();
    for (CAtom* atom : AtomsUpToLast(*molecule->GetAtomList())) {
        const double* position = atom->Position();
        if (!data.IsOnLowerFaceOnly(position[0], position[1], position[2]))
            continue;
        for (int i = 0; i < n && i < 3; ++i) {
            const double* v = data.LatticeVector(i);
            const double p[3] = {position[0] + v[0], position[1] + v[1], position[2] + v[2]};
            if (data.IsOnUpperFace(p[0], p[1], p[2]))
                AddImage(molecule, index, atom, v);
        }
    }
    molecule->Update(false);
}

} // namespace

void CPBCDialog::ReduceSlot(int source)
{
    CMolecule* molecule = BoundMolecule();
    // A long edit holds atom pointers while it lets this click through: the
    // trim would remove or move atoms under it, and it would move them back
    // out of the new cell. The command is refused until it ends.
    if (!molecule || molecule->IsBusy())
        return;
    CPBCData* data = CurrentData();
    // Every image goes in before the trim folds most of them back, so a wide
    // replication would exhaust int tags and memory: refused before anything
    // changes.
    const std::vector<std::array<double, 3>> shifts = ImageShifts(*data, source);
    const long long gathered
        = static_cast<long long>(molecule->GetAtomList()->Count()) * static_cast<long long>(shifts.size() + 1);
    if (gathered > MaxCombinedAtoms) {
        report_warning_mb(tr("Reduce Lattice"),
            tr("The reduction would first gather %1 atoms, more than the %2 a cell may hold.\nNothing "
               "was changed.")
                .arg(gathered)
                .arg(MaxCombinedAtoms),
            1);
        return;
    }
    const bool symmetryWasEnabled = data->SymmetryEnabled();
    m_pSymmEnabledBox->setChecked(false);
    data->SetSymmetryEnabled(false);
    molecule->Update(false);

    std::vector<double> corners;
    data->ReducedCellCorners(corners);

    CPositionIndex index(*molecule->GetAtomList());
    // Other sources gather nothing, not even the update.
    if (source == 0 || source == 1)
        GatherImages(molecule, shifts, index);
    CompleteFarFaces(molecule, *data, index);

    // Placement refusals are ignored: the trim and updates still run.
    const int n = data->LatticeDimension();
    if (n == 3 && corners.size() >= 9) {
        ApplyLatticeDimension(2);
        data->PlaceTV(1, corners[0], corners[1], corners[2], false, false);
        data->PlaceTV(2, corners[3], corners[4], corners[5], false, false);
        data->PlaceTV(3, corners[6], corners[7], corners[8], true, true);
    } else if (n == 2 && corners.size() >= 6) {
        ApplyLatticeDimension(1);
        data->PlaceTV(1, corners[0], corners[1], corners[2], false, false);
        data->PlaceTV(2, corners[3], corners[4], corners[5], true, true);
    }

    molecule->TrimCellContents(1);
    molecule->RemoveBonds(false, true, false);
    if (molecule->GetAtomList()->BondCount(false) > 0)
        molecule->UpdateBonds(true, true, true, false, false);
    molecule->ClearSpaceGroupSources();
    if (symmetryWasEnabled) {
        m_pSymmEnabledBox->setChecked(true);
        data->SetSymmetryEnabled(true);
    }
    molecule->Update(false);
    molecule->SymmetrizeCellAtoms(true);

    static const int DefaultCounts[6] = {2, 2, 2, 1, 1, 1};
    for (int direction = 0; direction < 6; ++direction)
        data->SetReplicationCount(direction, DefaultCounts[direction]);
    molecule->SaveUndo(0xA4D);
    UpdateControls();
}
