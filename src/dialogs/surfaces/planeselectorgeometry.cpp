// The point geometry of the plane selector: the four vertices read from and
// written to their fields, the points that follow from the others, atom
// averages, moves and turns, and the outline in the view.

#include "dialogs/surfaces/planeselector.h"

#include "graphics/surfaces/planevectors.h"
#include "graphics/view/glviewwidget.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/math/mathutil.h"
#include "utils/text/textlist.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/slider.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// The fields are the working state, so eight decimals are also the precision of the plane. For
// example, -4e-9 gives 0.00000000 and -6e-9 gives -0.00000001.
QString Coordinate(double value)
{
    // No "-0.00000000" for what rounds to zero.
    return QString::number(std::fabs(value) < 5e-9 ? 0.0 : value, 'f', 8);
}

void Subtract(const double* a, const double* b, double* out)
{
    CMathUtil::VectorSubtract(a, b, out, 3);
}

// unit((p - o) x (q - o)).
void ThreePointNormal(const double* o, const double* p, const double* q, double* out)
{
    double op[3];
    double oq[3];
    Subtract(p, o, op);
    Subtract(q, o, oq);
    CrossVec3(op, out, oq);
    NormalizeVec3(out);
}

// Truncation towards zero that does not lose a whole unit to a quotient such
// as 0.3 / 0.001 = 299.99999999999994.
double TruncatedSteps(double amount, double step)
{
    // The nudge follows the sign of the quotient. At a step of 0.001, -0.3 gives -300, while
    // 0.0015 still gives 1.
    const double quotient = amount / step;
    return std::trunc(quotient + (quotient >= 0.0 ? 1e-6 : -1e-6));
}

} // namespace

// Stops at the first field that isn't a number, so after false the contents of out may be partly
// overwritten and must not be used.
bool CPlaneSelector::ReadVertex(int vertex, double* out) const
{
    for (int axis = 0; axis < 3; ++axis) {
        bool ok = false;
        out[axis] = m_Coordinates[vertex][axis]->text().toDouble(&ok);
        if (!ok)
            return false;
    }
    return true;
}

void CPlaneSelector::WriteVertex(int vertex, const double* point)
{
    for (int axis = 0; axis < 3; ++axis)
        m_Coordinates[vertex][axis]->setText(Coordinate(point[axis]));
}

void CPlaneSelector::ClearAtomList(int vertex)
{
    m_AtomLists[vertex]->setText(QString());
}

bool CPlaneSelector::GetNormalVertices(double* origin, double* normalPoint) const
{
    return ReadVertex(OriginVertex, origin) && ReadVertex(NormalVertex, normalPoint);
}

bool CPlaneSelector::GetThreePoints(double* origin, double* p, double* q) const
{
    return ReadVertex(OriginVertex, origin) && ReadVertex(PVertex, p) && ReadVertex(QVertex, q);
}

// The start plane is consistent with itself: O at zero, P on x, Q on y, and N on z as their cross
// product gives. m_PreviousOrigin is left alone, so the caller has to keep it in line.
void CPlaneSelector::ResetVertices()
{
    const double zero[3] = {0.0, 0.0, 0.0};
    for (int vertex = 0; vertex < 4; ++vertex) {
        WriteVertex(vertex, zero);
        ClearAtomList(vertex);
    }
    const QString one = Coordinate(1.0);
    m_Coordinates[PVertex][0]->setText(one);
    m_Coordinates[QVertex][1]->setText(one);
    m_Coordinates[NormalVertex][2]->setText(one);
}

// Keeps the two descriptions of the plane in step. With threePoints set, O, P and Q decide and N
// is placed one unit along their normal; otherwise O and N decide and P and Q follow. If a
// deciding field doesn't parse, nothing is written.
void CPlaneSelector::UpdateDependentVertices(bool threePoints)
{
    double o[3];
    double p[3];
    double q[3];
    double n[3];
    if (threePoints) {
        if (!GetThreePoints(o, p, q))
            return;
        ThreePointNormal(o, p, q, n);
        CMathUtil::VectorAdd(o, n, n, 3);
        WriteVertex(NormalVertex, n);
        ClearAtomList(NormalVertex);
        return;
    }
    if (!GetNormalVertices(o, n))
        return;
    double normal[3];
    Subtract(n, o, normal);
    double unitNormal[3];
    UnitVec3(normal, unitNormal);
    if (GetThreePoints(o, p, q)) {
        double current[3];
        ThreePointNormal(o, p, q, current);
        // P and Q stay when they already span the plane, so points the user typed aren't replaced.
        // The tolerance allows a tilt of about 4.5e-6 radians; a reversed normal has product -1
        // and gets new points.
        if (std::fabs(CMathUtil::DotProduct(current, unitNormal, 3) - 1.0) < 1e-11)
            return;
    }
    double s[3];
    double t[3];
    PlaneAxesOfNormal(normal, s, t);
    CMathUtil::VectorAdd(o, s, p, 3);
    CMathUtil::VectorAdd(o, t, q, 3);
    WriteVertex(PVertex, p);
    WriteVertex(QVertex, q);
    ClearAtomList(PVertex);
    ClearAtomList(QVertex);
}

