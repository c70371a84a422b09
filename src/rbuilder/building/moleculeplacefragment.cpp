// Placing the builder's fragment, or a dropped atom list, by a click: at a
// point of empty space, or in place of a target atom whose neighbours the
// fragment's join atoms take over; under point-group symmetry on every atom
// that symmetry ties to the target. The builder's placement settings decide
// which bonds form, which atoms go and when a placement is refused.

#include "rbuilder/atoms/element.h"
#include "rbuilder/molecule/molecule.h"

#include "dialogs/builder/builderdata.h"
#include "dialogs/builder/fragment.h"
#include "dialogs/builder/pointgroupdata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "main/actions/builderaction.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "utils/core/messagebox.h"
#include "utils/math/mathutil.h"
#include "utils/math/vector3.h"

#include <QList>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int PlacementState = 2;
constexpr int AtomicNumberWeighting = 3;
// The constraint mode in which one click is repeated on the equivalent atoms;
// SymmetryEquivalentTargets and PlaceFragment both test for it.
constexpr int ConstrainAllChanges = 1;

const char* const RefusalCaption = "Placing Fragment";
const char* const RefusalText = "Invalid Fragment Placement According to Current Builder Fragment Placement Settings.";
const char* const TerminalHotTooManyTargets =
    "\n\nReasons:\n     Terminal Hot Atom\n     Terminal Hot Atoms Define Join Bonds\n     Number of Target Bond Atoms > 1";
const char* const TerminalHotTypeMismatch =
    "\n\nReasons:\n     Terminal Hot Atom\n     Terminal Hot Atoms Define Join Bonds\n     Join Bond Types Must Match";
const char* const TooFewMatchingJoinAtoms =
    "\n\nReasons:\n     Number of Hot Bond Atoms is Less Than Number of Target Bond Atoms\n     Join Bond Types Must "
    "Match\n     Do Not Create Join Bonds";
const char* const TooFewJoinAtoms =
    "\n\nReasons:\n     Number of Hot Bond Atoms is Less Than Number of Target Bond Atoms\n     Do Not Create Join Bonds";

// A null bond gives a null partner, so callers can test once for both.
CAtom* Partner(const CBond* bond)
{
    return bond ? bond->m_SecondAtom : nullptr;
}

int BondsAtAtom(const CAtom* atom)
{
    return atom->GetBondList().CountBonds(false);
}

// The join atoms, one slot per target bond atom (slot k joins target bond
// atom k, whichever pass found it).
struct JoinSlots
{
    // A null atom marks a slot as still open, and its type stays Single until a match sets it.
    explicit JoinSlots(int n)
        : atoms(size_t(n), nullptr), types(size_t(n), CBond::Single)
    {
    }
    int Filled() const
    {
        int n = 0;
        for (CAtom* atom : atoms)
            n += atom ? 1 : 0;
        return n;
    }
    // Keeps one partner of the hot atom from filling two slots. An open slot equals null, so a
    // candidate is tested for null before it is looked up here.
    bool Holds(const CAtom* atom) const
    {
        for (CAtom* a : atoms)
            if (a == atom)
                return true;
        return false;
    }
    std::vector<CAtom*> atoms;
    std::vector<CBond::BondType> types;
};

// One matching pass: each unmatched target bond atom takes the first
// terminal partner of the hot atom that meets the pass's conditions.
void MatchPass(CAtom* hot, const QList<CBond::BondType>& targetTypes, JoinSlots& joins, bool sameType, int element)
{
    const CBondList& bonds = hot->GetBondList();
    for (int k = 0; k < targetTypes.size(); ++k) {
        // A slot filled by an earlier pass is left alone, which is what gives the earlier passes
        // their priority.
        if (joins.atoms[size_t(k)])
            continue;
        for (int b = 0; b < bonds.CountBonds(false); ++b) {
            const CBond* bond = bonds.GetBond(b);
            CAtom* candidate = Partner(bond);
            // A candidate may have no bond but the one to the hot atom, since it is removed later
            // and must not leave a chain behind.
            if (!candidate || joins.Holds(candidate) || BondsAtAtom(candidate) > 1)
                continue;
            if (sameType && bond->m_Type != targetTypes[k])
                continue;
            const int z = candidate->AtomicNumber();
            // A negative element accepts any atom, 0 asks for an open valence, and another number
            // must equal the atomic number, so 1 takes hydrogens.
            const bool fits = element < 0 || (element == 0 ? candidate->IsOpenValence() : z == element);
            if (!fits)
                continue;
            joins.atoms[size_t(k)] = candidate;
            joins.types[size_t(k)] = CBond::BondType(bond->m_Type);
            break;
        }
    }
}

