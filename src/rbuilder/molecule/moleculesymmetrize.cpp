// The molecule's point-group state as a whole: the options that refresh it,
// the summary it reports, and symmetrisation, which puts the atoms on exactly
// symmetric places of the chosen group and records which atom is the image
// of which (the record the constraint steps work from).

#include "rbuilder/molecule/molecule.h"
#include "rbuilder/molecule/symmetrizecommand.h"

#include "dialogs/builder/pointgroupdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/messagebox.h"

#include <cmath>
#include <vector>

namespace {
const char* const SymmetrizeCaption = "Point Group Symmetrizing";
// The default search tolerance, and the tight one a symmetric result must meet.
const double DefaultTolerance = 0.01;
const double TightTolerance = 1e-4;
const int MaxAttempts = 6;

bool TakesPart(const CAtom* atom, bool ignoreDummies)
{
    return !(ignoreDummies && atom->AtomicNumber() == 110);
}

void SetPointGroupOrigin(CAtom* atom, CAtom* source, int image, int operation)
{
    CSymmetryOrigin origin = atom->GetSymmetryOrigin();
    origin.m_SecondSource = source;
    origin.m_SecondImage = image;
    origin.m_SecondOperation = operation;
    atom->SetSymmetryOrigin(origin);
}
} // namespace

QString CMolecule::SymmetryStatusText() const
{
    // The point group first; otherwise the cell's groups.
    const CPointGroup* found = m_PointGroupData->GroupRecord();
    const CPointGroup* current = m_PointGroupData->CurrentGroup();
    if (!m_PointGroupEnabled || m_AtomList->Count() == 0 || !found || !current->IsValid())
        return SpaceGroupStatusText();
    if (found->Number() == current->SubgroupNumber())
        return found->Name();
    return found->Name() + QStringLiteral(" / ") + current->SubgroupName();
}

void CMolecule::SetPointGroupSymmetry(bool on)
{
    m_PointGroupEnabled = on;
    if (on)
        UpdatePointGroup(true, true, false);
    emit symmMessage(SymmetryStatusText());
}

void CMolecule::SetAlwaysTrackPointGroup(bool on)
{
    m_AlwaysTrackPointGroup = on;
    if (m_PointGroupEnabled) {
        m_PointGroupData->DetectGroup(this);
        m_PointGroupData->DetectCandidates(this);
    }
    emit symmMessage(SymmetryStatusText());
}

void CMolecule::SetIgnoreDummyAtoms(bool on)
{
    m_IgnoreDummies = on;
    if (m_PointGroupEnabled) {
        m_PointGroupData->DetectGroup(this);
        m_PointGroupData->DetectCandidates(this);
    }
    emit symmMessage(SymmetryStatusText());
}

void CMolecule::SetRebondAfterSymmetrizing(bool on)
{
    m_RebondAfterSymmetrize = on;
}

void CMolecule::SetPointGroupData(const CPointGroupData* source)
{
    if (source != m_PointGroupData.get()) {
        const CPointGroupData fresh;
        *m_PointGroupData = source ? *source : fresh;
    }
    Update(false);
}

void CMolecule::ClearPointGroupSources()
{
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        if (!atom->HasSymmetryOrigin())
            continue;
        CSymmetryOrigin origin = atom->GetSymmetryOrigin();
        origin.ClearSecondSource();
        atom->SetSymmetryOrigin(origin);
    }
}

void SymmetrizeStructure(CMolecule& molecule)
{
    const CAtomList& atoms = *molecule.GetAtomList();
    std::vector<double> before;
    for (int i = 0; i < atoms.Count(); ++i)
        before.insert(before.end(), atoms.AtomAt(i)->Position(), atoms.AtomAt(i)->Position() + 3);
    molecule.SymmetrizePointGroup();
    molecule.SymmetrizeSpaceGroup();
    // One undo step for the command, whether or not either step moved atoms.
    molecule.SaveUndo(CMolecule::UndoCopyFlags);
    // Averaging an atom already on its site may change the last digits.
    const double still = 1e-6;
    bool moved = atoms.Count() * 3 != int(before.size());
    for (int i = 0; i < atoms.Count() && !moved; ++i)
        for (int k = 0; k < 3; ++k)
            moved = moved || std::fabs(atoms.AtomAt(i)->Position()[k] - before[size_t(3 * i + k)]) > still;
    if (!moved)
        molecule.PostStatusMessage(QStringLiteral("Symmetrize changed nothing."), 0);
}

