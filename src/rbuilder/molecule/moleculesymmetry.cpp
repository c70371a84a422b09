// The molecule's symmetry steps called by its edits and its update: the
// reference frame of an edit, the constraint steps, image insertion and
// image bonds, and the refresh of the point-group state. The space-group
// half lives in moleculespacegroup.cpp and moleculespacegroupimages.cpp.
// Each is gated on symmetry being in force; with no point group above C1
// and no space group set up they change nothing and report nothing.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/builder/pointgroupdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/math/vector3.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace {
// Point-group symmetry constrains edits: switched on, with a constraint
// subgroup above C1.
bool PointGroupInForce(bool enabled, const CPointGroupData& data)
{
    return enabled && data.CurrentGroup()->IsValid() && data.SubgroupNumber() != 1;
}

// An atom counts as moved only beyond this distance from its reference.
const double MoveThreshold = 1e-4;
// Site, image and bond tolerance of the constraint steps.
const double ImageTolerance = 0.01;

bool IgnoredDummy(const CAtom* atom, bool ignoreDummies)
{
    return ignoreDummies && atom->AtomicNumber() == 110;
}

// The atoms of a list that take part in point-group work, in list order.
std::vector<CAtom*> PointGroupAtoms(const CAtomList& list, bool ignoreDummies)
{
    std::vector<CAtom*> atoms;
    atoms.reserve(size_t(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        if (!IgnoredDummy(list.AtomAt(i), ignoreDummies))
            atoms.push_back(list.AtomAt(i));
    return atoms;
}

} // namespace

bool CMolecule::PointGroupPropagates(const CAtom* atom) const
{
    return PointGroupInForce(m_PointGroupEnabled, *m_PointGroupData) && m_PointGroupData->ConstraintMode() == 1
           && !(atom && atom->AtomicNumber() == 110 && m_IgnoreDummies);
}

CAtom* CMolecule::PointGroupSource(CAtom* atom) const
{
    if (!atom)
        return nullptr;
    CAtom* source = atom->GetSymmetryOrigin().m_SecondSource;
    return source ? source : atom;
}

CAtom* CMolecule::SpaceGroupSource(CAtom* atom) const
{
    if (!atom)
        return nullptr;
    CAtom* source = atom->GetSymmetryOrigin().m_FirstSource;
    return source ? source : atom;
}

void CMolecule::SaveSymmetryReference(bool force)
{
    // The subgroup and the constraint mode are not consulted here.
    if (!force && !(m_PointGroupEnabled && m_PointGroupData->CurrentGroup()->IsValid()) && !SpaceGroupChosen())
        return;
    // A held reference that the edits before kept up to date is the copy
    // this save would make.
    if (m_SymmetryReferenceHolds > 0 && m_SymmetryReferenceCurrent
        && m_SymmetryReferenceList->Count() == m_AtomList->Count())
        return;
    m_SymmetryReferenceList->CopyFrom(*m_AtomList);
    m_SymmetryReferenceCurrent = m_SymmetryReferenceHolds > 0;
}

void CMolecule::ClearSymmetryReference()
{
    // What moved is not known: a held reference is copied afresh next time.
    m_SymmetryReferenceCurrent = false;
    if (m_SymmetryReferenceHolds == 0)
        m_SymmetryReferenceList->Reset(0);
}

void CMolecule::ClearSymmetryReference(const std::vector<CAtom*>& moved)
{
    if (m_SymmetryReferenceHolds == 0 || !m_SymmetryReferenceCurrent
        || m_SymmetryReferenceList->Count() != m_AtomList->Count()) {
        ClearSymmetryReference();
        return;
    }
    for (CAtom* atom : moved) {
        const int index = atom ? atom->Tag() - 1 : -1;
        if (index < 0 || index >= m_AtomList->Count() || m_AtomList->AtomAt(index) != atom) {
            ClearSymmetryReference();
            return;
        }
        m_SymmetryReferenceList->AtomAt(index)->SetPosition(atom->Position());
    }
}

void CMolecule::HoldSymmetryReference()
{
    ++m_SymmetryReferenceHolds;
}

void CMolecule::ReleaseSymmetryReference()
{
    if (m_SymmetryReferenceHolds == 0 || --m_SymmetryReferenceHolds > 0)
        return;
    m_SymmetryReferenceCurrent = false;
    m_SymmetryReferenceList->Reset(0);
}

CSymmetryReferenceHold::CSymmetryReferenceHold(CMolecule* molecule)
    : m_Molecule(molecule)
{
    if (m_Molecule)
        m_Molecule->HoldSymmetryReference();
}

CSymmetryReferenceHold::~CSymmetryReferenceHold()
{
    if (m_Molecule)
        m_Molecule->ReleaseSymmetryReference();
}

void CMolecule::ApplyPointGroupConstraints()
{
    if (!PointGroupInForce(m_PointGroupEnabled, *m_PointGroupData) || m_PointGroupData->ConstraintMode() == 0)
        return;
    // This step may move any atom, not only those the edit names.
    m_SymmetryReferenceCurrent = false;
    const std::vector<CAtom*> current = PointGroupAtoms(*m_AtomList, m_IgnoreDummies);
    const std::vector<CAtom*> reference = PointGroupAtoms(*m_SymmetryReferenceList, m_IgnoreDummies);
    if (reference.size() != current.size())
        return;
    // Site symmetry is judged on the work list while it mirrors the atoms.
    std::vector<CAtom*> site = m_WorkAtomList ? PointGroupAtoms(*m_WorkAtomList, m_IgnoreDummies) : reference;
    if (site.size() != current.size())
        site = reference;
    const CPointGroup& group = *m_PointGroupData->CurrentGroup();

    // The images of each parent, in list order, gathered in one pass.
    std::unordered_map<const CAtom*, size_t> indexOf;
    for (size_t i = 0; i < current.size(); ++i)
        indexOf[current[i]] = i;
    std::vector<std::vector<size_t>> images(current.size());
    for (size_t i = 0; i < current.size(); ++i) {
        const CAtom* source = current[i]->GetSymmetryOrigin().m_SecondSource;
        const auto parent = source ? indexOf.find(source) : indexOf.end();
        if (parent != indexOf.end())
            images[parent->second].push_back(i);
    }

    for (size_t p = 0; p < current.size(); ++p) {
        CAtom* parent = current[p];
        if (parent->GetSymmetryOrigin().m_SecondSource)
            continue;
        double sum[3] = { 0, 0, 0 };
        int k = 0;
        const double* r = reference[p]->Position();
        double d[3] = { parent->Position()[0] - r[0], parent->Position()[1] - r[1], parent->Position()[2] - r[2] };
        if (Length3(d) > MoveThreshold) {
            group.StabilizerAverage(site[p]->Position(), d, ImageTolerance);
            for (int c = 0; c < 3; ++c)
                sum[c] = d[c];
            parent->SetPosition(r);
            k = 1;
        }
        for (size_t i : images[p]) {
            CAtom* image = current[i];
            const double* ri = reference[i]->Position();
            double e[3] = { image->Position()[0] - ri[0], image->Position()[1] - ri[1], image->Position()[2] - ri[2] };
            if (Length3(e) <= MoveThreshold)
                continue;
            group.StabilizerAverage(site[i]->Position(), e, ImageTolerance);
            double back[3] = { 0, 0, 0 };
            group.ApplyInverseOperation(image->GetSymmetryOrigin().m_SecondOperation, e, back);
            for (int c = 0; c < 3; ++c)
                sum[c] += back[c];
            image->SetPosition(ri);
            ++k;
        }
        if (k == 0)
            continue;
        const double a[3] = { sum[0] / k, sum[1] / k, sum[2] / k };
        const double* pp = parent->Position();
        parent->SetPosition(pp[0] + a[0], pp[1] + a[1], pp[2] + a[2]);
        for (size_t i : images[p]) {
            CAtom* image = current[i];
            double moved[3] = { 0, 0, 0 };
            group.ApplyOperation(image->GetSymmetryOrigin().m_SecondOperation, a, moved);
            const double* q = image->Position();
            image->SetPosition(q[0] + moved[0], q[1] + moved[1], q[2] + moved[2]);
        }
    }
}

void CMolecule::UpdatePointGroup(bool detect, bool approximate, bool quick)
{
    // Detection reports through symmMessage only while point-group symmetry
    // is switched on.
    if (!m_PointGroupEnabled)
        return;
    if (quick && m_PointGroupData->HasGroup(m_PointGroupData->GroupNumber(), this, 1e-4))
        return;
    if (detect)
        m_PointGroupData->DetectGroup(this);
    if (approximate)
        m_PointGroupData->DetectCandidates(this);
    emit symmMessage(SymmetryStatusText());
}

void CMolecule::AddPointGroupImages(CAtom* atom, bool connect)
{
    if (!atom || !PointGroupPropagates(atom) || m_PointGroupData->ConstraintMode() == 0)
        return;
    const CPointGroup& group = *m_PointGroupData->CurrentGroup();
    std::vector<double> images(3 * size_t(group.OperationCount()));
    std::vector<int> operations(size_t(group.OperationCount()));
    const int count = group.Orbit(atom->Position(), images.data(), operations.data(), ImageTolerance, 0);
    for (int i = 1; i < count; ++i) {
        CAtom* image = new CAtom(atom->AtomicNumber(), images[3 * i], images[3 * i + 1], images[3 * i + 2]);
        CSymmetryOrigin origin;
        origin.m_SecondSource = atom;
        origin.m_SecondImage = i;
        origin.m_SecondOperation = operations[size_t(i)];
        image->SetSymmetryOrigin(origin);
        InsertAtom(image, false, connect);
    }
}

void CMolecule::SetPointGroupImageBonds(int type, CAtom* a, CAtom* b, int, int)
{
    // The bond a-b has just been given this type; the constraint mode is
    // not consulted.
    if (!a || !b || !PointGroupInForce(m_PointGroupEnabled, *m_PointGroupData) || IgnoredDummy(a, m_IgnoreDummies)
        || IgnoredDummy(b, m_IgnoreDummies))
        return;
    const double* pa = a->Position();
    const double* pb = b->Position();
    const double middle[3] = { (pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2, (pa[2] + pb[2]) / 2 };
    const double ab[3] = { pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2] };
    const double length = Length3(ab);
    const CPointGroup& group = *m_PointGroupData->CurrentGroup();
    std::vector<double> images(3 * size_t(group.OperationCount()));
    const int count = group.Orbit(middle, images.data(), nullptr, ImageTolerance, 0);
    const std::vector<CAtom*> atoms = PointGroupAtoms(*m_AtomList, m_IgnoreDummies);
    for (int j = 0; j < count; ++j) {
        bool found = false;
        for (CAtom* x : atoms) {
            const double* px = x->Position();
            for (CAtom* y : atoms) {
                // An atom is never bonded to itself, whatever the pair length.
                if (y == x)
                    continue;
                const double* py = y->Position();
                const double xy[3] = { py[0] - px[0], py[1] - px[1], py[2] - px[2] };
                if (std::fabs(Length3(xy) - length) > ImageTolerance)
                    continue;
                const double m[3] = { (px[0] + py[0]) / 2, (px[1] + py[1]) / 2, (px[2] + py[2]) / 2 };
                if (CPointGroup::PointsCoincide(&images[3 * size_t(j)], m, ImageTolerance)) {
                    SetBond(type, x, y, 0, 0, true);
                    found = true;
                    break;
                }
            }
            if (found)
                break;
        }
    }
}