// Passes 1 to 4 (or 5 to 8 without the type condition): open valences,
// hydrogens, dummies, then any terminal atom when allowed.
void MatchPasses(CAtom* hot, const QList<CBond::BondType>& targetTypes, JoinSlots& joins, bool sameType,
                 bool allowAnyTerminal)
{
    MatchPass(hot, targetTypes, joins, sameType, 0);
    MatchPass(hot, targetTypes, joins, sameType, 1);
    MatchPass(hot, targetTypes, joins, sameType, DummyAtomElement);
    if (allowAnyTerminal)
        MatchPass(hot, targetTypes, joins, sameType, -1);
}

// The rotation that carries d2 onto d1: angle (radians) and axis. For
// (anti)parallel vectors any perpendicular of d2 serves.
void JoinRotation(const double* d1, const double* d2, double& angle, double* axis)
{
    const double l1 = Length3(d1), l2 = Length3(d2);
    // Angle and axis stay as the caller set them, which for PlaceOnTarget means no turn. This
    // happens when the averaged directions cancel, as for two neighbours on exactly opposite sides
    // of the target.
    if (!(l1 > 0.001 && l2 > 0.001))
        return;
    double c = (d1[0] * d2[0] + d1[1] * d2[1] + d1[2] * d2[2]) / (l1 * l2);
    // Rounding can push the cosine slightly past 1 or -1, where the arc cosine is undefined.
    c = std::max(-1.0, std::min(1.0, c));
    angle = CMathUtil::ArcCos(c);
    // Measured in half turns: 0 is parallel and 1 is antiparallel. There the cross product
    // vanishes and gives no axis. Otherwise, for d1 = (1,0,0) and d2 = (0,1,0), the angle is 90
    // degrees and the axis (0,0,-1), which turns y onto x.
    const double turns = std::fabs(angle / Pi);
    const bool parallel = std::fabs(turns) < 0.0001 || std::fabs(turns - 1.0) < 0.0001 || std::fabs(turns - 2.0) < 0.0001;
    if (parallel)
        CMathUtil::PerpendicularVector(d2, axis);
    else
        CMathUtil::CrossProduct(d2, d1, axis);
}

// Refused comes with a reason for the user, while Empty means that the source has no atoms and the
// click ends without a message.
enum class PlacementResult { Placed, Refused, Empty };

// What every target of one click shares.
struct PlacementRun
{
    // Borrowed, and read without a null test, so it must be set before the run is used. The view
    // may be null; x, y and z then serve directly as the point in space.
    const CBuilderSettings* settings = nullptr;
    bool biological = false;
    double x = 0, y = 0, z = 0;
    CGraphicView* view = nullptr;
};

void FinishPlacement(CMolecule& molecule, const CBuilderSettings& settings, bool joined, int previousCount);

