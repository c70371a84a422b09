// Finding atoms from a view: the atom nearest to the viewer along a pick
// ray, the atoms inside a rubber-band rectangle, and the Inquire mode, which
// reports the label, distance, angle or dihedral of the atoms clicked.
// Periodic images count as atoms of their own replica cell.

#include "rbuilder/molecule/molecule.h"

#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/beep.h"
#include "utils/core/trace.h"
#include "utils/math/mathutil.h"

#include <QtDebug>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// States 15 to 18 wait for the first to the fourth atom.
constexpr int FirstInquireState = 15;
// The state stays at 18 after the fourth pick, so each further atom replaces the oldest of the
// four.
constexpr int LastInquireState = 18;

// The pick radius: the drawn radius, and never less than a hydrogen's
// bonding radius so that small atoms stay within reach.
double PickRadius(const CGLViewWidget* glView, const CAtom& atom)
{
    const double hydrogen = ElementBondRadius(1);
    if (glView)
        return std::max(glView->AtomRadius(&atom), hydrogen);
    // Without a GL view there is no drawn radius, so half the element's bonding radius stands in
    // for it, with the same lower limit.
    return std::max(0.5 * ElementRecord(atom.AtomicNumber()).bondRadius, hydrogen);
}

// Calls visit(atom copy at its replica position, atom, cell) for every atom
// the view would show in every replica cell, the home cell first.
void ForEachShownAtom(const CMolecule& molecule, CGraphicView* view,
                      const std::function<void(const CAtom& placed, CAtom* atom, int cell)>& visit)
{
    // The GL view may be null; the clipping and visibility tests are then skipped and only the
    // replica test filters atoms.
    const CGLViewWidget* glView = view ? view->CurrentGLView() : nullptr;
    const CAtomList* list = molecule.GetAtomList();
    const CPBCData* pbc = molecule.GetPBCData();
    const bool groupsHidden = list->HasHiddenGroups();
    // At least one cell is visited and a negative home index becomes 0, so the home atoms are
    // covered even when the periodic data reports no replicas.
    const int cellCount = std::max(pbc->ReplicaCellCount(), 1);
    const int home = std::max(pbc->HomeCellIndex(), 0);
    // The order matters to PickAtomOnRay, which replaces a hit only by a strictly nearer one: at
    // equal depth the home atom wins.
    std::vector<int> cells{home};
    for (int cell = 0; cell < cellCount; ++cell) {
        if (cell != home)
            cells.push_back(cell);
    }
    for (int cell : cells) {
        double t[3] = {0.0, 0.0, 0.0};
        pbc->ReplicaTranslation(cell, t, false);
        for (int i = 0; i < list->Count(); ++i) {
            CAtom* atom = list->AtomAt(i);
            if (!atom)
                continue;
            // Only an image needs a moved copy; the home cell uses the atom.
            std::unique_ptr<CAtom> image;
            if (cell != home) {
                const double* p = atom->Position();
                // An image is tested at its translated position before the atom is copied, which
                // spares the copy for images that are not shown.
                if (!pbc->IsReplicaAtomShown(cell, p[0] + t[0], p[1] + t[1], p[2] + t[2]))
                    continue;
                // The copy lives for one turn of the loop, so a visitor must not keep a reference
                // to placed; the atom pointer it also gets is the one in the list.
                image = std::make_unique<CAtom>(*atom);
                image->SetPosition(p[0] + t[0], p[1] + t[1], p[2] + t[2]);
            }
            const CAtom& placed = image ? *image : *atom;
            // Clipping depends on where the image stands, so it takes the placed copy; whether the
            // atom is shown at all is asked of the atom in the list.
            if (glView && (glView->IsClipped(&placed, true) || !glView->IsAtomShown(atom, groupsHidden)))
                continue;
            visit(placed, atom, cell);
        }
    }
}

// Element symbol followed by the tag, for example C12.
QString AtomLabel(const CAtom* atom)
{
    return QString::asprintf("%s%d", atom->GetSymbol(), atom->Tag());
}

// Hiding the number also resets it to 0, whatever number is passed.
void ShowPickNumber(CAtom* atom, const BRUtil_UniqueID& client, bool show, int number)
{
    CAtomMarkMap marks = atom->GetMarks();
    marks.SetPickNumberShown(show, client);
    marks.SetPickNumber(show ? number : 0, client);
    atom->SetMarks(marks);
}

} // namespace

// The direction must have unit length, since the dot product with it is used as the depth along
// the ray.
CRepAtom CMolecule::PickAtomOnRay(CGraphicView* view, const double* origin, const double* direction)
{
    const CGLViewWidget* glView = view ? view->CurrentGLView() : nullptr;
    double best = 1000000.0;
    CRepAtom hit;
    ForEachShownAtom(*this, view, [&](const CAtom& placed, CAtom* atom, int cell) {
        double d[3];
        CMathUtil::VectorSubtract(placed.Position(), origin, d, 3);
        const double w = CMathUtil::VectorLength(d, 3);
        const double v = CMathUtil::DotProduct(d, direction, 3);
        // The squared distance of the atom's centre from the ray, by Pythagoras: for d = (3, 4, 0)
        // and direction (1, 0, 0), w is 5, v is 3 and q is 16, so the atom is hit from a radius of
        // 4 upwards.
        const double q = w * w - v * v;
        const double r = PickRadius(glView, placed);
        // Comparing squares avoids a square root. Among the atoms hit, the one whose centre has
        // the smallest depth wins, not the one closest to the ray.
        if (r * r >= q && v < best) {
            best = v;
            hit = CRepAtom{atom, cell, 0};
        }
    });
    return hit;
}

