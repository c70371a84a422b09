/*
 * Shows x/y data, with an optional third array, as a Qwt plot and rings one current data point. A
 * new data set passes through StoreData, which drops the item maps and moves the x reference, and
 * then through Rebuild, which removes the drawn items and creates them again. The m_data arrays
 * keep the values as supplied, while the m_plot arrays hold plotted coordinates, from which the
 * current point is placed and reported. Because the maps belong to one data set, SetIndexArrays
 * has to follow the call that sets the data.
 */
#include "utils/plots/dataplot.h"

#include "dialogs/plots/plotpropdialog.h"
#include "icons/iconfactory.h"
#include "utils/plots/dataplotoutline.h"
#include "utils/plots/dataplotscaledraw.h"

#include <QHideEvent>
#include <QShowEvent>

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_engine.h>
#include <qwt_symbol.h>

#include <algorithm>
#include <cmath>

CDataPlot::CDataPlot(QWidget* parent, const char* name)
    : QwtPlot(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
    setCanvasBackground(QColor(255, 255, 245));
    m_outline = new CDataPlotOutline(canvas());

    auto* grid = new QwtPlotGrid;
    grid->setMajorPen(QPen(Qt::lightGray, 0, Qt::DotLine));
    grid->enableX(true);
    grid->enableY(true);
    grid->enableXMin(false);
    grid->enableYMin(false);
    grid->attach(this);

    // The plot takes ownership of a scale draw and deletes it, so the axes cannot share one
    // object.
    for (int axis = 0; axis < axisCnt; ++axis)
        setAxisScaleDraw(axis, new CDataPlotScaleDraw);
    SetupAxis(xBottom, 10);
    SetupAxis(yLeft, 2);

    connect(this, &CDataPlot::clicked, this, &CDataPlot::plotClickedSlot);
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setLineWidth(1);
    // canvas() returns a plain QWidget, and the frame calls exist on QwtPlotCanvas, hence the cast
    // and its check.
    if (auto* plotCanvas = qobject_cast<QwtPlotCanvas*>(canvas())) {
        plotCanvas->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        plotCanvas->setLineWidth(1);
    }
    // The plot sees its canvas's mouse events (the library already filters
    // the canvas) and its own context-menu events.
    installEventFilter(this);
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CDataPlot::LoadIconsSlot);
    m_properties.SetDefaults();
}

CDataPlot::~CDataPlot()
{
    // The dialog edits the record that goes with this plot.
    if (m_propertyDialog) {
        m_propertyDialog->SetPlotPropData(nullptr);
        m_propertyDialog->hide();
        delete m_propertyDialog;
        m_propertyDialog = nullptr;
    }
    // Rtti_PlotItem matches items of all types, and true deletes them as well, grid included. Both
    // curve pointers dangle after this and are cleared.
    detachItems(QwtPlotItem::Rtti_PlotItem, true);
    m_mainCurve = nullptr;
    m_currentPointCurve = nullptr;
}

void CDataPlot::SetupAxis(int axis, int maxMinor)
{
    QwtScaleEngine* engine = axisScaleEngine(axis);
    engine->setMargins(0.0, 0.0);
    engine->setReference(0.0);
    setAxisMaxMajor(axis, 10);
    setAxisMaxMinor(axis, maxMinor);
    SetAxisTitleText(axis, axisTitle(axis).text());
}

// The colour travels inside the QwtText, so a title set directly through setAxisTitle would lose
// it. SetupAxis passes the existing title through here for the same reason.
void CDataPlot::SetAxisTitleText(int axis, const QString& title)
{
    QwtText text(title);
    text.setColor(palette().color(QPalette::Active, QPalette::WindowText));
    setAxisTitle(axis, text);
}

void CDataPlot::StoreData(const QVector<double>& x, const QVector<double>& y, const QVector<double>& z)
{
    m_pointOfItem.clear();
    m_itemOfPoint.clear();
    m_dataX = x;
    m_dataY = y;
    m_dataZ = z;
    m_properties.SetXReference(DataMidpoint());
}

void CDataPlot::SetDataXYZ(const QVector<double>& x, const QVector<double>& y, const QVector<double>& z)
{
    StoreData(x, y, z);
    Rebuild();
}

void CDataPlot::SetDataXY(const QVector<double>& x, const QVector<double>& y)
{
    StoreData(x, y, QVector<double>());
    Rebuild();
}

// Copies both arrays, so the caller keeps ownership. A null pointer or a count below 1 gives an
// empty data set, which still replaces the old one and rebuilds.
void CDataPlot::SetDataArrays(const double* x, const double* y, int count)
{
    QVector<double> xs;
    QVector<double> ys;
    if (count > 0 && x && y) {
        xs = QVector<double>(x, x + count);
        ys = QVector<double>(y, y + count);
    }
    StoreData(xs, ys, QVector<double>());
    Rebuild();
}