// Places one copy of the source, on the target or, when that is null, at the run's point. With a
// target it pairs the target's neighbours with join atoms of the fragment, removes both the target
// and the join atoms, turns and shifts the fragment and merges it. The refusals come before any
// removal, so at most the atom added by AddValenceAtom has to be undone.
PlacementResult PlaceOnTarget(CMolecule& molecule, const PlacementRun& run, const CAtomList& source, CAtom* target,
                              QString& refusal)
{
    const CBuilderSettings& settings = *run.settings;
    if (source.Count() == 0)
        return PlacementResult::Empty;
    CAtomList copy;
    copy.CopyFrom(source);
    copy.SetAllOptFlags(true);
    // A scratch molecule, because join atoms may be added to and removed from the fragment, and
    // the next target needs the source unchanged.
    auto working = std::make_unique<CMolecule>();
    working->AssignAtomList(&copy, false);
    CAtomList* atoms = working->GetAtomList();
    // The marked hot atom comes first, then the default one, then the first atom, which exists
    // because an empty source has already returned. Automatic selection below may override the
    // result.
    CAtom* hot = atoms->FindHotAtom();
    if (!hot)
        hot = atoms->FindDefaultHotAtom();
    if (!hot)
        hot = atoms->AtomAt(0);
    atoms->ClearAllMarks();
    if (settings.m_AutoSelectHotAtom && (run.biological || settings.m_AutoSelectHotAtomMode == 1)) {
        if (CAtom* chosen = atoms->ChooseHotAtom(molecule.GetAtomList(), target, run.biological))
            hot = chosen;
    }
    // Noted before valence atoms are added or join atoms removed, as MergeFragment needs the bond
    // order the hot atom had in the fragment by itself.
    double hotPreviousOrder = hot->GetBondList().TotalBondOrder();

    QList<CAtom*> targetBondAtoms;
    QList<CBond::BondType> targetTypes;
    QList<CAtom*> terminals;
    std::unique_ptr<CAtomList> saved;
    JoinSlots joins(0);
    double shift[3] = {0, 0, 0};
    double axis[3] = {1, 0, 0};
    double angle = 0;

    if (target) {
        if (settings.m_BondToTargetAtom) {
            // AddValenceAtom changes the molecule before it is known whether the placement will be
            // accepted, so the whole list is kept for a refusal.
            saved = std::make_unique<CAtomList>();
            saved->CopyFrom(*molecule.GetAtomList());
            molecule.AddValenceAtom(target, false, true);
            const CBondList& bonds = target->GetBondList();
            CAtom* added = Partner(bonds.GetBond(bonds.CountBonds(false) - 1));
            // The roles shift: the clicked atom stays and becomes the single bond atom, while the
            // hydrogen just added becomes the target that the fragment's hot atom replaces.
            targetBondAtoms.append(target);
            targetTypes.append(CBond::Single);
            target = added;
        } else {
            const CBondList& bonds = target->GetBondList();
            for (int b = 0; b < bonds.CountBonds(false); ++b) {
                const CBond* bond = bonds.GetBond(b);
                CAtom* p = Partner(bond);
                if (!p)
                    continue;
                // Such terminal neighbours go away with the target, as the fragment brings its
                // own. For a carbon with three hydrogens and one carbon neighbour, the hydrogens
                // land here and n becomes 1. A hot atom without bonds brings no substitutes, so
                // then they are kept as bond atoms.
                if (BondsAtAtom(hot) >= 1 && BondsAtAtom(p) == 1
                    && (p->AtomicNumber() <= 1 || p->AtomicNumber() == DummyAtomElement || p->IsOpenValence()
                        || settings.m_DeleteAnyTargetTerminals)) {
                    terminals.append(p);
                    continue;
                }
                targetBondAtoms.append(p);
                targetTypes.append(CBond::BondType(bond->m_Type));
            }
        }

        // A refusal puts back what Bond To Target Atom added.
        auto refuse = [&](const char* reason) {
            refusal = QString::fromLatin1(reason);
            // Without Bond To Target Atom there is no saved list, and nothing has been changed at
            // this point. After the copy, atom pointers taken earlier may be stale, so callers
            // return at once.
            if (saved && saved->Count() > 0) {
                molecule.GetAtomList()->CopyFrom(*saved);
                molecule.Update(false);
            }
            return PlacementResult::Refused;
        };

        const int n = targetBondAtoms.size();
        joins = JoinSlots(n);
        // Here the hot atom itself is the join atom: it fills the one slot and its only partner
        // takes over as hot atom. A hot hydrogen on a carbon, for example, is given up and the
        // carbon lands on the target. One slot can serve only one neighbour, hence the demand that
        // n is 1.
        if (BondsAtAtom(hot) == 1 && settings.m_TerminalHotAtomsForJoinBonds) {
            if (n != 1)
                return refuse(TerminalHotTooManyTargets);
            const CBond* hotBond = hot->GetBondList().GetBond(0);
            if (settings.m_ExactJoinBondTypeMatch && hotBond->m_Type != targetTypes[0])
                return refuse(TerminalHotTypeMismatch);
            joins.atoms[0] = hot;
            joins.types[0] = CBond::BondType(hotBond->m_Type);
            hot = Partner(hotBond);
            hotPreviousOrder = hot->GetBondList().TotalBondOrder();
        } else {
            MatchPasses(hot, targetTypes, joins, true, settings.m_AllowTerminalJoinBonds);
            // Slots still open after the typed passes are refused if types must match and no join
            // bonds may be created. Without the type rule a second round ignores the types; with
            // it, the missing joins are created below.
            if (joins.Filled() < n) {
                if (settings.m_ExactJoinBondTypeMatch && !settings.m_CreateJoinBonds)
                    return refuse(TooFewMatchingJoinAtoms);
                if (!settings.m_ExactJoinBondTypeMatch)
                    MatchPasses(hot, targetTypes, joins, false, settings.m_AllowTerminalJoinBonds);
            }
            if (joins.Filled() < n) {
                if (!settings.m_CreateJoinBonds)
                    return refuse(TooFewJoinAtoms);
                for (int k = 0; k < n; ++k) {
                    if (joins.atoms[size_t(k)])
                        continue;
                    // Adds a hydrogen as a stand-by join atom, found again as the partner in the
                    // last bond. It is removed like the others before the merge.
                    working->AddValenceAtom(hot, false, true);
                    const CBondList& bonds = hot->GetBondList();
                    joins.atoms[size_t(k)] = Partner(bonds.GetBond(bonds.CountBonds(false) - 1));
                    joins.types[size_t(k)] = CBond::Single;
                }
            }
        }

        // Taken while the bonds to the target still exist, in the order of targetBondAtoms, since
        // MergeFragment receives both lists side by side.
        QList<double> previousOrders;
        for (CAtom* atom : targetBondAtoms)
            previousOrders.append(atom->GetBondList().TotalBondOrder());
        for (CAtom* terminal : terminals)
            molecule.GetAtomList()->RemoveAtom(terminal, true);
        if (!terminals.isEmpty())
            molecule.Update(false);

        const double* t = target->Position();
        const double* h = hot->Position();
        // Worked out before the target is removed, because t points into it.
        for (int k = 0; k < 3; ++k)
            shift[k] = t[k] - h[k];
        if (n > 0) {
            double d1[3] = {0, 0, 0}, d2[3] = {0, 0, 0};
            for (int j = 0; j < n; ++j) {
                const double* tj = targetBondAtoms[j]->Position();
                const double* jj = joins.atoms[size_t(j)]->Position();
                for (int k = 0; k < 3; ++k) {
                    // Averages of the vectors from the neighbours to the target and from the join
                    // atoms to the hot atom. Turning d2 onto d1 brings the join side of the
                    // fragment to face the target's neighbours.
                    d1[k] += (t[k] - tj[k]) / n;
                    d2[k] += (h[k] - jj[k]) / n;
                }
            }
            JoinRotation(d1, d2, angle, axis);
        }
        molecule.GetAtomList()->RemoveAtom(target, true);

        // A copy, because h points at the hot atom's own coordinates, which Rotate works on while
        // it uses this centre.
        const double hotPosition[3] = {h[0], h[1], h[2]};
        for (CAtom* join : joins.atoms)
            atoms->RemoveAtom(join, true);
        // The angle is in radians and Rotate is given degrees. Turning about the hot atom leaves
        // that atom where it was, so the shift computed earlier still takes it exactly onto the
        // target.
        atoms->Rotate(angle * RadiansToDegrees, axis, hotPosition);
        atoms->Translate(shift);

        // Counted after the removals and before the merge, so it marks how many atoms of the old
        // molecule remain. ReorderAtomsByBonding gets this number.
        const int previousCount = molecule.GetAtomList()->Count();
        if (n > 0) {
            QList<CBond::BondType> types = targetTypes;
            // The new bonds normally take the types the target had; with this setting they take
            // those of the fragment's join bonds. Both lists follow the slot order.
            if (settings.m_FavorFragmentJoinBondType)
                types = QList<CBond::BondType>::fromVector(QVector<CBond::BondType>(joins.types.begin(), joins.types.end()));
            molecule.MergeFragment(atoms, false, hot, &targetBondAtoms, &types, settings.m_OptimizeDihedralForNewBond,
                          settings.m_AddHydrogensForValency, settings.m_DeleteValenceAtomsForValency,
                          settings.m_DeleteTerminalsForValency, hotPreviousOrder, &previousOrders,
                          settings.m_CleanHotAtomAfterPlacement);
        } else {
            // A target without bond atoms is simply replaced: there is nothing to join, so no hot
            // atom, bond lists or previous orders are passed.
            molecule.MergeFragment(atoms, false, nullptr, nullptr, nullptr, false, false, false, false, -1.0, nullptr, false);
        }
        FinishPlacement(molecule, settings, n > 0, previousCount);
        return PlacementResult::Placed;
    }

    // A point of empty space: the hot atom goes there, unturned.
    double point[3] = {run.x, run.y, run.z};
    CGLViewWidget* glView = run.view ? run.view->CurrentGLView() : nullptr;
    if (glView) {
        // A depth of exactly 0 is replaced by the projected depth of the molecule's centre, so
        // that the fragment appears level with the molecule.
        if (run.z == 0.0) {
            double centre[3], projected[3];
            molecule.GetAtomList()->GetCenter(centre, AtomicNumberWeighting, true);
            glView->Project(centre, projected);
            point[2] = projected[2];
        }
        // Unproject reads one array and writes another; point is both source and result, so its
        // values are copied first.
        const double windowPoint[3] = {point[0], point[1], point[2]};
        glView->Unproject(windowPoint, point);
    }
    const double* h = hot->Position();
    for (int k = 0; k < 3; ++k)
        shift[k] = point[k] - h[k];
    atoms->Translate(shift);
    molecule.MergeFragment(atoms, false, nullptr, nullptr, nullptr, false, false, false, false, -1.0, nullptr, false);
    // The count is not read here, because nothing was joined.
    FinishPlacement(molecule, settings, false, molecule.GetAtomList()->Count());
    return PlacementResult::Placed;
}