void CMolecule::SymmetrizePointGroup()
{
    // The standard frame of a point group would turn the atoms inside a cell
    // that stays where it is: a periodic structure is symmetrised by its
    // space group alone.
    if (m_PBCData->LatticeDimension() >= 1)
        return;
    if (!m_PointGroupEnabled)
        SetPointGroupSymmetry(true);
    m_PointGroupData->ChooseCandidate(m_PointGroupData->CandidateIndex());
    m_PointGroupData->SelectSubgroup(0);
    SymmetrizeAtoms(false);
    if (m_RebondAfterSymmetrize)
        UpdateBonds(true, true, true, false, false);
    if (m_PointGroupEnabled) {
        m_PointGroupData->DetectGroup(this);
        m_PointGroupData->DetectCandidates(this);
    }
    emit symmMessage(SymmetryStatusText());
    // The symmetric structure constrains nothing until a subgroup is chosen.
    if (const CPointGroup* found = m_PointGroupData->GroupRecord())
        m_PointGroupData->SelectSubgroup(found->SubgroupCount() - 1);
    SetModified(true, false);
    Update(false);
    UpdateViews(true, true);
}

void CMolecule::SymmetrizeAtoms(bool useDefaultTolerance)
{
    if (m_AtomList->AtomCount(m_IgnoreDummies) == 0)
        return;
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        if (!m_PointGroupData->CurrentGroup()->IsValid())
            return;
        ClearPointGroupSources();
        const double tol = useDefaultTolerance ? DefaultTolerance : m_PointGroupData->Tolerance();
        // The group's operations hold in its own orientation, which the
        // molecule keeps afterwards. Framing uses that orientation up, so a
        // further attempt keeps the molecule where the first one turned it:
        // framed again it would stand in the bare frame, where a group found
        // in another orientation matches no image.
        if (attempt == 1)
            OrientToPointGroupFrame(tol, 3);
        const CPointGroup& group = *m_PointGroupData->CurrentGroup();
        const size_t room = size_t(group.OperationCount());
        std::vector<double> images(3 * room), again(3 * room);
        std::vector<int> operations(room);
        for (int l = 0; l < m_AtomList->Count(); ++l) {
            CAtom* parent = m_AtomList->AtomAt(l);
            if (!TakesPart(parent, m_IgnoreDummies) || parent->GetSymmetryOrigin().m_SecondSource)
                continue;
            const int count = group.Orbit(parent->Position(), images.data(), operations.data(), tol, 0);
            int matched = 0;
            for (int w = 0; w < m_AtomList->Count(); ++w) {
                CAtom* other = m_AtomList->AtomAt(w);
                if (other == parent || other->AtomicNumber() != parent->AtomicNumber()
                    || !TakesPart(other, m_IgnoreDummies) || other->GetSymmetryOrigin().m_SecondSource)
                    continue;
                for (int i = 1; i < count; ++i) {
                    if (CPointGroup::PointsCoincide(other->Position(), &images[3 * size_t(i)], tol)) {
                        ++matched;
                        SetPointGroupOrigin(other, parent, i, operations[size_t(i)]);
                        break;
                    }
                }
            }
            // An incomplete image set ends the work quietly; atoms already
            // placed stay where they are.
            if (matched != count - 1) {
                ClearPointGroupSources();
                return;
            }
            double p[3] = { parent->Position()[0], parent->Position()[1], parent->Position()[2] };
            group.SiteAverage(p, tol);
            parent->SetPosition(p);
            if (group.Orbit(p, again.data(), operations.data(), tol, 0) != count) {
                report_error_mb(QString::fromLatin1(SymmetrizeCaption), QStringLiteral("Internal Error"));
                ClearPointGroupSources();
                return;
            }
            for (int w = 0; w < m_AtomList->Count(); ++w) {
                CAtom* image = m_AtomList->AtomAt(w);
                if (image->GetSymmetryOrigin().m_SecondSource == parent)
                    image->SetPosition(&again[3 * size_t(image->GetSymmetryOrigin().m_SecondImage)]);
            }
        }
        if (m_PointGroupData->HasGroup(group.Number(), this, TightTolerance))
            return;
        if (attempt == MaxAttempts)
            report_warning_mb(QString::fromLatin1(SymmetrizeCaption),
                QStringLiteral("Failed to fully symmetrize to point group:  %1").arg(group.Name()), 1);
    }
}