void CPlaneSelector::OriginChangedSlot()
{
    double o[3];
    double n[3];
    double p[3];
    double q[3];
    if (!GetNormalVertices(o, n) || !GetThreePoints(o, p, q))
        return;
    // The fields no longer hold the old origin, so the shift comes from m_PreviousOrigin. With
    // that at (0, 0, 0) and O now at (1, 0, 0), P at (1, 0, 0) goes to (2, 0, 0). N, P and Q move
    // alike, which keeps the plane's direction.
    double shift[3];
    Subtract(o, m_PreviousOrigin, shift);
    for (double* point : {n, p, q})
        CMathUtil::VectorAdd(point, shift, point, 3);
    WriteVertex(NormalVertex, n);
    WriteVertex(PVertex, p);
    WriteVertex(QVertex, q);
    for (int vertex = 0; vertex < 4; ++vertex)
        ClearAtomList(vertex);
    CMathUtil::VectorCopy(o, m_PreviousOrigin, 3);
}

// Spans (1, 2) and (5, 5) give the mean of three atoms. One bad tag rejects the whole list: its
// text is cleared, the coordinates stay, and false tells the caller to stop.
bool CPlaneSelector::AverageAtomPosition(int vertex)
{
    const CAtomList* atoms = m_Molecule ? m_Molecule->GetAtomList() : nullptr;
    std::vector<std::pair<int, int>> spans;
    // Ranges are summed span by span: a typed range may stand for billions of
    // tags, and every tag must name an atom anyway.
    bool usable = atoms && atoms->Count() > 0
                  && ReadIntListSpans(m_AtomLists[vertex]->text(), ListSeparators, spans) && !spans.empty();
    double sum[3] = {0.0, 0.0, 0.0};
    long long count = 0;
    for (const auto& span : spans) {
        if (!usable || span.first < 1 || span.second > atoms->Count()) {
            usable = false;
            break;
        }
        for (int tag = span.first; tag <= span.second; ++tag) {
            // Tags count from 1, the atom list from 0.
            const CAtom* atom = atoms->AtomAt(tag - 1);
            if (!atom) {
                usable = false;
                break;
            }
            CMathUtil::VectorAdd(sum, atom->Position(), sum, 3);
            ++count;
        }
    }
    if (!usable || count == 0) {
        ClearAtomList(vertex);
        return false;
    }
    CMathUtil::VectorScale(1.0 / double(count), sum, 3);
    WriteVertex(vertex, sum);
    return true;
}

// ---- Edits of the fields

void CPlaneSelector::FinishEdit()
{
    UpdateOutline();
    PlaneSliderModeSlot(m_SliderModeCombo->currentIndex());
}

void CPlaneSelector::Vertex0EditCoordsSlot()
{
    OriginChangedSlot();
    FinishEdit();
}

void CPlaneSelector::EditThreePointVertex(int vertex)
{
    // Typed coordinates no longer come from the atoms, so the list goes. An edit of P or Q
    // recomputes N; an edit of N recomputes P and Q.
    ClearAtomList(vertex);
    UpdateDependentVertices(vertex != NormalVertex);
    FinishEdit();
}

void CPlaneSelector::Vertex1EditCoordsSlot()
{
    EditThreePointVertex(PVertex);
}

void CPlaneSelector::Vertex2EditCoordsSlot()
{
    EditThreePointVertex(QVertex);
}

void CPlaneSelector::Vertex3EditCoordsSlot()
{
    EditThreePointVertex(NormalVertex);
}

void CPlaneSelector::Vertex0EditAtomsSlot()
{
    // OriginChangedSlot clears all four atom lists, this one included, so the text is saved and
    // put back.
    const QString list = m_AtomLists[OriginVertex]->text();
    if (!AverageAtomPosition(OriginVertex))
        return;
    OriginChangedSlot();
    m_AtomLists[OriginVertex]->setText(list);
    FinishEdit();
}

void CPlaneSelector::EditAtomsOfDependent(int vertex, bool threePoints)
{
    if (!AverageAtomPosition(vertex))
        return;
    UpdateDependentVertices(threePoints);
    FinishEdit();
}

void CPlaneSelector::Vertex1EditAtomsSlot()
{
    EditAtomsOfDependent(PVertex, true);
}

void CPlaneSelector::Vertex2EditAtomsSlot()
{
    EditAtomsOfDependent(QVertex, true);
}

void CPlaneSelector::Vertex3EditAtomsSlot()
{
    EditAtomsOfDependent(NormalVertex, false);
}

// ---- Moves and turns

