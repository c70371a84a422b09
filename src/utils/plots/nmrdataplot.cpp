/*
 * Turns per-nucleus values into a stick plot, finds groups of nearly equal values and passes a
 * picked group on by signals. Data is held by item, in parallel arrays of value, element and atom
 * number; ComputeDegeneracies adds each item's position in its group (y) and the group's size (z).
 * BuildCurves then picks the items that pass the element filter and numbers them anew as points.
 * Labels, clicks and atom lookups work on points and reach the item through m_pointItem, so they
 * need BuildCurves to have run after a change of data, filter or reference.
 */
#include "utils/plots/nmrdataplot.h"

#include "dialogs/plots/plotpropdialog.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/element.h"

#include <QAction>
#include <QMenu>

#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_engine.h>
#include <qwt_symbol.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>

// The y axis counts group members, so minor ticks between whole numbers are turned off.
CNMRDataPlot::CNMRDataPlot(QWidget* parent, const char* name)
    : CDataPlot(parent, name)
{
    m_labelsAvailable = true;
    setAxisMaxMinor(yLeft, 0);
}

int CNMRDataPlot::ElementOfItem(int item) const
{
    return item >= 0 && item < m_elements.size() ? m_elements.at(item) : -1;
}

// A negative item, which is what a point outside the plot maps to, gives 0; real atom numbers made
// up here start at 1.
int CNMRDataPlot::AtomNumberOfItem(int item) const
{
    if (item < 0)
        return 0;
    return item < m_atomNumbers.size() ? m_atomNumbers.at(item) : item + 1;
}

// A negative count is taken as 0, leaving both arrays empty.
void CNMRDataPlot::ResetItemArrays(int count)
{
    m_elements.fill(-1, std::max(count, 0));
    m_atomNumbers.resize(std::max(count, 0));
    for (int i = 0; i < m_atomNumbers.size(); ++i)
        m_atomNumbers[i] = i + 1;
}

void CNMRDataPlot::SetDataXY(const QVector<double>& x, const QVector<double>& y)
{
    ResetItemArrays(x.size());
    CDataPlot::SetDataXY(x, y);
}

// With a null x or y the item arrays are emptied, whatever count says.
void CNMRDataPlot::SetDataArrays(const double* x, const double* y, int count)
{
    ResetItemArrays(x && y ? count : 0);
    CDataPlot::SetDataArrays(x, y, count);
}

void CNMRDataPlot::SetShieldingData(
    const QVector<double>& shieldings, const QVector<int>& elements, const QVector<int>& atomNumbers)
{
    m_elements = elements;
    m_atomNumbers = atomNumbers;
    // The empty y carries no group positions; BuildCurves computes them when y or z differs in
    // length from x.
    CDataPlot::SetDataXY(shieldings, QVector<double>());
}

// Overwrites y and z. With a tolerance of 0.1, one element's values 30.00, 30.05, 30.12 form one
// group with y = 1, 2, 3 and z = 3, 3, 3, although the ends lie 0.12 apart, because each value is
// compared with its neighbour and not with the first.
void CNMRDataPlot::ComputeDegeneracies()
{
    const int n = m_dataX.size();
    const double tolerance = PlotPropData().NMRTolerance();
    m_dataY.resize(n);
    m_dataZ.fill(-1.0, n);
    QVector<int> members;
    for (int j = 0; j < n; ++j) {
        // In z, -1 marks an item not yet grouped; one already taken into an earlier chain must not
        // start its own.
        if (m_dataZ.at(j) != -1.0)
            continue;
        const int element = ElementOfItem(j);
        m_dataY[j] = 1.0;
        double v = m_dataX.at(j);
        members = {j};
        // A chain in data order: each member lies within the tolerance of the
        // one before it; other elements and grouped items are passed over.
        for (int l = j + 1; l < n; ++l) {
            if (ElementOfItem(l) != element || m_dataZ.at(l) != -1.0)
                continue;
            // The first item of the same element outside the tolerance ends the chain, so equal
            // values separated by it fall into two groups. A group's members are therefore
            // consecutive among the items of their element, which CollectDegenerateAtoms relies
            // on.
            if (std::fabs(m_dataX.at(l) - v) > tolerance)
                break;
            v = m_dataX.at(l);
            members.append(l);
            m_dataY[l] = members.size();
        }
        // The size is known only once the chain has ended, so it is written to the members
        // afterwards.
        for (int member : members)
            m_dataZ[member] = members.size();
    }
}

