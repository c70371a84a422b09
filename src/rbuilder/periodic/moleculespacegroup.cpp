// The molecule's space-group state as a whole: when the cell's group
// constrains anything, the summary it reports, the option that refreshes it,
// and symmetrisation of the cell's contents, which puts every atom on an
// exactly symmetric place of the chosen group and records which atom is the
// image of which (the record the constraint steps work from).

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/periodic/pbcdata.h"
#include "rbuilder/periodic/spacegroup.h"
#include "rbuilder/periodic/symmetryoperation.h"
#include "utils/core/messagebox.h"

#include <cmath>
#include <vector>

namespace {
const char* const SpaceGroupCaption = "Space Group Symmetrizing";
const double SpaceGroupTolerance = 0.01;
// Fractions this close to a special value (a tenth of the fine cell
// tolerance) are taken to be exactly on it.
const double SnapTolerance = 1e-5;
const int SpaceGroupAttempts = 6;

// The fractional coordinates of a point, those beyond the lattice zero.
void FractionalOf(const CPBCData& cell, const double* p, double* f)
{
    f[0] = f[1] = f[2] = 0;
    cell.CartesianToFractional(p, f, false);
}

void SnappedFractionalOf(const CPBCData& cell, const double* p, double* f)
{
    FractionalOf(cell, p, f);
    SnapToSpecialFractions(f, cell.LatticeDimension(), SnapTolerance);
}

void SetSpaceGroupOrigin(CAtom* atom, CAtom* source, int image, int operation)
{
    CSymmetryOrigin origin = atom->GetSymmetryOrigin();
    origin.m_FirstSource = source;
    origin.m_FirstImage = image;
    origin.m_FirstOperation = operation;
    atom->SetSymmetryOrigin(origin);
}

// The Cartesian places of the images: each image's place in the home cell,
// carried by the parent's offset from its own snapped place.
void ImagePlaces(const CPBCData& cell, const std::vector<CSpaceGroup::Point>& images, const double* snapped,
                 const double* parent, std::vector<CSpaceGroup::Point>& places)
{
    places.resize(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        double c[3] = { 0, 0, 0 };
        cell.FractionalToCartesian(images[i].data(), c, false);
        for (int k = 0; k < 3; ++k)
            places[i][size_t(k)] = c[k] - snapped[k] + parent[k];
    }
}
// Moves p (in the home cell) to the mean of its images within tolerance,
// each image taken in the periodic copy nearest to p. Brought into the cell
// first, the image of a point beside a site on a cell face lands across the
// cell and would never count, leaving the point off its site for good.
void AverageOverSite(const CSpaceGroup& group, int dim, double* p, double tolerance)
{
    double sum[3] = { 0, 0, 0 };
    int count = 0;
    for (int op = 0; op < group.m_operationCount; ++op) {
        double image[3] = { p[0], p[1], p[2] };
        if (!group.ApplyOperation(op, p, image))
            break;
        double distance = 0;
        for (int k = 0; k < dim; ++k) {
            image[k] -= std::round(image[k] - p[k]);
            distance += (image[k] - p[k]) * (image[k] - p[k]);
        }
        if (std::sqrt(distance) < tolerance) {
            for (int k = 0; k < dim; ++k)
                sum[k] += image[k];
            ++count;
        }
    }
    for (int k = 0; k < dim && count > 0; ++k)
        p[k] = sum[k] / count;
}

// SymmetrizeCellAtoms onto group chosen of the current dimension within tol.
void SymmetrizeCellAtomsToGroup(CMolecule& molecule, int chosen, double tol)
{
    CPBCData& cell = *molecule.GetPBCData();
    CAtomList* atoms = molecule.GetAtomList();
    if (atoms->Count() == 0)
        return;
    std::vector<CSpaceGroup::Point> images, again, places;
    std::vector<int> operations, againOperations;
    for (int attempt = 1; attempt <= SpaceGroupAttempts; ++attempt) {
        const int dim = cell.LatticeDimension();
        const bool valid = dim >= 1 && dim <= 3 && chosen >= 2;
        const CSpaceGroup* group = valid ? FindSpaceGroup(chosen, unsigned(dim)) : nullptr;
        if (!group || !group->m_loaded)
            return;
        molecule.ClearSpaceGroupSources();
        const double cartesianTolerance = cell.LongestCellLength() * tol;
        for (int n = 0; n < atoms->Count(); ++n) {
            CAtom* parent = atoms->AtomAt(n);
            if (parent->GetSymmetryOrigin().m_FirstSource)
                continue;
            double f[3], snapped[3];
            SnappedFractionalOf(cell, parent->Position(), f);
            cell.FractionalToCartesian(f, snapped, false);
            const int count = group->EquivalentPositions(f, &images, true, &operations, tol, 0);
            ImagePlaces(cell, images, snapped, parent->Position(), places);
            int matched = 0;
            for (int w = 0; w < atoms->Count() && count >= 2; ++w) {
                CAtom* other = atoms->AtomAt(w);
                if (other == parent || other->AtomicNumber() != parent->AtomicNumber()
                    || other->GetSymmetryOrigin().m_FirstSource)
                    continue;
                double g[3];
                SnappedFractionalOf(cell, other->Position(), g);
                for (int i = 1; i < count; ++i) {
                    if (ArePointsEqualModuloOne(dim, g, images[size_t(i)].data(), tol)
                        && cell.IsPeriodicImageNear(places[size_t(i)].data(), other->Position(), cartesianTolerance)) {
                        ++matched;
                        SetSpaceGroupOrigin(other, parent, i, operations[size_t(i)]);
                        break;
                    }
                }
            }
            // An incomplete image set ends the work quietly; atoms already
            // placed stay where they are.
            if (matched != count - 1) {
                molecule.ClearSpaceGroupSources();
                return;
            }
            // The site average comes back in the home cell; the parent keeps
            // its own periodic copy instead of jumping whole cells into it.
            double home[3] = { f[0], f[1], f[2] };
            WrapFractionalCoordinates(home, dim, false, 0);
            double site[3] = { home[0], home[1], home[2] };
            AverageOverSite(*group, dim, site, tol);
            if (group->EquivalentPositions(site, &again, true, &againOperations, tol, 0) != count) {
                report_error_mb(QString::fromLatin1(SpaceGroupCaption), QStringLiteral("Internal Error"));
                molecule.ClearSpaceGroupSources();
                return;
            }
            for (int k = 0; k < dim; ++k)
                site[k] += f[k] - home[k];
            double placed[3];
            cell.FractionalToCartesian(site, placed, false);
            const double* p = parent->Position();
            parent->SetPosition(p[0] + placed[0] - snapped[0], p[1] + placed[1] - snapped[1],
                                p[2] + placed[2] - snapped[2]);
            ImagePlaces(cell, again, placed, parent->Position(), places);
            for (int w = 0; w < atoms->Count(); ++w) {
                CAtom* image = atoms->AtomAt(w);
                if (image->GetSymmetryOrigin().m_FirstSource == parent)
                    image->SetPosition(places[size_t(image->GetSymmetryOrigin().m_FirstImage)].data());
            }
        }
        if (cell.IsGroupConsistent(chosen, atoms))
            return;
        if (attempt == SpaceGroupAttempts)
            report_warning_mb(QString::fromLatin1(SpaceGroupCaption),
                QStringLiteral("Failed to fully symmetrize to space group:  %1").arg(group->GetLabel()), 1);
    }
}
} // namespace