// The update before the clean-up lets Clean start from the merged molecule, and the one after it
// takes in the moved atoms. Reordering comes last and only for a joined fragment.
void FinishPlacement(CMolecule& molecule, const CBuilderSettings& settings, bool joined, int previousCount)
{
    molecule.SetModified(true, false);
    if (settings.m_CleanAfterPlacement) {
        molecule.Update(false);
        molecule.Clean(true, false, molecule.GetCleanData());
    }
    molecule.Update(false);
    if (joined)
        molecule.ReorderAtomsByBonding(previousCount);
}

// Stamps on the later targets of one click, so that a target that an
// earlier placement deleted is known as gone even when a new atom has taken
// its address.
class TargetStamps
{
public:
    explicit TargetStamps(const std::vector<CAtom*>& targets)
        : m_Targets(targets)
    {
        // Starts at 1 because target 0 is placed first and cannot have been deleted by an earlier
        // placement. The old serial of target i is therefore at index i - 1.
        for (size_t i = 1; i < m_Targets.size(); ++i) {
            m_Serials.push_back(m_Targets[i]->FileSerial());
            m_Targets[i]->SetFileSerial(Stamp(i));
        }
    }
    bool StillThere(const CAtomList& atoms, size_t i) const
    {
        // Contains compares the address without touching the atom, so it must come first: the
        // pointer may be dangling. The stamp then tells the old atom from a new one at the same
        // address.
        return atoms.Contains(m_Targets[i]) && m_Targets[i]->FileSerial() == Stamp(i);
    }
    // Gives the stamped atoms their serials back (a refusal may have put
    // copies in their place).
    void Release(const CAtomList& atoms)
    {
        for (int k = 0; k < atoms.Count(); ++k) {
            CAtom* atom = atoms.AtomAt(k);
            // Reverses Stamp: serial -1000002 gives 2, so the atom gets m_Serials[1] back. An
            // ordinary serial such as 5 gives -1000005 and fails the range test.
            const long i = -1000000L - atom->FileSerial();
            if (i >= 1 && i < long(m_Targets.size()))
                atom->SetFileSerial(m_Serials[size_t(i) - 1]);
        }
        // With no targets left the range test above fails for every atom, so another call changes
        // nothing.
        m_Targets.clear();
    }

private:
    static int Stamp(size_t i) { return -1000000 - int(i); }
    std::vector<CAtom*> m_Targets;
    std::vector<int> m_Serials;
};

} // namespace