void CNMRDataPlot::BuildCurves()
{
    RemoveCurves();
    if (!m_mainCurve) {
        m_mainCurve = new QwtPlotCurve(QStringLiteral("Stick Curve"));
        m_mainCurve->setStyle(QwtPlotCurve::Sticks);
        m_mainCurve->setPen(QPen(Qt::black, 0));
        m_mainCurve->setAxes(xBottom, yLeft);
        m_mainCurve->attach(this);
    }
    // Groups are read from y and z, so both must cover every item.
    if (m_dataY.size() != m_dataX.size() || m_dataZ.size() != m_dataX.size())
        ComputeDegeneracies();

    m_pointItem.clear();
    for (int i = 0; i < m_dataX.size(); ++i)
        if (m_elementFilter <= 0 || ElementOfItem(i) == m_elementFilter)
            m_pointItem.append(i);
    const int count = m_pointItem.size();
    m_plotX.resize(count);
    m_plotY.resize(count);
    m_plotZ.resize(count);
    // Items that the filter leaves out keep -1 here, meaning no point.
    QVector<int> pointOfItem(m_dataX.size(), -1);
    m_firstPointOfAtom.clear();
    double highest = 0.0;
    for (int k = 0; k < count; ++k) {
        const int i = m_pointItem.at(k);
        pointOfItem[i] = k;
        // If an atom number occurs twice, the first point keeps it.
        if (!m_firstPointOfAtom.contains(AtomNumberOfItem(i)))
            m_firstPointOfAtom.insert(AtomNumberOfItem(i), k);
        const double x = m_dataX.at(i);
        // With a reference of 31.0, a shielding of 28.5 is plotted at 2.5.
        m_plotX[k] = TransformX(m_referenceShielding != 0.0 ? m_referenceShielding - x : x);
        m_plotY[k] = TransformY(m_dataY.at(i));
        m_plotZ[k] = TransformY(m_dataZ.at(i));
        highest = std::max(highest, m_plotY.at(k));
    }
    SetIndexArrays(pointOfItem, m_pointItem);
    m_mainCurve->setSamples(m_plotX, m_plotY);
    // For a tallest stick of 3 this allows floor(4.1) = 4 major steps on a range of 0 to 3.2,
    // which leaves room for ticks at whole numbers and some space above the stick.
    setAxisMaxMajor(yLeft, int(std::floor(highest + 1.1)));
    SetYRange(0.0, highest + 0.2);
}

void CNMRDataPlot::UpdateAxisTitles()
{
    CDataPlot::UpdateAxisTitles();
    // The reference stick starts out at x = 0, so a shift axis has to reach that far even if no
    // peak does; a shielding axis may stay close to its data.
    axisScaleEngine(xBottom)->setAttribute(QwtScaleEngine::IncludeReference, m_referenceShielding != 0.0);
    axisScaleEngine(yLeft)->setAttribute(QwtScaleEngine::IncludeReference, true);
}

bool CNMRDataPlot::XAxisInverted() const
{
    // Shifts run against shieldings, so a reference turns the default round.
    const bool invert = PlotPropData().XInvert();
    return m_referenceShielding != 0.0 ? !invert : invert;
}

void CNMRDataPlot::SetElementFilter(int atomicNumber, bool rebuild)
{
    m_elementFilter = atomicNumber;
    // A reference belongs to the element shown before, so it goes with the old filter. Passing
    // false keeps this to a single rebuild, done below if asked for.
    SetReference(0.0, QString(), false);
    if (rebuild)
        Rebuild();
}

void CNMRDataPlot::SetReference(double shielding, const QString& name, bool rebuild)
{
    // The old stick, its label and the current-point mark go first, since their places belong to
    // the old abscissa. Without rebuild the peaks keep their old x until the next Rebuild.
    RemoveRefCurve();
    RemoveCurrentPoint();
    m_referenceShielding = shielding;
    if (shielding == 0.0) {
        m_referenceName.clear();
        SetXAxisTitle(QStringLiteral("Shielding"));
    } else {
        m_referenceName = name;
        SetXAxisTitle(QStringLiteral("Shift"));
        BuildRefCurve();
    }
    if (rebuild)
        Rebuild();
}

void CNMRDataPlot::BuildRefCurve()
{
    if (!m_refCurve) {
        m_refCurve = new QwtPlotCurve(QStringLiteral("Ref Curve"));
        m_refCurve->setStyle(QwtPlotCurve::Sticks);
        m_refCurve->setPen(QPen(Qt::blue, 0));
        m_refCurve->setAxes(xBottom, yLeft);
        m_refCurve->setSamples(QVector<double>{m_refX}, QVector<double>{m_refY});
        m_refCurve->attach(this);
    }
    BuildRefMarker();
}

void CNMRDataPlot::RemoveRefCurve()
{
    // Deleting a Qwt plot item also detaches it from the plot; the pointer is cleared so that
    // BuildRefCurve creates a new one.
    delete m_refCurve;
    m_refCurve = nullptr;
    RemoveRefMarker();
}