void CDataPlot::SetIndexArrays(const QVector<int>& pointOfItem, const QVector<int>& itemOfPoint)
{
    m_pointOfItem = pointOfItem;
    m_itemOfPoint = itemOfPoint;
}

void CDataPlot::EnablePlotGroupItems(bool on)
{
    m_plotGroup = on;
}

// Arrays of unequal length are cut to the shortest: with 5 x, 4 y and 6 z values, 4 points and 4
// bands result. Without z data the return value is 0 and m_plotZ ends up empty.
int CDataPlot::FillStickArrays(double bandScale)
{
    const int count = std::min(m_dataX.size(), m_dataY.size());
    const int bandCount = std::min(count, m_dataZ.size());
    m_plotX.resize(count);
    m_plotY.resize(count);
    m_plotZ.resize(bandCount);
    for (int i = 0; i < count; ++i) {
        m_plotX[i] = TransformX(m_dataX.at(i));
        m_plotY[i] = m_dataY.at(i);
    }
    for (int i = 0; i < bandCount; ++i)
        m_plotZ[i] = TransformY(m_dataZ.at(i)) * bandScale;
    return bandCount;
}

// Middle of the range, not the mean, and independent of the order: 2, 10, NaN, 3 gives (2 + 10) /
// 2 = 6.
double CDataPlot::DataMidpoint() const
{
    // Empty data have no middle; 0 harms nothing that draws. Values that
    // cannot be plotted have no place in it either.
    double lower = HUGE_VAL;
    double upper = -HUGE_VAL;
    for (double x : m_dataX) {
        if (!std::isfinite(x))
            continue;
        lower = std::min(lower, x);
        upper = std::max(upper, x);
    }
    // The bounds start out crossed, so they are still crossed here when no finite value was met.
    if (lower > upper)
        return 0.0;
    return (lower + upper) / 2.0;
}

// An empty map means items and points share their numbers, and the item is then returned
// unchecked. With the map {2, 0, 1}, item 0 is point 2 and item 3 gives -1.
int CDataPlot::PointOfItem(int item) const
{
    if (m_pointOfItem.isEmpty())
        return item;
    if (item < 0 || item >= m_pointOfItem.size())
        return -1;
    return m_pointOfItem.at(item);
}

int CDataPlot::ItemOfPoint(int point) const
{
    if (m_itemOfPoint.isEmpty())
        return point;
    // A point the map does not cover has no item.
    if (point < 0 || point >= m_itemOfPoint.size())
        return -1;
    return m_itemOfPoint.at(point);
}

// The origin is subtracted after the conversion to display values, so the inverse has to add it
// back first. With an origin of 100, a display value of 130 is plotted at 30, and 30 + 100 leads
// back to 130.
double CDataPlot::TransformX(double x) const
{
    return m_properties.ToDisplayX(x) - m_properties.XOrigin();
}

double CDataPlot::TransformY(double y) const
{
    return m_properties.ToDisplayY(y) - m_properties.YOrigin();
}

double CDataPlot::InverseTransformX(double x) const
{
    return m_properties.FromDisplayX(x + m_properties.XOrigin());
}

double CDataPlot::InverseTransformY(double y) const
{
    return m_properties.FromDisplayY(y + m_properties.YOrigin());
}

// The order matters: ShowCurrentPoint needs the new main curve and plot arrays, and its text
// quotes the axis titles. m_currentPoint survives the rebuild and is checked there against the new
// point count.
void CDataPlot::Rebuild()
{
    RemoveCurves();
    RemoveCurrentPoint();
    RemoveMarkers();
    BuildCurves();
    BuildMarkers();
    UpdateAxisTitles();
    ShowCurrentPoint(true);
    UndoAllZoom();
    updateGeometry();
}

void CDataPlot::PlotPropertiesUpdated()
{
    Rebuild();
}

// Deleting a plot item also detaches it from the plot. Clearing the pointer makes ShowCurrentPoint
// do nothing until a new main curve exists.
void CDataPlot::RemoveCurves()
{
    delete m_mainCurve;
    m_mainCurve = nullptr;
}

void CDataPlot::BuildMarkers()
{
}

void CDataPlot::RemoveMarkers()
{
}

void CDataPlot::AddMenuItems()
{
}

void CDataPlot::SetXAxisTitle(const QString& title)
{
    m_xTitle = title;
    SetAxisTitleText(xBottom, title);
}

void CDataPlot::SetYAxisTitle(const QString& title)
{
    m_yTitle = title;
    SetAxisTitleText(yLeft, title);
}

