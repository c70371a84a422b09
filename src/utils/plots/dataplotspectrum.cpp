#include "utils/plots/dataplotspectrum.h"

#include "dialogs/common/filenameinquire.h"
#include "utils/core/messagebox.h"
#include "utils/plots/dataplotcurve.h"
#include "utils/text/fileutil.h"
#include "utils/text/textlist.h"

#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_symbol.h>

namespace {

// Right-aligned in 20 characters, keeping a blank before a wider value so
// that the columns stay apart.
QString Column(double value)
{
    const QString text = QString::number(value, 'f', 10);
    return text.rightJustified(std::max(20, text.size() + 1));
}

// The rows of the grid lo + k h (k = 0, 1, ...) below hi, or -1 for a grid
// that is not written: a range or step that is not finite, a step of 0, more
// than MaximumRows rows, or a step so small beside x that some row would not
// move x past the one before.
long long GridRowCount(double lo, double hi, double step)
{
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(step) || step <= 0.0)
        return -1;
    double previous = lo;
    for (long long k = 1;; ++k) {
        const double x = lo + double(k) * step;
        if (!(x < hi))
            return lo < hi ? k : 0;
        if (k >= static_cast<long long>(DataPlotSpectrum::MaximumRows) || !(x > previous))
            return -1;
        previous = x;
    }
}

QwtPlotCurve* StickMarker(QwtPlot& plot, const QString& title)
{
    auto* marker = new QwtPlotCurve(title);
    marker->setStyle(QwtPlotCurve::NoCurve);
    marker->attach(&plot);
    return marker;
}

void SetMarker(QwtPlotCurve* marker, QwtSymbol::Style style, double x, double y, bool hidden, int yAxis)
{
    const QBrush brush = hidden ? QBrush(Qt::NoBrush) : QBrush(Qt::red, Qt::SolidPattern);
    const QPen pen = hidden ? QPen(Qt::NoPen) : QPen(Qt::red, 0, Qt::SolidLine);
    marker->setSymbol(new QwtSymbol(style, brush, pen, QSize(7, 7)));
    marker->setAxes(QwtPlot::xBottom, yAxis);
    marker->setSamples(QVector<double> {x}, QVector<double> {y});
}

} // namespace

namespace DataPlotSpectrum {

bool WriteTable(
    QIODevice* device, const QwtPlot& plot, const CustomPlotCurve& band, double from, double to, double step)
{
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    const double h = std::fabs(step);
    const long long rows = GridRowCount(lo, hi, h);
    if (rows < 0)
        return false;
    const auto put = [device](const QString& line) { device->write(line.toLatin1()); };
    put(QStringLiteral("# %1\n").arg(RemoveSupSubTags(plot.title().text())));
    put(QStringLiteral("# X-Axis:  %1\n").arg(RemoveSupSubTags(plot.axisTitle(QwtPlot::xBottom).text())));
    put(QStringLiteral("# Y-Axis:  %1\n").arg(RemoveSupSubTags(plot.axisTitle(QwtPlot::yLeft).text())));
    put(QStringLiteral("# %1%2%3\n")
            .arg(QStringLiteral("X"), 18)
            .arg(QStringLiteral("Y"), 20)
            .arg(QStringLiteral("DY/DX"), 20));
    // Each x from the lower bound and its row number: added up, the step's
    // rounding would gather and could let one more row in below hi.
    for (long long k = 0; k < rows; ++k) {
        const double x = lo + double(k) * h;
        put(Column(x) + Column(band.Value(x)) + Column(band.Derivative(x)) + QLatin1Char('\n'));
    }
    return true;
}

void Save(QwtPlot& plot, const std::function<bool(QIODevice*, double, double, double)>& write)
{
    const QwtScaleDiv& visible = plot.axisScaleDiv(QwtPlot::xBottom);
    const double lo = std::min(visible.lowerBound(), visible.upperBound());
    const double hi = std::max(visible.lowerBound(), visible.upperBound());
    CVibFileNameInquire inquire(lo, hi, (hi - lo) / 500.0);
    // The window may close the plot while the questions are open; its band
    // is then gone and nothing is written.
    const QPointer<QwtPlot> alive(&plot);
    const QString name = inquire.GetFileName(QString());
    if (name.isEmpty() || !alive)
        return;
    QSaveFile file(name);
    if (file.open(QIODevice::WriteOnly)) {
        if (!write(&file, inquire.StartBoundary(), inquire.EndBoundary(), inquire.Increment())) {
            // Nothing of a refused grid is kept, not even its header.
            file.cancelWriting();
            report_warning_mb(QObject::tr("Save Data"),
                              QObject::tr("Nothing was saved: the step must move x forward on every row and give "
                                          "at most 1000000 rows."),
                              1);
            return;
        }
        if (CommitSaveFile(file))
            return;
    }
    report_error_mb(QObject::tr("Can't Write File"), name + QObject::tr(" can't be written."));
}

void PlaceStickMarkers(QwtPlot& plot, QwtPlotCurve*& top, QwtPlotCurve*& bottom, double x, double y,
    bool hidden, int yAxis, bool yInverted)
{
    if (!top)
        top = StickMarker(plot, QStringLiteral("Current Point"));
    if (!bottom)
        bottom = StickMarker(plot, QStringLiteral("Current Point2"));
    // The downward triangle goes to the end that is drawn higher.
    const bool valueEndHigher = (y >= 0.0) != yInverted;
    SetMarker(top, QwtSymbol::DTriangle, x, valueEndHigher ? y : 0.0, hidden, yAxis);
    SetMarker(bottom, QwtSymbol::UTriangle, x, valueEndHigher ? 0.0 : y, hidden, yAxis);
}

} // namespace DataPlotSpectrum
