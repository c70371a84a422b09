// Space-group detection on a large face-centred cubic framework: about 5000
// atoms in one cubic cell of F m -3 m (23 general sites of 192 images, five
// on mirrors of 96 and three more special ones), about the size of a
// metal-organic framework's cell.
// - the possible list of the structure as it stands (every group tested);
// - the symmetry steps of an update with cell symmetry on after one atom
//   moved: the point-group and space-group refresh, exact and approximate,
//   as every edit runs them.
// Each label names the detected active group and the length of the possible
// list, so that a faster run is seen to find the same.

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/spacegroup.h"

#include "../../benchapp.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const double FrameworkEdge = 25.83;

struct FrameworkSite
{
    int element;
    double f[3];
};

// The atoms of the framework in fractional coordinates: every image of each
// site under the group. Special sites lie exactly on symmetry elements; the
// general ones (and those on mirrors, (x, x, z)) are drawn at random (fixed
// seed) and kept only when their images lie at least 0.04 (1 A) from one
// another and from the atoms already placed, as atoms of a real framework.
std::vector<FrameworkSite> FrameworkAtoms(const CSpaceGroup& group)
{
    std::vector<FrameworkSite> atoms;
    std::vector<CSpaceGroup::Point> images;
    auto apart = [](const double* a, const double* b) {
        double d2 = 0;
        for (int k = 0; k < 3; ++k) {
            double d = a[k] - b[k];
            d -= std::round(d);
            d2 += d * d;
        }
        return d2 >= 0.04 * 0.04;
    };
    auto place = [&](int element, const double* f, size_t wanted) {
        if (group.EquivalentPositions(f, &images, true, nullptr, 1e-4, 0) != int(wanted))
            return false;
        for (size_t i = 0; i < images.size(); ++i) {
            for (size_t j = i + 1; j < images.size(); ++j)
                if (!apart(images[i].data(), images[j].data()))
                    return false;
            for (const FrameworkSite& a : atoms)
                if (!apart(images[i].data(), a.f))
                    return false;
        }
        for (const CSpaceGroup::Point& p : images)
            atoms.push_back({ element, { p[0], p[1], p[2] } });
        return true;
    };
    const double special[][4] = { { 8, 0.25, 0.25, 0.25 }, { 30, 0.31, 0.31, 0.31 }, { 8, 0.0, 0.11, 0.11 } };
    const size_t specialCounts[] = { 8, 32, 48 };
    for (int s = 0; s < 3; ++s)
        place(int(special[s][0]), special[s] + 1, specialCounts[s]);
    std::mt19937 generator(20240611u);
    std::uniform_real_distribution<double> coordinate(0.0, 0.5);
    for (int placed = 0, attempt = 0; placed < 5 && attempt < 100000; ++attempt) {
        const double x = coordinate(generator);
        const double f[3] = { x, x, coordinate(generator) };
        if (place(placed % 2 ? 1 : 6, f, 96))
            ++placed;
    }
    const int elements[] = { 6, 6, 1, 8, 6 };
    for (int placed = 0, attempt = 0; placed < 23 && attempt < 100000; ++attempt) {
        const double f[3] = { coordinate(generator), coordinate(generator), coordinate(generator) };
        if (place(elements[placed % 5], f, 192))
            ++placed;
    }
    return atoms;
}

const CSpaceGroup* FrameworkGroupOfNumber(const CPBCData& cell, int number)
{
    return FindSpaceGroup(cell.SpaceGroupIdForNumber(3, number), 3);
}

void PrepareFrameworkCell(CPBCData& cell)
{
    cell.SetLatticeDimension(3, false);
    const double origin[3] = { 0, 0, 0 };
    cell.VertexOfType(CPBCVert::O)->SetPos(origin);
    cell.VertexOfType(CPBCVert::A)->SetPos(FrameworkEdge, 0, 0);
    cell.VertexOfType(CPBCVert::B)->SetPos(0, FrameworkEdge, 0);
    cell.VertexOfType(CPBCVert::C)->SetPos(0, 0, FrameworkEdge);
    cell.UpdateCell(5, false);
}

void FillFramework(const CPBCData& cell, CAtomList& list)
{
    const CSpaceGroup* group = FrameworkGroupOfNumber(cell, 225);
    if (!group)
        return;
    for (const FrameworkSite& a : FrameworkAtoms(*group)) {
        double p[3];
        cell.FractionalToCartesian(a.f, p, false);
        list.AddAtom(new CAtom(a.element, p[0], p[1], p[2]), false, false);
    }
}

std::string FrameworkDetectionLabel(const CPBCData& cell, int atoms)
{
    const CSpaceGroup* active = cell.ActiveSpaceGroupRecord(-1);
    return std::to_string(atoms) + " atoms, " + (active ? active->GetLabel().toStdString() : "none") + ", "
        + std::to_string(cell.PossibleGroupCount(-1)) + " possible";
}

void BM_PossibleGroupsOfFramework(benchmark::State& state)
{
    PrepareBenchApplication();
    CPBCData reference;
    PrepareFrameworkCell(reference);
    // The same atoms in two orders: results kept for one structure are of
    // no use for the other, so each pass tests the groups afresh.
    CAtomList atoms[2];
    FillFramework(reference, atoms[0]);
    for (int i = atoms[0].Count() - 1; i >= 0; --i) {
        const CAtom* atom = atoms[0].AtomAt(i);
        atoms[1].AddAtom(new CAtom(atom->AtomicNumber(), atom->Position()[0], atom->Position()[1],
                                   atom->Position()[2]), false, false);
    }
    std::string label;
    int pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto cell = std::make_unique<CPBCData>();
        PrepareFrameworkCell(*cell);
        cell->SetSymmetryEnabled(true);
        cell->SetActiveSpaceGroup(1, false, nullptr);
        CAtomList& list = atoms[pass++ % 2];
        state.ResumeTiming();
        cell->BuildPossibleGroups(&list);
        state.PauseTiming();
        label = std::to_string(list.Count()) + " atoms, " + std::to_string(cell->PossibleGroupCount(-1))
            + " possible";
        cell.reset();
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
BENCHMARK(BM_PossibleGroupsOfFramework)->Unit(benchmark::kMillisecond);

void BM_SymmetryStepsAfterOneAtomMoved(benchmark::State& state)
{
    PrepareBenchApplication();
    CMolecule molecule;
    CPBCData& cell = *molecule.GetPBCData();
    PrepareFrameworkCell(cell);
    FillFramework(cell, *molecule.GetAtomList());
    cell.SetSymmetryEnabled(true);
    molecule.UpdatePointGroup(true, true, false);
    molecule.UpdateSpaceGroup(true, true, false);
    // An atom of a general site: a move of 0.05 A breaks the exact group but
    // stays within the approximate tolerance.
    CAtom* atom = molecule.GetAtomList()->AtomAt(molecule.GetAtomList()->Count() - 7);
    double step = 0.05;
    for (auto _ : state) {
        state.PauseTiming();
        const double* p = atom->Position();
        atom->SetPosition(p[0] + step, p[1], p[2]);
        step = -step;
        state.ResumeTiming();
        molecule.UpdatePointGroup(true, true, false);
        molecule.UpdateSpaceGroup(true, true, false);
    }
    state.SetLabel(FrameworkDetectionLabel(cell, molecule.GetAtomList()->Count()));
}
BENCHMARK(BM_SymmetryStepsAfterOneAtomMoved)->Unit(benchmark::kMillisecond);

} // namespace