// The attached marker is also kept by the caller, which deletes it when labels are removed.
QwtPlotMarker* CNMRDataPlot::NewLabel(const QString& text, double x, double y)
{
    auto* marker = new QwtPlotMarker;
    marker->setLabel(QwtText(text));
    marker->setLabelAlignment(Qt::AlignHCenter | Qt::AlignTop);
    marker->setValue(x, y);
    marker->setAxes(xBottom, yLeft);
    marker->attach(this);
    return marker;
}

void CNMRDataPlot::BuildRefMarker()
{
    // Both BuildRefCurve and BuildMarkers come through here, so an existing marker is left alone
    // instead of being doubled.
    if (m_labelsShown && m_refCurve && !m_refMarker)
        m_refMarker = NewLabel(QStringLiteral("Ref"), m_refX, m_refY + m_labelOffset);
}

void CNMRDataPlot::RemoveRefMarker()
{
    delete m_refMarker;
    m_refMarker = nullptr;
}

// Appends to m_labelMarkers without clearing it, so RemoveMarkers has to run before a second call.
// The positions come from the plotted arrays filled by BuildCurves.
void CNMRDataPlot::BuildMarkers()
{
    if (m_labelsShown) {
        for (int k = 0; k < m_pointItem.size(); ++k)
            m_labelMarkers.append(NewLabel(PeakLabel(k), m_plotX.at(k), m_plotY.at(k) + m_labelOffset));
        BuildRefMarker();
    }
    replot();
}

// The reference stick itself stays; only its label goes, and BuildMarkers puts it back.
void CNMRDataPlot::RemoveMarkers()
{
    qDeleteAll(m_labelMarkers);
    m_labelMarkers.clear();
    RemoveRefMarker();
}

// Gives the atom number and element symbol, such as 5-H, or the number alone when the element is
// unknown (-1).
QString CNMRDataPlot::PeakLabel(int point) const
{
    if (point < 0 || point >= m_pointItem.size())
        return QStringLiteral("???");
    QString label = QString::number(AtomNumberOfPoint(point));
    const int element = ElementOfPoint(point);
    if (element >= 0)
        label += QLatin1Char('-') + QLatin1String(ElementRecord(element).symbol);
    return label;
}

void CNMRDataPlot::UpdateCurrentPoint(double x, double, bool hidden)
{
    if (!m_currentPointCurve) {
        m_currentPointCurve = new QwtPlotCurve(QStringLiteral("Current Point"));
        m_currentPointCurve->setStyle(QwtPlotCurve::NoCurve);
        m_currentPointCurve->setAxes(xBottom, yLeft);
        m_currentPointCurve->attach(this);
    }
    // At the foot of the stick, pointing into the plot.
    const QwtSymbol::Style style = PlotPropData().YInvert() ? QwtSymbol::DTriangle : QwtSymbol::UTriangle;
    const QBrush brush = hidden ? QBrush(Qt::NoBrush) : QBrush(Qt::red, Qt::SolidPattern);
    const QPen pen = hidden ? QPen(Qt::NoPen) : QPen(Qt::red, 0, Qt::SolidLine);
    // The curve takes ownership of the symbol and deletes the one it had. Hiding swaps in a symbol
    // without fill or outline and keeps the curve.
    m_currentPointCurve->setSymbol(new QwtSymbol(style, brush, pen, QSize(8, 8)));
    m_currentPointCurve->setSamples(QVector<double>{x}, QVector<double>{0.0});
}

// Only the horizontal distance counts, so a click at any height works. On a tie the earlier point
// wins, which for equal values is the first of the group.
void CNMRDataPlot::plotClickedSlot(double x, double)
{
    int nearest = -1;
    for (int k = 0; k < m_plotX.size(); ++k)
        if (nearest < 0 || std::fabs(m_plotX.at(k) - x) < std::fabs(m_plotX.at(nearest) - x))
            nearest = k;
    if (nearest >= 0)
        SelectPeak(nearest, true);
}

