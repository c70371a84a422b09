// The plane and grid of the contour dialog: reading and checking its fields,
// writing a definition back, and keeping the plane selector in step.

#include "dialogs/surfaces/contourdialog.h"

#include "dialogs/surfaces/planeselector.h"
#include "dialogs/surfaces/surfdialog.h"
#include "graphics/surfaces/cubegrid.h"
#include "graphics/windows/graphicview.h"
#include "utils/core/trace.h"
#include "utils/math/mathutil.h"
#include "utils/validators/doublevalidator.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QDebug>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

namespace {

// Serves only bounds given as lengths; bounds in points are whole numbers and are compared
// exactly.
const double BoundTolerance = 1e-6;

bool ReadGridReal(const RInputField* field, double& value)
{
    bool ok = false;
    value = field->validText().toDouble(&ok);
    return ok && std::isfinite(value);
}

bool ReadGridInt(const RInputField* field, int& value)
{
    bool ok = false;
    value = field->validText().toInt(&ok);
    return ok;
}

// The index of a bound at the spacing, truncated towards zero. An index
// whose neighbour one step out does not fit an int reads as no number, so
// the conversion is never undefined.
bool BoundIndex(double bound, double spacing, int& index)
{
    // For a bound of 3.9 at spacing 0.5 the quotient 7.8 becomes 7, and -3.9 gives -7. A spacing
    // of 0 yields infinity or NaN, which the next test refuses, so callers need no zero check of
    // their own.
    const double quotient = std::trunc(bound / spacing);
    if (!std::isfinite(quotient) || quotient <= double(INT_MIN) || quotient >= double(INT_MAX))
        return false;
    index = int(quotient);
    return true;
}

// First and last index of one axis from its two bounds in Angstrom: one
// spacing beyond each bound.
bool AxisFromBounds(double from, double to, double spacing, int& first, int& last, int& step)
{
    int i1 = 0;
    int i2 = 0;
    if (!BoundIndex(from, spacing, i1) || !BoundIndex(to, spacing, i2))
        return false;
    // Moves each end outwards whichever way the axis runs. At spacing 0.5, bounds -4 and 4 give -8
    // and 8, then first -9, last 9, step 1; bounds 4 and -4 give 9, -9 and step -1. Equal indices
    // count as ascending.
    const int s = i1 <= i2 ? 1 : -1;
    first = i1 - s;
    last = i2 + s;
    step = first <= last ? 1 : -1;
    return true;
}

// The fields take no '+' in an exponent: "1e+06" would be refused and the
// field read as its last accepted text.
QString General(double value)
{
    // Six significant digits are kept, so 1234567 is written as "1.23457e06" and reads back as
    // 1234570.
    return QString::number(value, 'g', 6).remove(QLatin1Char('+'));
}

} // namespace

// Stops at the first field that fails and leaves the later elements of out unset, so callers must
// not use the array after false.
bool CContourDialog::ReadVector(RInputField* const fields[3], double* out) const
{
    for (int axis = 0; axis < 3; ++axis)
        if (!ReadGridReal(fields[axis], out[axis]))
            return false;
    return true;
}

// Judges the normal alone; the origin is first read in ReadGrid. The built flag is tested first
// because the field pointers are used right after it.
bool CContourDialog::IsPlaneValid()
{
    try {
        double normal[3];
        return m_ControlsBuilt && ReadVector(m_Normal, normal) && !CMathUtil::IsZeroVector(normal, 3);
    } catch (const std::exception&) {
        qCDebug(VelorixTrace) << "CContourDialog::IsPlaneValid() exception";
        return false;
    }
}