bool CPlaneSelector::MovePlane(double amount)
{
    double o[3];
    double n[3];
    double p[3];
    double q[3];
    if (!GetNormalVertices(o, n) || !GetThreePoints(o, p, q))
        return false;
    const int mode = m_SliderModeCombo->currentIndex();
    // Modes 0 and 1 work along ON, 2 and 3 along OP, 4 and 5 along OQ.
    const double* along = mode < 2 ? n : mode < 4 ? p : q;
    double axis[3];
    Subtract(along, o, axis);
    if (mode % 2 == 0) {
        CMathUtil::VectorAddScaled(o, amount, axis, o, 3);
        WriteVertex(OriginVertex, o);
        OriginChangedSlot();
    } else {
        // The two points off the axis turn about it.
        int turned[2] = {PVertex, QVertex};
        // N takes the place of the point that lies on the axis: about OP, N and Q turn; about OQ,
        // P and N.
        if (mode == 3)
            turned[0] = NormalVertex;
        else if (mode == 5)
            turned[1] = NormalVertex;
        for (int vertex : turned) {
            double point[3];
            ReadVertex(vertex, point);
            CMathUtil::RotatePointAboutAxis(amount, axis, o, point);
            WriteVertex(vertex, point);
            ClearAtomList(vertex);
        }
    }
    // FinishEdit isn't used here, as it would set the slider to zero in the middle of a drag.
    UpdateOutline();
    return true;
}

void CPlaneSelector::PlaneSliderSlot(int value)
{
    const int previous = m_PreviousSliderValue;
    // Recorded even while muted, so that the next difference starts from the real position. From
    // 300 to 450 in a translation, MovePlane gets 0.15 and the amount field shows the total, 0.45.
    m_PreviousSliderValue = value;
    if (m_Updating)
        return;
    const double step = SliderStep();
    if (MovePlane((value - previous) * step))
        m_Amount->setText(Coordinate(value * step));
}

void CPlaneSelector::PlaneSliderEditSlot()
{
    if (m_Updating)
        return;
    bool ok = false;
    const double amount = m_Amount->text().toDouble(&ok);
    if (!ok)
        return;
    // An entered amount is added to where the slider stands: at 500 in a translation, 0.3 leads to
    // 800. A target outside the range moves nothing, and comparing as double keeps a huge entry
    // from overflowing the int.
    const double target = m_Slider->value() + TruncatedSteps(amount, SliderStep());
    if (target < m_Slider->minimum() || target > m_Slider->maximum())
        return;
    if (MovePlane(amount))
        SetSliderQuietly(int(target));
}

// The normal is passed as a vector, while the N fields hold a point: origin (1, 2, 3) with normal
// (0, 0, 1) gives N (1, 2, 4).
void CPlaneSelector::SetOriginAndNormal(const double* origin, const double* normal)
{
    CMathUtil::VectorCopy(origin, m_PreviousOrigin, 3);
    double n[3];
    CMathUtil::VectorAdd(origin, normal, n, 3);
    WriteVertex(OriginVertex, origin);
    WriteVertex(NormalVertex, n);
    for (int vertex = 0; vertex < 4; ++vertex)
        ClearAtomList(vertex);
    m_MethodCombo->setCurrentIndex(NormalVectorMethod);
    ModeSlot(NormalVectorMethod);
    m_SliderModeCombo->setCurrentIndex(0);
    PlaneSliderModeSlot(0);
    // P and Q are derived from the O and N written above, so the record can only be taken after
    // this. It is read back from the fields, so Cancel restores the same rounded values.
    UpdateDependentVertices(false);
    ReadVertex(OriginVertex, m_PlaneRecord.origin);
    ReadVertex(NormalVertex, m_PlaneRecord.normal);
    ReadVertex(PVertex, m_PlaneRecord.p);
    ReadVertex(QVertex, m_PlaneRecord.q);
    UpdateOutline();
}

void CPlaneSelector::UpdateOutline()
{
    CGLViewWidget* view = m_View.data();
    if (!view)
        return;
    std::vector<CGLViewWidget::Vector3> points;
    double o[3];
    double p[3];
    double q[3];
    double n[3];
    // If a field can't be read, the list stays empty and is still sent, replacing the earlier
    // outline. Otherwise it holds O, P, Q and N, followed by four corners.
    if (GetThreePoints(o, p, q) && GetNormalVertices(o, n)) {
        for (const double* point : {o, p, q, n})
            points.push_back({point[0], point[1], point[2]});
        double normal[3];
        Subtract(n, o, normal);
        double s[3];
        double t[3];
        PlaneAxesOfNormal(normal, s, t);
        const double corners[4][2] = {{m_Extents[1], m_Extents[3]},
                                      {m_Extents[1], m_Extents[2]},
                                      {m_Extents[0], m_Extents[2]},
                                      {m_Extents[0], m_Extents[3]}};
        for (const auto& corner : corners) {
            CGLViewWidget::Vector3 point;
            for (int axis = 0; axis < 3; ++axis)
                point[std::size_t(axis)] = o[axis] + corner[0] * s[axis] + corner[1] * t[axis];
            points.push_back(point);
        }
    }
    view->SetPlanePoints(points);
}