// Walks back to the group's first point, then forward to collect its atoms. For sticks y = 1, 2, 3
// and point 2, it passes y = 2, stops at y = 1 (first = 0), reads the size 3 and gathers three
// atoms. An invalid point gives no atoms.
void CNMRDataPlot::CollectDegenerateAtoms(int point, int& first, QVector<int>& atoms) const
{
    atoms.clear();
    first = point;
    const int count = m_pointItem.size();
    if (point < 0 || point >= count)
        return;
    const int element = ElementOfPoint(point);
    if (m_plotY.at(point) > 1.0 && point > 0) {
        for (int k = point - 1; k >= 0; --k) {
            if (ElementOfPoint(k) == element && !(m_plotY.at(k) > 1.0)) {
                first = k;
                break;
            }
        }
    }
    const double size = m_plotZ.at(first);
    // A size that is not a count (a transformed axis) still names the point.
    const int wanted = size >= 1.0 ? int(std::min<double>(size, count)) : 1;
    atoms.append(AtomNumberOfPoint(first));
    for (int k = first + 1; k < count && atoms.size() < wanted; ++k) {
        if (ElementOfPoint(k) != element)
            continue;
        atoms.append(AtomNumberOfPoint(k));
        // The last member's position equals the group size, so the group ends here.
        if (m_plotY.at(k) == size)
            break;
    }
}

// Without emitSignals only the mark moves, so a caller can follow a selection made elsewhere
// without sending it back. The signals carry the group size as y, not the height of the clicked
// stick.
void CNMRDataPlot::SelectPeak(int point, bool emitSignals)
{
    if (point < 0 || point >= m_pointItem.size())
        return;
    int first = point;
    QVector<int> atoms;
    CollectDegenerateAtoms(point, first, atoms);
    m_currentPoint = point;
    ShowCurrentPoint(false);
    replot();
    if (!emitSignals)
        return;
    const double x = m_plotX.at(point);
    const double size = m_plotZ.at(point);
    emit pointSelected(ItemOfPoint(point));
    emit peaksSelected(atoms);
    emit plotClickedString(PositionText(x, size));
    emit plotClickedPoint(x, size);
}

int CNMRDataPlot::FirstPointOfAtom(int atomNumber) const
{
    return m_firstPointOfAtom.value(atomNumber, -1);
}

// Tag() serves as the atom number; an atom that is filtered out or has no positive tag leaves the
// selection as it is.
void CNMRDataPlot::SelectAtomPeak(const CAtom* atom, bool emitSignals)
{
    if (!atom || atom->Tag() <= 0)
        return;
    const int point = FirstPointOfAtom(atom->Tag());
    if (point >= 0)
        SelectPeak(point, emitSignals);
}

double CNMRDataPlot::ShieldingOfAtom(const CAtom* atom) const
{
    if (!atom || atom->Tag() <= 0 || !IsShieldingsInView() || m_pointItem.isEmpty())
        return HUGE_VAL;
    const int point = FirstPointOfAtom(atom->Tag());
    // This is the plotted abscissa, so it is a shift once a reference is set.
    return point >= 0 ? m_plotX.at(point) : HUGE_VAL;
}

bool CNMRDataPlot::IsShieldingsInView() const
{
    return m_inViewAction && m_inViewAction->isChecked();
}

void CNMRDataPlot::SetShieldingsInView(bool on)
{
    // setChecked does not fire triggered, so this changes the mark without emitting
    // ShieldingsInViewChangedSignal.
    if (m_inViewAction)
        m_inViewAction->setChecked(on);
}

void CNMRDataPlot::ShieldingsInViewSlot()
{
    if (m_inViewAction)
        m_inViewAction->setChecked(!m_inViewAction->isChecked());
    // Emitted by hand because setChecked does not fire the triggered signal connected in
    // AddMenuItems.
    emit ShieldingsInViewChangedSignal(this);
}

void CNMRDataPlot::AddMenuItems()
{
    QMenu* menu = ContextMenu();
    // m_summaryAction also tells that the entries exist, so a repeated call adds nothing.
    if (!menu || m_summaryAction)
        return;
    m_summaryAction = menu->addAction(tr("NMR Summary..."), this, &CNMRDataPlot::SaveNmrSummary);
    m_inViewAction = menu->addAction(tr("Show Shieldings in View"));
    m_inViewAction->setCheckable(true);
    // A checkable entry has flipped its own mark by the time it triggers.
    connect(m_inViewAction, &QAction::triggered, this, [this]() { emit ShieldingsInViewChangedSignal(this); });
}

void CNMRDataPlot::HideOtherPlots()
{
    emit signalHideOthers(this);
}

// The y values are group positions counted from 0, so their unit and origin are not open to
// change, while the tolerance is.
void CNMRDataPlot::Properties()
{
    CDataPlot::Properties();
    PropertyDialog()->ShowNMRTolerance(true);
    PropertyDialog()->EnableYUnits(false);
    PropertyDialog()->EnableYOrigin(false);
}

void CNMRDataPlot::PlotPropertiesUpdated()
{
    // The tolerance may have changed, and BuildCurves regroups only when array lengths differ, so
    // without this call the old groups would stay.
    ComputeDegeneracies();
    Rebuild();
    emit ShieldingsInViewChangedSignal(nullptr);
}