bool CContourDialog::IsGridValid()
{
    try {
        if (!m_ControlsBuilt)
            return false;
        // In points the typed numbers are the indices themselves, so distinct ends on both axes
        // are enough, and a descending pair such as 10 to -10 passes.
        if (m_UnitCombo->currentIndex() == PointUnit) {
            int bounds[4];
            for (int i = 0; i < 4; ++i)
                if (!ReadGridInt(m_Bounds[i], bounds[i]))
                    return false;
            return bounds[0] != bounds[1] && bounds[2] != bounds[3];
        }
        double bounds[4];
        for (int i = 0; i < 4; ++i)
            if (!ReadGridReal(m_Bounds[i], bounds[i]))
                return false;
        if (CMathUtil::IsEqual(bounds[0], bounds[1], BoundTolerance)
            || CMathUtil::IsEqual(bounds[2], bounds[3], BoundTolerance))
            return false;
        // Bounds too far out for an index at this resolution are refused
        // with the rest.
        double spacing = 0.0;
        int first = 0;
        int last = 0;
        int step = 0;
        return ReadGridReal(m_Resolution, spacing) && AxisFromBounds(bounds[0], bounds[1], spacing, first, last, step)
               && AxisFromBounds(bounds[2], bounds[3], spacing, first, last, step);
    } catch (const std::exception&) {
        qCDebug(VelorixTrace) << "CContourDialog::IsGridValid() exception";
        return false;
    }
}

bool CContourDialog::getGridData(CGridPlaneDef* definition)
{
    if (!definition)
        return false;
    double extents[4];
    return ReadGrid(*definition, extents);
}

// Fills both outputs only after every field has been read and converted, so fields that cannot be
// read leave the caller's definition as it was. The two checks return no values, hence the fields
// are read again below.
bool CContourDialog::ReadGrid(CGridPlaneDef& definition, double extents[4])
{
    if (!IsPlaneValid() || !IsGridValid())
        return false;
    try {
        CGridPlaneDef made;
        double normal[3];
        double origin[3];
        double spacing = 0.0;
        if (!ReadVector(m_Normal, normal) || !ReadVector(m_Origin, origin) || !ReadGridReal(m_Resolution, spacing))
            return false;
        // Scaled by its largest component first: squaring a normal typed as
        // 1e200 would overflow, and it would normalise to nothing.
        const double largest = std::max({std::fabs(normal[0]), std::fabs(normal[1]), std::fabs(normal[2])});
        // A normal of 0, 3, 4 is divided by 4 to 0, 0.75, 1 and then normalised to 0, 0.6, 0.8.
        // The test keeps a zero vector from being divided by zero.
        if (largest > 0.0) {
            for (double& component : normal)
                component /= largest;
            CMathUtil::VectorNormalize(normal, 3);
        }
        made.a = normal[0];
        made.b = normal[1];
        made.c = normal[2];
        // The constant of a*x + b*y + c*z + d = 0 that puts the origin on the plane. With normal
        // 0, 0.6, 0.8 and origin 0, 0, 10 the product is 8 and d is -8.
        made.d = -CMathUtil::DotProduct(normal, origin, 3);
        for (int axis = 0; axis < 3; ++axis)
            made.origin[axis] = origin[axis];
        made.rowSpacing = made.columnSpacing = spacing;
        if (m_UnitCombo->currentIndex() == PointUnit) {
            int bounds[4];
            for (int i = 0; i < 4; ++i)
                if (!ReadGridInt(m_Bounds[i], bounds[i]))
                    return false;
            made.rowFirst = bounds[0];
            made.rowLast = bounds[1];
            made.columnFirst = bounds[2];
            made.columnLast = bounds[3];
            // Typed indices are taken as they stand, without the extra spacing AxisFromBounds adds
            // at each end.
            made.rowStep = made.rowFirst <= made.rowLast ? 1 : -1;
            made.columnStep = made.columnFirst <= made.columnLast ? 1 : -1;
        } else {
            double bounds[4];
            for (int i = 0; i < 4; ++i)
                if (!ReadGridReal(m_Bounds[i], bounds[i]))
                    return false;
            if (!AxisFromBounds(bounds[0], bounds[1], spacing, made.rowFirst, made.rowLast, made.rowStep)
                || !AxisFromBounds(bounds[2], bounds[3], spacing, made.columnFirst, made.columnLast,
                                   made.columnStep))
                return false;
        }
        // Extents come from the final indices, not from the typed bounds: -4 to 4 at spacing 0.5
        // yields -4.5 to 4.5.
        extents[0] = made.rowFirst * made.rowSpacing;
        extents[1] = made.rowLast * made.rowSpacing;
        extents[2] = made.columnFirst * made.columnSpacing;
        extents[3] = made.columnLast * made.columnSpacing;
        definition = made;
        return true;
    } catch (const std::exception&) {
        qCDebug(VelorixTrace) << "CContourDialog::getGridData() exception";
        return false;
    }
}