bool CMolecule::SpaceGroupChosen() const
{
    const int dim = m_PBCData->LatticeDimension();
    return m_PBCData->SymmetryEnabled() && dim >= 1 && dim <= 3 && m_PBCData->ActivePossibleSpaceGroup(-1) > 1;
}

bool CMolecule::SpaceGroupInForce() const
{
    const CSpaceGroup* group = SpaceGroupChosen() ? m_PBCData->ActivePossibleSpaceGroupRecord(-1) : nullptr;
    return group && group->m_loaded;
}

bool CMolecule::SpaceGroupPropagates() const
{
    return SpaceGroupChosen() && m_PBCData->ConstrainsContents();
}

QString CMolecule::SpaceGroupStatusText() const
{
    const CPBCData& cell = *m_PBCData;
    if (!cell.SymmetryEnabled() || cell.LatticeDimension() < 1)
        return QString();
    const int active = cell.ActiveSpaceGroup(-1);
    const int chosen = cell.ActivePossibleSpaceGroup(-1);
    const CSpaceGroup* activeRecord = active > 0 ? cell.ActiveSpaceGroupRecord(-1) : nullptr;
    const CSpaceGroup* chosenRecord = chosen > 0 ? cell.ActivePossibleSpaceGroupRecord(-1) : nullptr;
    if (!activeRecord || !chosenRecord)
        return QString();
    if (active == chosen)
        return activeRecord->GetLabel();
    return activeRecord->GetLabel() + QStringLiteral(" / ") + chosenRecord->GetLabel();
}

