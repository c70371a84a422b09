// The cell editor's reduction: a crystal becomes a slab bounded by the chosen
// lattice plane, a slab a chain along the chosen lattice line.

#include "dialogs/pbcdialog.h"

#include "rbuilder/atom.h"
#include "rbuilder/atomlist.h"
#include "rbuilder/molecule.h"
#include "utils/messagebox.h"

#include <QCheckBox>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// Closer than this, a gathered image counts as an atom already present.
const double SameSiteDistance = 1e-6;

// The positions of a list's atoms bucketed on a fine grid, so that each
// look-up for a coincident atom tests a few neighbours instead of every atom
// (gathering from 26 neighbour cells would otherwise be quadratic).
class PositionIndex
{
public:
    explicit PositionIndex(const CAtomList& atoms)
    {
        for (int i = 0; i < atoms.Count(); ++i)
            Add(atoms.AtomAt(i)->Position());
    }

    void Add(const double* p) { m_buckets[KeyOf(Cell(p[0]), Cell(p[1]), Cell(p[2]))].push_back({p[0], p[1], p[2]}); }

    bool HasNear(const double* p) const
    {
        const long long c[3] = {Cell(p[0]), Cell(p[1]), Cell(p[2])};
        for (long long i = c[0] - 1; i <= c[0] + 1; ++i)
            for (long long j = c[1] - 1; j <= c[1] + 1; ++j)
                for (long long k = c[2] - 1; k <= c[2] + 1; ++k) {
                    const auto found = m_buckets.find(KeyOf(i, j, k));
                    if (found == m_buckets.end())
                        continue;
                    for (const auto& q : found->second) {
                        const double dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
                        if (dx * dx + dy * dy + dz * dz < SameSiteDistance * SameSiteDistance)
                            return true;
                    }
                }
        return false;
    }

private:
    // Buckets far larger than the look-up distance keep each search to the
    // 27 buckets around the point.
    static constexpr double BucketSize = 1e-3;

    // Far beyond any crystal, atoms share the edge buckets: the conversion
    // stays defined, and the exact distance test still tells them apart.
    static constexpr double CellLimit = 1e15;

    static long long Cell(double x)
    {
        const double cell = std::floor(x / BucketSize);
        if (!(cell > -CellLimit))
            return static_cast<long long>(-CellLimit);
        return static_cast<long long>(std::min(cell, CellLimit));
    }
    static unsigned long long KeyOf(long long i, long long j, long long k)
    {
        // A mixed key, wrapping in unsigned arithmetic; distinct cells that
        // collide only share a bucket.
        return (static_cast<unsigned long long>(i) * 73856093ULL) ^ (static_cast<unsigned long long>(j) * 19349663ULL)
               ^ (static_cast<unsigned long long>(k) * 83492791ULL);
    }

    std::unordered_map<unsigned long long, std::vector<std::array<double, 3>>> m_buckets;
};

// Adds a copy of the atom at position + shift unless an atom is already there.
void AddImage(CMolecule* molecule, PositionIndex& index, const CAtom* atom, const double* shift)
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

// The replica cells on show besides the home cell.
bool IsVisibleOtherCell(const CPBCData& data, int i)
{
    const int kind = data.ReplicaCellType(i);
    return kind != CPBCData::OuterLayerCell && kind != CPBCData::HomeCell;
}

// How many shifted images of each atom a source gathers at most.
long long ImageShiftCount(const CPBCData& data, int source)
{
    if (source == 0)
        return 26;
    long long count = 0;
    if (source == 1) {
        for (int i = 0; i < data.ReplicaCellCount(); ++i)
            count += IsVisibleOtherCell(data, i) ? 1 : 0;
    }
    return count;
}

void GatherImages(CMolecule* molecule, const CPBCData& data, int source, PositionIndex& index)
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
            if (!IsVisibleOtherCell(data, i))
                continue;
            std::array<double, 3> s{0, 0, 0};
            data.ReplicaTranslation(i, s.data(), false);
            shifts.push_back(s);
        }
    } else {
        return;
    }
    for (CAtom* atom : AtomsUpToLast(*molecule->GetAtomList()))
        for (const auto& s : shifts)
            AddImage(molecule, index, atom, s.data());
    molecule->Update(false);
}

// Atoms on a face through the origin get their images on the opposite far
// face, so that the new cell's contents are complete before it is cut.
void CompleteFarFaces(CMolecule* molecule, const CPBCData& data, PositionIndex& index)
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
    if (!molecule)
        return;
    CPBCData* data = CurrentData();
    // Every image goes in before the trim folds most of them back, so a wide
    // replication would exhaust int tags and memory: refused before anything
    // changes.
    const long long gathered
        = static_cast<long long>(molecule->GetAtomList()->Count()) * (ImageShiftCount(*data, source) + 1);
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

    PositionIndex index(*molecule->GetAtomList());
    GatherImages(molecule, *data, source, index);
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