void CDataPlot::SetY2AxisTitle(const QString& title)
{
    m_y2Title = title;
    SetAxisTitleText(yRight, title);
}

// Changes the property record alone; nothing is redrawn here.
void CDataPlot::SetXAxisUnits(const QString& units)
{
    m_properties.SetUnitInfoXAxis(units);
}

void CDataPlot::SetYAxisUnits(const QString& units)
{
    m_properties.SetUnitInfoYAxis(units);
}

void CDataPlot::SetCaption(const QString& caption)
{
    m_caption = caption;
    if (m_propertyDialog)
        m_propertyDialog->setCaption(caption);
}

// Does nothing while a marker exists, so RemoveCurrentPoint must run first to move it. A hidden
// marker has neither pen nor brush and so is invisible, but it remains an attached one-sample
// curve.
void CDataPlot::UpdateCurrentPoint(double x, double y, bool hidden)
{
    if (m_currentPointCurve)
        return;
    m_currentPointCurve = new QwtPlotCurve(QStringLiteral("Current Point"));
    m_currentPointCurve->setStyle(QwtPlotCurve::NoCurve);
    m_currentPointCurve->setAxes(xBottom, yLeft);
    const QPen pen = hidden ? QPen(Qt::NoPen) : QPen(Qt::red, 0, Qt::SolidLine);
    m_currentPointCurve->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, Qt::NoBrush, pen, QSize(10, 10)));
    m_currentPointCurve->setSamples(QVector<double>{x}, QVector<double>{y});
    m_currentPointCurve->attach(this);
}

// The empty string goes out even when there was no marker, which clears any text shown by
// receivers.
void CDataPlot::RemoveCurrentPoint()
{
    emit plotClickedString(QString());
    delete m_currentPointCurve;
    m_currentPointCurve = nullptr;
}

// An item outside the map becomes point -1, which ShowCurrentPoint handles as no selection.
void CDataPlot::SetCurrentPoint(int item, bool emitText)
{
    m_currentPoint = PointOfItem(item);
    ShowCurrentPoint(emitText);
}

// With emitText false the position text stays blank, since RemoveCurrentPoint has already sent an
// empty string; plotClickedPoint is emitted all the same.
void CDataPlot::ShowCurrentPoint(bool emitText)
{
    if (!m_mainCurve)
        return;
    RemoveCurrentPoint();
    const int count = std::min(m_plotX.size(), m_plotY.size());
    // Without a valid selection the first point stands in: index 7 among 5 points puts an
    // invisible marker on point 0 and reports its coordinates. With no points at all, the marker
    // is just removed.
    if (m_currentPoint < 0 || m_currentPoint >= count) {
        if (count == 0)
            return;
        UpdateCurrentPoint(m_plotX.at(0), m_plotY.at(0), true);
        emit plotClickedString(QString());
        emit plotClickedPoint(m_plotX.at(0), m_plotY.at(0));
        return;
    }
    const double x = m_plotX.at(m_currentPoint);
    const double y = m_plotY.at(m_currentPoint);
    UpdateCurrentPoint(x, y, false);
    if (emitText)
        emit plotClickedString(PositionText(x, y));
    emit plotClickedPoint(x, y);
}

QString CDataPlot::PositionText(double x, double y) const
{
    const int yAxis = m_rightAxisOn ? yRight : yLeft;
    // The four-argument arg() substitutes in one pass, so a "%1" inside an axis title is left as
    // it is. Six significant digits turn 12.3456789 into 12.3457.
    return QStringLiteral("%1 = %2, %3 = %4")
        .arg(axisTitle(xBottom).text(), QString::number(x, 'g', 6), axisTitle(yAxis).text(),
             QString::number(y, 'g', 6));
}

// A minimum of 200 x 100 gives a hint of 240 x 130; fractions are cut off.
QSize CDataPlot::sizeHint() const
{
    const QSize minimum = minimumSizeHint();
    return QSize(static_cast<int>(minimum.width() * 1.2), static_cast<int>(minimum.height() * 1.3));
}

// Leaves m_dialogOpen as it was, unlike hideEvent.
void CDataPlot::HidePropertyDialog()
{
    if (m_propertyDialog)
        m_propertyDialog->hide();
}

void CDataPlot::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && m_propertyDialog && m_dialogOpen)
        m_propertyDialog->show();
    QwtPlot::showEvent(event);
}

// Spontaneous events come from the window system, for instance when the window is minimised, and
// leave the dialog and its flag alone. A hide made by the program closes the dialog with the plot.
void CDataPlot::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous()) {
        if (m_propertyDialog)
            m_propertyDialog->hide();
        m_dialogOpen = false;
    }
    QwtPlot::hideEvent(event);
}
