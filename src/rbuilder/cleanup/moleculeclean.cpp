// The geometry clean-up of a molecule: the run over its atoms (Clean) with
// the force field's energy (CleanEnergy), the builder's Clean command, the
// clean-ups after fragment reading and hydrogen addition, and the choice of
// minimiser. Every run holds the molecule busy, since the minimisers let the
// event loop run while the force field holds atom pointers.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/builder/cleandata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/cleanup/cleanforcefield.h"
#include "rbuilder/cleanup/cleanminimiser.h"
#include "utils/core/messagebox.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Runs of this many movable atoms or more take conjugate gradients: the
// quasi-Newton matrix grows with the square of the coordinates.
const int ConjugateGradientAtoms = 50;

// The molecule's side of a minimiser run.
class MoleculeCleanObjective : public CCleanObjective
{
public:
    explicit MoleculeCleanObjective(CMolecule& molecule)
        : m_Molecule(molecule)
    {
    }

    double CleanEnergy(const double* coordinates, double* gradient, int viewUpdateCycle) override
    {
        return m_Molecule.CleanEnergy(coordinates, gradient, viewUpdateCycle);
    }
    bool IsCleanRunning() const override { return m_Molecule.MinimisationRunning(); }
    void SetCleanRunning(bool running) override { m_Molecule.SetMinimisationRunning(running); }
    void ProcessPendingEvents() override { QCoreApplication::processEvents(); }

private:
    CMolecule& m_Molecule;
};

CleanMinimiserParams MinimiserParams(const CCleanRecord& record)
{
    CleanMinimiserParams params;
    params.relativeStepTolerance = record.relativeTolerance;
    params.absoluteStepTolerance = record.tolerance;
    params.goldsteinConstant = record.sufficientDecrease;
    params.gradientTolerance = record.gradientTolerance;
    params.expectedMinimumEnergy = record.expectedMinimumEnergy;
    params.initialHessianScale = record.initialHessianScale;
    params.maximumCycles = double(record.maximumCycles);
    params.maximumTime = record.maximumTime;
    return params;
}

// The neighbours of an atom that have no other bond.
template <typename Visit> void ForEachTerminalNeighbour(const CAtom* atom, Visit visit)
{
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(); ++i) {
        CAtom* neighbour = bonds.GetBond(i)->m_SecondAtom;
        if (neighbour->GetBondList().CountBonds() == 1)
            visit(neighbour);
    }
}

} // namespace

bool CMolecule::Clean(bool allAtoms, bool interactive, CCleanData* data, bool* failed)
{
    return RunClean(allAtoms, nullptr, interactive, data, failed);
}

bool CMolecule::RunClean(bool allAtoms, const std::vector<CAtom*>* movable, bool interactive, CCleanData* data,
                         bool* failed)
{
    // Without memory the run ends untouched, never the program.
    auto outOfMemory = [failed] {
        report_error_mb(QStringLiteral("Clean"), QStringLiteral("Clean Optimization failed. Not enough memory."));
        if (failed)
            *failed = true;
        return false;
    };
    if (failed)
        *failed = false;
    if (!data)
        data = m_CleanData;
    // A second run started from the event loop of a running one would take
    // over its force field and leave it without one.
    if (m_CleanInfo)
        return false;
    CMoleculeBusyGuard busy(this);

    std::unique_ptr<CleanInfo> info;
    try {
        info = movable ? CleanInfo::BuildAround(*m_AtomList, *movable, data, m_PBCData.get())
                       : CleanInfo::Build(*m_AtomList, allAtoms, data, m_PBCData.get());
    } catch (const std::bad_alloc&) {
        qWarning("CMolecule::Clean: CleanInfo malloc failure");
        return outOfMemory();
    }
    if (info->bondTerms.empty())
        return false;
    info->viewUpdateInterval = interactive ? data->record.viewUpdates : 0;
    const CleanMinimiserParams params = MinimiserParams(data->record);
    std::vector<double> start;
    try {
        start = info->coordinates;
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }

    m_CleanInfo = info.get();
    MoleculeCleanObjective objective(*this);
    const int n = 3 * info->MovableCount();
    double* x = info->coordinates.data();
    const CleanRunOutcome outcome = info->MovableCount() >= ConjugateGradientAtoms
                                        ? CGMin(objective, n, x, params, nullptr)
                                        : QNMin(objective, n, x, params, nullptr);
    m_CleanInfo = nullptr;

    if (outcome == CleanRunOutcome::OutOfMemory)
        return outOfMemory();
    // Coordinates so far apart that a distance overflows give no gradient
    // the minimisers can follow, and one undefined value spreads over every
    // atom moved: such a run leaves the atoms where they were.
    const auto undefined = [](const CAtom* atom) {
        const double* p = atom->Position();
        return !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]);
    };
    if (std::any_of(info->movableAtoms.begin(), info->movableAtoms.end(), undefined)) {
        qWarning("CMolecule::Clean: the geometry became undefined; the atoms keep their positions");
        info->MoveAtoms(start.data());
    }
    const bool cancelled = outcome == CleanRunOutcome::Cancelled;
    if (!cancelled && interactive) {
        SetModified(true, false);
        Update(true);
    }
    return cancelled;
}