// Shows the definition in points, since reading it back through lengths could widen the grid by a
// spacing at each end. The stored d is not shown; ReadGrid works it out again from origin and
// normal.
void CContourDialog::setGridData(const CGridPlaneDef& definition)
{
    try {
        if (!m_ControlsBuilt)
            return;
        const double normal[3] = {definition.a, definition.b, definition.c};
        for (int axis = 0; axis < 3; ++axis) {
            m_Normal[axis]->setText(General(normal[axis]));
            m_Origin[axis]->setText(General(definition.origin[axis]));
        }
        m_UnitCombo->setCurrentIndex(PointUnit);
        const int bounds[4] = {definition.rowFirst, definition.rowLast, definition.columnFirst,
                               definition.columnLast};
        for (int i = 0; i < 4; ++i) {
            // The integer validator goes on before the text, so that the index is not judged by a
            // validator left from a length unit.
            m_Bounds[i]->setValidator(m_IntValidator);
            m_Bounds[i]->setText(QString::number(bounds[i]));
        }
        m_Resolution->setText(General(definition.rowSpacing));
    } catch (const std::exception&) {
        qCDebug(VelorixTrace) << "CContourDialog::setGridData() exception";
    }
}

// ---- The plane selector

void CContourDialog::SelectPlaneSlot()
{
    if (!m_PlaneSelector) {
        m_PlaneSelector = new CPlaneSelector(this);
        connect(m_PlaneSelector, &CPlaneSelector::DoneSignal, this, &CContourDialog::PlaneSelectorDoneSlot);
    }
    m_PlaneSelector->SetMolecule(m_Owner ? m_Owner->Molecule() : nullptr);
    CGridPlaneDef definition;
    double extents[4];
    // When the fields cannot be read the selector is still shown, but no plane is handed to it.
    if (ReadGrid(definition, extents)) {
        const double normal[3] = {definition.a, definition.b, definition.c};
        m_PlaneSelector->SetPlane(definition.origin, normal, extents[0], extents[1], extents[2], extents[3]);
    }
    CGraphicView* view = m_Owner ? m_Owner->View() : nullptr;
    m_PlaneSelector->SetView(view ? view->CurrentGLView() : nullptr);
    m_PlaneSelector->setCaption(windowTitle() + QStringLiteral(" - "));
    m_PlaneSelector->setWindowIcon(m_Owner ? m_Owner->windowIcon() : windowIcon());
    m_PlaneSelector->show();
}

// Does nothing while the selector is hidden, as SelectPlaneSlot hands over the plane when it
// opens. Fields that fail to read leave the selector's extents alone.
void CContourDialog::GridDimEditedSlot()
{
    CGridPlaneDef definition;
    double extents[4];
    if (m_PlaneSelector && m_PlaneSelector->isVisible() && ReadGrid(definition, extents))
        m_PlaneSelector->SetExtents(extents[0], extents[1], extents[2], extents[3]);
}

// Sends origin and normal only, the counterpart of GridDimEditedSlot, though the whole grid must
// still read.
void CContourDialog::PlaneDefEditedSlot()
{
    CGridPlaneDef definition;
    double extents[4];
    if (m_PlaneSelector && m_PlaneSelector->isVisible() && ReadGrid(definition, extents)) {
        const double normal[3] = {definition.a, definition.b, definition.c};
        m_PlaneSelector->SetOriginAndNormal(definition.origin, normal);
    }
}

void CContourDialog::PlaneSelectorDoneSlot()
{
    double origin[3];
    double normalPoint[3];
    if (!m_PlaneSelector || m_PlaneSelector->result() != QDialog::Accepted
        || !m_PlaneSelector->GetNormalVertices(origin, normalPoint))
        return;
    for (int axis = 0; axis < 3; ++axis) {
        // The normal is the vector from the origin to the second point: 1, 1, 1 and 1, 1, 3 give
        // 0, 0, 2. Its length does not matter, because ReadGrid normalises it.
        m_Normal[axis]->setText(General(normalPoint[axis] - origin[axis]));
        m_Origin[axis]->setText(General(origin[axis]));
    }
}