// The corners must be given in order round the rectangle: c1 to c2 is one side and c2 to c3 the
// next. The direction must have unit length.
QList<CRepAtom> CMolecule::AtomsInRubberBand(CGraphicView* view, const double* c1, const double* c2,
                                             const double* c3, const double* c4, const double* direction)
{
    const CGLViewWidget* glView = view ? view->CurrentGLView() : nullptr;
    double centre[3], u[3], v[3];
    for (int k = 0; k < 3; ++k) {
        centre[k] = (c1[k] + c2[k] + c3[k] + c4[k]) / 4.0;
        u[k] = c1[k] - c2[k];
        v[k] = c2[k] - c3[k];
    }
    // The half sides have to be measured before u and v are normalised, which would lose the
    // lengths.
    const double halfWidth = CMathUtil::VectorLength(u, 3) / 2.0;
    const double halfHeight = CMathUtil::VectorLength(v, 3) / 2.0;
    CMathUtil::VectorNormalize(u, 3);
    CMathUtil::VectorNormalize(v, 3);
    QList<CRepAtom> inside;
    ForEachShownAtom(*this, view, [&](const CAtom& placed, CAtom* atom, int) {
        double d[3];
        CMathUtil::VectorSubtract(placed.Position(), centre, d, 3);
        // Removing the part along the view direction drops the depth, so atoms in front of and
        // behind the rectangle are judged alike.
        const double along = CMathUtil::DotProduct(d, direction, 3);
        for (int k = 0; k < 3; ++k)
            d[k] -= along * direction[k];
        const double r = PickRadius(glView, placed);
        // The limits grow by the pick radius, so an atom that reaches into the rectangle from
        // outside counts: with a half width of 2 and a radius of 0.5, its centre may lie 2.5 from
        // the middle.
        if (std::abs(CMathUtil::DotProduct(d, u, 3)) <= halfWidth + r
            && std::abs(CMathUtil::DotProduct(d, v, 3)) <= halfHeight + r)
            inside.append(CRepAtom{atom, 0, 0});
    });
    return inside;
}

bool CMolecule::Inquire(double x, double y, double z, int clickKind, CGraphicView* view)
{
    if (clickKind != PlainLeftClick)
        return false;
    const int state = CurrentActionState();
    if (state < FirstInquireState || state > LastInquireState) {
        qCDebug(VelorixTrace, "Inquire:  Invalid Step");
        return true;
    }
    CAtomList* list = GetAtomList();
    const BRUtil_UniqueID& own = list->ClientID();
    const CRepAtom pick = PickAtom(x, y, z, view);
    const int recorded = int(list->RepAtoms().size());
    bool refused = !pick.atom;
    // Stops at the first earlier pick equal to this one; a repeat is refused just like a click on
    // nothing.
    for (int i = 0; i < recorded && !refused; ++i)
        refused = list->GetRepAtom(i) == pick;
    if (refused) {
        Beep();
        // Unlike the Modify modes, which stay at their step after a miss, a refused click here
        // restarts the whole inquiry.
        SetAction(CurrentActionMode(), false);
        UpdateViews(false, false);
        return true;
    }

    // A fifth atom shifts the window: after A B C D, picking E leaves B C D E, numbered 1 to 4.
    // All four numbers are cleared first, while the oldest pick is still in the list, so that no
    // later clearing can wipe a number just given.
    if (state == LastInquireState && list->RepAtoms().size() >= 4) {
        for (int i = 0; i < 4; ++i)
            ShowPickNumber(list->GetRepAtom(i).atom, own, false, 0);
        list->RemoveRepAtomAt(0);
        for (int i = 0; i < 3; ++i)
            ShowPickNumber(list->GetRepAtom(i).atom, own, true, i + 1);
    }
    list->AddRepAtom(pick);
    const int count = int(list->RepAtoms().size());
    // The count already includes the new pick, so it serves as that pick's number.
    ShowPickNumber(pick.atom, own, true, count);
    if (state < LastInquireState)
        SetActionState(state + 1);

    std::vector<CRepAtom> picks;
    for (int i = 0; i < count; ++i)
        picks.push_back(list->GetRepAtom(i));
    // Adds the translation of the pick's own cell, because the picks may lie in different cells
    // and their home positions would give the wrong distance or angle.
    auto position = [this](const CRepAtom& p, double* out) {
        double t[3] = {0.0, 0.0, 0.0};
        GetPBCData()->ReplicaTranslation(p.replica, t, false);
        CMathUtil::VectorAdd(p.atom->Position(), t, out, 3);
    };
    double p[4][3];
    for (int i = 0; i < count && i < 4; ++i)
        position(picks[i], p[i]);
    QString text;
    // The number of picks chooses the quantity. Two atoms 1.09 apart give a text like "B = 1.09000
    // (C1 H2)".
    switch (count) {
    case 1:
        text = AtomLabel(picks[0].atom);
        break;
    case 2:
        text = QString::asprintf("B = %7.5f (", CMathUtil::Distance(p[0], p[1], 3));
        break;
    case 3:
        text = QString::asprintf("A = %5.3f (", CMathUtil::AngleDegrees(p[0], p[1], p[2], 3));
        break;
    default:
        text = QString::asprintf("D = %5.3f (", CMathUtil::DihedralDegrees(p[0], p[1], p[2], p[3]));
        break;
    }
    // The texts for two or more atoms end in an open bracket, which the labels fill and close
    // here; a single atom's text is already complete.
    if (count > 1) {
        QStringList labels;
        for (const CRepAtom& each : picks)
            labels << AtomLabel(each.atom);
        text += labels.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    PostStatusMessage(text, 0);
    UpdateViews(false, false);
    return true;
}