double CMolecule::CleanEnergy(const double* coordinates, double* gradient, int viewUpdateCycle)
{
    CleanInfo* info = m_CleanInfo;
    if (!info)
        return 0.0;
    if (info->viewUpdateInterval > 0) {
        // The views, and what the user does meanwhile, see the new geometry.
        info->MoveAtoms(coordinates);
        QCoreApplication::processEvents();
        if (viewUpdateCycle != 0 && viewUpdateCycle % info->viewUpdateInterval == 0)
            UpdateViews(false, false); // with the bounding sphere of the new geometry
    }
    return info->Energy(coordinates, gradient);
}

void CMolecule::CleanStructure()
{
    // Refused while another long edit holds the atoms, this one included.
    if (m_AtomList->Count() == 0 || IsBusy())
        return;
    CMoleculeBusyGuard busy(this);
    const int mode = m_ActionMode;
    SetAction(ReadOnlyAction, false);
    PostStatusMessage(QStringLiteral("Cleaning structure ..."), 0);
    SetModifying(true, true, false);

    const CAtomList before(*m_AtomList);
    bool failed = false;
    QString text;
    if (Clean(true, true, m_CleanData, &failed)) {
        m_AtomList->CopyFrom(before);
        Update(false);
        text = QStringLiteral("Clean canceled");
    } else if (!failed) {
        SetModified(true, true);
        text = QStringLiteral("Clean completed");
    }

    SetModifying(false, false, false);
    SetAction(mode, false);
    PostStatusMessage(text, failed ? 0 : 5000);
}

void CMolecule::CleanFragment(int atomicNumber)
{
    CCleanData settings; // the program-wide settings, changed for this run only
    if (m_AtomList->Count() <= 1)
        return;
    CAtom* substitute = nullptr;
    int count = 0;
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        if (m_AtomList->AtomAt(i)->AtomicNumber() == atomicNumber) {
            substitute = m_AtomList->AtomAt(i);
            ++count;
        }
    }
    settings.record.maximumTime = 15.0;
    if (count != 1) {
        Clean(true, false, &settings);
        return;
    }

    // Only the terminal atoms on the substitute move, by bonds and 1-3
    // distances alone.
    substitute->SetFlag(CAtom::CleanFixedFlag, false);
    int marked = 0;
    ForEachTerminalNeighbour(substitute, [&marked](CAtom* neighbour) {
        neighbour->SetFlag(CAtom::CleanFixedFlag, true);
        ++marked;
    });
    if (marked == 0) {
        qWarning("CleanFragment failed: all atoms fixed");
        return;
    }
    settings.record.hardAngleWeight = 0.0;
    settings.record.softAngleWeight = 0.0;
    settings.record.oneCentreDihedralWeight = 0.0;
    settings.record.twoCentreDihedralWeight = 0.0;
    Clean(false, false, &settings);
    const CBondList& bonds = substitute->GetBondList();
    for (int i = 0; i < bonds.CountBonds(); ++i)
        bonds.GetBond(i)->m_SecondAtom->SetFlag(CAtom::CleanFixedFlag, false);
}

void CMolecule::CleanTerminalNeighbours(CAtom* atom)
{
    if (!atom || m_AtomList->Count() == 1 || atom->GetBondList().CountBonds() == 0)
        return;
    // Only the terminal neighbours move. They are handed to the run rather
    // than marked, so that neither the marks of the other atoms nor the
    // force field need a pass over the whole structure: hydrogen addition
    // runs this once per atom.
    std::vector<CAtom*> movable;
    ForEachTerminalNeighbour(atom, [&movable](CAtom* neighbour) { movable.push_back(neighbour); });
    if (movable.empty())
        return;
    CCleanData settings;
    settings.record.oneCentreDihedralWeight = 0.0;
    RunClean(false, &movable, false, &settings, nullptr);
}