// The clicked atom is always the first entry, even when null, so the caller's loop also runs once
// for empty space. Equivalent atoms share one reference through m_SecondSource: if B and C both
// name A, a click on B gives B, A, C. An atom that names none, or itself, is taken as the
// reference.
void CMolecule::SymmetryEquivalentTargets(CAtom* target, std::vector<CAtom*>& targets) const
{
    targets.clear();
    targets.push_back(target);
    if (!target || !m_AtomList->Contains(target) || !m_PointGroupEnabled)
        return;
    const CPointGroupData* data = m_PointGroupData.get();
    if (data->ConstraintMode() != ConstrainAllChanges || !data->CurrentGroup()->IsValid()
        || data->SubgroupNumber() == 1 || (m_IgnoreDummies && target->AtomicNumber() == DummyAtomElement))
        return;
    CAtom* reference = target->GetSymmetryOrigin().m_SecondSource;
    if (reference && reference != target)
        targets.push_back(reference);
    else
        reference = target;
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        if (atom != target && atom != reference && atom->GetSymmetryOrigin().m_SecondSource == reference)
            targets.push_back(atom);
    }
}

// Runs the placement for the clicked atom and its symmetry equivalents as one change with one
// final update. Point-group symmetry is switched off meanwhile and brought back on each way out of
// the loop. The result is false for a click other than a plain left one and when the builder has
// no fragment to offer.
bool CMolecule::PlaceFragment(double x, double y, double z, int clickKind, CGraphicView* view,
                              const CAtomList* fragmentAtoms)
{
    // A list passed in does not need the placement state, but the click kind is checked for it
    // too.
    if ((!fragmentAtoms && CurrentActionState() != PlacementState) || clickKind != PlainLeftClick) {
        SetAction(DefaultAction, false);
        return clickKind == PlainLeftClick;
    }
    AppWindow* window = ExistingAppWindow();
    CBuilderAction* builder = window ? window->BuilderAction() : nullptr;
    const CBuilderData* data = window ? window->BuilderData() : nullptr;
    // A dropped list brings its own atoms: it needs neither the builder's
    // fragment nor a main window, and takes the built-in rules without one.
    const CBuilderSettings& settings = data ? *data : CBuilderData::DefaultSettings();
    if (!fragmentAtoms) {
        if (!builder || !data)
            return false;
        CFragment* fragment = builder->Fragment();
        CMolecule* fragmentMolecule = fragment ? fragment->GetMolecule() : nullptr;
        if (!fragmentMolecule)
            return false;
        fragmentAtoms = fragmentMolecule->GetAtomList();
    }
    // While a long edit holds atom pointers the click is consumed unused.
    if (IsBusy())
        return true;
    CMoleculeBusyGuard busy(this);
    // The copy first: the list may be this molecule's own, which the
    // placements change.
    CAtomList source;
    source.CopyFrom(*fragmentAtoms);

    PlacementRun run;
    run.settings = &settings;
    run.biological = builder && builder->CurrentTool() == CBuilderAction::BiologicalsTool;
    run.x = x;
    run.y = y;
    run.z = z;
    run.view = view;

    CAtom* target = view ? PickAtom(x, y, z, view).atom : nullptr;
    // An atom that is not in this molecule counts as empty space.
    if (target && !m_AtomList->Contains(target))
        target = nullptr;

    CPointGroupData* symmetry = m_PointGroupData.get();
    const bool wasEnabled = m_PointGroupEnabled;
    // Read before the flag is cleared below, as it decides which way restoreSymmetry goes.
    const bool inForce = m_PointGroupEnabled && symmetry->ConstraintMode() == ConstrainAllChanges
                         && symmetry->CurrentGroup()->IsValid() && symmetry->SubgroupNumber() != 1;
    const int foundGroup = symmetry->GroupNumber();
    const int subgroupIndex = symmetry->SubgroupIndex();

    std::vector<CAtom*> targets;
    // Must run before the flag and the sources are cleared, because it depends on both; later it
    // would find the clicked atom alone.
    SymmetryEquivalentTargets(target, targets);

    m_PointGroupEnabled = false;
    if (const CPointGroup* found = symmetry->GroupRecord())
        symmetry->SelectSubgroup(found->SubgroupCount() - 1);
    ClearPointGroupSources();

    // Symmetry as it was: re-detected and re-symmetrised when it was in
    // force, else the flag and the subgroup choice put back.
    auto restoreSymmetry = [&]() {
        if (inForce) {
            m_PointGroupEnabled = true;
            UpdatePointGroup(true, true, false);
            // The subgroup index belongs to the list of the group found earlier, so it is used
            // again only if the new detection finds that same group.
            if (symmetry->GroupNumber() == foundGroup) {
                symmetry->SelectSubgroup(subgroupIndex);
                SymmetrizeAtoms(true);
            }
        } else {
            m_PointGroupEnabled = wasEnabled;
            symmetry->SelectSubgroup(subgroupIndex);
        }
    };

    // The later targets are stamped through their file serials, which
    // nothing in a placement writes: a target deleted by an earlier
    // placement of this click (two equivalent atoms bonded to each other)
    // may leave its address to a new atom, which carries no stamp.
    TargetStamps stamps(targets);
    int placed = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        // Target 0 carries no stamp and is not tested. A later target that is gone is passed over
        // without counting as a refusal.
        if (i > 0 && !stamps.StillThere(*m_AtomList, i))
            continue;
        QString refusal;
        const PlacementResult result = PlaceOnTarget(*this, run, source, targets[i], refusal);
        // The source is the same for each target, so this can only happen on the first one, before
        // anything was placed.
        if (result == PlacementResult::Empty) {
            stamps.Release(*m_AtomList);
            restoreSymmetry();
            return true;
        }
        if (result == PlacementResult::Refused) {
            // Serials and symmetry are put back before the message is shown. Placements already
            // made on earlier targets stay, and they get their own update.
            stamps.Release(*m_AtomList);
            restoreSymmetry();
            if (placed > 0)
                Update(true);
            report_warning_mb(QString::fromLatin1(RefusalCaption), QString::fromLatin1(RefusalText) + refusal, 1);
            SetAction(DefaultAction, false);
            return true;
        }
        ++placed;
    }
    // Released before the symmetry is detected again, so the atoms have their own serials by then.
    stamps.Release(*m_AtomList);
    restoreSymmetry();
    Update(true);
    SetAction(CurrentActionMode(), false);
    return true;
}