void CMolecule::UpdateSpaceGroup(bool detect, bool approximate, bool quick)
{
    CPBCData& cell = *m_PBCData;
    if (!cell.SymmetryEnabled() || cell.LatticeDimension() < 1)
        return;
    if (quick && cell.IsGroupConsistent(cell.ActiveSpaceGroup(-1), m_AtomList.get()))
        return;
    if (detect)
        cell.DetectSpaceGroup(m_AtomList.get());
    if (approximate)
        cell.FindApproximateGroups(m_AtomList.get());
    emit symmMessage(SymmetryStatusText());
}

void CMolecule::SetAlwaysTrackSpaceGroup(bool on)
{
    m_AlwaysTrackSpaceGroup = on;
    UpdateSpaceGroup(true, true, false);
    emit symmMessage(SymmetryStatusText());
}

void CMolecule::ClearSpaceGroupSources()
{
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        if (!atom->HasSymmetryOrigin())
            continue;
        CSymmetryOrigin origin = atom->GetSymmetryOrigin();
        origin.ClearFirstSource();
        atom->SetSymmetryOrigin(origin);
    }
}

void CMolecule::SymmetrizeSpaceGroup()
{
    CPBCData& cell = *m_PBCData;
    if (!cell.SymmetryEnabled())
        cell.SetSymmetryEnabled(true);
    // The approximate group chosen in the cell editor is the target. The
    // atoms hold it only within the cell's tolerance, so it is not among
    // the possible groups, which are tested at the fine one: the atoms are
    // moved onto it itself.
    const int approximate = cell.ActiveApproximateSpaceGroup(-1);
    cell.ApplyApproximateGroup(m_AtomList.get());
    cell.SetActivePossibleSpaceGroup(0, true, -1);
    if (approximate > 1 && !cell.PossibleGroups(-1).contains(approximate))
        SymmetrizeCellAtomsToGroup(*this, approximate, cell.SymmTolerance());
    else
        SymmetrizeCellAtoms(false);
    UpdateSpaceGroup(true, true, false);
    // The symmetric structure constrains nothing until a group is chosen.
    cell.SetActivePossibleSpaceGroup(cell.PossibleGroupCount(-1) - 1, true, -1);
    SetModified(true, false);
    Update(false);
    UpdateViews(true, true);
}

void CMolecule::SymmetrizeCellAtoms(bool useDefaultTolerance)
{
    const CPBCData& cell = *m_PBCData;
    SymmetrizeCellAtomsToGroup(*this, cell.ActivePossibleSpaceGroup(-1),
                               useDefaultTolerance ? SpaceGroupTolerance : cell.SymmTolerance());
}
